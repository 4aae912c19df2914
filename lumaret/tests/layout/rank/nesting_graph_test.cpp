/*
 * Tests the helper graph that keeps subgraphs together during ranking. run() adds a root node,
 * gives subgraphs a top and a bottom border node, stretches edge lengths by a factor that depends
 * on the nesting depth, and links everything to the root. cleanup() takes out the root and the
 * nesting edges but leaves the border nodes and the factor for later stages. New ids share one
 * counter, so the expected names also pin the order of creation.
 */
#include "lumaret/layout/rank/nesting_graph.hpp"

#include <gtest/gtest.h>

#include <string>

namespace {

using namespace lumaret::layout;

Graph compound() { return Graph(GraphOptions{true, true, true}); }

const EdgeLabel& edgeOf(const Graph& g, const std::string& v, const std::string& w) {
    const EdgeLabel* label = g.edgeConst(v, w);
    EXPECT_NE(label, nullptr) << v << " -> " << w;
    // Static, because the function returns a reference that must outlive the call. With it a
    // missing edge is reported and the test goes on without reading through null.
    static const EdgeLabel none;
    return label ? *label : none;
}

TEST(NestingGraph, FlatGraphHangsEveryNodeFromTheRoot) {
    Graph g = compound();
    g.setNode("a");
    g.setNode("b");
    g.setNode("lone");
    EdgeLabel label;
    label.minlen = 2;
    g.setEdge("a", "b", &label);
    nesting_graph::run(g);

    const std::string root = g.graphConst().nestingRoot;
    ASSERT_EQ(root.rfind("_root", 0), 0u);
    EXPECT_EQ(g.nodeConst(root)->dummy, "root");
    EXPECT_EQ(g.graphConst().nodeRankFactor, 1);
    EXPECT_EQ(edgeOf(g, "a", "b").minlen, 2);
    struct Case { const char* node; double weight; };
    // a and b are already tied by an edge, so their links to the root weigh nothing. lone has no
    // other edge and gets weight 1.
    for (const Case& c : {Case{"a", 0.0}, Case{"b", 0.0}, Case{"lone", 1.0}}) {
        SCOPED_TRACE(c.node);
        EXPECT_EQ(edgeOf(g, root, c.node).minlen, 1);
        EXPECT_EQ(edgeOf(g, root, c.node).weight, c.weight);
        EXPECT_FALSE(edgeOf(g, root, c.node).nestingEdge);
    }
    EXPECT_EQ(g.nodeCount(), 4);
}

TEST(NestingGraph, EmptyGraphGetsOnlyTheRoot) {
    Graph g = compound();
    nesting_graph::run(g);
    EXPECT_EQ(g.nodeCount(), 1);
    EXPECT_EQ(g.edgeCount(), 0);
    EXPECT_EQ(g.graphConst().nodeRankFactor, 1);
    nesting_graph::cleanup(g);
    EXPECT_EQ(g.nodeCount(), 0);
    EXPECT_TRUE(g.graphConst().nestingRoot.empty());
}

TEST(NestingGraph, OneSubgraphWithOneLeaf) {
    Graph g = compound();
    g.setNode("s");
    g.setNode("a");
    g.setNode("x");
    g.setParent("a", "s");
    EdgeLabel label;
    label.weight = 4.0;
    g.setEdge("x", "a", &label);
    nesting_graph::run(g);

    const GraphLabel& gl = g.graphConst();
    EXPECT_EQ(gl.nestingRoot, "_root1");
    // The factor is 2 * height + 1, with height the greatest depth minus one. Here a lies at depth
    // 2, so it is 2 * 1 + 1 = 3, and the default length 1 of x->a becomes 3.
    EXPECT_EQ(gl.nodeRankFactor, 3);
    EXPECT_EQ(edgeOf(g, "x", "a").minlen, 3);
    const NodeLabel& s = *g.nodeConst("s");
    EXPECT_EQ(s.borderTop, "_bt2");
    EXPECT_EQ(s.borderBottom, "_bb3");
    EXPECT_EQ(g.parent("_bt2"), "s");
    EXPECT_EQ(g.parent("_bb3"), "s");
    EXPECT_EQ(g.nodeConst("_bt2")->dummy, "border");

    // The sum of the real edge weights plus one outweighs them together, so stretching a border
    // edge costs more than stretching the real ones. Links to a leaf count double: 2 * 5 = 10.
    const double weight = 4.0 + 1.0;  // edge weights after scaling, plus one
    EXPECT_EQ(edgeOf(g, "_root1", "a").minlen, 3);
    EXPECT_EQ(edgeOf(g, "_root1", "a").weight, 0.0);
    for (const auto& [v, w] : {std::pair{"_bt2", "a"}, std::pair{"a", "_bb3"}}) {
        SCOPED_TRACE(std::string(v) + "->" + w);
        EXPECT_EQ(edgeOf(g, v, w).minlen, 1);
        EXPECT_EQ(edgeOf(g, v, w).weight, 2.0 * weight);
        EXPECT_TRUE(edgeOf(g, v, w).nestingEdge);
    }
    // The root's link to a top-level border is height plus depth long: 1 + 1 = 2 here, and 2 + 1 =
    // 3 in the nested test below.
    EXPECT_EQ(edgeOf(g, "_root1", "_bt2").minlen, 2);
    EXPECT_EQ(edgeOf(g, "_root1", "_bt2").weight, 0.0);
    EXPECT_FALSE(g.hasEdge("_root1", "s"));

    nesting_graph::cleanup(g);
    EXPECT_FALSE(g.hasNode("_root1"));
    EXPECT_TRUE(g.graphConst().nestingRoot.empty());
    for (const EdgeObj& e : g.edges()) EXPECT_FALSE(g.edgeConst(e)->nestingEdge);
    // Of the edges, x->a alone is left: those at the root went with it, and the border links went
    // as nesting edges.
    EXPECT_EQ(g.edgeCount(), 1);
    EXPECT_TRUE(g.hasNode("_bt2"));
    EXPECT_EQ(g.nodeConst("s")->borderTop, "_bt2");
    EXPECT_EQ(g.graphConst().nodeRankFactor, 3);
}

TEST(NestingGraph, NestedSubgraphsLinkBordersAndSizeThemFromInsets) {
    Graph g = compound();
    NodeLabel outer;
    outer.insetTop = 80.0;  // above ranksep 50
    outer.insetSide = 20.0; // below it
    g.setNode("o", outer);
    g.setNode("i");
    g.setNode("a");
    g.setParent("i", "o");
    g.setParent("a", "i");
    nesting_graph::run(g);

    // Three levels give height 2, so the factor is 2 * 2 + 1 = 5.
    EXPECT_EQ(g.graphConst().nodeRankFactor, 5);
    const NodeLabel& o = *g.nodeConst("o");
    const NodeLabel& i = *g.nodeConst("i");
    EXPECT_EQ(o.borderTop, "_bt2");
    // A subgraph gets both its borders before its children are visited: outer takes numbers 2 and
    // 3, so inner starts at 4.
    EXPECT_EQ(i.borderTop, "_bt4");
    // The top border makes up what the rank separation does not cover, 80 - 50 = 30. For the
    // bottom, 20 - 50 would be negative, so the height stays 0.
    EXPECT_EQ(g.nodeConst(o.borderTop)->height, 30.0);
    EXPECT_EQ(g.nodeConst(o.borderBottom)->height, 0.0);
    // Inner subgraph: minlen 1 between the border pairs; leaf a: height 2 -
    // depth(i) 2 + 1.
    EXPECT_EQ(edgeOf(g, o.borderTop, i.borderTop).minlen, 1);
    EXPECT_EQ(edgeOf(g, i.borderBottom, o.borderBottom).minlen, 1);
    EXPECT_EQ(edgeOf(g, i.borderTop, "a").minlen, 1);
    EXPECT_EQ(edgeOf(g, "_root1", o.borderTop).minlen, 3);
    // The root links to the borders of top-level subgraphs; inner ones hang from the border of
    // their parent.
    EXPECT_FALSE(g.hasEdge("_root1", i.borderTop));
    EXPECT_EQ(edgeOf(g, "_root1", "a").minlen, 5);
}

TEST(NestingGraph, TreeDepthsCountFromTheTopLevel) {
    Graph g = compound();
    for (const char* id : {"a", "b", "c", "d"}) g.setNode(id);
    g.setParent("b", "a");
    g.setParent("c", "b");
    const nesting_graph::DepthMap depths = nesting_graph::treeDepths(g);
    EXPECT_EQ(depths, (nesting_graph::DepthMap{{"a", 1}, {"b", 2}, {"c", 3}, {"d", 1}}));
}

}  // namespace
