/*
 * Orders everything below one node of a layer graph by recursion. Children are weighed by their
 * neighbours, nested subgraphs are sorted first and folded into their parent's entry, and
 * constraint conflicts are resolved before the entries are sorted. The barycenter and weight
 * returned let the calling level place the whole subgraph as one block.
 */
#include "lumaret/layout/order/sort_subgraph.hpp"

#include <unordered_map>
#include <vector>

#include "lumaret/layout/order/barycenter.hpp"
#include "lumaret/layout/order/constraint_conflicts.hpp"

namespace lumaret::layout::order {

SortResult sortSubgraph(const Graph& layer, const std::string& v, const Graph& constraints,
                        bool biasRight) {
    std::vector<std::string> members = layer.children(v);
    std::string left;
    std::string right;
    if (const NodeLabel* label = layer.nodeConst(v)) {
        left = label->layerBorderLeft;
        right = label->layerBorderRight;
    }
    // Border nodes stay out of the sort and are put back at both ends below. An empty left id
    // means no borders, whatever right holds.
    if (!left.empty())
        std::erase_if(members, [&](const std::string& m) { return m == left || m == right; });

    std::vector<BarycenterEntry> entries = barycenter(layer, members);
    std::unordered_map<std::string, SortResult> subgraphs;
    for (BarycenterEntry& entry : entries) {
        if (!layer.hasChildren(entry.v)) continue;
        SortResult sub = sortSubgraph(layer, entry.v, constraints, biasRight);
        if (sub.barycenter) {
            if (entry.barycenter) {
                const double w = entry.weight.value();
                const double sw = sub.weight.value();
                // Weighted mean of both: an entry at 2 with weight 1 and a subgraph at 5 with
                // weight 3 give 17 / 4 = 4.25, weight 4.
                entry.barycenter = (*sub.barycenter * sw + *entry.barycenter * w) / (sw + w);
                entry.weight = w + sw;
            } else {
                entry.barycenter = sub.barycenter;
                entry.weight = sub.weight;
            }
        }
        subgraphs.emplace(entry.v, std::move(sub));
    }

    std::vector<ResolvedEntry> resolved = resolveConstraintConflicts(entries, constraints);
    for (ResolvedEntry& entry : resolved) {
        std::vector<std::string> expanded;
        // Expansion waits until conflicts are resolved, because entries are matched there by child
        // id, not by the nodes nested in them.
        for (const std::string& id : entry.vs) {
            const auto it = subgraphs.find(id);
            if (it == subgraphs.end()) {
                expanded.push_back(id);
            } else {
                expanded.insert(expanded.end(), it->second.vs.begin(), it->second.vs.end());
            }
        }
        entry.vs = std::move(expanded);
    }

    SortResult sorted = sortEntries(resolved, biasRight);
    if (left.empty()) return sorted;

    SortResult result;
    result.vs.reserve(sorted.vs.size() + 2);
    result.vs.push_back(left);
    result.vs.insert(result.vs.end(), sorted.vs.begin(), sorted.vs.end());
    result.vs.push_back(right);
    result.barycenter = sorted.barycenter;
    result.weight = sorted.weight;

    const std::vector<std::string> leftPreds = layer.predecessors(left);
    const std::vector<std::string> rightPreds = layer.predecessors(right);
    if (!leftPreds.empty() && !rightPreds.empty()) {
        if (!result.barycenter) {
            result.barycenter = 0.0;
            result.weight = 0.0;
        }
        // Each border predecessor needs an order and counts with weight 1: barycenter 4 of weight
        // 2 with predecessors at 1 and 3 gives 12 / 4 = 3.
        const double pl = layer.nodeConst(leftPreds.front())->order.value();
        const double pr = layer.nodeConst(rightPreds.front())->order.value();
        const double w = result.weight.value();
        result.barycenter = (*result.barycenter * w + pl + pr) / (w + 2.0);
        result.weight = w + 2.0;
    }
    return result;
}

}  // namespace lumaret::layout::order
