/*
 * Answers which subgraphs a node lies in, and whether an edge or a pair of nodes shares one. A
 * hidden node whose name matches a subgraph stands for that subgraph, so its chain starts there;
 * other nodes start from the subgraph that node_subgraph_map gives them. From the start id,
 * collect_subgraph_chain adds the ancestors, and the predicates then just test for membership in
 * that set. Id 0 means "no subgraph" throughout.
 */
#include "layout/routing/subgraph_membership.hpp"

namespace diagram::layout {

namespace {

int ancestor_count(std::uint32_t id, const DiagramGraph& graph) {
    int depth = 0;
    const DiagramSubgraph* sub = graph.find_subgraph(id);
    while (sub != nullptr && sub->parent_id != 0 && depth < kMaxSubgraphDepth) {
        ++depth;
        sub = graph.find_subgraph(sub->parent_id);
    }
    return depth;
}

}  // namespace

std::uint32_t proxied_subgraph_id(std::uint32_t node_id, const DiagramGraph& graph) {
    const DiagramNode* node = graph.find_node(node_id);
    if (node == nullptr || node->hidden == 0) return 0;
    const DiagramSubgraph* sub = graph.find_subgraph_by_name(node->name);
    return sub != nullptr ? sub->id : 0;
}

void collect_subgraph_chain(std::uint32_t subgraph_id, const DiagramGraph& graph, SubgraphSet& chain) {
    std::uint32_t id = subgraph_id;
    // The bound is inclusive, so the set can hold the start and kMaxSubgraphDepth ancestors. An id
    // goes in before its lookup, so one unknown to the graph still appears as the last link.
    for (int step = 0; id != 0 && step <= kMaxSubgraphDepth; ++step) {
        chain.insert(id);
        const DiagramSubgraph* sub = graph.find_subgraph(id);
        if (sub == nullptr) return;
        id = sub->parent_id;
    }
}

std::uint32_t deepest_subgraph(const SubgraphSet& ids, const DiagramGraph& graph) {
    std::uint32_t best = 0;
    int best_depth = -1;
    for (std::uint32_t id : ids) {
        const int depth = ancestor_count(id, graph);
        // Ties go to the lower id, which keeps the result independent of the set's iteration
        // order. Starting best_depth at -1 lets a root of depth 0 win; an empty set returns 0.
        if (depth > best_depth || (depth == best_depth && id < best)) {
            best = id;
            best_depth = depth;
        }
    }
    return best;
}

NodeSubgraphMap node_subgraph_map(const DiagramGraph& graph) {
    NodeSubgraphMap map;
    for (const DiagramSubgraph& sub : graph.subgraphs) {
        // A node listed as a member of several subgraphs keeps the last one in graph order.
        for (std::uint32_t member : sub.members) map[member] = sub.id;
    }
    return map;
}

SubgraphSet subgraph_chain_of_node(std::uint32_t node_id, const NodeSubgraphMap& map, const DiagramGraph& graph) {
    SubgraphSet chain;
    std::uint32_t start = proxied_subgraph_id(node_id, graph);
    if (start == 0) {
        auto it = map.find(node_id);
        if (it == map.end()) return chain;
        start = it->second;
    }
    collect_subgraph_chain(start, graph, chain);
    return chain;
}

bool edge_enters_own_subgraph(const DiagramEdge& edge, const DiagramGraph& graph) {
    if (edge.from == edge.to) return false;
    const std::uint32_t source_sub = proxied_subgraph_id(edge.from, graph);
    const std::uint32_t target_sub = proxied_subgraph_id(edge.to, graph);
    // Without a proxy at either end the answer is already no, which avoids building the membership
    // map.
    if (source_sub == 0 && target_sub == 0) return false;
    const NodeSubgraphMap map = node_subgraph_map(graph);
    if (source_sub != 0 && subgraph_chain_of_node(edge.to, map, graph).count(source_sub) != 0) return true;
    return target_sub != 0 && subgraph_chain_of_node(edge.from, map, graph).count(target_sub) != 0;
}

bool subgraph_contains_both(std::uint32_t node_a, std::uint32_t node_b, std::uint32_t subgraph_id,
                            const NodeSubgraphMap& map, const DiagramGraph& graph) {
    if (subgraph_chain_of_node(node_a, map, graph).count(subgraph_id) == 0) return false;
    return subgraph_chain_of_node(node_b, map, graph).count(subgraph_id) != 0;
}

}  // namespace diagram::layout
