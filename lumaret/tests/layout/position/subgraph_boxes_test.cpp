/*
 * Checks how fitSubgraphsToBorders turns the placed border nodes of a subgraph into the box of the
 * subgraph node itself. The tests name border ids in the subgraph's label, and place() adds nodes
 * under those ids with centre coordinates. The call then fills in the box and takes the border
 * dummies out of the graph.
 */
#include "lumaret/layout/position/subgraph_boxes.hpp"

#include <gtest/gtest.h>

namespace {

using namespace lumaret::layout;

void place(Graph& g, const std::string& id, double x, double y, const std::string& parent) {
    NodeLabel label;
    label.dummy = "border";
    label.x = x;
    label.y = y;
    g.setNode(id, label);
    g.setParent(id, parent);
}

TEST(SubgraphBoxes, BoxSpansTheBorderNodes) {
    Graph g(GraphOptions{true, true, true});
    NodeLabel s;
    s.borderTop = "t";
    s.borderBottom = "b";
    s.borderLeft = {{1, "l1"}, {2, "l2"}};
    s.borderRight = {{1, "r1"}, {2, "r2"}};
    s.x = -1.0;
    g.setNode("s", s);
    place(g, "t", 200, 40, "s");
    place(g, "b", 200, 240, "s");
    place(g, "l1", 100, 90, "s");
    place(g, "l2", 100, 190, "s");
    place(g, "r1", 300, 90, "s");
    place(g, "r2", 300, 190, "s");
    g.setNode("a");
    g.setParent("a", "s");
    fitSubgraphsToBorders(g);
    const NodeLabel& box = *g.nodeConst("s");
    // Width is 300 - 100 = 200 between the side borders, height 240 - 40 = 200 from top to bottom.
    // The centre is 100 + 200 / 2 = 200 by 40 + 200 / 2 = 140, which replaces the stale x of -1.
    EXPECT_EQ(box.width, 200.0);
    EXPECT_EQ(box.height, 200.0);
    EXPECT_EQ(box.x, 200.0);
    EXPECT_EQ(box.y, 140.0);
    EXPECT_EQ(g.nodes(), (std::vector<std::string>{"s", "a"}));
}

TEST(SubgraphBoxes, MissingBordersLeaveTheBoxButBordersGo) {
    Graph g(GraphOptions{true, true, true});
    NodeLabel s;
    s.borderBottom = "b";
    s.borderLeft = {{-1, "l"}};
    s.borderRight = {{-1, "r"}};
    s.width = 7.0;
    g.setNode("s", s);
    place(g, "b", 0, 0, "s");
    place(g, "l", 0, 0, "s");
    place(g, "r", 9, 0, "s");
    fitSubgraphsToBorders(g);
    EXPECT_EQ(g.nodeConst("s")->width, 7.0);
    EXPECT_EQ(g.nodeCount(), 1);
    // Keys below zero do not count, so this gives an empty id; in the next line key 3 beats the 2
    // listed after it.
    EXPECT_EQ(lastBorderNode({{-1, "l"}, {-5, "m"}}), "");
    EXPECT_EQ(lastBorderNode({{0, "a"}, {3, "b"}, {2, "c"}}), "b");
}

}  // namespace
