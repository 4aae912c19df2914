/*
 * Turns node ranks and orders into rows of ids, tests reachability, and adds dummy nodes under
 * unused ids. rankRows takes its row count from highestRank, collects the nodes of each rank, and
 * sorts them by order.
 */
#include "lumaret/layout/graph_helpers.hpp"

#include <algorithm>
#include <unordered_set>

namespace lumaret::layout {

// Gives -1 when no node has a rank of 0 or more, which rankRows takes as having no rows.
std::int32_t highestRank(const Graph& g) {
    std::int32_t best = -1;
    for (const std::string& v : g.nodes())
        if (const NodeLabel* label = g.nodeConst(v); label && label->rank)
            best = std::max(best, *label->rank);
    return best;
}

std::vector<std::vector<std::string>> rankRows(const Graph& g) {
    const std::int32_t h = highestRank(g);
    if (h < 0) return {};
    // Slots by order, kept sparse so that a huge order cannot blow up a row.
    std::vector<std::vector<std::pair<std::int32_t, std::string>>> slots(
        static_cast<std::size_t>(h) + 1);
    for (const std::string& v : g.nodes()) {
        const NodeLabel* label = g.nodeConst(v);
        if (!label || !label->rank || *label->rank < 0) continue;
        // A missing order counts as 0, so several nodes without one in the same rank share that
        // place and only the last of them stays in the row.
        slots[static_cast<std::size_t>(*label->rank)].emplace_back(label->order.value_or(0), v);
    }
    std::vector<std::vector<std::string>> rows(slots.size());
    for (std::size_t r = 0; r < slots.size(); ++r) {
        auto& row = slots[r];
        std::stable_sort(row.begin(), row.end(),
                         [](const auto& a, const auto& b) { return a.first < b.first; });
        // Orders 1, 1, 4 of nodes a, b, c give the row b, c.
        for (std::size_t i = 0; i < row.size(); ++i) {
            // The last node of a run of equal orders is the one that stays.
            if (i + 1 < row.size() && row[i + 1].first == row[i].first) continue;
            rows[r].push_back(row[i].second);
        }
    }
    return rows;
}

// True at once when v equals w. Marking ids as they are pushed keeps a node from being stacked
// twice and ends the search on cycles.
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

std::string insertDummyNode(Graph& g, const std::string& kind, const NodeLabel& label,
                            const std::string& prefix) {
    std::string id;
    // A drawn id may already belong to a node, so drawing goes on until one is free.
    do {
        id = g.uniqueId(prefix);
    } while (g.hasNode(id));
    NodeLabel copy = label;
    copy.dummy = kind;
    g.setNode(id, copy);
    return id;
}

}  // namespace lumaret::layout
