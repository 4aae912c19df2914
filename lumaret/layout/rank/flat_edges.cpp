/*
 * Takes out of the graph the edges whose ranked head does not lie below their ranked tail, and
 * returns those within one rank and of minlen 0 as order constraints.
 */
#include "lumaret/layout/rank/flat_edges.hpp"

namespace lumaret::layout {

std::vector<OrderConstraint> extractFlatEdges(Graph& g) {
    std::vector<OrderConstraint> out;
    std::vector<EdgeObj> removal;
    g.forEachEdgeWithEnds([&](const EdgeObj& e, const EdgeLabel& label, const NodeLabel& tail, const NodeLabel& head) {
        const NodeLabel* v = &tail;
        const NodeLabel* w = &head;
        if (!v->rank || !w->rank || *w->rank > *v->rank) return;
        removal.push_back(e);
        if (*w->rank != *v->rank || label.minlen != 0) return;
        OrderConstraint c;
        if (label.width > 0.0 && label.height > 0.0) {
            c.width = label.width;
            c.height = label.height;
        }
        // A reversed edge is read backwards: stored as b to a, it gives first a, second b.
        c.first = label.reversed ? e.w : e.v;
        c.second = label.reversed ? e.v : e.w;
        out.push_back(std::move(c));
    });
    for (const EdgeObj& e : removal) g.removeEdge(e);
    return out;
}

}  // namespace lumaret::layout
