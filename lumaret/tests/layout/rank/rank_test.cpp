/*
 * Tests the ranking algorithms from the first rough ranking to the choice of ranker. Longest path
 * gives each node a rank, and the feasible tree then starts from those ranks, shifting them in
 * place until tight edges span each connected part. Callers must therefore rank a graph before
 * asking for its tree. Small graphs pin exact ranks and tree edges, generated ones check the
 * general rules, and the last test goes through the graph label that selects the ranker.
 */
#include "lumaret/layout/rank/rank.hpp"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <map>

#include "tests/layout/ranking_graphs.hpp"

namespace {

using namespace lumaret::layout;
using ::testing::ElementsAre;
using Ranks = std::map<std::string, int>;

Graph simple() { return Graph(GraphOptions{true, false, false}); }

// Keyed by id, so comparisons do not depend on node order. Each node must already have a rank, or
// value() throws.
Ranks ranksOf(const Graph& g) {
    Ranks out;
    for (const std::string& v : g.nodes()) out[v] = g.nodeConst(v)->rank.value();
    return out;
}

void addEdge(Graph& g, const std::string& v, const std::string& w, int minlen = 1) {
    EdgeLabel l;
    l.minlen = minlen;
    g.setEdge(v, w, &l);
}

// A node's rank is the minimum over its out-edges of the successor's rank minus minlen. In the
// second graph b gets 0 - 2 = -2, and a gets -2 - 0 = -2 because its edge has minlen 0. The
// isolated d counts as a sink.
TEST(LongestPath, SinksAtZeroAndEveryOtherNodeAsLowAsItsEdgesAllow) {
    Graph chain = simple();
    chain.setPath({"a", "b", "c"});
    rank::longestPath(chain);
    EXPECT_EQ(ranksOf(chain), (Ranks{{"a", -2}, {"b", -1}, {"c", 0}}));

    Graph spans = simple();
    addEdge(spans, "a", "b", 0);
    addEdge(spans, "b", "c", 2);
    spans.setNode("d");
    rank::longestPath(spans);
    EXPECT_EQ(ranksOf(spans), (Ranks{{"a", -2}, {"b", -2}, {"c", 0}, {"d", 0}}));
}

// With 50000 nodes in a row, a walk that recursed once per node could exhaust the call stack. The
// 49999 edges put the first node at -49999.
TEST(LongestPath, LongChainNeedsNoDeepRecursion) {
    Graph g = simple();
    std::vector<std::string> ids;
    for (int i = 0; i < 50000; ++i) ids.push_back("v" + std::to_string(i));
    g.setPath(ids);
    rank::longestPath(g);
    EXPECT_EQ(g.nodeConst(ids.front())->rank, -49999);
}

// The edge a -> d spans 2 ranks with minlen 1, so its slack is 1. The tight tree a, b, c moves
// down by that 1, which makes the edge tight while d stays at 0.
TEST(FeasibleTree, ShiftsTheTreeUntilTheLooseEdgeIsTight) {
    Graph g = simple();
    g.setPath({"a", "b", "c"});
    g.setEdge("a", "d");
    rank::longestPath(g);
    EXPECT_EQ(ranksOf(g), (Ranks{{"a", -2}, {"b", -1}, {"c", 0}, {"d", 0}}));
    const Graph t = rank::feasibleTree(g);
    EXPECT_EQ(ranksOf(g), (Ranks{{"a", -1}, {"b", 0}, {"c", 1}, {"d", 0}}));
    EXPECT_THAT(t.nodes(), ElementsAre("a", "b", "c", "d"));
    EXPECT_THAT(t.edges(), ElementsAre(EdgeObj{"a", "b", std::nullopt}, EdgeObj{"b", "c", std::nullopt},
                                       EdgeObj{"a", "d", std::nullopt}));
    EXPECT_FALSE(t.isDirected());
}

TEST(FeasibleTree, EmptyAndEdgelessGraphsKeepTheirRanks) {
    Graph empty = simple();
    EXPECT_EQ(rank::feasibleTree(empty).nodeCount(), 0);

    Graph loose = simple();
    loose.setNodes({"b", "a", "2", "1"});
    rank::tightTreeRanker(loose);
    EXPECT_EQ(ranksOf(loose), (Ranks{{"1", 0}, {"2", 0}, {"a", 0}, {"b", 0}}));
    const Graph t = rank::feasibleTree(loose);
    // Ids that read as integers come first in ascending order, the others follow in insertion
    // order.
    EXPECT_THAT(t.nodes(), ElementsAre("1", "2", "b", "a"));
    EXPECT_EQ(t.edgeCount(), 0);
}

// Three parts and five nodes give 5 - 3 = 2 tree edges. Each part is tight already, so no rank
// moves.
TEST(FeasibleTree, UnreachedPartStartsATreeOfItsOwn) {
    Graph g = simple();
    addEdge(g, "a", "b", 2);
    g.setPath({"c", "d"});
    g.setNode("e");
    rank::longestPath(g);
    const Graph t = rank::feasibleTree(g);
    EXPECT_EQ(t.nodeCount(), 5);
    EXPECT_EQ(t.edgeCount(), 2);
    EXPECT_EQ(ranksOf(g), (Ranks{{"a", -2}, {"b", 0}, {"c", -1}, {"d", 0}, {"e", 0}}));
}

// Checks a tree returned by feasibleTree: it spans every part of g with
// tight edges, and every edge of g keeps its minlen.
void expectTightSpanningForest(const Graph& g, const Graph& t, int parts, const std::string& what) {
    EXPECT_EQ(t.nodeCount(), g.nodeCount()) << what;
    EXPECT_EQ(t.edgeCount(), g.nodeCount() - parts) << what;
    for (const EdgeObj& e : t.edges()) {
        // The tree is undirected and may hold an edge's ends in either order, so the direction is
        // looked up in g before slack is measured.
        const EdgeObj inG = g.hasEdge(e.v, e.w) ? EdgeObj{e.v, e.w, std::nullopt} : EdgeObj{e.w, e.v, std::nullopt};
        ASSERT_TRUE(g.hasEdge(inG)) << what;
        EXPECT_EQ(rank::slack(g, inG), 0) << what;
    }
    for (const EdgeObj& e : g.edges()) EXPECT_GE(rank::slack(g, e), 0) << what;
}

TEST(FeasibleTree, GeneratedGraphsGetATightSpanningTree) {
    for (unsigned seed = 1; seed <= 60; ++seed) {
        test_graphs::GraphShape shape;
        shape.nodes = 2 + static_cast<int>(seed * 7 % 60);
        // The edge count is 1, 1.5 or 2 times the node count, rounded down. It is never below
        // nodes - 1, so the generator can join all nodes and one part is expected below.
        shape.edges = shape.nodes + static_cast<int>(seed % 3) * shape.nodes / 2;
        Graph multi = test_graphs::randomGraph(shape, seed);
        Graph g = simple();
        for (const std::string& v : multi.nodes()) g.setNode(v);
        // Parallel edges collapse into one here, and the label set last wins.
        for (const EdgeObj& e : multi.edges()) g.setEdge(e.v, e.w, multi.edgeConst(e));
        rank::longestPath(g);
        const Graph t = rank::feasibleTree(g);
        expectTightSpanningForest(g, t, 1, "seed " + std::to_string(seed));
    }
}

// Longest path puts d at 0, c at -1 and a at -2, leaving a -> b with slack 1. Closing that slack
// moves a to -1 while b stays at 0. The capitalised name does not select longest path, so the
// match is case-sensitive.
TEST(Rankers, TheGraphLabelNamesTheRankerExactly) {
    // Longest path leaves the source at -2; the tight tree and network simplex
    // pull it next to its only successor.
    struct Case {
        const char* ranker;
        int rankOfA;
    };
    for (const Case c : {Case{"longest-path", -2}, Case{"tight-tree", -1}, Case{"network-simplex", -1},
                         Case{"", -1}, Case{"Longest-path", -1}}) {
        Graph g = simple();
        g.setEdge("a", "b");
        g.setPath({"a", "c", "d"});
        g.graph().ranker = c.ranker;
        rank::run(g);
        EXPECT_EQ(g.nodeConst("a")->rank, c.rankOfA) << '"' << c.ranker << '"';
        EXPECT_EQ(g.nodeConst("b")->rank, 0) << '"' << c.ranker << '"';
    }
}

}  // namespace
