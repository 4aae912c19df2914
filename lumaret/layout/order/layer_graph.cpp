/*
 * Builds one small nested graph for each requested rank, holding the nodes of that rank and those
 * whose minRank to maxRank span covers it. The empty graphs are made first, each with its own root
 * id; a single pass over the source nodes then fills them. A node's parent or edge neighbour may
 * be absent from the layer graph when it is first named, so a default label function supplies its
 * label from the source graph until the build ends.
 */
#include "lumaret/layout/order/layer_graph.hpp"

#include <algorithm>
#include <string>
#include <utility>

namespace lumaret::layout::order {
namespace {

// Retries until the id names no node of g, so that the root cannot collide with a real node.
std::string freshRootId(Graph& g) {
    std::string root;
    do {
        root = g.uniqueId("_root");
    } while (g.hasNode(root));
    return root;
}

// A member's label without the maps, lists and edge records that the
// ordering never reads from a layer graph, which keeps the copies cheap.
NodeLabel layerLabel(const NodeLabel& label) {
    NodeLabel out;
    out.width = label.width;
    out.height = label.height;
    out.secondFlag = label.secondFlag;
    out.isGroup = label.isGroup;
    out.x = label.x;
    out.y = label.y;
    out.rank = label.rank;
    out.order = label.order;
    out.dummy = label.dummy;
    out.low = label.low;
    out.lim = label.lim;
    out.labelpos = label.labelpos;
    out.layerBorderLeft = label.layerBorderLeft;
    out.layerBorderRight = label.layerBorderRight;
    out.borderTop = label.borderTop;
    out.borderBottom = label.borderBottom;
    out.insetTop = label.insetTop;
    out.insetSide = label.insetSide;
    out.minRank = label.minRank;
    out.maxRank = label.maxRank;
    out.borderType = label.borderType;
    return out;
}

Graph emptyLayerGraph(const Graph& g, const std::string& root) {
    Graph result(GraphOptions{true, false, true});
    GraphLabel graphLabel;
    graphLabel.root = root;
    result.setGraph(graphLabel);
    // Neighbours on the adjacent layer enter only as edge ends, and this is how they get their
    // order, which barycenter() reads from the tails.
    result.setDefaultNodeLabelFn([&g](const std::string& v) {
        const NodeLabel* label = g.nodeConst(v);
        return label ? layerLabel(*label) : NodeLabel{};
    });
    return result;
}

void addMember(Graph& result, const Graph& g, const std::string& v, const NodeLabel& label,
               std::int32_t rank, Relationship relationship) {
    result.setNode(v, layerLabel(label));
    // A node without a parent goes beneath the root, so the whole layer can be reached from that
    // one id.
    result.setParent(v, g.parent(v).value_or(result.graphConst().root));
    // Parallel edges fold into one whose weight is their sum; the layer
    // graph's edge labels carry the weight alone.
    const auto add = [&](const EdgeObj& e, const EdgeLabel& edge) {
        // The far end becomes the tail for both relationships, so the neighbouring layer is always
        // read through in-edges. Under OutEdges, an edge from v to w is stored as w to v.
        const std::string& u = e.v == v ? e.w : e.v;
        if (EdgeLabel* existing = result.edge(u, v)) {
            existing->weight = existing->weight + edge.weight;
            return;
        }
        EdgeLabel layerEdge;
        layerEdge.weight = 0.0 + edge.weight;
        result.setEdge(u, v, &layerEdge);
    };
    if (relationship == Relationship::InEdges) g.forEachInEdge(v, add);
    else g.forEachOutEdge(v, add);
    if (label.minRank) {
        NodeLabel& copy = *result.node(v);
        // The maps cover the whole span, but a layer graph needs only the border nodes of its own
        // rank.
        if (const auto it = label.borderLeft.find(rank); it != label.borderLeft.end())
            copy.layerBorderLeft = it->second;
        if (const auto it = label.borderRight.find(rank); it != label.borderRight.end())
            copy.layerBorderRight = it->second;
    }
}

}  // namespace

std::vector<Graph> buildLayerGraphs(Graph& g, const std::vector<std::int32_t>& ranks,
                                    Relationship relationship) {
    std::vector<Graph> results;
    results.reserve(ranks.size());
    // Graph k belongs to ranks[k], even when a rank is repeated, so the indices in byRank also
    // name the graphs.
    for (std::size_t k = 0; k < ranks.size(); ++k) results.push_back(emptyLayerGraph(g, freshRootId(g)));

    // (rank, index) sorted, to find the graphs a node belongs to.
    std::vector<std::pair<std::int32_t, std::size_t>> byRank;
    for (std::size_t k = 0; k < ranks.size(); ++k) byRank.emplace_back(ranks[k], k);
    std::sort(byRank.begin(), byRank.end());
    const auto from = [&byRank](std::int32_t lo) {
        // Index 0 is the smallest possible second part, so the search stops at the first entry of
        // rank lo or, failing that, of the next higher rank.
        return std::lower_bound(byRank.begin(), byRank.end(), std::make_pair(lo, std::size_t{0}));
    };

    std::vector<std::size_t> member;
    for (const std::string& v : g.nodeIds()) {
        const NodeLabel& label = *g.nodeConst(v);
        member.clear();
        if (label.rank)
            for (auto it = from(*label.rank); it != byRank.end() && it->first == *label.rank; ++it)
                member.push_back(it->second);
        // With ranks 0, 2, 3 and 5, a span of 1 to 3 starts at the entry for 2 and collects graphs
        // 1 and 2.
        if (label.minRank && label.maxRank)
            for (auto it = from(*label.minRank); it != byRank.end() && it->first <= *label.maxRank; ++it)
                member.push_back(it->second);
        std::sort(member.begin(), member.end());
        // A node with both a rank and a span can be collected twice. Adding it twice would fold
        // its edges in again and double their weights.
        member.erase(std::unique(member.begin(), member.end()), member.end());
        for (const std::size_t k : member) addMember(results[k], g, v, label, ranks[k], relationship);
    }
    // The label function refers to the layout graph, which may not outlive
    // the layer graphs: nodes added later get the plain default label.
    for (Graph& result : results) result.setDefaultNodeLabel(NodeLabel{});
    return results;
}

Graph buildLayerGraph(Graph& g, std::int32_t rank, Relationship relationship) {
    return std::move(buildLayerGraphs(g, {rank}, relationship).front());
}

}  // namespace lumaret::layout::order
