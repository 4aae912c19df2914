/*
 * Feeds layout constraints into the ranking. "Before" constraints become extra edges in the graph,
 * so they have to be added before it is ranked. "Same rank" constraints are met by folding nodes
 * into one representative, ranking the merged graph and copying the representative's rank to its
 * whole group. A directed graph without such groups takes a shorter route that builds the merged
 * graph straight from slots.
 */
#include "lumaret/layout/rank/rank_constraints.hpp"

#include <algorithm>
#include <optional>

#include "lumaret/layout/graph/graph_helpers.hpp"
#include "lumaret/layout/graph/layered_helpers.hpp"
#include "lumaret/layout/rank/rank.hpp"

namespace lumaret::layout {

using ::layout::RankConstraintKind;

namespace {

// An id without an entry stands for itself. The result refers to the map or to the argument, so it
// must not outlive either, nor a change to the entry.
const std::string& find(const RepresentativeMap& reps, const std::string& id) {
    const auto it = reps.find(id);
    return it == reps.end() ? id : it->second;
}

// Parallel edges of the merged graph become one: weights add up, the
// longest minimum length holds. Without an edge to fold into, the label the
// new edge takes.
std::optional<EdgeLabel> foldInto(EdgeLabel* existing, const EdgeLabel& label) {
    if (existing != nullptr) {
        existing->weight += label.weight;
        existing->minlen = std::max(existing->minlen, label.minlen);
        return std::nullopt;
    }
    // Carries over just minlen and weight; the other fields keep their defaults.
    EdgeLabel fresh;
    fresh.minlen = label.minlen;
    fresh.weight = label.weight;
    return fresh;
}

void foldMergedEdge(Graph& merged, const std::string& v, const std::string& w, const EdgeLabel& label) {
    if (std::optional<EdgeLabel> fresh = foldInto(merged.edge(v, w), label)) merged.setEdge(v, w, &*fresh);
}

// As foldMergedEdge, between the slots of the ends.
void foldMergedSlots(Graph& merged, std::int32_t v, std::int32_t w, const EdgeLabel& label) {
    if (std::optional<EdgeLabel> fresh = foldInto(merged.edgeOfSlots(v, w), label))
        merged.setEdgeOfSlots(v, w, &*fresh, std::nullopt);
}

// The ranking without same-rank groups: the merged graph buildMergedGraph
// makes of g's leaf graph with no representatives, built straight from g,
// ranked, and its ranks written back. The ranking reads no more of a node
// than its rank. Needs a directed g.
void rankLeafGraph(Graph& g) {
    // The leaf graph's nodes: the leaves in node order, then each edge end
    // with children as the edges first reach it, under the default label.
    std::vector<std::int32_t> slots;
    // Marks slots already listed, so that an end shared by several edges enters once.
    std::vector<char> taken(static_cast<std::size_t>(g.slotCount()), 0);
    slots.reserve(static_cast<std::size_t>(g.nodeCount()));
    for (const std::int32_t slot : g.sortedSlots()) {
        if (g.hasChildren(g.slotId(slot))) continue;
        taken[static_cast<std::size_t>(slot)] = 1;
        slots.push_back(slot);
    }
    g.forEachEdgeOfSlots([&](std::int32_t tail, std::int32_t head, const EdgeLabel&) {
        for (const std::int32_t end : {tail, head}) {
            char& seen = taken[static_cast<std::size_t>(end)];
            if (!seen) slots.push_back(end);
            seen = 1;
        }
    });
    g.sortSlotsAsIds(slots, 0);

    Graph merged(GraphOptions{true, false, false});
    merged.setGraph(g.graphConst());
    std::vector<std::int32_t> mergedSlot(static_cast<std::size_t>(g.slotCount()), -1);
    for (const std::int32_t slot : slots) {
        const std::string& id = g.slotId(slot);
        const std::int32_t made = merged.addNodeSlot(id);
        mergedSlot[static_cast<std::size_t>(slot)] = made;
        // A node with children takes part as an edge end under the default label, so its old rank
        // is not passed on.
        if (!g.hasChildren(id)) merged.slotLabel(made).rank = g.slotLabel(slot).rank;
    }
    g.forEachEdgeOfSlots([&](std::int32_t tail, std::int32_t head, const EdgeLabel& label) {
        // A self-loop would be a cycle to the rankers; it is left out here and gets minlen 0 at
        // the end, the one length it can satisfy.
        if (tail == head) return;
        foldMergedSlots(merged, mergedSlot[static_cast<std::size_t>(tail)], mergedSlot[static_cast<std::size_t>(head)],
                        label);
    });
    rank::run(merged);
    // Nodes with children that no edge touches are not in slots and keep their rank.
    for (const std::int32_t slot : slots)
        g.slotLabel(slot).rank = merged.slotLabel(mergedSlot[static_cast<std::size_t>(slot)]).rank;
    g.forEachEdge([](const EdgeObj& e, EdgeLabel& label) {
        if (e.v == e.w) label.minlen = 0;
    });
}

}  // namespace

void addRankOrderConstraints(Graph& g, std::span<const LayoutConstraint> constraints) {
    const std::int32_t factor = g.graphConst().nodeRankFactor;
    // One rank step of the input counts as factor ranks here, so with a factor of 6 the two ends
    // stay at least 6 apart.
    const std::int32_t minlen = factor > 0 ? factor : 1;
    for (const LayoutConstraint& c : constraints) {
        if (c.kind != RankConstraintKind::before || !g.hasNode(c.a) || !g.hasNode(c.b)) continue;
        const std::string& bottom = g.nodeConst(c.a)->borderBottom;
        const std::string& top = g.nodeConst(c.b)->borderTop;
        // Where border nodes exist, the edge runs from the bottom border of a to the top border of
        // b instead of between the nodes themselves.
        const std::string source = bottom.empty() ? c.a : bottom;
        const std::string target = top.empty() ? c.b : top;
        // Such an edge would close a cycle, which longestPath answers with an exception. Edges
        // added for earlier constraints count too, so with a before b and then b before a, the
        // second is skipped.
        if (source == target || hasPath(g, target, source)) continue;
        EdgeLabel label;
        label.minlen = minlen;
        // With no weight the edge demands distance but adds nothing when folded into a parallel
        // one.
        label.weight = 0.0;
        label.nestingEdge = true;
        g.setEdge(source, target, &label);
    }
}

// With b represented by a, the edges a→c and b→c become a single a→c with summed weight. Nodes
// that have another representative get no node of their own.
Graph buildMergedGraph(const Graph& leaf, const RepresentativeMap& reps) {
    Graph merged(GraphOptions{true, false, false});
    merged.setGraph(leaf.graphConst());
    for (const std::string& n : leaf.nodeIds())
        if (find(reps, n) == n) merged.setNode(n, *leaf.nodeConst(n));
    for (const EdgeObj& e : leaf.edges()) {
        const std::string& rv = find(reps, e.v);
        const std::string& rw = find(reps, e.w);
        // An edge inside a group would turn into a self-loop.
        if (rv == rw) continue;
        foldMergedEdge(merged, rv, rw, *leaf.edgeConst(e));
    }
    return merged;
}

// Tells whether merging a and b would create a cycle: a→x→b would become a→x→a. A direct edge a→b
// does not matter, since buildMergedGraph drops it once the two are one.
bool hasIndirectPath(const Graph& g, const std::string& a, const std::string& b) {
    for (const std::string& s : g.adjacentNodes(a))
        if (s != b && hasPath(g, s, b)) return true;
    return false;
}

void rankWithSameRankConstraints(Graph& g, std::span<const LayoutConstraint> constraints) {
    const bool sameRank = std::any_of(constraints.begin(), constraints.end(), [](const LayoutConstraint& c) {
        return c.kind == RankConstraintKind::same_rank;
    });
    if (!sameRank && g.isDirected()) {
        rankLeafGraph(g);
        return;
    }
    const Graph leaf = copyLeafGraph(g);
    RepresentativeMap reps;
    for (const LayoutConstraint& c : constraints) {
        if (c.kind != RankConstraintKind::same_rank || !leaf.hasNode(c.a) || !leaf.hasNode(c.b)) continue;
        // Copies, because the updates to reps below would change a referenced value in mid-loop.
        const std::string a = find(reps, c.a);
        const std::string b = find(reps, c.b);
        if (a == b) continue;
        // Rebuilt for each constraint so that the cycle check sees the merges accepted so far; a
        // constraint that fails the check is skipped, and earlier ones take precedence.
        const Graph merged = buildMergedGraph(leaf, reps);
        if (hasIndirectPath(merged, a, b) || hasIndirectPath(merged, b, a)) continue;
        // Keeps the map one step deep: if c pointed to b and b now joins a, both point to a, and
        // find needs a single lookup.
        for (auto& entry : reps)
            if (entry.second == b) entry.second = a;
        reps[b] = a;
    }

    Graph merged = buildMergedGraph(leaf, reps);
    rank::run(merged);
    for (const std::string& n : leaf.nodeIds()) {
        NodeLabel* node = g.node(n);
        if (!node) continue;
        const NodeLabel* rep = merged.nodeConst(find(reps, n));
        node->rank = rep ? rep->rank : std::nullopt;
    }
    // Both ends share a rank, so a minlen above 0 could not hold.
    for (const EdgeObj& e : leaf.edges()) {
        if (find(reps, e.v) != find(reps, e.w)) continue;
        if (EdgeLabel* label = g.edge(e)) label->minlen = 0;
    }
}

}  // namespace lumaret::layout
