/*
 * Reads the ranks and orders stored on node labels to arrange a graph in rows, tests whether one
 * node can reach another, and adds dummy nodes under unused ids. rankRows gathers the ranked nodes
 * in one walk, groups them by rank with a counting sort, and then fills each row by direct
 * placement or by sorting. The two insert functions change the graph; the others only read it.
 */
#include "lumaret/layout/graph/layered_helpers.hpp"

#include <algorithm>
#include <unordered_set>
#include <utility>

namespace lumaret::layout {

// Starting at -1 makes a graph without ranks, or with negative ranks alone, give -1.
std::int32_t highestRank(const Graph& g) {
    std::int32_t best = -1;
    g.forEachNode([&](const std::string&, const NodeLabel& label) {
        if (label.rank) best = std::max(best, *label.rank);
    });
    return best;
}

std::vector<std::vector<std::string>> rankRows(const Graph& g) {
    // One walk: (rank, order, id) of every ranked node, in node order.
    struct Slot {
        std::int32_t rank;
        std::int32_t order;
        // Points at the string handed to the walk's callback and is read after the walk ends, so
        // that string must outlive the callback.
        const std::string* id;
    };
    std::vector<Slot> slots;
    slots.reserve(static_cast<std::size_t>(g.nodeCount()));
    std::int32_t h = -1;
    g.forEachNode([&](const std::string& v, const NodeLabel& label) {
        if (!label.rank) return;
        h = std::max(h, *label.rank);
        // Nodes of negative rank get no row, and a missing order counts as 0.
        if (*label.rank >= 0) slots.push_back({*label.rank, label.order.value_or(0), &v});
    });
    if (h < 0) return {};
    // Bucketed by rank, node order kept; sparse, so that a huge order cannot
    // blow up a row.
    std::vector<std::size_t> first(static_cast<std::size_t>(h) + 2, 0);
    // Counts go one place up so that the running sum turns them into start offsets. Ranks 0, 0, 2
    // give 0, 2, 0, 1 and then 0, 2, 2, 3: row 0 is [0, 2), row 1 is empty and row 2 is [2, 3).
    for (const Slot& slot : slots) ++first[static_cast<std::size_t>(slot.rank) + 1];
    for (std::size_t r = 1; r < first.size(); ++r) first[r] += first[r - 1];
    std::vector<Slot> byRank(slots.size());
    // A separate copy serves as the write positions, because first must keep the row bounds for
    // the loop below.
    std::vector<std::size_t> fill(first.begin(), first.end() - 1);
    for (const Slot& slot : slots) byRank[fill[static_cast<std::size_t>(slot.rank)]++] = slot;

    std::vector<std::vector<std::string>> rows(static_cast<std::size_t>(h) + 1);
    std::vector<const std::string*> placed;
    for (std::size_t r = 0; r < rows.size(); ++r) {
        const auto from = byRank.begin() + static_cast<std::ptrdiff_t>(first[r]);
        const auto to = byRank.begin() + static_cast<std::ptrdiff_t>(first[r + 1]);
        const auto n = static_cast<std::int32_t>(to - from);
        // Orders 0 to n - 1 once each place the row directly.
        placed.assign(static_cast<std::size_t>(n), nullptr);
        // If n nodes all pass, they hold n different orders below n, so no null pointer is left in
        // placed. Orders 2, 0, 1 pass; 0, 0 and 0, 5 fall through to the sort.
        bool direct = true;
        for (auto it = from; it != to && direct; ++it) {
            if (it->order < 0 || it->order >= n || placed[static_cast<std::size_t>(it->order)] != nullptr) direct = false;
            else placed[static_cast<std::size_t>(it->order)] = it->id;
        }
        std::vector<std::string>& row = rows[r];
        row.reserve(static_cast<std::size_t>(n));
        if (direct) {
            for (const std::string* id : placed) row.push_back(*id);
            continue;
        }
        // Else sorted by order; of a run of equal orders the last in node
        // order is the one that stays.
        std::stable_sort(from, to, [](const Slot& a, const Slot& b) { return a.order < b.order; });
        // Nodes a, b, c with orders 0, 3, 3 give the row a, c: gaps close up, and b is left out.
        for (auto it = from; it != to; ++it)
            if (it + 1 == to || (it + 1)->order != it->order) row.push_back(*it->id);
    }
    return rows;
}

// Depth-first search with its own stack. Ids are marked as seen when pushed, so cycles end. A node
// reaches itself without any edge, since v is compared before its successors are read.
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

// uniqueId does not look at existing nodes, so the loop draws ids until one is free. Any dummy
// kind already in label is overwritten.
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

// Picks its id as insertDummyNode does, but sets the kind on the label inside the graph and
// returns the slot in place of the id.
std::int32_t insertDummySlot(Graph& g, const std::string& kind, const std::string& prefix) {
    std::string id;
    do {
        id = g.uniqueId(prefix);
    } while (g.hasNode(id));
    const std::int32_t slot = g.addNodeSlot(id);
    g.slotLabel(slot).dummy = kind;
    return slot;
}

}  // namespace lumaret::layout
