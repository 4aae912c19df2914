#include "lumaret/layout/order/order_constraints.hpp"

#include <algorithm>
#include <cstdint>
#include <unordered_map>
#include <unordered_set>

#include "lumaret/layout/graph/layered_helpers.hpp"

namespace lumaret::layout::order {

std::vector<std::string> ancestorPath(const Graph& g, const std::string& v) {
    std::vector<std::string> path{v};
    std::unordered_set<std::string> seen{v};
    for (auto p = g.parent(v); p && seen.insert(*p).second; p = g.parent(*p)) path.push_back(*p);
    return path;
}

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
        while (!p.empty() && !q.empty() && p.back() == q.back()) {
            p.pop_back();
            q.pop_back();
        }
        if (p.empty() || q.empty()) continue;
        const std::string& a = p.back();
        const std::string& b = q.back();
        if (hasPath(accepted, b, a)) continue;
        accepted.setEdge(a, b);
        pairs.push_back({a, b});
    }
    return pairs;
}

namespace {

// One fix-up of the pair in the layer; whether it moved anything.
bool alignPair(const Graph& g, std::vector<std::string>& layer, const SiblingPair& pair) {
    std::size_t k = 0;
    for (std::size_t i = 0; i < layer.size(); ++i)
        if (isWithin(g, layer[i], pair.first)) k = i + 1;
    std::vector<std::string> outside;
    std::vector<std::string> inside;
    for (std::size_t i = 0; i < k; ++i)
        (isWithin(g, layer[i], pair.second) ? inside : outside).push_back(layer[i]);
    if (inside.empty()) return false;
    std::vector<std::string> rebuilt = std::move(outside);
    rebuilt.insert(rebuilt.end(), inside.begin(), inside.end());
    rebuilt.insert(rebuilt.end(), layer.begin() + static_cast<std::ptrdiff_t>(k), layer.end());
    layer = std::move(rebuilt);
    return true;
}

}  // namespace

void alignWithPairs(const Graph& g, Layering& layering, const std::vector<SiblingPair>& pairs) {
    if (pairs.empty()) return;
    for (std::vector<std::string>& layer : layering) {
        for (std::size_t passes = 0;; ++passes) {
            bool changed = false;
            for (const SiblingPair& pair : pairs) changed = alignPair(g, layer, pair) || changed;
            if (!changed || passes + 1 > pairs.size()) break;
        }
    }
}

void placeBesidePartner(const Graph& g, const std::string& lone, const std::string& partner, bool after,
                        std::vector<std::string>& layer) {
    const auto within = [&](const std::string& v) { return isWithin(g, v, partner); };
    if (std::none_of(layer.begin(), layer.end(), within)) return;
    const auto at = std::find(layer.begin(), layer.end(), lone);
    if (at == layer.end()) return;
    layer.erase(at);
    if (after) {
        const auto last = std::find_if(layer.rbegin(), layer.rend(), within);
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
        return counts[v] == 1 && g.children(v).empty() && g.nodeEdges(v).empty();
    };
    for (const SiblingPair& pair : pairs) {
        std::string node;
        std::string partner;
        bool after = false;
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
