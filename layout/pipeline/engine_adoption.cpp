/*
 * Runs a layout engine and turns its output, keyed by names and positions, into a LayoutResult
 * keyed by graph ids. Routes of reversed edges are turned round first, because the assembly step
 * copies them as they stand. The spacing taken from the input is stored with the result, where a
 * later column pass can read it.
 */
#include "layout/pipeline/engine_adoption.hpp"

#include <algorithm>

#include "layout/pipeline/layered_adoption.hpp"
#include "layout/pipeline/layout_numbering.hpp"

namespace diagram::layout {


AppliedSpacing spacing_of(const ::layout::LayoutInput& input) {
    return {input.node_spacing, input.layer_spacing, input.grid_snap, input.edge_node_spacing, input.edge_label_pad,
            input.tuning};
}

// Calls the overload that takes a route container, once for the drawn routes and once for the
// layered paths. Both must be turned, or the two would disagree on an edge's direction.
void reverse_reversed_routes(::layout::LayoutOutput& output, const EngineIdMaps& maps) {
    reverse_reversed_routes(output.edge_routes, maps.edges);
    if (output.layered_data) reverse_reversed_routes(output.layered_data->edge_paths, maps.edges);
}

LayoutResult run_engine_layout(const ::layout::ILayoutEngine& engine, const ::layout::LayoutInput& input,
                               const ::layout::NodeOverrideMap& overrides, const EngineIdMaps& maps,
                               const DiagramGraph* graph) {
    ::layout::LayoutOutput output = engine.layout(input, overrides);
    reverse_reversed_routes(output, maps);
    return assemble_layout_result(output, maps, graph, spacing_of(input));
}

LayoutResult assemble_layout_result(const ::layout::LayoutOutput& output, const EngineIdMaps& maps,
                                    const DiagramGraph* graph, const AppliedSpacing& spacing) {
    LayoutResult result;
    result.applied_spacing = spacing;
    for (const auto& [name, box] : output.nodes) {
        const auto id = maps.node_ids.find(name);
        // A name without an id in the maps is dropped, as is done for groups below.
        if (id == maps.node_ids.end()) continue;
        result.nodes[id->second] = NodeBox{box.position.x, box.position.y, box.size.x, box.size.y, 0};
    }
    // Routes match edges by position only, so the shorter list sets the limit. With five routes
    // and three slots, the first three are used.
    const std::size_t routed = std::min(output.edge_routes.size(), maps.edge_slots.size());
    for (std::size_t i = 0; i < routed; ++i) result.edge_routes[maps.edge_slots[i]] = output.edge_routes[i];
    for (const auto& [name, box] : output.groups) {
        const auto id = maps.group_ids.find(name);
        if (id == maps.group_ids.end()) continue;
        result.subgraph_boxes[id->second] = ui2::Rect{box.position.x, box.position.y, box.size.x, box.size.y};
    }
    // Boxes and routes are copied whatever the status, so callers must check this flag to know
    // whether the layout was completed.
    result.laid_out = output.status == ::layout::LayoutStatus::complete;
    // Comes after the node loop because the structure is built from result.nodes. Without a graph
    // or any node ranks, layered stays unset and run_column_pass has nothing to work on.
    if (graph != nullptr && output.layered_data && !output.layered_data->node_ranks.empty()) {
        result.layered = build_layered_structure(*output.layered_data, maps.node_ids, maps.edge_slots,
                                                 maps.group_ids, *graph, result.nodes);
    }
    return result;
}

}  // namespace diagram::layout
