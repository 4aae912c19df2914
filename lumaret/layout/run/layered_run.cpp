/*
 * Computes a layered layout on a private copy of the caller's graph and copies the result back at
 * the end. Ranks come first, then the order within a rank, then coordinates, then the edge points.
 * Several steps form pairs that enclose the ones between them: acyclic, the nesting graph, label
 * proxies, edge chains and the coordinate system are set up early and taken down later. The steps
 * communicate mostly through labels of the working graph, so the call sequence is part of the
 * contract.
 */
#include "lumaret/layout/run/layered_run.hpp"

#include <algorithm>
#include <span>
#include <string>
#include <utility>
#include <vector>

#include "lumaret/layout/cycles/acyclic.hpp"
#include "lumaret/layout/edges/boundary_point.hpp"
#include "lumaret/layout/edges/chain_parents.hpp"
#include "lumaret/layout/edges/edge_chains.hpp"
#include "lumaret/layout/edges/self_loops.hpp"
#include "lumaret/layout/order/border_segments.hpp"
#include "lumaret/layout/order/order_constraints.hpp"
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
#include "lumaret/layout/run/working_graph.hpp"

namespace lumaret::layout {

namespace {

CentredBox boxOf(const NodeLabel& n) { return {n.x, n.y, n.width, n.height}; }

// Edges between two nodes of one rank leave the working graph before the
// chains are built and come back without points: they go straight from box
// to box.
void routeFlatEdges(Graph& graph, const Graph& working) {
    graph.forEachEdge([&](const EdgeObj& e, EdgeLabel& label) {
        // Taken are edges the working graph has lost although it still has both ends; the ones it
        // kept got their points from writeBackLayout. That call must come first, because the
        // centres and sizes used here are read from the caller's graph.
        if (e.v == e.w || working.hasEdge(e) || !working.hasNode(e.v) || !working.hasNode(e.w)) return;
        if (graph.hasChildren(e.v) || graph.hasChildren(e.w)) return;
        const NodeLabel& v = *graph.nodeConst(e.v);
        const NodeLabel& w = *graph.nodeConst(e.w);
        label.points = {rectBoundaryPoint(boxOf(v), Point{w.x, w.y}), rectBoundaryPoint(boxOf(w), Point{v.x, v.y})};
    });
}

}  // namespace

void runLayeredLayout(Graph& graph, RouterStages* stages, const LayoutConstraint* constraints, std::size_t count) {
    // With a count of zero the pointer is not used, so it may be null.
    const std::span<const LayoutConstraint> rankConstraints =
        count == 0 ? std::span<const LayoutConstraint>{} : std::span<const LayoutConstraint>{constraints, count};

    // The caller's graph is not touched again until writeBackLayout, so an exception in between
    // leaves it as it was.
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
    // Copies ranks out of the border nodes, so it has to follow shiftRanksToZero; done earlier,
    // the spans would keep the old ranks.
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
    // Clipping reads node centres and sizes, so it waits until the axes are restored and the
    // margins applied. It precedes the reversal because it takes the first point as the one next
    // to the working edge's tail.
    clipEdgeEnds(g);
    reverseReversedPoints(g);
    acyclic::undo(g);
    orderConstraints.clear();
    writeBackLayout(graph, g, stages != nullptr);
    routeFlatEdges(graph, g);
}

void addLabelSpace(Graph& g) {
    GraphLabel& label = g.graph();
    // Halving ranksep while minlen doubles keeps the distance and opens a rank in the middle for
    // the label: at ranksep 50, a minlen of 1 becomes 2 ranks of 25.
    label.ranksep *= 0.5;
    const std::string& dir = label.rankdir;
    const bool vertical = dir == "tb" || dir == "TB" || dir == "bt" || dir == "BT";
    g.forEachEdge([vertical](const EdgeObj&, EdgeLabel& edge) {
        edge.minlen *= 2;
        const bool centred = !edge.labelpos.empty() && (edge.labelpos[0] == 'c' || edge.labelpos[0] == 'C');
        if (centred) return;
        if (vertical)
            edge.width += edge.labeloffset;
        else
            edge.height += edge.labeloffset;
    });
}

void setSubgraphRankSpans(Graph& g) {
    // Stays 0 when no subgraph has borders; spans of 1 to 4 and 3 to 7 give 7.
    std::int32_t maxRank = 0;
    for (const std::string& v : g.nodes()) {
        NodeLabel* node = g.node(v);
        if (!node || node->borderTop.empty()) continue;
        const NodeLabel* top = g.nodeConst(node->borderTop);
        const NodeLabel* bottom = g.nodeConst(node->borderBottom);
        if (!top || !bottom) continue;
        node->minRank = top->rank;
        node->maxRank = bottom->rank.value();
        maxRank = std::max(maxRank, *node->maxRank);
    }
    g.graph().maxRank = maxRank;
}

void correctLabelSides(Graph& g) {
    g.forEachEdge([](const EdgeObj&, EdgeLabel& edge) {
        if (!edge.positioned) return;
        if (edge.labelpos != "l" && edge.labelpos != "r") return;
        edge.width -= edge.labeloffset;
        // The label moves by half its own width plus the offset: 70 with an offset of 10 shrinks
        // to 60, the shift is 40, and x 200 becomes 160 for l or 240 for r.
        const double shift = edge.width / 2.0 + edge.labeloffset;
        edge.x += edge.labelpos == "l" ? -shift : shift;
    });
}

void clipEdgeEnds(Graph& g) {
    g.forEachEdgeWithEnds([](const EdgeObj&, EdgeLabel& edge, const NodeLabel& tail, const NodeLabel& head) {
        const NodeLabel* v = &tail;
        const NodeLabel* w = &head;
        const Point tailAim = edge.points.empty() ? Point{w->x, w->y} : edge.points.front();
        const Point headAim = edge.points.empty() ? Point{v->x, v->y} : edge.points.back();
        edge.points.reserve(edge.points.size() + 2);
        edge.points.insert(edge.points.begin(), rectBoundaryPoint(boxOf(*v), tailAim));
        edge.points.push_back(rectBoundaryPoint(boxOf(*w), headAim));
    });
}

void reverseReversedPoints(Graph& g) {
    g.forEachEdge([](const EdgeObj&, EdgeLabel& edge) {
        if (edge.reversed) std::reverse(edge.points.begin(), edge.points.end());
    });
}

}  // namespace lumaret::layout
