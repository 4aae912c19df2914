#pragma once

// The parts of the active document and diagram state the canvas and the
// edit paths reach for. A valueless diagram state reads as one without a
// graph.

#include <cstdint>
#include <string>

#include "app/app_state.hpp"

namespace app {

// The document's current view id when set, else its first view's id, else
// the empty current id.
const std::string& active_view_id_ref(const AppState& app);

// The graph part of a flowchart, class, state, ER or C4 state; null otherwise.
FlowchartState* active_graph_diagram_state(AppState& app);
const EdgeRelationIndex* active_edge_relation_index(const AppState& app);
const diagram::layout::LayoutResult* active_layout_result(const AppState& app);

// The graph edge of the selected relationship; 0 without a selected edge,
// a graph, or an edge drawing it.
std::uint32_t selected_edge_index(const AppState& app);

// Everything the canvas draws is to be drawn again.
std::uint64_t* bump_view_generation(AppState& app);

}  // namespace app
