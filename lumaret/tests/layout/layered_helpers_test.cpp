/*
 * Tests row building, path search and dummy node insertion on small hand-made graphs. Each test
 * starts from its own graph, which matters for the id checks, because a generated id depends on
 * how many were drawn from that graph before.
 */
#include "lumaret/layout/layered_helpers.hpp"

#include <gtest/gtest.h>

#include "layered_fixture.hpp"

namespace {

using namespace lumaret::layout;
using namespace lumaret::layout::testing;

TEST(RankRows, PlacesByRankAndOrderAndClosesGaps) {
    Graph g(GraphOptions{true, true, true});
    EXPECT_TRUE(rankRows(g).empty());
    addNode(g, {"loose"});
    EXPECT_TRUE(rankRows(g).empty());

    addNode(g, {"c", 0, 5});
    addNode(g, {"a", 0, 0});
    addNode(g, {"b", 0, 2});
    addNode(g, {"noOrder", 2});
    addNode(g, {"x", 3, 1});
    addNode(g, {"y", 3, 1});  // same slot as x: the later one stays
    addNode(g, {"below", -1, 0});
    // Orders 0, 2 and 5 close up to places 0, 1 and 2. Rank 1 keeps an empty row so that a row's
    // index equals its rank; rank -1 and unranked nodes get no row.
    EXPECT_EQ(rankRows(g), (Layering{{"a", "b", "c"}, {}, {"noOrder"}, {"y"}}));
    EXPECT_EQ(highestRank(g), 3);
}

TEST(HasPath, FollowsOutEdgesOnly) {
    Graph g(GraphOptions{true, true, false});
    addEdge(g, "a", "b");
    addEdge(g, "b", "c");
    addEdge(g, "c", "a");  // a cycle must not keep the walk going
    addEdge(g, "d", "a");
    EXPECT_TRUE(hasPath(g, "a", "c"));
    EXPECT_TRUE(hasPath(g, "a", "a"));
    EXPECT_FALSE(hasPath(g, "a", "d"));
    // Equal ends count as a path even for an id the graph lacks.
    EXPECT_TRUE(hasPath(g, "missing", "missing"));
    EXPECT_FALSE(hasPath(g, "missing", "a"));
}

TEST(InsertDummyNode, DrawsUnusedIdsFromTheCounter) {
    Graph g(GraphOptions{true, true, true});
    NodeLabel label;
    label.width = 7;
    label.rank = 2;
    EXPECT_EQ(insertDummyNode(g, "edge", label, "_d"), "_d1");
    EXPECT_EQ(insertDummyNode(g, "selfedge", NodeLabel{}, "_se"), "_se2");
    // Occupies number 3, so the next insertion must move on to 4.
    g.setNode("_ep3");
    EXPECT_EQ(insertDummyNode(g, "edge-proxy", label, "_ep"), "_ep4");
    const NodeLabel& made = *g.nodeConst("_ep4");
    EXPECT_EQ(made.dummy, "edge-proxy");
    EXPECT_EQ(made.width, 7);
    EXPECT_EQ(made.rank, 2);
    EXPECT_EQ(insertDummyNode(g, "border", NodeLabel{}, "_bt"), "_bt5");
    EXPECT_EQ(g.parent("_bt5"), std::nullopt);
}

}  // namespace
