#include "layout/graphviz/dot_edges.hpp"

#include <algorithm>
#include <limits>

namespace layout {

bool ClusterLeafCache::has_free_leaf(const std::string& id) {
    const auto found = free_leaves_.find(id);
    if (found != free_leaves_.end()) return !found->second.empty();
    std::vector<std::string> leaves;
    for (auto& member : group_member_ids(id, index_)) {
        if (free_nodes_.count(member)) leaves.push_back(std::move(member));
    }
    const bool any = !leaves.empty();
    free_leaves_.emplace(id, std::move(leaves));
    return any;
}

std::unordered_set<std::string> free_node_ids(const LayoutInput& input, const std::unordered_set<std::string>& fixed) {
    std::unordered_set<std::string> free;
    free.reserve(input.nodes.size());
    for (const auto& node : input.nodes) {
        if (!fixed.count(node.id)) free.insert(node.id);
    }
    return free;
}

std::vector<DotEdge> plan_dot_edges(const LayoutInput& input, const std::unordered_set<std::string>& fixed,
                                    FreeLeafMap* leaves) {
    const GroupIndex index = build_group_index(input.groups);
    const auto free = free_node_ids(input, fixed);
    FreeLeafMap local;
    ClusterLeafCache cache(leaves ? *leaves : local, index, free);

    std::vector<DotEdge> result(input.edges.size());
    for (std::size_t i = 0; i < input.edges.size(); ++i) {
        const auto& edge = input.edges[i];
        DotEdge& record = result[i];
        const auto source_group = edge.source_is_group ? index.by_id.find(edge.source) : index.by_id.end();
        const auto target_group = edge.target_is_group ? index.by_id.find(edge.target) : index.by_id.end();
        const bool source_cluster = source_group != index.by_id.end();
        const bool target_cluster = target_group != index.by_id.end();

        if (!source_cluster && !target_cluster) {
            if (free.count(edge.source) && free.count(edge.target)) {
                record.kind = DotEdgeKind::direct;
                record.tail = edge.source;
                record.head = edge.target;
            } else {
                record.kind = DotEdgeKind::omitted;
            }
            continue;
        }

        record.kind = DotEdgeKind::through_cluster;
        bool written = false;
        if (source_cluster && target_cluster) {
            const bool nested = group_is_or_within(*source_group->second, edge.target, index) ||
                                group_is_or_within(*target_group->second, edge.source, index);
            written = !nested && cache.has_free_leaf(edge.source) && cache.has_free_leaf(edge.target);
        } else if (source_cluster) {
            written = !group_contains_node(edge.source, edge.target, index) && cache.has_free_leaf(edge.source) &&
                      free.count(edge.target) != 0;
        } else if (!group_contains_node(edge.target, edge.source, index)) {
            const bool source_free = free.count(edge.source) != 0;
            // Asked even for a fixed source, so the target's leaves are cached either way.
            const bool target_leaf = cache.has_free_leaf(edge.target);
            written = source_free && target_leaf;
        }
        if (written) record.cluster_link = DotClusterLink{edge.source, edge.target, source_cluster, target_cluster};
    }
    return result;
}

ClusterBoundary cluster_boundary_nodes(const std::vector<std::string>& leaves, const std::vector<LayoutEdge>& edges) {
    const std::size_t n = leaves.size();
    std::unordered_map<std::string, std::size_t> position;
    position.reserve(n);
    for (std::size_t p = 0; p < n; ++p) position.emplace(leaves[p], p);
    std::vector<std::vector<std::size_t>> adjacent(n);
    for (const auto& edge : edges) {
        if (edge.source == edge.target) continue;
        const auto from = position.find(edge.source);
        const auto to = position.find(edge.target);
        if (from == position.end() || to == position.end()) continue;
        adjacent[from->second].push_back(to->second);
    }

    // Strongly connected components, iteratively (chains can be long).
    constexpr std::size_t unset = std::numeric_limits<std::size_t>::max();
    std::vector<std::size_t> order(n, unset);
    std::vector<std::size_t> low(n, 0);
    std::vector<std::size_t> component(n, unset);
    std::vector<bool> on_stack(n, false);
    std::vector<std::size_t> scc_stack;
    std::vector<std::pair<std::size_t, std::size_t>> call;
    std::size_t counter = 0;
    std::size_t components = 0;
    for (std::size_t start = 0; start < n; ++start) {
        if (order[start] != unset) continue;
        call.push_back({start, 0});
        order[start] = low[start] = counter++;
        scc_stack.push_back(start);
        on_stack[start] = true;
        while (!call.empty()) {
            auto& [v, next] = call.back();
            if (next < adjacent[v].size()) {
                const std::size_t w = adjacent[v][next++];
                if (order[w] == unset) {
                    order[w] = low[w] = counter++;
                    scc_stack.push_back(w);
                    on_stack[w] = true;
                    call.push_back({w, 0});
                } else if (on_stack[w]) {
                    low[v] = std::min(low[v], order[w]);
                }
                continue;
            }
            const std::size_t done = v;
            if (low[done] == order[done]) {
                std::size_t w = unset;
                do {
                    w = scc_stack.back();
                    scc_stack.pop_back();
                    on_stack[w] = false;
                    component[w] = components;
                } while (w != done);
                ++components;
            }
            call.pop_back();
            if (!call.empty()) {
                const std::size_t parent = call.back().first;
                low[parent] = std::min(low[parent], low[done]);
            }
        }
    }

    std::vector<bool> has_in(components, false);
    std::vector<bool> has_out(components, false);
    for (std::size_t p = 0; p < n; ++p) {
        for (const std::size_t q : adjacent[p]) {
            if (component[p] == component[q]) continue;
            has_out[component[p]] = true;
            has_in[component[q]] = true;
        }
    }
    ClusterBoundary boundary;
    for (const auto& id : leaves) {
        const std::size_t c = component[position.at(id)];
        if (!has_in[c]) boundary.sources.push_back(id);
        if (!has_out[c]) boundary.sinks.push_back(id);
    }
    return boundary;
}

}  // namespace layout
