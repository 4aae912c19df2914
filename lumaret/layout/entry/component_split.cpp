/*
 * Finds connected parts of a graph by a depth-first walk that ignores edge direction, once for a
 * Graph and once for an InputGraph. The second gathers pairs of node numbers from edges, group
 * links, the chain and constraints, and ties plain nodes left loose to one hub. It then packs the
 * pairs into sorted neighbour lists for both directions and walks those. The order of the
 * components and of the ids in them follows from node order and from that sorting.
 */
#include "lumaret/layout/entry/component_split.hpp"

#include <algorithm>
#include <cstdint>
#include <unordered_map>
#include <utility>

namespace lumaret::layout {

std::vector<std::vector<std::string>> connectedComponents(const Graph& graph) {
    std::vector<std::vector<std::string>> components;
    IdSet visited;
    // An explicit stack in place of the recursion: chains can be long. Marking
    // on pop, with neighbours pushed in reverse, keeps the recursive preorder.
    std::vector<std::string> pending;
    for (const std::string& start : graph.nodes()) {
        if (visited.count(start) != 0) continue;
        std::vector<std::string> component;
        pending.push_back(start);
        while (!pending.empty()) {
            std::string v = std::move(pending.back());
            pending.pop_back();
            // A node can be pushed by several neighbours before it is popped; later copies are
            // skipped here.
            if (!visited.insert(v).second) continue;
            const std::vector<std::string> successors = graph.adjacentNodes(v);
            const std::vector<std::string> predecessors = graph.predecessors(v);
            // Predecessors go on the stack first so that successors lie on top and are walked
            // first: with successors b, c and predecessor a the stack reads a, c, b and b is next.
            for (auto it = predecessors.rbegin(); it != predecessors.rend(); ++it) {
                if (visited.count(*it) == 0) pending.push_back(*it);
            }
            for (auto it = successors.rbegin(); it != successors.rend(); ++it) {
                if (visited.count(*it) == 0) pending.push_back(*it);
            }
            component.push_back(std::move(v));
        }
        components.push_back(std::move(component));
    }
    return components;
}

std::vector<std::vector<std::string>> splitComponents(const InputGraph& input) {
    // The join graph over node numbers: nodes numbered in input order, and
    // for each its successors and predecessors, sorted and without repeats,
    // as the string-keyed graph of numeric ids lists them.
    std::unordered_map<std::string, std::int32_t> numberOf;
    numberOf.reserve(input.nodes.size());
    std::vector<const std::string*> ids;
    ids.reserve(input.nodes.size());
    for (const std::string& id : input.nodeOrder) {
        if (!input.hasNode(id)) continue;
        // A repeated id keeps its first number. The pointers lead into input.nodeOrder, which must
        // not change while they are in use.
        if (numberOf.try_emplace(id, static_cast<std::int32_t>(ids.size())).second) ids.push_back(&id);
    }
    const std::size_t n = ids.size();
    std::vector<std::pair<std::int32_t, std::int32_t>> joins;
    joins.reserve(input.edges.size() + input.nodes.size());
    std::vector<char> joined(n, 0);
    const auto numberFor = [&](const std::string& id) {
        const auto it = numberOf.find(id);
        return it == numberOf.end() ? -1 : it->second;
    };
    const auto join = [&](std::int32_t a, std::int32_t b) { joins.emplace_back(a, b); };
    // A pair with an unknown end is ignored. Constraints pass marked as false: they connect two
    // nodes but do not keep them from counting as loose.
    const auto link = [&](const std::string& first, const std::string& second, bool marked) {
        const std::int32_t a = numberFor(first);
        const std::int32_t b = numberFor(second);
        if (a < 0 || b < 0) return;
        join(a, b);
        if (marked) {
            joined[static_cast<std::size_t>(a)] = 1;
            joined[static_cast<std::size_t>(b)] = 1;
        }
    };
    for (const EdgeEntry& edge : input.edges) link(edge.source, edge.target, true);
    for (const GroupEntry& group : input.groups) {
        if (numberFor(group.id) < 0) continue;
        for (const std::string& member : group.members) link(group.id, member, true);
        for (const GroupEntry& child : input.groups) {
            if (child.parent && *child.parent == group.id) link(group.id, child.id, true);
        }
    }
    // The chain is a star around its first entry, not a path, so one unknown id later in it does
    // not cut off the rest.
    if (!input.chains.empty() && numberFor(input.chains.front()) >= 0) {
        for (std::size_t i = 1; i < input.chains.size(); ++i) link(input.chains.front(), input.chains[i], true);
    }
    for (const ConstraintEntry& constraint : input.constraints) link(constraint.first, constraint.second, false);

    const auto isJoined = [&](const std::string& id) {
        const std::int32_t k = numberFor(id);
        return k >= 0 && joined[static_cast<std::size_t>(k)] != 0;
    };
    const auto isLoose = [&](const std::string& id) {
        const NodeEntry* node = input.findNode(id);
        return node != nullptr && !node->isGroup && !isJoined(id);
    };
    // The hub is the first joined node or, if nothing is joined, the first loose one. With plain
    // nodes a, b, c, d and a single edge b to c, the hub is b, and a and d are tied to it, giving
    // one component. A group without links or constraints is not loose and stays a component of
    // its own.
    auto hub = std::find_if(input.nodeOrder.begin(), input.nodeOrder.end(), isJoined);
    if (hub == input.nodeOrder.end()) hub = std::find_if(input.nodeOrder.begin(), input.nodeOrder.end(), isLoose);
    if (hub != input.nodeOrder.end()) {
        const std::int32_t hubNumber = numberFor(*hub);
        for (const std::string& id : input.nodeOrder) {
            if (id != *hub && isLoose(id)) join(hubNumber, numberFor(id));
        }
    }
    // Each number's successors and predecessors as ranges of one flat list
    // apiece, sorted and without repeats.
    const auto flatLists = [&](bool forward, std::vector<std::size_t>& from, std::vector<std::int32_t>& to) {
        // Counts are kept one slot ahead so that running sums turn into range starts. Forward
        // pairs (0,1), (0,2), (2,1) over three nodes count as 0, 2, 0, 1 and sum to 0, 2, 2, 3:
        // node 0 owns slots 0 and 1, node 1 none, node 2 slot 2.
        from.assign(n + 1, 0);
        for (const auto& [a, b] : joins) ++from[static_cast<std::size_t>(forward ? a : b) + 1];
        for (std::size_t k = 0; k < n; ++k) from[k + 1] += from[k];
        to.resize(joins.size());
        std::vector<std::size_t> fill(from.begin(), from.end() - 1);
        for (const auto& [a, b] : joins) to[fill[static_cast<std::size_t>(forward ? a : b)]++] = forward ? b : a;
        std::size_t kept = 0;
        for (std::size_t k = 0; k < n; ++k) {
            const auto begin = to.begin() + static_cast<std::ptrdiff_t>(from[k]);
            const auto end = to.begin() + static_cast<std::ptrdiff_t>(from[k + 1]);
            std::sort(begin, end);
            const auto last = std::unique(begin, end);
            // from[k] may be overwritten now, since later rounds read from[k + 1] and onwards,
            // which still hold the old starts. kept does not pass the end of the range just read,
            // so the copy leaves later ranges alone.
            from[k] = kept;
            kept = static_cast<std::size_t>(std::copy(begin, last, to.begin() + static_cast<std::ptrdiff_t>(kept)) -
                                            to.begin());
        }
        // Closes the last range. Slots of the list past kept hold leftovers and must not be read.
        from[n] = kept;
    };
    std::vector<std::size_t> successorFrom;
    std::vector<std::int32_t> successors;
    std::vector<std::size_t> predecessorFrom;
    std::vector<std::int32_t> predecessors;
    flatLists(true, successorFrom, successors);
    flatLists(false, predecessorFrom, predecessors);

    // Depth first from each unvisited number, as connectedComponents walks.
    std::vector<std::vector<std::string>> components;
    std::vector<char> visited(n, 0);
    std::vector<std::int32_t> pending;
    for (std::size_t start = 0; start < n; ++start) {
        if (visited[start]) continue;
        std::vector<std::string> component;
        pending.push_back(static_cast<std::int32_t>(start));
        while (!pending.empty()) {
            const auto v = static_cast<std::size_t>(pending.back());
            pending.pop_back();
            if (visited[v]) continue;
            visited[v] = 1;
            // Counts down from the range end to push in reverse, reading k - 1 because an unsigned
            // k cannot go below zero.
            for (std::size_t k = predecessorFrom[v + 1]; k > predecessorFrom[v]; --k) {
                if (!visited[static_cast<std::size_t>(predecessors[k - 1])]) pending.push_back(predecessors[k - 1]);
            }
            for (std::size_t k = successorFrom[v + 1]; k > successorFrom[v]; --k) {
                if (!visited[static_cast<std::size_t>(successors[k - 1])]) pending.push_back(successors[k - 1]);
            }
            component.push_back(*ids[v]);
        }
        components.push_back(std::move(component));
    }
    return components;
}

}  // namespace lumaret::layout
