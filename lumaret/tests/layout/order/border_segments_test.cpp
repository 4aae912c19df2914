/*
 * Checks that a subgraph with a rank span gets a left and a right border node per rank, each side
 * chained by edges from one rank to the next. The tests set parents first, then the span on the
 * subgraph's label, then run the pass and look the labels up again. Many expectations are literal
 * ids: both sides draw from the graph's one id counter, so a number also tells when its node was
 * made.
 */
#include "lumaret/layout/order/border_segments.hpp"

#include <gtest/gtest.h>

#include "tests/layout/layered_fixture.hpp"

namespace {

using namespace lumaret::layout;
using namespace lumaret::layout::testing;

Graph compound() { return Graph(GraphOptions{true, true, true}); }

// The subgraph must already exist, since its label is dereferenced unchecked; setParent creates it
// in these tests.
void span(Graph& g, const std::string& sg, std::int32_t lo, std::int32_t hi) {
    NodeLabel& label = *g.node(sg);
    label.minRank = lo;
    label.maxRank = hi;
}

TEST(BorderSegments, OneRankGetsOnePairWithoutChains) {
    Graph g = compound();
    g.setParent("a", "sg");
    span(g, "sg", 3, 3);
    addBorderSegments(g);
    const NodeLabel& sg = *g.nodeConst("sg");
    ASSERT_EQ(sg.borderLeft.size(), 1u);
    ASSERT_EQ(sg.borderRight.size(), 1u);
    const NodeLabel& left = *g.nodeConst(sg.borderLeft.at(3));
    EXPECT_EQ(left.rank, 3);
    EXPECT_EQ(left.borderType, "borderLeft");
    EXPECT_EQ(left.dummy, "border");
    EXPECT_EQ(left.width, 0);
    EXPECT_EQ(g.nodeConst(sg.borderRight.at(3))->borderType, "borderRight");
    EXPECT_EQ(g.edgeCount(), 0);
}

TEST(BorderSegments, ChainsEachSideInCreationOrder) {
    Graph g = compound();
    g.setParent("a", "sg");
    span(g, "sg", 1, 3);
    // Starting at 4 makes the numbers run from one digit into two. Rank 1 gets 5 and 6, rank 2
    // gets 7 and 8, rank 3 gets 9 and 10, so the edge order below cannot come from sorting ids as
    // text.
    for (int i = 0; i < 4; ++i) g.uniqueId("_x");  // counter at 4
    addBorderSegments(g);
    const NodeLabel& sg = *g.nodeConst("sg");
    EXPECT_EQ(sg.borderLeft.at(1), "_bl5");
    EXPECT_EQ(sg.borderRight.at(1), "_br6");
    EXPECT_EQ(sg.borderLeft.at(2), "_bl7");
    EXPECT_EQ(sg.borderRight.at(3), "_br10");
    const std::vector<EdgeObj> expected = {unnamed("_bl5", "_bl7"), unnamed("_br6", "_br8"),
                                           unnamed("_bl7", "_bl9"), unnamed("_br8", "_br10")};
    EXPECT_EQ(g.edges(), expected);
    for (const EdgeObj& e : expected) {
        EXPECT_EQ(g.edgeConst(e)->weight, 1.0);
        EXPECT_EQ(g.edgeConst(e)->minlen, 1);
    }
    for (const auto& [rank, id] : sg.borderLeft) EXPECT_EQ(g.parent(id), "sg") << rank;
}

TEST(BorderSegments, InnerSubgraphsFirstAndHalfSpansSkipped) {
    Graph g = compound();
    g.setParent("inner", "outer");
    g.setParent("a", "inner");
    g.setParent("b", "half");
    g.setParent("c", "b");  // b is a subgraph inside one without a full span
    span(g, "outer", 0, 0);
    span(g, "inner", 0, 0);
    span(g, "b", 2, 2);
    // Only the lower end is set, so half has no full span and draws no ids. That is why b, handled
    // after inner (1, 2) and outer (3, 4), starts at 5.
    g.node("half")->minRank = 1;
    addBorderSegments(g);
    EXPECT_EQ(g.nodeConst("inner")->borderLeft.at(0), "_bl1");
    EXPECT_EQ(g.nodeConst("outer")->borderLeft.at(0), "_bl3");
    EXPECT_EQ(g.parent("_bl1"), "inner");
    EXPECT_EQ(g.parent("_bl3"), "outer");
    EXPECT_TRUE(g.nodeConst("half")->borderLeft.empty());
    EXPECT_EQ(g.nodeConst("b")->borderLeft.at(2), "_bl5");
}

TEST(BorderSegments, NoSubgraphsLeavesTheGraphAlone) {
    Graph g = compound();
    addEdge(g, "a", "b");
    addBorderSegments(g);
    EXPECT_EQ(g.nodeCount(), 2);
    EXPECT_EQ(g.edgeCount(), 1);
}

TEST(BorderSegments, DeepNestingKeepsInnermostFirst) {
    Graph g = compound();
    const int depth = 3000;
    // Each n(i) becomes the parent of n(i + 1), so n2999 is the innermost subgraph and n3000 a
    // plain leaf. The levels between the two spans draw no ids, which leaves 3 for n0.
    for (int i = 0; i < depth; ++i) g.setParent("n" + std::to_string(i + 1), "n" + std::to_string(i));
    span(g, "n" + std::to_string(depth - 1), 0, 0);
    span(g, "n0", 0, 0);
    addBorderSegments(g);
    EXPECT_EQ(g.nodeConst("n" + std::to_string(depth - 1))->borderLeft.at(0), "_bl1");
    EXPECT_EQ(g.nodeConst("n0")->borderLeft.at(0), "_bl3");
}

}  // namespace
