#pragma once

// Moving between the views of the active document: links to a view, back,
// forward and jumps along the view history, with the zoom and scroll each
// view was left at. Without a view history the commands fall through to the
// document-level history of the workspace.

#include <cstdint>
#include <string>
#include <string_view>

#include "app/app_state.hpp"

namespace ui2 {
class UIContext;
}

namespace app {

// The canonical document's active view id, else its first view's id.
std::string active_view_id(const AppState& app);
// The viewport last seen in the active view; null when there is none, or no view.
const ViewportState* active_view_entry(const AppState& app);

// The canvas zoom and the canvas element's scroll offset (0, 0 when the
// element is not in the tree).
ViewportState capture_viewport(const AppState& app, const ui2::UIContext& ui);

// Shows the history's current entry at the viewport stored in it.
void apply_current_view_entry(AppState& app, ui2::UIContext& ui);
// Follows a link to a view of the active document and fits it to the
// window. Nothing happens for the view already shown (once the history has
// an entry), nor for a view the document does not hold.
void navigate_to_view(AppState& app, ui2::UIContext& ui, std::string_view view_id, std::string_view title);
void remember_current_viewport(AppState& app, ui2::UIContext& ui);

// Steps of the view history; each does nothing when it cannot move.
void view_back(AppState& app, ui2::UIContext& ui);
void view_forward(AppState& app, ui2::UIContext& ui);
// Keeps the first `entries` entries: 0 < entries < size.
void view_jump(AppState& app, ui2::UIContext& ui, std::int64_t entries);

// The commands of the breadcrumb buttons and the canvas: the view steps
// while the current entry names a view of the document's model, else the
// document-level steps.
void navigate_back(AppState& app, ui2::UIContext& ui);
void navigate_forward(AppState& app, ui2::UIContext& ui);
void navigate_jump(AppState& app, ui2::UIContext& ui, std::int64_t entries);

// Forgets the views and the command history of the document left: another
// one became active.
void reset_view_navigation(AppState& app, ui2::UIContext& ui);

}  // namespace app
