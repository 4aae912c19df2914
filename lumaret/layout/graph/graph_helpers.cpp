/*
 * Folds edges that share both end nodes into one, and passes on the leaf copy a graph makes of
 * itself.
 */
#include "lumaret/layout/graph/graph_helpers.hpp"

#include <algorithm>

namespace lumaret::layout {

Graph mergeParallelEdges(const Graph& g) {
    Graph out(GraphOptions{true, false, false});
    out.setGraph(g.graphConst());
    for (const std::string& v : g.nodeIds())
        if (const NodeLabel* label = g.nodeConst(v)) out.setNode(v, *label);
    for (const EdgeObj& e : g.edges()) {
        EdgeLabel merged;
        merged.weight = 0.0;
        const EdgeLabel* prior = out.edgeConst(e.v, e.w);
        if (prior) merged = *prior;
        // Two edges with weights 1 and 2 and minlen 1 and 3 end up as one edge of weight 3 and
        // minlen 3.
        if (const EdgeLabel* label = g.edgeConst(e)) {
            merged.minlen = prior ? std::max(prior->minlen, label->minlen) : label->minlen;
            merged.weight = (prior ? prior->weight : 0.0) + label->weight;
        }
        out.setEdge(e.v, e.w, &merged);
    }
    return out;
}

Graph copyLeafGraph(const Graph& g) { return g.leafCopy(); }

}  // namespace lumaret::layout
