#include "lumaret/layout/order/initial_order.hpp"

#include <algorithm>
#include <cstdint>

namespace lumaret::layout::order {

std::vector<std::vector<std::string>> initialOrder(const Graph& g) {
    // Nodes by their place in nodeIds(); the walk runs over those numbers.
    const std::vector<std::string>& ids = g.nodeIds();
    const std::size_t n = ids.size();
    std::vector<std::int32_t> numberOf(static_cast<std::size_t>(g.slotCount()), -1);
    std::vector<std::int32_t> slots(n);
    std::vector<const NodeLabel*> labels(n);
    for (std::size_t v = 0; v < n; ++v) {
        slots[v] = g.nodeSlot(ids[v]);
        numberOf[static_cast<std::size_t>(slots[v])] = static_cast<std::int32_t>(v);
        labels[v] = &g.slotLabel(slots[v]);
    }

    // Leaves with their rank (unset counts as 0), sorted stably by it.
    std::vector<std::pair<std::int32_t, std::int32_t>> leaves;
    std::int32_t maxRank = 0;
    for (std::size_t v = 0; v < n; ++v) {
        if (g.hasChildren(ids[v])) continue;
        const NodeLabel* label = labels[v];
        const std::int32_t rank = label && label->rank ? *label->rank : 0;
        maxRank = std::max(maxRank, rank);
        leaves.emplace_back(rank, static_cast<std::int32_t>(v));
    }
    std::vector<std::vector<std::string>> layers(static_cast<std::size_t>(maxRank) + 1);
    // Each layer grows once: it takes at most the nodes of its rank.
    std::vector<std::size_t> perRank(layers.size(), 0);
    for (const NodeLabel* label : labels) {
        if (label && label->rank && *label->rank >= 0 && static_cast<std::size_t>(*label->rank) < layers.size())
            ++perRank[static_cast<std::size_t>(*label->rank)];
    }
    for (std::size_t r = 0; r < layers.size(); ++r) layers[r].reserve(perRank[r]);
    std::stable_sort(leaves.begin(), leaves.end(),
                     [](const auto& a, const auto& b) { return a.first < b.first; });

    // Depth first with an explicit stack: successors are pushed in reverse so
    // that they come off in their own order, and a node is taken only the
    // first time it comes off.
    std::vector<char> visited(n, 0);
    std::vector<std::int32_t> stack;
    std::vector<std::int32_t> next;
    for (const auto& [rank, leaf] : leaves) {
        stack.push_back(leaf);
        while (!stack.empty()) {
            const auto v = static_cast<std::size_t>(stack.back());
            stack.pop_back();
            if (visited[v]) continue;
            visited[v] = 1;
            const NodeLabel* label = labels[v];
            if (!label) continue;
            if (label->rank && *label->rank >= 0 &&
                static_cast<std::size_t>(*label->rank) < layers.size())
                layers[static_cast<std::size_t>(*label->rank)].push_back(ids[v]);
            next.clear();
            g.neighbourSlots(slots[v], false, next);
            for (std::int32_t& w : next) w = numberOf[static_cast<std::size_t>(w)];
            for (auto it = next.rbegin(); it != next.rend(); ++it)
                if (!visited[static_cast<std::size_t>(*it)]) stack.push_back(*it);
        }
    }
    return layers;
}

}  // namespace lumaret::layout::order
