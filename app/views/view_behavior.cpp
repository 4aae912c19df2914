/*
 * Supplies the defaults of the view behaviour interface, so that a view type overrides just what
 * it supports. Most queries answer with nothing or false, most actions do nothing, and an id
 * stands for itself when it is expanded or dragged. The exceptions are the size hint, the loop in
 * set_node_positions and the clearing of the selection on cancel.
 */
#include "app/views/view_behavior.hpp"

#include "app/app_state.hpp"
#include "app/views/graph_behaviors.hpp"
#include "diagram/interaction/alignment_lines.hpp"

namespace app {

bool IDiagramViewBehavior::is_framed_container(AppState&, const std::string&) const { return false; }

NodeSizeHint IDiagramViewBehavior::node_size_hint(AppState& app, const std::string&) const {
    // The label band adds to the second value, so a band of 20 gives 160 by 100.
    return {{160.0f, 80.0f + canvas_layout_config(app).subgraph_label_band}, std::nullopt};
}

std::optional<NodeBox> IDiagramViewBehavior::node_bounds(const std::string&) const { return std::nullopt; }

bool IDiagramViewBehavior::is_container_node(const std::string&) const { return false; }

// append_node_ids builds the list for the layout commit from this, so the default has to contain
// the id itself.
std::vector<std::string> IDiagramViewBehavior::expand_node_ids(const std::string& id) const { return {id}; }

std::unordered_map<std::string, NodeBox> IDiagramViewBehavior::all_node_bounds() const { return {}; }

diagram::interaction::AlignmentLines IDiagramViewBehavior::guide_lines(const std::unordered_set<std::string>&) const {
    return {};
}

AlignmentBox IDiagramViewBehavior::alignment_candidates(const std::unordered_map<std::string, glm::vec2>&,
                                                        glm::vec2) const {
    return {};
}

void IDiagramViewBehavior::snap_dropped_node(const std::string&, bool, float) {}

// Moves the nodes one by one with make_room off. A behaviour whose single move triggers further
// work can override this to do that work once, as the mixed view does.
void IDiagramViewBehavior::set_node_positions(const std::unordered_map<std::string, glm::vec2>& positions) {
    for (const auto& [id, position] : positions) set_node_position(id, position, false);
}

// A view that lets several nodes be dragged has to override this, or the snap at the drop moves
// nothing.
void IDiagramViewBehavior::move_nodes_snapped(const std::unordered_map<std::string, glm::vec2>&, bool,
                                              const std::string&, float) {}

void IDiagramViewBehavior::cancel_interaction(AppState& app) { app.canvas.selection.clear(); }

void IDiagramViewBehavior::add_node_at(AppState&, ui2::UIContext&, glm::vec2) {}

bool IDiagramViewBehavior::open_linked_view(AppState&, ui2::UIContext&, const std::string&) { return false; }

std::optional<std::string> IDiagramViewBehavior::link_target_of(const std::string&) const { return std::nullopt; }

// begin_node_drag treats a set of just the pressed id as a drag of a single node.
std::unordered_set<std::string> IDiagramViewBehavior::drag_set_for(const std::string& id) const { return {id}; }

void IDiagramViewBehavior::delete_selection(AppState&, ui2::UIContext&) {}

void IDiagramViewBehavior::connect_nodes(AppState&, ui2::UIContext&, const std::string&, const std::string&) {}

}  // namespace app
