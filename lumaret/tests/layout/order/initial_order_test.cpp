/*
 * Checks the starting order of the layers, which comes from a depth-first walk over the graph. The
 * walk starts from nodes without children, lowest rank first, and appends each node to the layer
 * of its rank when first visited. Hand-made graphs pin the visiting order and the treatment of
 * ranks that fit no layer. A second walk written over ids serves as the reference for generated
 * graphs, so a deliberate change to the order has to be made in both.
 */
#include "lumaret/layout/order/initial_order.hpp"

#include <gtest/gtest.h>

#include <algorithm>
#include <random>
#include <unordered_set>

#include "tests/layout/layered_fixture.hpp"
#include "tests/layout/ranking_graphs.hpp"

namespace {

using namespace lumaret::layout;
using namespace lumaret::layout::testing;

TEST(InitialOrder, EmptyGraphHasOneEmptyLayer) {
    EXPECT_EQ(order::initialOrder(Graph(GraphOptions{true, true, true})), (Layering{{}}));
}

TEST(InitialOrder, WalksFromLeavesByRank) {
    Graph g(GraphOptions{true, true, true});
    addNode(g, {"a", 0});
    addNode(g, {"b", 1});
    addNode(g, {"c", 2});
    addNode(g, {"d", 0});
    addEdge(g, "a", "b");
    addEdge(g, "b", "c");
    addEdge(g, "d", "c");
    // The walk from a takes b and c before d gets its turn as a start; c is then already visited
    // and is not placed again.
    EXPECT_EQ(order::initialOrder(g), (Layering{{"a", "d"}, {"b"}, {"c"}}));
}

TEST(InitialOrder, WalkPlacesSuccessorsBeforeLaterLeaves) {
    Graph g(GraphOptions{true, true, true});
    // Although x is added first, its rank 1 puts it behind a as a start. The walk from a has
    // placed b by then, so b precedes x.
    addNode(g, {"x", 1});
    addNode(g, {"a", 0});
    addNode(g, {"b", 1});
    addEdge(g, "a", "b");
    EXPECT_EQ(order::initialOrder(g), (Layering{{"a"}, {"b", "x"}}));
}

TEST(InitialOrder, DepthFirstAcrossBranches) {
    Graph g(GraphOptions{true, true, true});
    addNode(g, {"r", 0});
    addNode(g, {"p", 1});
    addNode(g, {"q", 1});
    addNode(g, {"p1", 2});
    addNode(g, {"q1", 2});
    addEdge(g, "r", "p");
    addEdge(g, "r", "q");
    addEdge(g, "q", "q1");
    addEdge(g, "p", "p1");
    // p's whole walk ends before q is visited.
    EXPECT_EQ(order::initialOrder(g), (Layering{{"r"}, {"p", "q"}, {"p1", "q1"}}));
}

TEST(InitialOrder, UnplaceableNodesAreWalkedThrough) {
    Graph g(GraphOptions{true, true, true});
    addNode(g, {"neg", -1});
    addNode(g, {"none"});
    // The highest rank among nodes without children is 3, so there are four layers. Rank 5 of deep
    // lies past the end and is left out.
    addNode(g, {"top", 3});
    addNode(g, {"deep", 5});
    addNode(g, {"after", 1});
    addEdge(g, "neg", "after");
    addEdge(g, "top", "deep");
    g.setParent("top", "sg");  // sg has children: not a leaf, not counted
    g.node("sg")->rank = 9;
    // Having a child takes deep out of the starts, but the walk still reaches it through the edge
    // from top.
    g.setParent("kid", "deep");  // deep is no leaf: its rank does not add layers
    EXPECT_EQ(order::initialOrder(g), (Layering{{}, {"after"}, {}, {"top"}}));
}

TEST(InitialOrder, LongChainDoesNotRecurse) {
    Graph g(GraphOptions{true, false, false});
    const int n = 60000;  // deep enough to overflow a recursive walk
    // Ranks alternate between 0 and 1, so the whole chain lands in two layers while the walk stays
    // one node wide and 60001 deep.
    for (int i = 0; i <= n; ++i) addNode(g, {"n" + std::to_string(i), i % 2});
    for (int i = 0; i < n; ++i) g.setEdge("n" + std::to_string(i), "n" + std::to_string(i + 1));
    const Layering layers = order::initialOrder(g);
    ASSERT_EQ(layers.size(), 2u);
    EXPECT_EQ(layers[0].size() + layers[1].size(), static_cast<std::size_t>(n + 1));
    // One walk from n0 visits the chain in sequence, so n1 opens layer 1 and n2 follows n0 in
    // layer 0.
    EXPECT_EQ(layers[1][0], "n1");
    EXPECT_EQ(layers[0][1], "n2");
}

// The walk as it was over ids and a set of visited ids, kept to check the
// one over node numbers against.
Layering initialOrderOverIds(const Graph& g) {
    std::vector<std::pair<std::int32_t, std::string>> leaves;
    std::int32_t maxRank = 0;
    for (const std::string& v : g.nodeIds()) {
        if (g.hasChildren(v)) continue;
        const NodeLabel* label = g.nodeConst(v);
        // An unset rank counts as 0 for the start order, yet the walk below does not place such a
        // node in a layer.
        const std::int32_t rank = label && label->rank ? *label->rank : 0;
        maxRank = std::max(maxRank, rank);
        leaves.emplace_back(rank, v);
    }
    // The maximum starts at 0, so there is at least one layer even with no nodes or with negative
    // ranks alone.
    Layering layers(static_cast<std::size_t>(maxRank) + 1);
    // Stability matters: starts of equal rank keep the order in which the graph lists them.
    std::stable_sort(leaves.begin(), leaves.end(), [](const auto& a, const auto& b) { return a.first < b.first; });
    std::unordered_set<std::string> visited;
    std::vector<std::string> stack;
    for (const auto& [rank, leaf] : leaves) {
        stack.push_back(leaf);
        while (!stack.empty()) {
            const std::string v = std::move(stack.back());
            stack.pop_back();
            // A node can be stacked by several neighbours before its first visit, so the check on
            // pushing is not enough and the later copies are dropped here.
            if (!visited.insert(v).second) continue;
            const NodeLabel* label = g.nodeConst(v);
            if (!label) continue;
            if (label->rank && *label->rank >= 0 && static_cast<std::size_t>(*label->rank) < layers.size())
                layers[static_cast<std::size_t>(*label->rank)].push_back(v);
            const std::vector<std::string> next = g.adjacentNodes(v);
            // Pushing in reverse leaves the first neighbour on top, which gives the visiting order
            // of a recursive walk.
            for (auto it = next.rbegin(); it != next.rend(); ++it)
                if (!visited.count(*it)) stack.push_back(*it);
        }
    }
    return layers;
}

// Generated multigraphs with numeric and named ids, random ranks (some
// unset or negative), clusters, and edges removed and added again so that
// successor lists leave insertion order.
TEST(InitialOrder, MatchesTheWalkOverIds) {
    for (unsigned seed = 1; seed <= 60; ++seed) {
        test_graphs::GraphShape shape;
        shape.nodes = 10 + static_cast<int>(seed % 40);
        shape.edges = shape.nodes * 2;
        // Odd seeds do not ask for an acyclic graph, so the walk may also meet cycles.
        shape.acyclic = seed % 2 == 0;
        Graph plain = test_graphs::randomGraph(shape, seed);
        Graph g(GraphOptions{true, true, true});
        std::mt19937 rng(seed);
        for (const std::string& v : plain.nodeIds()) {
            NodeLabel label;
            // About one node in eight stays without a rank. The others get 0 to 6, and about one
            // in ten of those is lowered by 2, so ranks reach down to -2.
            if (rng() % 8 != 0) label.rank = static_cast<std::int32_t>(rng() % 7) - (rng() % 10 == 0 ? 2 : 0);
            g.setNode(v, label);
        }
        for (const EdgeObj& e : plain.edges()) g.setEdge(e, plain.edgeConst(e));
        // The list is copied first because the loop removes edges from the graph it came from.
        std::vector<EdgeObj> edges = g.edges();
        for (std::size_t k = 0; k < edges.size(); k += 5) {
            g.removeEdge(edges[k]);
            // Every other removed edge returns: edge 0 comes back, 5 stays out, 10 comes back.
            if (k % 10 == 0) g.setEdge(edges[k]);
        }
        const std::vector<std::string> ids = g.nodeIds();
        for (std::size_t k = 0; k < ids.size(); k += 6) g.setParent(ids[k], "cluster" + std::to_string(k % 3));
        EXPECT_EQ(order::initialOrder(g), initialOrderOverIds(g)) << "seed " << seed;
    }
}

}  // namespace
