/*
 * Holds a rank for each sized edge label by means of a dummy node. Removal reads the rank from the
 * dummy, not from the edge's ends, so a rank changed between the two calls reaches labelRank.
 */
#include "lumaret/layout/rank/label_proxies.hpp"

#include <string>

#include "lumaret/layout/graph/layered_helpers.hpp"

namespace lumaret::layout {

void addLabelProxies(Graph& g) {
    g.forEachEdge([&g](const EdgeObj& e, const EdgeLabel& edge) {
        if (!(edge.width > 0.0 && edge.height > 0.0)) return;
        const NodeLabel* tail = g.nodeConst(e.v);
        const NodeLabel* head = g.nodeConst(e.w);
        if (!tail || !head || !tail->rank || !head->rank) return;
        const std::int32_t rv = *tail->rank;
        const std::int32_t rw = *head->rank;
        NodeLabel proxy;
        // The 64-bit difference cannot overflow. Halving truncates towards the tail: ranks 1 and 4
        // give 2, ranks 4 and 1 give 3.
        proxy.rank = static_cast<std::int32_t>(rv + (std::int64_t{rw} - rv) / 2);
        proxy.proxiedEdge = e;
        insertDummyNode(g, "edge-proxy", proxy, "_ep");
    });
}

void removeLabelProxies(Graph& g) {
    std::vector<std::string> proxies;
    g.forEachNode([&](const std::string& v, const NodeLabel& label) {
        if (label.dummy == "edge-proxy") proxies.push_back(v);
    });
    for (const std::string& v : proxies) {
        const NodeLabel* node = g.nodeConst(v);
        if (EdgeLabel* edge = g.edge(node->proxiedEdge.value())) edge->labelRank = node->rank;
        g.removeNode(v);
    }
}

}  // namespace lumaret::layout
