/*
 * Checks that copyLeafGraph gives a flat graph that keeps the graph label, node labels and edges
 * in order, for inputs with and without named edges.
 */
#include "lumaret/layout/graph/graph_helpers.hpp"

#include <gtest/gtest.h>

namespace {

using namespace lumaret::layout;

TEST(CopyLeafGraph, DropsSubgraphNodesAndKeepsEdges) {
    for (const bool multigraph : {true, false}) {
        SCOPED_TRACE(multigraph);
        Graph g(GraphOptions{true, multigraph, true});
        g.graph().ranksep = 17.0;
        NodeLabel a;
        a.width = 5.0;
        g.setNode("s");
        g.setNode("a", a);
        g.setNode("b");
        g.setParent("a", "s");
        g.setParent("b", "s");
        EdgeLabel label;
        label.weight = 4.0;
        // The name is passed only in the multigraph round, since a graph without that option
        // refuses named edges.
        g.setEdge("a", "b", &label, multigraph ? std::optional<std::string>("n") : std::nullopt);
        g.setEdge("s", "c");  // ends on a subgraph node: the copy makes a plain one

        const Graph leaf = copyLeafGraph(g);
        EXPECT_FALSE(leaf.isCompound());
        EXPECT_EQ(leaf.isMultigraph(), multigraph);
        EXPECT_EQ(leaf.graphConst().ranksep, 17.0);
        // Node s has children and is dropped as a node, but the edge from s to c creates it again
        // when copied. That makes four nodes: a, b, c and s.
        EXPECT_EQ(leaf.nodeCount(), 4);
        for (const char* id : {"a", "b", "c", "s"}) EXPECT_TRUE(leaf.hasNode(id)) << id;
        EXPECT_EQ(leaf.nodeConst("a")->width, 5.0);
        EXPECT_EQ(leaf.edgeConst(g.edges()[0])->weight, 4.0);
        EXPECT_EQ(leaf.edges(), g.edges());
    }
}

}  // namespace
