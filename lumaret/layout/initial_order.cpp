#include "lumaret/layout/initial_order.hpp"

#include <algorithm>
#include <cstdint>
#include <unordered_set>

namespace lumaret::layout::order {

std::vector<std::vector<std::string>> initialOrder(const Graph& g) {
    // Leaves with their rank (unset counts as 0), sorted stably by it.
    std::vector<std::pair<std::int32_t, std::string>> leaves;
    std::int32_t maxRank = 0;
    for (const std::string& v : g.nodeIds()) {
        if (g.hasChildren(v)) continue;
        const NodeLabel* label = g.nodeConst(v);
        const std::int32_t rank = label && label->rank ? *label->rank : 0;
        maxRank = std::max(maxRank, rank);
        leaves.emplace_back(rank, v);
    }
    std::vector<std::vector<std::string>> layers(static_cast<std::size_t>(maxRank) + 1);
    std::stable_sort(leaves.begin(), leaves.end(),
                     [](const auto& a, const auto& b) { return a.first < b.first; });

    // Depth first with an explicit stack: successors are pushed in reverse so
    // that they come off in their own order, and a node is taken only the
    // first time it comes off.
    std::unordered_set<std::string> visited;
    std::vector<std::string> stack;
    for (const auto& [rank, leaf] : leaves) {
        stack.push_back(leaf);
        while (!stack.empty()) {
            const std::string v = std::move(stack.back());
            stack.pop_back();
            if (!visited.insert(v).second) continue;
            const NodeLabel* label = g.nodeConst(v);
            if (!label) continue;
            if (label->rank && *label->rank >= 0 &&
                static_cast<std::size_t>(*label->rank) < layers.size())
                layers[static_cast<std::size_t>(*label->rank)].push_back(v);
            const std::vector<std::string> next = g.adjacentNodes(v);
            for (auto it = next.rbegin(); it != next.rend(); ++it)
                if (!visited.count(*it)) stack.push_back(*it);
        }
    }
    return layers;
}

}  // namespace lumaret::layout::order
