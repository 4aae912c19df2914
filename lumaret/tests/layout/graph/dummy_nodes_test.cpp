/*
 * Checks the ids and labels of helper nodes added to a graph. insertBorderNode and insertDummyNode
 * draw on one counter of the graph, whatever the prefix, so the order of the calls decides the
 * numbers.
 */
#include "lumaret/layout/graph/dummy_nodes.hpp"

#include <gtest/gtest.h>

#include "lumaret/layout/graph/layered_helpers.hpp"

namespace {

using namespace lumaret::layout;

TEST(InsertBorderNode, RanksOnlyFromZeroUpAndSharesTheCounter) {
    Graph g(GraphOptions{true, true, true});
    g.setNode("_bt1");  // a caller's node on the first id the counter gives
    const std::string top = insertBorderNode(g, "_bt", -1, -1);
    const std::string bottom = insertBorderNode(g, "_bb", 0, 0);
    const std::string chain = insertDummyNode(g, "edge", NodeLabel{}, "_d");
    // The counter gives 1 first, but "_bt1" is taken, so it moves on to 2. The next two calls
    // continue with 3 and 4.
    EXPECT_EQ(top, "_bt2");
    EXPECT_EQ(bottom, "_bb3");
    EXPECT_EQ(chain, "_d4");

    const NodeLabel& unranked = *g.nodeConst(top);
    EXPECT_EQ(unranked.dummy, "border");
    // A rank of -1 means no rank, and the order is then left unset as well. Zero is a real rank,
    // as the second node shows.
    EXPECT_FALSE(unranked.rank.has_value());
    EXPECT_FALSE(unranked.order.has_value());
    EXPECT_EQ(unranked.width, 0.0);

    const NodeLabel& ranked = *g.nodeConst(bottom);
    EXPECT_EQ(ranked.rank, 0);
    EXPECT_EQ(ranked.order, 0);
    EXPECT_EQ(g.parent(bottom), std::nullopt);
}

}  // namespace
