/*
 * Turns left-to-right constraints between nodes into pairs of siblings and makes a layering follow
 * them. Lifting comes first: each constraint is raised to the two siblings below the deepest
 * common ancestor, and one that would close a cycle is dropped. The pairs then drive two separate
 * edits, one moving whole subtrees behind their partner and one setting nodes without edges
 * directly beside it. Both edits only rearrange entries within a layer, and both read ancestry
 * from the graph without changing it.
 */
#include "lumaret/layout/order/order_constraints.hpp"

#include <algorithm>
#include <cstdint>
#include <unordered_map>
#include <unordered_set>

#include "lumaret/layout/graph/layered_helpers.hpp"

namespace lumaret::layout::order {

// The path starts with v and ends at its topmost ancestor. A parent seen before ends the walk, so
// a cyclic chain still terminates.
std::vector<std::string> ancestorPath(const Graph& g, const std::string& v) {
    std::vector<std::string> path{v};
    std::unordered_set<std::string> seen{v};
    for (auto p = g.parent(v); p && seen.insert(*p).second; p = g.parent(*p)) path.push_back(*p);
    return path;
}

// A node is within itself even if g does not know it, since the names are compared before the
// slots.
bool isWithin(const Graph& g, const std::string& v, const std::string& s) {
    if (v == s) return true;
    const std::int32_t from = g.nodeSlot(v);
    const std::int32_t target = g.nodeSlot(s);
    if (from < 0 || target < 0) return false;
    // A parent chain has at most slotCount() distinct nodes; the bound stops
    // a cyclic one.
    std::int32_t steps = g.slotCount();
    for (std::int32_t p = g.parentSlot(from); p >= 0 && steps-- > 0; p = g.parentSlot(p))
        if (p == target) return true;
    return false;
}

std::vector<SiblingPair> liftOrderConstraints(const Graph& g, const OrderConstraint* constraints,
                                              std::size_t count) {
    std::vector<SiblingPair> pairs;
    Graph accepted(GraphOptions{true, false, false});
    for (std::size_t i = 0; i < count; ++i) {
        std::vector<std::string> p = ancestorPath(g, constraints[i].first);
        std::vector<std::string> q = ancestorPath(g, constraints[i].second);
        // Strips the shared ancestors from the top. Paths x, s, r and y, t, r lose r, which leaves
        // s and t as the siblings to order.
        while (!p.empty() && !q.empty() && p.back() == q.back()) {
            p.pop_back();
            q.pop_back();
        }
        // One node contains the other, or both are the same, so there are no two siblings to
        // order.
        if (p.empty() || q.empty()) continue;
        const std::string& a = p.back();
        const std::string& b = q.back();
        // An earlier constraint wins. Once a before b and b before c are accepted, c before a is
        // dropped. A repeated pair closes no cycle and is kept again.
        if (hasPath(accepted, b, a)) continue;
        accepted.setEdge(a, b);
        pairs.push_back({a, b});
    }
    return pairs;
}

namespace {

// isWithin for a layer entry whose slot is known (-1: not a node).
bool entryWithin(const Graph& g, const std::string& v, std::int32_t from, const std::string& s, std::int32_t target) {
    if (v == s) return true;
    if (from < 0 || target < 0) return false;
    std::int32_t steps = g.slotCount();
    for (std::int32_t p = g.parentSlot(from); p >= 0 && steps-- > 0; p = g.parentSlot(p))
        if (p == target) return true;
    return false;
}

struct PairSlots {
    std::int32_t first = -1;
    std::int32_t second = -1;
};

// One fix-up of the pair in the layer; whether it moved anything. slots
// follows the layer's entries.
bool alignPair(const Graph& g, std::vector<std::string>& layer, std::vector<std::int32_t>& slots,
               const SiblingPair& pair, PairSlots at, std::vector<std::size_t>& order) {
    // One past the last entry within first, or 0 if there is none, in which case the layer stays
    // as it is.
    std::size_t k = 0;
    for (std::size_t i = 0; i < layer.size(); ++i)
        if (entryWithin(g, layer[i], slots[i], pair.first, at.first)) k = i + 1;
    order.clear();
    for (std::size_t i = 0; i < k; ++i)
        if (!entryWithin(g, layer[i], slots[i], pair.second, at.second)) order.push_back(i);
    if (order.size() == k) return false;
    // The entries of second that came too early follow the last entry of first, in their old
    // sequence. With b1 in second and a1 in first, the layer b1 c a1 d has k = 3 and becomes c a1
    // b1 d.
    for (std::size_t i = 0; i < k; ++i)
        if (entryWithin(g, layer[i], slots[i], pair.second, at.second)) order.push_back(i);
    std::vector<std::string> rebuilt;
    std::vector<std::int32_t> rebuiltSlots;
    rebuilt.reserve(layer.size());
    rebuiltSlots.reserve(layer.size());
    for (const std::size_t i : order) {
        rebuilt.push_back(std::move(layer[i]));
        rebuiltSlots.push_back(slots[i]);
    }
    for (std::size_t i = k; i < layer.size(); ++i) {
        rebuilt.push_back(std::move(layer[i]));
        rebuiltSlots.push_back(slots[i]);
    }
    layer = std::move(rebuilt);
    slots = std::move(rebuiltSlots);
    return true;
}

}  // namespace

void alignWithPairs(const Graph& g, Layering& layering, const std::vector<SiblingPair>& pairs) {
    if (pairs.empty()) return;
    std::vector<PairSlots> pairSlots;
    pairSlots.reserve(pairs.size());
    for (const SiblingPair& pair : pairs) pairSlots.push_back({g.nodeSlot(pair.first), g.nodeSlot(pair.second)});
    std::vector<std::int32_t> slots;
    std::vector<std::size_t> order;
    for (std::vector<std::string>& layer : layering) {
        slots.clear();
        for (const std::string& v : layer) slots.push_back(g.nodeSlot(v));
        // Fixing one pair can disturb another, so passes repeat until one changes nothing, up to
        // pairs.size() + 1 of them.
        for (std::size_t passes = 0;; ++passes) {
            bool changed = false;
            // The call stands left of the || so that it runs even when changed is already true.
            for (std::size_t p = 0; p < pairs.size(); ++p)
                changed = alignPair(g, layer, slots, pairs[p], pairSlots[p], order) || changed;
            if (!changed || passes + 1 > pairs.size()) break;
        }
    }
}

void placeBesidePartner(const Graph& g, const std::string& lone, const std::string& partner, bool after,
                        std::vector<std::string>& layer) {
    const auto within = [&](const std::string& v) { return isWithin(g, v, partner); };
    // Both lookups come before the erase, so a layer lacking the partner or the lone node is left
    // untouched.
    if (std::none_of(layer.begin(), layer.end(), within)) return;
    const auto at = std::find(layer.begin(), layer.end(), lone);
    if (at == layer.end()) return;
    layer.erase(at);
    if (after) {
        const auto last = std::find_if(layer.rbegin(), layer.rend(), within);
        // The base of a reverse iterator points one past the entry found, which puts the node
        // right after the partner's last entry.
        layer.insert(last.base(), lone);
    } else {
        layer.insert(std::find_if(layer.begin(), layer.end(), within), lone);
    }
}

void placeLoneNodes(const Graph& g, Layering& layering, const std::vector<SiblingPair>& pairs) {
    std::unordered_map<std::string, std::size_t> counts;
    for (const SiblingPair& pair : pairs) {
        ++counts[pair.first];
        ++counts[pair.second];
    }
    const auto lone = [&](const std::string& v) {
        // A node named by a single pair, with no children and no edges, has no other tie that the
        // move could upset.
        return counts[v] == 1 && g.children(v).empty() && g.nodeEdges(v).empty();
    };
    for (const SiblingPair& pair : pairs) {
        std::string node;
        std::string partner;
        bool after = false;
        // The second node is tried first, so when both are lone it moves to just after the first,
        // which stays put.
        if (lone(pair.second)) {
            node = pair.second;
            partner = pair.first;
            after = true;
        } else if (lone(pair.first)) {
            node = pair.first;
            partner = pair.second;
        } else {
            continue;
        }
        const NodeLabel* label = g.nodeConst(node);
        if (label == nullptr || !label->rank || *label->rank < 0 ||
            static_cast<std::size_t>(*label->rank) >= layering.size())
            continue;
        placeBesidePartner(g, node, partner, after, layering[static_cast<std::size_t>(*label->rank)]);
    }
}

}  // namespace lumaret::layout::order
