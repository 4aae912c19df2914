#pragma once

// Following a link from a document: checked against the source's content
// boundary, then opened in the workspace.

#include <string_view>

#include "app/app_state.hpp"
#include "app/pipeline/content_boundary.hpp"

namespace ui2 {
class UIContext;
}

namespace app {

// A link the boundary refuses opens nothing: the status line says why and
// the log gets a warning. A preview link is opened as it is; a drill-down
// link is recorded in the document history. False when nothing was opened.
bool navigate_link(AppState& app, ui2::UIContext& ui, std::string_view source_path, std::string_view target_path,
                   LinkMode mode);

// Resolves the link's target against the active document and follows it as
// a drill-down link.
bool follow_drilldown_link(AppState& app, ui2::UIContext& ui, const model::ViewDrilldown& link);

// The drill-down link of the active view's element of that name (import
// name first, then name); null when it has none.
const model::ViewDrilldown* view_element_link(const AppState& app, std::string_view name);

}  // namespace app
