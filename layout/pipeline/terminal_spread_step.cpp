/*
 * Spreads the route ends of edges attached to moved nodes, then straightens those edges' routes
 * and lifts ends off the sides they hug.
 */
#include "layout/pipeline/terminal_spread_step.hpp"

#include "diagram/graph.hpp"
#include "diagram/layout/route_geometry.hpp"
#include "diagram/layout/terminal_spreading.hpp"

namespace diagram::layout {

void spread_moved_terminals(const DiagramGraph& graph, LayoutResult& layout, const NodeIdSet& moved,
                            const NodeBoxMap& boxes, std::uint8_t option) {
    EdgeEndMap all_edges;
    EdgeEndMap touched_edges;
    all_edges.reserve(graph.edges.size());
    for (const DiagramEdge& edge : graph.edges) {
        const EdgeEnds ends{edge.from, edge.to};
        // Spreading is given the ends of all edges, not just the touched ones; the later two calls
        // get only the touched map.
        all_edges[edge.id] = ends;
        if (moved.contains(edge.from) || moved.contains(edge.to)) touched_edges[edge.id] = ends;
    }
    if (touched_edges.empty()) return;
    spread_terminals(layout, all_edges, option != 0, &moved);
    // Only the touched edges are squared and lifted off the sides they hug.
    EdgeIdSet untouched;
    // Built from the stored routes, so that each one outside the touched set is named as excluded
    // when routes are straightened.
    for (const auto& [id, route] : layout.edge_routes) {
        if (!touched_edges.contains(id)) untouched.insert(id);
    }
    orthogonalize_straight_routes(layout, touched_edges, &untouched);
    detach_side_hugging_ends(layout, touched_edges, boxes);
}

StepStatus TerminalSpreadStep::run(RoutingInput& input) {
    if (input.moved_nodes().empty()) return StepStatus::Skipped;
    if (input.graph == nullptr || input.result == nullptr) return StepStatus::Failed;
    const NodeBoxMap& boxes = input.node_boxes();
    spread_moved_terminals(*input.graph, *input.result, input.moved_nodes(), boxes, option_);
    // Applied is reported even if no edge touches a moved node and the routes stayed unchanged.
    return StepStatus::Applied;
}

}  // namespace diagram::layout
