#pragma once

// The model edits the canvas starts from a selection or a drag: each one
// goes the way of every canonical change, as one undo step.

#include <optional>
#include <string>
#include <string_view>

#include "app/app_state.hpp"
#include "app/edits/canonical_change.hpp"

namespace ui2 {
class UIContext;
}

namespace app {

// The element a canvas node shows; a mixed view's node is looked up in its part.
std::optional<std::string> element_for_canvas_node(const AppState& app, std::string_view node_id);

// The selected edge's relationship, else the elements of the selected nodes
// (nodes without an element are left out). NothingToStep with nothing to delete.
EditResult delete_canvas_selection(AppState& app, ui2::UIContext* ui);

// A flow from the element of one node to the element of the other, shown in
// the active view. Rejected for a node without an element or onto itself.
EditResult connect_canvas_nodes(AppState& app, ui2::UIContext* ui, std::string_view from, std::string_view to);

}  // namespace app
