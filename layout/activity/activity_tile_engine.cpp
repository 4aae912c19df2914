/*
 * Runs the whole activity layout: it analyses the graph into blocks, places their tiles, routes
 * the edges over the placed boxes and converts the result to the engine's output. Placement fills
 * both the boxes and the loop index, and routing reads both, so the two steps cannot be swapped.
 */
#include "layout/activity/activity_tile_engine.hpp"

#include "diagram/activity_structure.hpp"
#include "diagram/plantuml/activity_structure_index.hpp"

namespace diagram::layout {

LayoutResult build_activity_tiles(const DiagramGraph& graph, const ActivityNodeSizes& sizes,
                                  const ActivityTileSpacing& spacing) {
    LayoutResult result;
    // An empty graph yields an empty result before any block is built.
    if (graph.nodes.empty()) return result;
    const plantuml::ActivityStructureIndex index = plantuml::build_activity_structure_index(graph);
    ActivityBlock root = build_activity_blocks(graph, index);
    const ActivityStructure structure(graph);
    const ActivityTileContext context{graph, sizes, spacing, activity_group_inset(spacing), structure};
    ActivityLoopIndex loops;
    place_activity_tiles(context, index, root, loops, result);
    route_activity_edges(context, index, loops, result);
    return result;
}

::layout::LayoutOutput run_activity_tile_layout(const ::layout::LayoutInput& input, const DiagramGraph& graph) {
    const ActivityNodeSizes sizes = activity_node_sizes(input, graph);
    const LayoutResult result = build_activity_tiles(graph, sizes, activity_tile_spacing(input));
    return activity_tile_output(input, graph, result);
}

::layout::LayoutOutput ActivityTileEngine::layout(const ::layout::LayoutInput& input,
                                                  const ::layout::NodeOverrideMap& /*overrides*/) const {
    // An attached graph is preferred because one rebuilt from the input carries only names,
    // labels, shapes, edge ends and the direction.
    if (graph_ != nullptr) return run_activity_tile_layout(input, *graph_);
    const DiagramGraph graph = activity_graph_of_input(input);
    return run_activity_tile_layout(input, graph);
}

}  // namespace diagram::layout
