#include "lumaret/layout/layered_helpers.hpp"

#include <algorithm>
#include <unordered_set>
#include <utility>

namespace lumaret::layout {

std::int32_t highestRank(const Graph& g) {
    std::int32_t best = -1;
    for (const std::string& v : g.nodeIds())
        if (const NodeLabel* label = g.nodeConst(v); label && label->rank)
            best = std::max(best, *label->rank);
    return best;
}

std::vector<std::vector<std::string>> rankRows(const Graph& g) {
    // One walk: (rank, order, id) of every ranked node, in node order.
    struct Slot {
        std::int32_t rank;
        std::int32_t order;
        const std::string* id;
    };
    const std::vector<std::string>& ids = g.nodeIds();
    std::vector<Slot> slots;
    slots.reserve(ids.size());
    std::int32_t h = -1;
    for (const std::string& v : ids) {
        const NodeLabel* label = g.nodeConst(v);
        if (!label || !label->rank) continue;
        h = std::max(h, *label->rank);
        if (*label->rank >= 0) slots.push_back({*label->rank, label->order.value_or(0), &v});
    }
    if (h < 0) return {};
    // Sorted by rank, then order, node order kept among equals; sparse, so
    // that a huge order cannot blow up a row.
    std::stable_sort(slots.begin(), slots.end(), [](const Slot& a, const Slot& b) {
        return a.rank != b.rank ? a.rank < b.rank : a.order < b.order;
    });
    std::vector<std::vector<std::string>> rows(static_cast<std::size_t>(h) + 1);
    for (std::size_t i = 0; i < slots.size(); ++i) {
        // Of a run of equal slots the last in node order is the one that stays.
        if (i + 1 < slots.size() && slots[i + 1].rank == slots[i].rank &&
            slots[i + 1].order == slots[i].order)
            continue;
        rows[static_cast<std::size_t>(slots[i].rank)].push_back(*slots[i].id);
    }
    return rows;
}

bool hasPath(const Graph& g, const std::string& v, const std::string& w) {
    std::vector<std::string> stack{v};
    std::unordered_set<std::string> seen{v};
    while (!stack.empty()) {
        const std::string x = std::move(stack.back());
        stack.pop_back();
        if (x == w) return true;
        for (std::string& s : g.adjacentNodes(x))
            if (seen.insert(s).second) stack.push_back(std::move(s));
    }
    return false;
}

std::string insertDummyNode(Graph& g, const std::string& kind, NodeLabel label,
                            const std::string& prefix) {
    std::string id;
    do {
        id = g.uniqueId(prefix);
    } while (g.hasNode(id));
    label.dummy = kind;
    g.setNode(id, std::move(label));
    return id;
}

}  // namespace lumaret::layout
