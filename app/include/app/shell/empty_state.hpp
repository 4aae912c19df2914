#pragma once

// The workspace with no active document: what it forgets of the document
// left, and the centred overlay with "New" and "Open file".

#include <cstdint>
#include <functional>
#include <string_view>
#include <utility>

#include "app/shell/view_mode.hpp"

namespace ui2 {
class UIContext;
}

namespace app {

struct AppState;

struct EmptyStateUi {
    bool shown = false;
    ViewMode saved_view_mode = ViewMode::CodeVisual;  // put back on leaving
    // 0 until the overlay is built.
    std::uint32_t overlay = 0;
    std::uint32_t title = 0;
    std::uint32_t subtitle = 0;
    std::uint32_t new_button = 0;
    std::uint32_t open_button = 0;
};

// The overlay's title and subtitle.
std::pair<std::string_view, std::string_view> empty_state_texts(bool project_open);

// After the active document went away: the overlay's texts follow the
// project state and, the first time, the document's state is dropped, the
// view shows the (empty) preview only and the overlay replaces the zoom
// toolbar. Again while shown: only the texts.
void sync_workspace_to_active_document(AppState& app, ui2::UIContext& ui);
// Before a document is shown: the overlay goes and the user's view mode
// comes back. Nothing when the empty state is not shown.
void leave_empty_state(AppState& app, ui2::UIContext& ui);
// The start with nothing to open: the empty state, then one rebuild of the
// empty document next frame.
void start_with_empty_workspace(AppState& app, ui2::UIContext& ui);

// "empty_state" under parent, inactive, with its title, subtitle and buttons.
void build_empty_state_overlay(ui2::UIContext& ui, AppState& app, std::uint32_t parent);
std::uint32_t build_empty_state_button(ui2::UIContext& ui, AppState& app, std::uint32_t parent,
                                       std::string_view id, std::string_view label,
                                       std::function<void()> on_click);

// The "New" button: the new-file menu opens beside the explorer's "New"
// button next frame, as that button's own click asks.
void request_new_document_menu(AppState& app);

}  // namespace app
