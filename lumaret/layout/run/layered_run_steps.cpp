/*
 * Edits a layout graph in place through small passes that belong at different stages of a run. The
 * room that addLabelSpace adds beside a label is taken out again by correctLabelSides.
 * clipEdgeEnds has to come before reverseReversedPoints, since it expects points in tail-to-head
 * order.
 */
#include "lumaret/layout/run/layered_run_steps.hpp"

#include <algorithm>
#include <string>

#include "lumaret/layout/edges/boundary_point.hpp"

namespace lumaret::layout {

namespace {

CentredBox boxOf(const NodeLabel& n) { return CentredBox{n.x, n.y, n.width, n.height}; }

}  // namespace

void addLabelSpace(Graph& g) {
    GraphLabel& label = g.graph();
    // The two scalings cancel out: minlen 3 at ranksep 40 was 120, and 6 ranks of 20 are still
    // 120.
    label.ranksep *= 0.5;
    const std::string& dir = label.rankdir;
    const bool vertical = dir == "tb" || dir == "TB" || dir == "bt" || dir == "BT";
    g.forEachEdge([vertical](const EdgeObj&, EdgeLabel& edge) {
        edge.minlen *= 2;
        // An empty labelpos counts as off-centre and gets the extra room too.
        const bool centred = !edge.labelpos.empty() && (edge.labelpos[0] == 'c' || edge.labelpos[0] == 'C');
        if (centred) return;
        if (vertical)
            edge.width += edge.labeloffset;
        else
            edge.height += edge.labeloffset;
    });
}

void setSubgraphRankSpans(Graph& g) {
    std::int32_t maxRank = 0;
    for (const std::string& v : g.nodes()) {
        NodeLabel* node = g.node(v);
        if (!node || node->borderTop.empty()) continue;
        const NodeLabel* top = g.nodeConst(node->borderTop);
        const NodeLabel* bottom = g.nodeConst(node->borderBottom);
        if (!top || !bottom) continue;
        node->minRank = top->rank;
        // Throws when the bottom border has no rank yet, whereas a missing border node merely
        // skips the subgraph.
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
        // Needs the width already reduced, or the shift would be half an offset too long.
        const double shift = edge.width / 2.0 + edge.labeloffset;
        edge.x += edge.labelpos == "l" ? -shift : shift;
    });
}

void clipEdgeEnds(Graph& g) {
    g.forEachEdgeWithEnds([](const EdgeObj&, EdgeLabel& edge, const NodeLabel& tail, const NodeLabel& head) {
        const NodeLabel* v = &tail;
        const NodeLabel* w = &head;
        // Both aims are copies taken before the list changes: on an empty list, the point inserted
        // for the tail would otherwise pass for the head's aim.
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
