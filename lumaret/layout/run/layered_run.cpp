#include "lumaret/layout/run/layered_run.hpp"

#include <span>
#include <utility>
#include <vector>

#include "lumaret/layout/cycles/acyclic.hpp"
#include "lumaret/layout/edges/boundary_point.hpp"
#include "lumaret/layout/edges/chain_parents.hpp"
#include "lumaret/layout/edges/edge_chains.hpp"
#include "lumaret/layout/edges/self_loops.hpp"
#include "lumaret/layout/order/border_segments.hpp"
#include "lumaret/layout/order/order_constraint.hpp"
#include "lumaret/layout/order/order_run.hpp"
#include "lumaret/layout/position/coordinate_system.hpp"
#include "lumaret/layout/position/position_run.hpp"
#include "lumaret/layout/position/subgraph_boxes.hpp"
#include "lumaret/layout/rank/flat_edges.hpp"
#include "lumaret/layout/rank/flat_label_nodes.hpp"
#include "lumaret/layout/rank/label_proxies.hpp"
#include "lumaret/layout/rank/nesting_graph.hpp"
#include "lumaret/layout/rank/rank_compaction.hpp"
#include "lumaret/layout/rank/rank_constraints.hpp"
#include "lumaret/layout/run/drawing_extent.hpp"
#include "lumaret/layout/run/layered_run_steps.hpp"
#include "lumaret/layout/run/working_graph.hpp"

namespace lumaret::layout {

namespace {

CentredBox boxOf(const NodeLabel& n) { return {n.x, n.y, n.width, n.height}; }

// Edges between two nodes of one rank leave the working graph before the
// chains are built and come back without points: they go straight from box
// to box.
void routeFlatEdges(Graph& graph, const Graph& working) {
    graph.forEachEdge([&](const EdgeObj& e, EdgeLabel& label) {
        if (e.v == e.w || working.hasEdge(e) || !working.hasNode(e.v) || !working.hasNode(e.w)) return;
        if (graph.hasChildren(e.v) || graph.hasChildren(e.w)) return;
        const NodeLabel& v = *graph.nodeConst(e.v);
        const NodeLabel& w = *graph.nodeConst(e.w);
        label.points = {rectBoundaryPoint(boxOf(v), Point{w.x, w.y}), rectBoundaryPoint(boxOf(w), Point{v.x, v.y})};
    });
}

}  // namespace

void runLayeredLayout(Graph& graph, RouterStages* stages, const LayoutConstraint* constraints, std::size_t count) {
    const std::span<const LayoutConstraint> rankConstraints =
        count == 0 ? std::span<const LayoutConstraint>{} : std::span<const LayoutConstraint>{constraints, count};

    Graph g = makeWorkingGraph(graph);
    addLabelSpace(g);
    removeSelfLoops(g);
    acyclic::run(g);
    nesting_graph::run(g);
    addRankOrderConstraints(g, rankConstraints);
    rankWithSameRankConstraints(g, rankConstraints);
    std::vector<OrderConstraint> orderConstraints = insertFlatLabelNodes(g, extractFlatEdges(g));
    addLabelProxies(g);
    dropEmptyRanks(g);
    nesting_graph::cleanup(g);
    shiftRanksToZero(g);
    setSubgraphRankSpans(g);
    removeLabelProxies(g);
    edge_chains::run(g);
    assignChainParents(g);
    addBorderSegments(g);
    order::run(g, orderConstraints.data(), orderConstraints.size());
    placeSelfLoopNodes(g);
    coordinate_system::adjust(g);
    // The router stages see the ranked, ordered graph before positioning and
    // may move x and widen rank gaps during it; without them the placement
    // is the plain one.
    if (stages != nullptr) stages->prepare(g);
    position::run(g, stages);
    setSelfLoopPoints(g);
    fitSubgraphsToBorders(g);
    setLeftoverSelfLoopPoints(g);
    edge_chains::undo(g);
    correctLabelSides(g);
    coordinate_system::undo(g);
    shiftToMargins(g);
    clipEdgeEnds(g);
    reverseReversedPoints(g);
    acyclic::undo(g);
    orderConstraints.clear();
    writeBackLayout(graph, g, stages != nullptr);
    routeFlatEdges(graph, g);
}

}  // namespace lumaret::layout
