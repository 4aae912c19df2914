/*
 * Takes edges from a node to itself out of the graph and gives them a place and a curve at the
 * right side of their node. removeSelfLoops parks them in the node's selfEdges, placeSelfLoopNodes
 * turns the parked loops into dummy nodes right after their node in the row, and setSelfLoopPoints
 * trades each dummy for an edge with points once x and y are known. Loops still parked on a node
 * are drawn by setLeftoverSelfLoopPoints without a dummy.
 */
#include "lumaret/layout/edges/self_loops.hpp"

#include <algorithm>
#include <cmath>
#include <string>
#include <utility>
#include <vector>

#include "lumaret/layout/graph/layered_helpers.hpp"

namespace lumaret::layout {

void removeSelfLoops(Graph& g) {
    std::vector<EdgeObj> loops;
    // Gathered first, so that no edge is removed while the edges are being walked.
    g.forEachEdge([&loops](const EdgeObj& e, const EdgeLabel&) {
        if (e.v == e.w) loops.push_back(e);
    });
    for (const EdgeObj& e : loops) {
        NodeLabel* node = g.node(e.v);
        const EdgeLabel* edge = g.edgeConst(e);
        if (!node || !edge) continue;
        node->selfEdges.push_back(SelfEdge{e, *edge});
        g.removeEdge(e);
    }
}

void placeSelfLoopNodes(Graph& g) {
    for (const std::vector<std::string>& row : rankRows(g)) {
        std::int32_t shift = 0;
        for (std::size_t i = 0; i < row.size(); ++i) {
            NodeLabel* node = g.node(row[i]);
            const std::int32_t index = static_cast<std::int32_t>(i);
            // In a row of a with two loops and then b, a gets order 0, its loops 1 and 2, and b 3.
            node->order = index + shift;
            // Taken out first: adding dummies may move the label.
            const std::vector<SelfEdge> loops = std::move(node->selfEdges);
            node->selfEdges.clear();
            const std::optional<std::int32_t> rank = node->rank;
            for (const SelfEdge& loop : loops) {
                ++shift;
                NodeLabel room;
                room.width = loop.label.width;
                room.height = loop.label.height;
                room.rank = rank;
                room.order = index + shift;
                room.proxiedEdge = loop.edge;
                insertDummyNode(g, "selfedge", room, "_se");
            }
        }
    }
}

namespace {

// A fresh label whose five points run round the right side of n, dx out.
EdgeLabel loopRound(const NodeLabel& n, double dx) {
    // For a node centred at 100 with width 40 and dx 12, the points lie at x 128, 130, 132, 130
    // and 128.
    const double x0 = n.x + n.width / 2.0;
    const double hh = n.height / 2.0;
    EdgeLabel out;
    out.points = {Point{x0 + 2.0 * dx / 3.0, n.y - hh}, Point{x0 + 5.0 * dx / 6.0, n.y - hh}, Point{x0 + dx, n.y},
                  Point{x0 + 5.0 * dx / 6.0, n.y + hh}, Point{x0 + 2.0 * dx / 3.0, n.y + hh}};
    return out;
}

}  // namespace

void setSelfLoopPoints(Graph& g) {
    std::vector<std::string> rooms;
    g.forEachNode([&](const std::string& v, const NodeLabel& label) {
        if (label.dummy == "selfedge") rooms.push_back(v);
    });
    for (const std::string& v : rooms) {
        const NodeLabel* room = g.nodeConst(v);
        const EdgeObj loop = room->proxiedEdge.value();
        if (const NodeLabel* n = g.nodeConst(loop.v)) {
            const EdgeLabel label = loopRound(*n, room->x - (n->x + n->width / 2.0));
            g.setEdge(loop, &label);
        }
        g.removeNode(v);
    }
}

void setLeftoverSelfLoopPoints(Graph& g) {
    const double step = std::max(0.0, g.graphConst().nodesep) / 2.0;
    // Each loop goes back between its own node's ends: no node is added.
    g.forEachNode([&](const std::string&, NodeLabel& label) {
        NodeLabel* n = &label;
        if (n->selfEdges.empty()) return;
        // With such a box no points can be worked out, and the loops stay parked in selfEdges.
        if (!std::isfinite(n->x) || !std::isfinite(n->y) || !std::isfinite(n->width) || !std::isfinite(n->height)) {
            return;
        }
        const std::vector<SelfEdge> loops = std::move(n->selfEdges);
        n->selfEdges.clear();
        const NodeLabel box = *n;
        double dx = 0.0;
        for (const SelfEdge& loop : loops) {
            // dx adds up from loop to loop: widths 10 and 20 with step 4 give 14 and then 38.
            dx += std::max(0.0, static_cast<double>(loop.label.width)) + step;
            const EdgeLabel label = loopRound(box, dx);
            g.setEdge(loop.edge, &label);
        }
    });
}

}  // namespace lumaret::layout
