/*
 * Tests the graph built for ordering a single rank: it holds that rank's nodes under a fresh root,
 * plus their neighbours on the side chosen by the Relationship. Edges run from neighbour to rank
 * node, with the weights of parallel edges added up. Subgraphs that span the rank appear as
 * members with the border nodes of that rank. The source graph keeps its own labels, but its id
 * count moves on with each build.
 */
#include "lumaret/layout/layer_graph.hpp"

#include <gtest/gtest.h>

#include "layered_fixture.hpp"

namespace {

using namespace lumaret::layout;
using namespace lumaret::layout::testing;
using order::Relationship;

Graph layoutGraph() { return Graph(GraphOptions{true, true, true}); }

TEST(LayerGraph, EmptyRankStillNamesAFreshRoot) {
    Graph g = layoutGraph();
    addNode(g, {"a", 0, 0});
    const Graph layer = order::buildLayerGraph(g, 5, Relationship::InEdges);
    EXPECT_EQ(layer.nodeCount(), 0);
    EXPECT_EQ(layer.graphConst().root, "_root1");
    // The second build on the same graph must not reuse the first root's name, even though that
    // root was never a node of g.
    EXPECT_EQ(order::buildLayerGraph(g, 5, Relationship::InEdges).graphConst().root, "_root2");
}

TEST(LayerGraph, RootSkipsIdsInUse) {
    Graph g = layoutGraph();
    g.setNode("_root1");
    EXPECT_EQ(order::buildLayerGraph(g, 0, Relationship::InEdges).graphConst().root, "_root2");
}

TEST(LayerGraph, ParallelEdgesSumIntoOneLayerEdge) {
    Graph g = layoutGraph();
    addNode(g, {"u", 0, 4});
    addNode(g, {"v", 1, 0});
    addNode(g, {"far", 2, 0});
    addEdge(g, "u", "v", 1, "e1");
    addEdge(g, "u", "v", 2, "e2");
    addEdge(g, "v", "far", 7);

    // InEdges looks at edges entering rank 1, so the two u -> v edges merge with weight 1 + 2 = 3
    // and the edge to far stays out.
    const Graph down = order::buildLayerGraph(g, 1, Relationship::InEdges);
    const std::string root = down.graphConst().root;
    EXPECT_EQ(down.children(root), (std::vector<std::string>{"v"}));
    ASSERT_NE(down.edgeConst("u", "v"), nullptr);
    EXPECT_EQ(down.edgeConst("u", "v")->weight, 3.0);
    EXPECT_EQ(down.edgeCount(), 1);
    // The neighbour carries its layout label, order included, outside the root.
    EXPECT_EQ(down.nodeConst("u")->order, 4);
    EXPECT_EQ(down.parent("u"), std::nullopt);

    // Upward: the edge v -> far becomes far -> v.
    const Graph up = order::buildLayerGraph(g, 1, Relationship::OutEdges);
    EXPECT_EQ(up.edges(), (std::vector<EdgeObj>{unnamed("far", "v")}));
    EXPECT_EQ(up.edgeConst("far", "v")->weight, 7.0);
}

TEST(LayerGraph, SpanningSubgraphIsAMemberWithItsRankBorders) {
    Graph g = layoutGraph();
    g.setParent("sg", "outer");
    g.setParent("m", "sg");
    g.node("m")->rank = 3;
    NodeLabel& sg = *g.node("sg");
    // A subgraph has a range of ranks instead of one rank, and both ends count: sg belongs to
    // ranks 2, 3 and 4 but not to 5.
    sg.minRank = 2;
    sg.maxRank = 4;
    for (int r = 2; r <= 4; ++r) {
        sg.borderLeft[r] = "bl" + std::to_string(r);
        sg.borderRight[r] = "br" + std::to_string(r);
    }
    for (int r : {2, 3, 4}) {
        const Graph layer = order::buildLayerGraph(g, r, Relationship::InEdges);
        ASSERT_TRUE(layer.hasNode("sg")) << r;
        // Its own parent even where that spans nothing; the root holds the top.
        EXPECT_EQ(layer.parent("sg"), "outer") << r;
        EXPECT_EQ(layer.parent("outer"), std::nullopt) << r;
        // Out of the per-rank border maps, the layer's label gets just the entry for the rank
        // being built, so at rank 4 the left border is "bl4".
        EXPECT_EQ(layer.nodeConst("sg")->layerBorderLeft, "bl" + std::to_string(r));
        EXPECT_EQ(layer.nodeConst("sg")->layerBorderRight, "br" + std::to_string(r));
        // Unlike sg, m sits at rank 3 alone, so the layers for 2 and 4 hold sg without it.
        EXPECT_EQ(layer.hasNode("m"), r == 3);
        if (r == 3) {
            EXPECT_EQ(layer.children("sg"), (std::vector<std::string>{"m"}));
        }
    }
    EXPECT_FALSE(order::buildLayerGraph(g, 5, Relationship::InEdges).hasNode("sg"));
}

TEST(LayerGraph, LabelsAreCopies) {
    Graph g = layoutGraph();
    addNode(g, {"a", 0, 0});
    Graph layer = order::buildLayerGraph(g, 0, Relationship::InEdges);
    layer.node("a")->order = 9;
    // Reordering inside a layer graph leaves the layout graph as it was: the 9 set in the layer
    // does not reach g, where the order is still 0.
    EXPECT_EQ(g.nodeConst("a")->order, 0);
    layer.setNode("late");  // after the build: the plain default label
    EXPECT_FALSE(layer.nodeConst("late")->rank.has_value());
}

}  // namespace
