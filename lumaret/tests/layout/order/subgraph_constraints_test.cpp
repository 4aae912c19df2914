#include "lumaret/layout/order/subgraph_constraints.hpp"

#include <gtest/gtest.h>

#include "tests/layout/layered_fixture.hpp"

namespace {

using namespace lumaret::layout;
using lumaret::layout::testing::unnamed;

Graph constraintGraph() { return Graph(GraphOptions{true, false, false}); }

TEST(SubgraphConstraints, TopLevelNodesAddNothing) {
    Graph layer(GraphOptions{true, false, true});
    layer.setNodes({"a", "b", "c"});
    Graph cg = constraintGraph();
    order::addSubgraphConstraints(layer, cg, {"a", "b", "c"});
    EXPECT_EQ(cg.edgeCount(), 0);
}

TEST(SubgraphConstraints, SiblingsKeepTheirFirstOrder) {
    Graph layer(GraphOptions{true, false, true});
    layer.setParent("a1", "A");
    layer.setParent("a2", "A");
    layer.setParent("b1", "B");
    Graph cg = constraintGraph();
    order::addSubgraphConstraints(layer, cg, {"a1", "b1", "a2"});
    // B -> A would contradict A -> B and is dropped.
    EXPECT_EQ(cg.edges(), (std::vector<EdgeObj>{unnamed("A", "B")}));

    Graph same = constraintGraph();
    order::addSubgraphConstraints(layer, same, {"a1", "a2"});
    EXPECT_EQ(same.edgeCount(), 0);
}

TEST(SubgraphConstraints, NestedSiblingsAreComparedLevelByLevel) {
    Graph layer(GraphOptions{true, false, true});
    layer.setParent("A1", "A");
    layer.setParent("A2", "A");
    layer.setParent("x", "A1");
    layer.setParent("y", "A2");
    layer.setParent("z", "A1");
    layer.setParent("b", "B");
    Graph cg = constraintGraph();
    order::addSubgraphConstraints(layer, cg, {"x", "y", "b", "z"});
    // x: A1 under A, A at the top. y: A2 after A1 under A. b: B after A at
    // the top. z: A1 after A2, but A1 -> A2 already reaches back: dropped.
    EXPECT_EQ(cg.edges(), (std::vector<EdgeObj>{unnamed("A1", "A2"), unnamed("A", "B")}));
}

TEST(SubgraphConstraints, SeededConstraintsWin) {
    Graph layer(GraphOptions{true, false, true});
    layer.setParent("a", "A");
    layer.setParent("b", "B");
    Graph cg = constraintGraph();
    cg.setEdge("B", "A");
    order::addSubgraphConstraints(layer, cg, {"a", "b"});
    EXPECT_EQ(cg.edges(), (std::vector<EdgeObj>{unnamed("B", "A")}));
    Graph again = constraintGraph();
    again.setEdge("A", "B");
    order::addSubgraphConstraints(layer, again, {"a", "b"});
    EXPECT_EQ(again.edges(), (std::vector<EdgeObj>{unnamed("A", "B")}));
}

}  // namespace
