/*
 * Checks the small graph built for ordering one rank: the rank's nodes and spanning subgraphs,
 * with edges pointing in from the neighbours on one side. The relationship picks that side, and
 * edges from below are turned round so that neighbours are tails in both cases. The root id is
 * drawn from the source graph's counter, so building a layer changes the source graph and the
 * order of builds shows in the names. A last test holds the batch builder to the same results as
 * single calls, root names included.
 */
#include "lumaret/layout/order/layer_graph.hpp"

#include <gtest/gtest.h>

#include "tests/layout/layered_fixture.hpp"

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
    // A second build of the same rank draws again, so an empty layer also uses up an id.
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
    // Leaves node v downward, so it must not appear when in-edges are asked for.
    addEdge(g, "v", "far", 7);

    const Graph down = order::buildLayerGraph(g, 1, Relationship::InEdges);
    const std::string root = down.graphConst().root;
    EXPECT_EQ(down.children(root), (std::vector<std::string>{"v"}));
    ASSERT_NE(down.edgeConst("u", "v"), nullptr);
    // Two parallel edges of weight 1 and 2 arrive as one edge of weight 3.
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
    // The outer subgraph gets no span of its own, which sets up the parent check below.
    g.setParent("sg", "outer");
    g.setParent("m", "sg");
    g.node("m")->rank = 3;
    NodeLabel& sg = *g.node("sg");
    sg.minRank = 2;
    sg.maxRank = 4;
    for (int r = 2; r <= 4; ++r) {
        // These are just names on the label; no border nodes are needed, since the layer copies
        // the entry for its own rank.
        sg.borderLeft[r] = "bl" + std::to_string(r);
        sg.borderRight[r] = "br" + std::to_string(r);
    }
    for (int r : {2, 3, 4}) {
        const Graph layer = order::buildLayerGraph(g, r, Relationship::InEdges);
        ASSERT_TRUE(layer.hasNode("sg")) << r;
        // Its own parent even where that spans nothing; the root holds the top.
        EXPECT_EQ(layer.parent("sg"), "outer") << r;
        EXPECT_EQ(layer.parent("outer"), std::nullopt) << r;
        EXPECT_EQ(layer.nodeConst("sg")->layerBorderLeft, "bl" + std::to_string(r));
        EXPECT_EQ(layer.nodeConst("sg")->layerBorderRight, "br" + std::to_string(r));
        // The member m has rank 3, whereas its subgraph is present at ranks 2, 3 and 4 through its
        // span.
        EXPECT_EQ(layer.hasNode("m"), r == 3);
        if (r == 3) {
            EXPECT_EQ(layer.children("sg"), (std::vector<std::string>{"m"}));
        }
    }
    // One past maxRank, so the span's upper end is inclusive at 4 and goes no further.
    EXPECT_FALSE(order::buildLayerGraph(g, 5, Relationship::InEdges).hasNode("sg"));
}

TEST(LayerGraph, LabelsAreCopies) {
    Graph g = layoutGraph();
    addNode(g, {"a", 0, 0});
    Graph layer = order::buildLayerGraph(g, 0, Relationship::InEdges);
    // Ordering may write to a layer's labels, and the source graph must not see it.
    layer.node("a")->order = 9;
    EXPECT_EQ(g.nodeConst("a")->order, 0);
    layer.setNode("late");  // after the build: the plain default label
    EXPECT_FALSE(layer.nodeConst("late")->rank.has_value());
}

}  // namespace

namespace {

// The parts of a layer graph the ordering reads, as text.
std::string dump(const Graph& layer) {
    std::string out = "root " + layer.graphConst().root + "\n";
    // Nodes and edges are listed in the layer's own iteration order, so comparing two dumps also
    // compares that order and not just the content.
    for (const std::string& v : layer.nodes()) {
        const NodeLabel& l = *layer.nodeConst(v);
        out += v + " parent " + layer.parent(v).value_or("-") + " order " +
               (l.order ? std::to_string(*l.order) : "-") + " borders " + l.layerBorderLeft + "," +
               l.layerBorderRight + "\n";
    }
    for (const EdgeObj& e : layer.edges())
        out += e.v + ">" + e.w + " " + std::to_string(layer.edgeConst(e)->weight) + "\n";
    return out;
}

TEST(LayerGraph, BatchBuildMatchesOneCallPerRank) {
    // Called once per builder, so that both start from equal graphs with untouched id counters; a
    // shared graph would give the second run other root names.
    const auto build = [] {
        Graph g(GraphOptions{true, true, true});
        for (int i = 0; i < 60; ++i) {
            NodeLabel label;
            // Sixty nodes fill six ranks of ten: n13 gets rank 1 and order 2.
            label.rank = i % 6;
            label.order = i / 6;
            g.setNode("n" + std::to_string(i), label);
        }
        for (int i = 0; i + 6 < 60; ++i) {
            EdgeLabel label;
            label.weight = 1 + i % 3;
            g.setEdge("n" + std::to_string(i), "n" + std::to_string(i + 6 + (i % 7 == 0 ? 1 : 0)),
                      &label, "e" + std::to_string(i));
            // Adds parallel edges: n5 -> n11 carries both "e5" and "x", so weights have to be
            // summed.
            if (i % 5 == 0) g.setEdge("n" + std::to_string(i), "n" + std::to_string(i + 6), &label, "x");
        }
        for (int i = 0; i < 60; i += 4) g.setParent("n" + std::to_string(i), "sg");
        NodeLabel& sg = *g.node("sg");
        sg.minRank = 1;
        sg.maxRank = 4;
        for (int r = 1; r <= 4; ++r) sg.borderLeft[r] = "b" + std::to_string(r);
        g.setNode("_root3");  // taken: the ids must skip it the same way
        return g;
    };
    for (const Relationship relationship : {Relationship::InEdges, Relationship::OutEdges}) {
        // The ranks are out of order, 3 appears twice and 9 has no nodes, so the batch has to
        // answer per request and not per distinct rank.
        const std::vector<std::int32_t> ranks = {5, 1, 3, 3, 0, 4, 2, 9};
        Graph one = build();
        std::vector<std::string> expected;
        for (const std::int32_t r : ranks) expected.push_back(dump(order::buildLayerGraph(one, r, relationship)));
        Graph batch = build();
        const std::vector<Graph> layers = order::buildLayerGraphs(batch, ranks, relationship);
        ASSERT_EQ(layers.size(), ranks.size());
        for (std::size_t k = 0; k < ranks.size(); ++k) EXPECT_EQ(dump(layers[k]), expected[k]) << ranks[k];
        // Eight builds draw _root1, _root2 and then _root4 to _root9, as 3 is taken. Equal next
        // ids show that the batch left the counter where single calls do.
        EXPECT_EQ(one.uniqueId("_x"), batch.uniqueId("_x"));
    }
}

}  // namespace
