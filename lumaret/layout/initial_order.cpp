#include "lumaret/layout/initial_order.hpp"

#include <algorithm>
#include <cstdint>
#include <unordered_set>

namespace lumaret::layout::order {

std::vector<std::vector<std::string>> initialOrder(const Graph& g) {
    std::vector<std::string> leaves;
    for (const std::string& v : g.nodes())
        if (g.children(v).empty()) leaves.push_back(v);

    const auto rankOf = [&g](const std::string& v) {
        const NodeLabel* label = g.nodeConst(v);
        return label && label->rank ? *label->rank : 0;
    };
    std::int32_t maxRank = 0;
    for (const std::string& v : leaves) maxRank = std::max(maxRank, rankOf(v));
    std::vector<std::vector<std::string>> layers(static_cast<std::size_t>(maxRank) + 1);

    std::stable_sort(leaves.begin(), leaves.end(), [&](const std::string& a, const std::string& b) {
        return rankOf(a) < rankOf(b);
    });

    // Depth first with an explicit stack: successors are pushed in reverse so
    // that they come off in their own order, and a node is taken only the
    // first time it comes off.
    std::unordered_set<std::string> visited;
    std::vector<std::string> stack;
    for (const std::string& leaf : leaves) {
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
