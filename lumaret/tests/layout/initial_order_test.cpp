/*
 * Tests the starting order of nodes within each layer, found by a depth-first walk along
 * out-edges. The walk starts from the leaves, meaning nodes without children in the nesting, taken
 * by ascending rank, and each node joins its rank's row when first reached. The expected rows
 * therefore depend on edges and ranks as well as on insertion order.
 */
#include "lumaret/layout/initial_order.hpp"

#include <gtest/gtest.h>

#include "layered_fixture.hpp"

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
    EXPECT_EQ(order::initialOrder(g), (Layering{{"a", "d"}, {"b"}, {"c"}}));
}

TEST(InitialOrder, WalkPlacesSuccessorsBeforeLaterLeaves) {
    Graph g(GraphOptions{true, true, true});
    addNode(g, {"x", 1});
    addNode(g, {"a", 0});
    addNode(g, {"b", 1});
    addEdge(g, "a", "b");
    // Although x was added first, a has the lower rank and starts the walk. That reaches b before
    // x gets its turn, so b stands ahead of x.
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
    addNode(g, {"top", 3});
    addNode(g, {"deep", 5});
    addNode(g, {"after", 1});
    addEdge(g, "neg", "after");
    addEdge(g, "top", "deep");
    g.setParent("top", "sg");  // sg has children: not a leaf, not counted
    g.node("sg")->rank = 9;
    g.setParent("kid", "deep");  // deep is no leaf: its rank does not add layers
    // The highest rank among the leaves is top's 3, which gives rows 0 to 3. The 5 of deep lies
    // beyond them, so it is left out, while after is still reached through neg.
    EXPECT_EQ(order::initialOrder(g), (Layering{{}, {"after"}, {}, {"top"}}));
}

TEST(InitialOrder, LongChainDoesNotRecurse) {
    Graph g(GraphOptions{true, false, false});
    const int n = 60000;  // deep enough to overflow a recursive walk
    // Ranks alternate between 0 and 1, so the 60001 nodes share two rows however long the chain
    // is.
    for (int i = 0; i <= n; ++i) addNode(g, {"n" + std::to_string(i), i % 2});
    for (int i = 0; i < n; ++i) g.setEdge("n" + std::to_string(i), "n" + std::to_string(i + 1));
    const Layering layers = order::initialOrder(g);
    ASSERT_EQ(layers.size(), 2u);
    EXPECT_EQ(layers[0].size() + layers[1].size(), static_cast<std::size_t>(n + 1));
    EXPECT_EQ(layers[1][0], "n1");
    EXPECT_EQ(layers[0][1], "n2");
}

}  // namespace
