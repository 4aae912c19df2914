#pragma once

#include "layout/layout_input.hpp"
#include "tests/support/engine_fixtures.hpp"

namespace layout::testing {

// A web node outside the group "g1" (Backend) of api and db; web → api
// crosses into the group, api → db ("reads") stays inside it.
inline LayoutInput backend_example(bool with_crossing_edge = true) {
    LayoutInput input;
    input.direction = diagram::Direction::left_right;
    input.node_spacing = 40.0f;
    input.layer_spacing = 60.0f;
    input.edge_node_spacing = 20.0f;
    input.graph_padding = 20.0f;
    input.group_base_padding = 12.0f;
    input.group_side_padding = 0.0f;
    input.group_label_band = 24.0f;
    input.group_top_padding = 0.0f;
    input.nodes = {node("web", 120, 40), node("api", 120, 40), node("db", 100, 40)};
    input.nodes[0].label = "Web";
    input.nodes[1].label = "API";
    LayoutGroup g1 = group("g1", {"api", "db"});
    g1.label = "Backend";
    input.groups = {g1};
    if (with_crossing_edge) input.edges.push_back(edge("web", "api"));
    LayoutEdge reads = edge("api", "db");
    reads.label = "reads";
    reads.label_size = {40.0f, 16.0f};
    input.edges.push_back(reads);
    return input;
}

}  // namespace layout::testing
