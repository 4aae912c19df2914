/*
 * Checks how sortSubgraph orders the members of one parent in a layer graph and which barycentre
 * and weight it reports for the whole block. Positions come from fixed nodes outside the sorted
 * parent, whose edges pull members towards their order. The Layer helper builds such graphs step
 * by step, and a second graph carries left-to-right constraints between siblings. Expected values
 * are small weighted means that can be worked out by hand.
 */
#include "lumaret/layout/order/sort_subgraph.hpp"

#include <gtest/gtest.h>

#include "tests/layout/layered_fixture.hpp"

namespace lumaret::layout::order {
namespace {

using testing::addEdge;
using testing::addNode;

// A layer graph: root "R", and fixed nodes f<order> outside it whose order
// is their number.
struct Layer {
    Graph g{GraphOptions{true, true, true}};
    // An edge from a to b here demands that a stand left of b.
    Graph constraints{GraphOptions{true, false, false}};

    Layer() { g.setNode("R"); }
    void member(const std::string& v, const std::string& parent = "R") {
        // An existing node keeps its label; this call then just moves it under the given parent.
        if (!g.hasNode(v)) g.setNode(v);
        g.setParent(v, parent);
    }
    // Has an order but no parent, so it is never sorted itself and serves as a neighbour with a
    // known position.
    void fixed(const std::string& v, std::int32_t order) { addNode(g, {v, std::nullopt, order}); }
    // The border nodes are children of s and are also named in its label. Call this after s
    // exists, since the label is written through g.node(s).
    void borders(const std::string& s, const std::string& left, const std::string& right) {
        member(left, s);
        member(right, s);
        g.node(s)->layerBorderLeft = left;
        g.node(s)->layerBorderRight = right;
    }
};

TEST(SortSubgraph, RootMembersFollowTheirNeighboursBarycentres) {
    Layer l;
    for (const char* v : {"a", "b", "c"}) l.member(v);
    l.fixed("f0", 0);
    l.fixed("f4", 4);
    addEdge(l.g, "f4", "a");
    addEdge(l.g, "f0", "b");
    addEdge(l.g, "f0", "c");
    addEdge(l.g, "f4", "c");
    const SortResult r = sortSubgraph(l.g, "R", l.constraints, false);
    // The barycentres are b at 0, c at (0 + 4) / 2 = 2 and a at 4. c counts with weight 2 in the
    // total, which comes to 8 / 4 = 2.
    EXPECT_EQ(r.vs, (std::vector<std::string>{"b", "c", "a"}));
    ASSERT_TRUE(r.barycenter && r.weight);
    EXPECT_DOUBLE_EQ(*r.barycenter, (4.0 + 0.0 + 2.0 * 2.0) / 4.0);
    EXPECT_DOUBLE_EQ(*r.weight, 4.0);
}

TEST(SortSubgraph, ConstraintKeepsAPairAgainstTheBarycentres) {
    Layer l;
    l.member("a");
    l.member("b");
    l.fixed("f0", 0);
    l.fixed("f4", 4);
    addEdge(l.g, "f4", "a");
    addEdge(l.g, "f0", "b");
    l.constraints.setEdge("a", "b");
    // By barycentre alone b, at 0, would come before a, at 4.
    EXPECT_EQ(sortSubgraph(l.g, "R", l.constraints, false).vs, (std::vector<std::string>{"a", "b"}));
}

TEST(SortSubgraph, BorderNodesFrameTheBlockAndPullItsBarycentre) {
    Layer l;
    l.member("s");
    l.borders("s", "sl", "sr");
    l.member("x", "s");
    l.fixed("f2", 2);
    l.fixed("f3", 3);
    l.fixed("f6", 6);
    addEdge(l.g, "f2", "sl");
    addEdge(l.g, "f6", "sr");
    addEdge(l.g, "f3", "x", 2.0);
    const SortResult r = sortSubgraph(l.g, "s", l.constraints, false);
    EXPECT_EQ(r.vs, (std::vector<std::string>{"sl", "x", "sr"}));
    ASSERT_TRUE(r.barycenter && r.weight);
    // x brings 3 with weight 2, and each border's predecessor adds its order with weight 1: (3 * 2
    // + 2 + 6) / (2 + 2) = 3.5.
    EXPECT_DOUBLE_EQ(*r.barycenter, 3.5);
    EXPECT_DOUBLE_EQ(*r.weight, 4.0);
}

TEST(SortSubgraph, BordersWithoutPredecessorsLeaveTheBarycentre) {
    Layer l;
    l.member("s");
    l.borders("s", "sl", "sr");
    l.member("x", "s");
    l.fixed("f3", 3);
    addEdge(l.g, "f3", "x", 2.0);
    const SortResult r = sortSubgraph(l.g, "s", l.constraints, false);
    EXPECT_EQ(r.vs, (std::vector<std::string>{"sl", "x", "sr"}));
    // With no border predecessors nothing is merged in, and x's own 3 with weight 2 passes
    // through.
    EXPECT_EQ(r.barycenter, 3.0);
    EXPECT_EQ(r.weight, 2.0);
}

TEST(SortSubgraph, OnlyBorderNodesGiveJustTheFrame) {
    Layer l;
    l.member("s");
    l.borders("s", "sl", "sr");
    const SortResult r = sortSubgraph(l.g, "s", l.constraints, false);
    EXPECT_EQ(r.vs, (std::vector<std::string>{"sl", "sr"}));
    // Nothing in the block has a neighbour, so both values stay empty rather than becoming zero,
    // which would read as a real position.
    EXPECT_FALSE(r.barycenter);
    EXPECT_FALSE(r.weight);
}

TEST(SortSubgraph, BordersWithPredecessorsGiveABarycentreToAnEmptyBlock) {
    Layer l;
    l.member("s");
    l.borders("s", "sl", "sr");
    l.fixed("f2", 2);
    l.fixed("f6", 6);
    addEdge(l.g, "f2", "sl");
    addEdge(l.g, "f6", "sr");
    const SortResult r = sortSubgraph(l.g, "s", l.constraints, false);
    // With no members to contribute, the borders alone decide: (2 + 6) / 2 = 4.
    EXPECT_EQ(r.barycenter, 4.0);
    EXPECT_EQ(r.weight, 2.0);
}

// A nested subgraph moves as one block, placed by its members' barycentre
// merged with its own entry's.
TEST(SortSubgraph, NestedSubgraphIsSortedAndMovedAsOneBlock) {
    Layer l;
    l.member("a");
    l.member("s");
    l.member("x", "s");
    l.member("y", "s");
    l.fixed("f0", 0);
    l.fixed("f1", 1);
    l.fixed("f5", 5);
    addEdge(l.g, "f5", "x");
    addEdge(l.g, "f0", "y");
    addEdge(l.g, "f1", "a");
    // s's members average 2.5, to the right of a at 1.
    EXPECT_EQ(sortSubgraph(l.g, "R", l.constraints, false).vs, (std::vector<std::string>{"a", "y", "x"}));

    // An edge into s itself merges with its members: (2.5 * 2 + 0 * 6) / 8.
    addEdge(l.g, "f0", "s", 6.0);
    // The merged value is 5 / 8 = 0.625, now left of a at 1, so the block changes sides while y
    // and x keep their inner order.
    EXPECT_EQ(sortSubgraph(l.g, "R", l.constraints, false).vs, (std::vector<std::string>{"y", "x", "a"}));
}

TEST(SortSubgraph, NestedSubgraphWithoutNeighboursKeepsItsPlace) {
    Layer l;
    l.member("a");
    l.member("s");
    l.member("b");
    l.member("x", "s");
    l.fixed("f3", 3);
    l.fixed("f1", 1);
    addEdge(l.g, "f3", "a");
    addEdge(l.g, "f1", "b");
    // s has no barycentre and holds on to index 1, while a at 3 and b at 1 are sorted into the
    // places around it.
    EXPECT_EQ(sortSubgraph(l.g, "R", l.constraints, false).vs, (std::vector<std::string>{"b", "x", "a"}));
}

}  // namespace
}  // namespace lumaret::layout::order
