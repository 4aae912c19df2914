/*
 * Builds the graph of one rank: the nodes that lie on it or span it, under a new root, with edges
 * from their neighbours on the chosen side. An edge points at the rank's node whichever side was
 * chosen, so outgoing edges are turned round.
 */
#include "lumaret/layout/layer_graph.hpp"

#include <string>

namespace lumaret::layout::order {
namespace {

// A node with a rank range belongs to each rank from minRank to maxRank, both included: 2 to 4
// covers 2, 3 and 4.
bool isMember(const NodeLabel& label, std::int32_t rank) {
    if (label.rank && *label.rank == rank) return true;
    return label.minRank && label.maxRank && *label.minRank <= rank && rank <= *label.maxRank;
}

}  // namespace

Graph buildLayerGraph(Graph& g, std::int32_t rank, Relationship relationship) {
    std::string root;
    do {
        root = g.uniqueId("_root");
    } while (g.hasNode(root));

    Graph result(GraphOptions{true, false, true});
    GraphLabel graphLabel;
    graphLabel.root = root;
    result.setGraph(graphLabel);
    const Graph& source = g;
    // Gives nodes that enter the result only as the end of an edge the label they have in g.
    result.setDefaultNodeLabelFn([&source](const std::string& v) {
        const NodeLabel* label = source.nodeConst(v);
        return label ? *label : NodeLabel{};
    });

    const bool incoming = relationship == Relationship::InEdges;
    for (const std::string& v : g.nodes()) {
        const NodeLabel& label = *g.nodeConst(v);
        if (!isMember(label, rank)) continue;
        result.setNode(v, label);
        result.setParent(v, g.parent(v).value_or(root));
        for (const EdgeObj& e : incoming ? g.inEdges(v) : g.outEdges(v)) {
            const std::string& u = e.v == v ? e.w : e.v;
            const EdgeLabel* existing = result.edgeConst(u, v);
            EdgeLabel layerEdge;
            // Weights between the same two nodes add up: 1 and then 2 give 3.
            layerEdge.weight = (existing ? existing->weight : 0.0) + g.edgeConst(e)->weight;
            result.setEdge(u, v, &layerEdge);
        }
        if (label.minRank) {
            // Border entries are kept by rank; only those of this rank are noted on the copy.
            NodeLabel& copy = *result.node(v);
            if (const auto it = label.borderLeft.find(rank); it != label.borderLeft.end())
                copy.layerBorderLeft = it->second;
            if (const auto it = label.borderRight.find(rank); it != label.borderRight.end())
                copy.layerBorderRight = it->second;
        }
    }
    // The label function refers to the layout graph, which may not outlive
    // the layer graph: nodes added later get the plain default label.
    result.setDefaultNodeLabel(NodeLabel{});
    return result;
}

}  // namespace lumaret::layout::order
