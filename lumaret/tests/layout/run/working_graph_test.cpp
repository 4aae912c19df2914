/*
 * Checks both ends of a layout run: makeWorkingGraph builds the graph that the stages change, and
 * writeBackLayout carries their results into the input graph. inputGraph fills the input with
 * recognisable values, including leftovers of an earlier run, so a field that is dropped, swapped
 * or wrongly carried over shows in a comparison. The write-back tests change the working graph by
 * hand where the stages would, then look for a mix of old and new values in the input.
 */
#include "lumaret/layout/run/working_graph.hpp"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

using namespace lumaret::layout;

// The graph has a leaf a inside a group s, a free node b, and two parallel edges from a to b that
// only the name 7 tells apart.
Graph inputGraph() {
    Graph input(GraphOptions{true, true, true});
    GraphLabel gl;
    gl.nodesep = 11;
    gl.edgesep = 12;
    gl.ranksep = 13;
    gl.marginx = 14;
    gl.marginy = 15;
    gl.rankdir = "lr";
    gl.ranker = "longest-path";
    gl.acyclicer = "greedy";
    gl.align = "ul";
    // The width, the rank factor and the dummy chains are set so that the copy can be seen to
    // leave them behind: they have to come out as 0, 0 and empty.
    gl.width = 999;
    gl.nodeRankFactor = 7;
    gl.dummyChains = {"x"};
    input.setGraph(gl);

    NodeLabel leaf;
    leaf.width = 30;
    leaf.height = 20;
    leaf.secondFlag = true;
    leaf.isGroup = true;
    leaf.insetTop = 4;
    leaf.insetSide = 5;
    leaf.x = 100;  // results of an earlier run do not reach the stages
    leaf.rank = 3;
    leaf.dummy = "edge";
    input.setNode("a", leaf);
    input.setParent("a", std::string("s"));  // s comes later in node order
    NodeLabel group;
    group.width = 1;
    group.insetTop = 9;
    input.setNode("s", group);
    input.setNode("b");

    EdgeLabel edge;
    edge.minlen = 3;
    edge.weight = 2;
    edge.width = 40;
    edge.height = 10;
    edge.labelpos = "l";
    edge.labeloffset = 6;
    // The points and the three fields after them describe a finished run, so the working edge must
    // start without them.
    edge.points = {{1, 2}};
    edge.positioned = true;
    edge.reversed = true;
    edge.labelRank = 2;
    input.setEdge("a", "b", &edge, std::string("7"));
    input.setEdge("a", "b");
    return input;
}

TEST(MakeWorkingGraph, CopiesOnlyWhatTheStagesRead) {
    const Graph input = inputGraph();
    const Graph g = makeWorkingGraph(input);
    EXPECT_TRUE(g.isDirected() && g.isMultigraph() && g.isCompound());

    const GraphLabel& gl = g.graphConst();
    EXPECT_EQ(gl.nodesep, 11);
    EXPECT_EQ(gl.edgesep, 12);
    EXPECT_EQ(gl.ranksep, 13);
    EXPECT_EQ(gl.marginx, 14);
    EXPECT_EQ(gl.marginy, 15);
    EXPECT_EQ(gl.rankdir, "lr");
    EXPECT_EQ(gl.ranker, "longest-path");
    EXPECT_EQ(gl.acyclicer, "greedy");
    EXPECT_EQ(gl.align, "ul");
    EXPECT_EQ(gl.width, 0);
    EXPECT_EQ(gl.nodeRankFactor, 0);
    EXPECT_TRUE(gl.dummyChains.empty());

    const NodeLabel& a = *g.nodeConst("a");
    EXPECT_EQ(a.width, 30);
    EXPECT_EQ(a.height, 20);
    EXPECT_TRUE(a.secondFlag && a.isGroup);
    EXPECT_EQ(a.insetTop, 4);
    EXPECT_EQ(a.insetSide, 5);
    EXPECT_EQ(a.x, 0);
    EXPECT_FALSE(a.rank.has_value());
    EXPECT_EQ(a.dummy, "");
    EXPECT_EQ(g.parent("a"), "s");
    // The copy meets a, and with it the parent s, before it gets to s itself; the inset of 9 shows
    // that the label still arrives.
    EXPECT_EQ(g.nodeConst("s")->insetTop, 9);  // created early, labelled in its turn

    const EdgeLabel& named = *g.edgeConst(EdgeObj{"a", "b", "7"});
    EXPECT_EQ(named.minlen, 3);
    EXPECT_EQ(named.weight, 2);
    EXPECT_EQ(named.width, 40);
    EXPECT_EQ(named.height, 10);
    EXPECT_EQ(named.labelpos, "l");
    EXPECT_EQ(named.labeloffset, 6);
    EXPECT_TRUE(named.points.empty());
    EXPECT_FALSE(named.positioned || named.reversed || named.labelRank.has_value());
    EXPECT_NE(g.edgeConst("a", "b"), nullptr);
    // Two edges between the same nodes must neither merge nor multiply.
    EXPECT_EQ(g.edgeCount(), 2);
}

TEST(WriteBackLayout, CopiesResultsAndLeafSizesOnlyWithRouterStages) {
    for (const bool stages : {false, true}) {
        SCOPED_TRACE(stages ? "with router stages" : "without router stages");
        Graph input = inputGraph();
        Graph g = makeWorkingGraph(input);
        // The three nodes get the same numbers, so a different outcome for the leaf a and the
        // group s can only come from the kind of node and the flag.
        for (const char* v : {"a", "s", "b"}) {
            NodeLabel& n = *g.node(v);
            n.x = 10;
            n.y = 20;
            n.width = 70;
            n.height = 80;
        }
        g.node("a")->rank = 5;
        EdgeLabel& named = *g.edge(EdgeObj{"a", "b", "7"});
        named.points = {{3, 4}, {5, 6}};
        named.positioned = true;
        named.x = 33;
        named.y = 44;
        named.width = 1;
        // The input says true here, so a copied flag would be noticed.
        named.reversed = false;
        g.edge("a", "b")->points = {{9, 9}};  // unplaced label: x and y stay
        g.edge("a", "b")->x = 77;
        g.setNode("_d1");  // a dummy the input has no node for
        g.graph().width = 321;
        g.graph().height = 123;

        writeBackLayout(input, g, stages);

        const NodeLabel& a = *input.nodeConst("a");
        EXPECT_EQ(a.x, 10);
        EXPECT_EQ(a.y, 20);
        EXPECT_EQ(a.rank, 5);
        EXPECT_EQ(a.width, stages ? 70 : 30);
        EXPECT_EQ(a.height, stages ? 80 : 20);
        EXPECT_EQ(input.nodeConst("b")->rank, std::nullopt);
        EXPECT_EQ(input.nodeConst("s")->width, 70);  // a subgraph always takes its size
        EXPECT_FALSE(input.hasNode("_d1"));

        const EdgeLabel& in = *input.edgeConst(EdgeObj{"a", "b", "7"});
        EXPECT_EQ(in.points, (std::vector<Point>{{3, 4}, {5, 6}}));
        EXPECT_EQ(in.x, 33);
        EXPECT_EQ(in.y, 44);
        EXPECT_EQ(in.width, 40);  // sizes and flags stay the input's
        EXPECT_TRUE(in.reversed);
        EXPECT_EQ(input.edgeConst("a", "b")->points, (std::vector<Point>{{9, 9}}));
        // The points came across although the label was not placed, but the working 77 did not: x
        // and y depend on positioned.
        EXPECT_EQ(input.edgeConst("a", "b")->x, 0);
        EXPECT_EQ(input.graphConst().width, 321);
        EXPECT_EQ(input.graphConst().height, 123);
    }
}

TEST(WriteBackLayout, AnEdgeTheRunTookOutKeepsItsInputPoints) {
    Graph input = inputGraph();
    Graph g = makeWorkingGraph(input);
    g.removeEdge(EdgeObj{"a", "b", "7"});  // a flat edge
    // The working graph was made before this line and holds no rank for a, so the 1 exists in the
    // input alone.
    input.node("a")->rank = 1;
    writeBackLayout(input, g, false);
    EXPECT_EQ(input.edgeConst(EdgeObj{"a", "b", "7"})->points, (std::vector<Point>{{1, 2}}));
    EXPECT_EQ(input.nodeConst("a")->rank, 1);  // no working rank: the input's stays
}

}  // namespace
