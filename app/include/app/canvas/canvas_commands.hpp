#pragma once

// The model edits the canvas starts from a selection or a drag: each one
// goes the way of every canonical change, as one undo step.

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include <glm/vec2.hpp>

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

// The label of a node made on the canvas.
inline constexpr std::string_view kNewNodeLabel = "Node";

// A flowchart node with the text at the point (its top-left corner, on the
// snap grid), added to the active view as one step and selected. Rejected
// on an activity; NoActiveView unless a flowchart of a model is shown;
// ReadOnly where the document may not be edited.
EditResult create_node_at(AppState& app, ui2::UIContext* ui, glm::vec2 point, std::string_view text);

// Mixed views: moves the node's element into the smallest group frame
// holding the node's centre (ties to the smaller group id; collapsed
// frames left out), or out of its group when none does. NothingToStep when
// its group stays. With a revision the move joins the history's step at it.
EditResult drop_node_into_group(AppState& app, ui2::UIContext* ui, const std::string& node_id,
                                std::optional<std::uint64_t> join_revision = std::nullopt);

}  // namespace app
