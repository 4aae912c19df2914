/*
 * Checks ranking by network simplex, which exchanges edges of a tight spanning tree while one has
 * a negative cut value, up to a cap. The steps run in order: merge parallel edges, rank by longest
 * path, build the feasible tree, number it, compute cut values, then repeat leaveEdge, enterEdge
 * and exchangeEdges. Ranks live on the graph s, numbering and cut values on the tree t. Small
 * graphs are traced by hand, generated ones compare the library's loop with single steps, and
 * others are held against ranks from a data file.
 */
#include "lumaret/layout/rank/network_simplex.hpp"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <fstream>
#include <map>
#include <sstream>

#include "lumaret/layout/graph/graph_helpers.hpp"
#include "lumaret/layout/rank/rank.hpp"
#include "tests/layout/ranking_graphs.hpp"

namespace {

using namespace lumaret::layout;
using ::testing::ElementsAre;
using Ranks = std::map<std::string, int>;

// Reads the rank through value(), so a node left unranked throws here and fails the test.
Ranks ranksOf(const Graph& g) {
    Ranks out;
    for (const std::string& v : g.nodes()) out[v] = g.nodeConst(v)->rank.value();
    return out;
}

// The quantity network simplex makes small: edge weight times the number of ranks spanned, summed
// over the edges.
double weightedLength(const Graph& g) {
    double sum = 0;
    for (const EdgeObj& e : g.edges()) {
        const EdgeLabel* l = g.edgeConst(e);
        sum += l->weight * (g.nodeConst(e.w)->rank.value() - g.nodeConst(e.v)->rank.value());
    }
    return sum;
}

void addEdge(Graph& g, const std::string& v, const std::string& w, double weight, int minlen = 1) {
    EdgeLabel l;
    l.weight = weight;
    l.minlen = minlen;
    g.setEdge(v, w, &l);
}

// The worked example: the heavy a->d replaces the tree edge d-e.
Graph heavyShortcut() {
    Graph g(GraphOptions{true, false, false});
    g.setNodes({"a", "b", "c", "d", "e"});
    addEdge(g, "a", "b", 1);
    addEdge(g, "b", "c", 1);
    addEdge(g, "c", "e", 1);
    addEdge(g, "d", "e", 1);
    addEdge(g, "a", "d", 3);
    return g;
}

TEST(NetworkSimplex, HeavyEdgeEntersInPlaceOfTheNegativeTreeEdge) {
    Graph s = heavyShortcut();
    rank::longestPath(s);
    Graph t = rank::feasibleTree(s);
    // Longest path leaves a->d spanning two ranks although one would do, so it has slack and stays
    // out of the tree. The length is 1 + 1 + 1 + 1 + 3 * 2 = 10.
    EXPECT_EQ(ranksOf(s), (Ranks{{"a", -3}, {"b", -2}, {"c", -1}, {"d", -1}, {"e", 0}}));
    EXPECT_EQ(weightedLength(s), 10);
    network_simplex::initLowLimValues(t);
    network_simplex::initCutValues(t, s);
    // Cutting d-e leaves d alone on one side. The edge d->e counts +1 and a->d, which runs the
    // other way across the cut, counts -3.
    EXPECT_EQ(t.edgeConst("d", "e")->cutvalue, -2);
    const auto leaving = network_simplex::leaveEdge(t);
    ASSERT_TRUE(leaving);
    EXPECT_EQ(*leaving, (EdgeObj{"d", "e", std::nullopt}));
    const EdgeObj entering = network_simplex::enterEdge(t, s, *leaving);
    EXPECT_EQ(entering, (EdgeObj{"a", "d", std::nullopt}));
    network_simplex::exchangeEdges(t, s, *leaving, entering);
    // Only d moves, from -1 to -2. d->e grows to 2 and a->d shrinks to 1, so the length becomes 1
    // + 1 + 1 + 2 + 3 = 8.
    EXPECT_EQ(ranksOf(s), (Ranks{{"a", -3}, {"b", -2}, {"c", -1}, {"d", -2}, {"e", 0}}));
    EXPECT_FALSE(network_simplex::leaveEdge(t));

    Graph g = heavyShortcut();
    network_simplex::networkSimplex(g);
    EXPECT_EQ(ranksOf(g), ranksOf(s));
    EXPECT_EQ(weightedLength(g), 8);
}

TEST(NetworkSimplex, SmallGraphs) {
    Graph single(GraphOptions{true, true, false});
    addEdge(single, "a", "b", 1, 2);
    network_simplex::networkSimplex(single);
    EXPECT_EQ(ranksOf(single), (Ranks{{"a", -2}, {"b", 0}}));

    Graph loose(GraphOptions{true, true, false});
    loose.setNodes({"a", "b"});
    network_simplex::networkSimplex(loose);
    // Without edges there is nothing to exchange; both nodes still get a rank.
    EXPECT_EQ(ranksOf(loose), (Ranks{{"a", 0}, {"b", 0}}));

    // Parallel edges count once with the larger minlen and the summed weight.
    Graph parallel(GraphOptions{true, true, false});
    EdgeLabel l;
    l.minlen = 1;
    parallel.setEdge("a", "b", &l, "x");
    l.minlen = 3;
    // The label is reused: the first edge went in with length 1 and the default weight 1, the
    // second with length 3 and weight 2. Merged, that gives length 3 and weight 1 + 2 = 3.
    l.weight = 2;
    parallel.setEdge("a", "b", &l, "y");
    const Graph merged = mergeParallelEdges(parallel);
    EXPECT_EQ(merged.edgeCount(), 1);
    EXPECT_EQ(merged.edgeConst("a", "b")->minlen, 3);
    EXPECT_EQ(merged.edgeConst("a", "b")->weight, 3);
    network_simplex::networkSimplex(parallel);
    EXPECT_EQ(ranksOf(parallel), (Ranks{{"a", -3}, {"b", 0}}));
}

TEST(NetworkSimplex, NoEnteringEdgeEndsTheExchangesWithFeasibleRanks) {
    // A negative weight makes the only tree edge's cut value negative while
    // no edge crosses the cut the other way.
    Graph g(GraphOptions{true, false, false});
    addEdge(g, "a", "b", -1, 2);
    Graph s = mergeParallelEdges(g);
    rank::longestPath(s);
    Graph t = rank::feasibleTree(s);
    network_simplex::initLowLimValues(t);
    network_simplex::initCutValues(t, s);
    const auto leaving = network_simplex::leaveEdge(t);
    ASSERT_TRUE(leaving);
    // An EdgeObj with empty ends means that no edge can enter. Loops over the single steps must
    // test for it before they call exchangeEdges.
    EXPECT_EQ(network_simplex::enterEdge(t, s, *leaving), EdgeObj{});
    network_simplex::networkSimplex(g);
    // These are the longest-path ranks, unchanged, since no exchange took place.
    EXPECT_EQ(ranksOf(g), (Ranks{{"a", -2}, {"b", 0}}));
}

TEST(NetworkSimplex, LowLimNumbersTheTreeInPostorder) {
    Graph t(GraphOptions{false, false, false});
    t.setEdge("r", "x").setEdge("x", "y").setEdge("r", "z").setNode("alone");
    network_simplex::initLowLimValues(t, "r");
    auto lowLim = [&t](const std::string& v) {
        return std::pair{t.nodeConst(v)->low.value(), t.nodeConst(v)->lim.value()};
    };
    // lim is the postorder number and low the smallest lim in the node's subtree. y is finished
    // first with 1, x follows with 2 and keeps low 1, z gets 3 and r gets 4. A node lies under x
    // when its lim is within x's range 1 to 2. The count runs on into the next tree, so alone gets
    // 5.
    EXPECT_EQ(lowLim("y"), std::pair(1, 1));
    EXPECT_EQ(lowLim("x"), std::pair(1, 2));
    EXPECT_EQ(lowLim("z"), std::pair(3, 3));
    EXPECT_EQ(lowLim("r"), std::pair(1, 4));
    EXPECT_EQ(lowLim("alone"), std::pair(5, 5));
    EXPECT_FALSE(t.nodeConst("r")->treeParent);
    EXPECT_FALSE(t.nodeConst("alone")->treeParent);
    EXPECT_EQ(t.nodeConst("y")->treeParent, "x");
}

// What two runs are compared by. The cut values are keyed by tree edge, so equal maps also mean
// that the trees hold the same edges.
struct Outcome {
    Ranks ranks;
    std::map<std::pair<std::string, std::string>, double> cuts;
};

Outcome outcomeOf(const Graph& s, const Graph& t) {
    Outcome out{ranksOf(s), {}};
    for (const EdgeObj& e : t.edges()) out.cuts[{e.v, e.w}] = t.edgeConst(e)->cutvalue;
    return out;
}

// The exchanges done one step at a time on graph-held trees.
Outcome stepByStep(Graph s, Graph t) {
    network_simplex::initLowLimValues(t);
    network_simplex::initCutValues(t, s);
    while (const auto leaving = network_simplex::leaveEdge(t)) {
        const EdgeObj entering = network_simplex::enterEdge(t, s, *leaving);
        // Without this exit an edge that has no replacement would be offered again without end.
        if (entering.v.empty()) break;
        network_simplex::exchangeEdges(t, s, *leaving, entering);
    }
    return outcomeOf(s, t);
}

TEST(NetworkSimplex, GeneratedGraphsEndOnAnOptimalTightTree) {
    for (unsigned seed = 1; seed <= 60; ++seed) {
        test_graphs::GraphShape shape;
        // Sizes follow from the seed: seed 1 gives 3 + 11 = 14 nodes and 14 * 3 / 2 = 21 edges.
        // Every fifth seed allows a graph in several parts.
        shape.nodes = 3 + static_cast<int>(seed * 11 % 80);
        shape.edges = shape.nodes * (2 + static_cast<int>(seed % 3)) / 2;
        shape.connected = seed % 5 != 0;
        const std::string what = "seed " + std::to_string(seed);
        Graph g = test_graphs::randomGraph(shape, seed);

        Graph s = mergeParallelEdges(g);
        rank::longestPath(s);
        const double longest = weightedLength(s);
        Graph start = rank::feasibleTree(s);
        const Outcome expected = stepByStep(s, start);
        // This call changes the ranks on s, so the single-step run above has to come first.
        Graph t = network_simplex::exchangeToOptimum(s, start);
        const Outcome got = outcomeOf(s, t);
        EXPECT_EQ(got.ranks, expected.ranks) << what;
        EXPECT_EQ(got.cuts, expected.cuts) << what;

        // Spanning, tight, no negative cut value, and the cut values are the
        // ones a fresh computation over the final tree gives.
        EXPECT_EQ(t.nodeCount(), s.nodeCount()) << what;
        // Numbering and cut values are recomputed on a copy. Values that drifted during
        // incremental updates would show up as a difference.
        Graph fresh = t;
        network_simplex::initLowLimValues(fresh);
        network_simplex::initCutValues(fresh, s);
        EXPECT_EQ(outcomeOf(s, fresh).cuts, got.cuts) << what;
        int roots = 0;
        // A node without a tree parent is the root of its component. A forest with that many roots
        // has nodes minus roots edges, which the next check uses.
        for (const std::string& v : t.nodes()) roots += t.nodeConst(v)->treeParent ? 0 : 1;
        EXPECT_EQ(t.edgeCount(), t.nodeCount() - roots) << what;
        if (shape.connected) {
            EXPECT_EQ(roots, 1) << what;
        }
        for (const EdgeObj& e : t.edges()) {
            EXPECT_GE(t.edgeConst(e)->cutvalue, 0) << what;
            // The tree is undirected, so its ends may be in the opposite order to the directed
            // edge in s; slack needs the one that exists there.
            const EdgeObj inS = s.hasEdge(e.v, e.w) ? EdgeObj{e.v, e.w, {}} : EdgeObj{e.w, e.v, {}};
            EXPECT_EQ(rank::slack(s, inS), 0) << what;
        }

        network_simplex::networkSimplex(g);
        // networkSimplex merges, ranks and builds the tree itself, and must reach the same ranks
        // on the original graph with its parallel edges.
        EXPECT_EQ(ranksOf(g), got.ranks) << what;
        for (const EdgeObj& e : g.edges())
            EXPECT_GE(g.nodeConst(e.w)->rank.value() - g.nodeConst(e.v)->rank.value(), g.edgeConst(e)->minlen)
                << what;
        // The weights may be fractions, so the bound has a tolerance that grows with the length.
        EXPECT_LE(weightedLength(g), longest + 1e-9 * (1 + longest)) << what;
    }
}

// The exchanges done one step at a time, stopped after 10 x the edge count
// as networkSimplex stops them; the ranks at the end.
Ranks cappedStepByStep(Graph s, Graph t) {
    network_simplex::initLowLimValues(t);
    network_simplex::initCutValues(t, s);
    // The exchanges alter the tree and the ranks but not the edges of s, so the limit stays the
    // same throughout.
    for (int i = 0; i < 10 * s.edgeCount(); ++i) {
        const auto leaving = network_simplex::leaveEdge(t);
        if (!leaving) break;
        const EdgeObj entering = network_simplex::enterEdge(t, s, *leaving);
        if (entering.v.empty()) break;
        network_simplex::exchangeEdges(t, s, *leaving, entering);
    }
    return ranksOf(s);
}

// networkSimplex on g against the single steps, and its result feasible and
// no longer than longest path's.
void expectStepByStepRanks(Graph g, const std::string& what) {
    Graph s = mergeParallelEdges(g);
    rank::longestPath(s);
    const double longest = weightedLength(s);
    Ranks expected = ranksOf(s);
    // A graph without edges keeps its longest-path ranks; no tree is built for it.
    if (s.edgeCount() > 0) expected = cappedStepByStep(s, rank::feasibleTree(s));
    network_simplex::networkSimplex(g);
    EXPECT_EQ(ranksOf(g), expected) << what;
    for (const EdgeObj& e : g.edges())
        EXPECT_GE(g.nodeConst(e.w)->rank.value() - g.nodeConst(e.v)->rank.value(), g.edgeConst(e)->minlen)
            << what;
    // No tolerance here: the callers use integer weights, for which the sums are exact.
    EXPECT_LE(weightedLength(g), longest) << what;
}

test_graphs::ClusteredShape clusteredShape(unsigned seed, int maxNodes) {
    test_graphs::ClusteredShape shape;
    // The remainder is at most maxNodes - 2, so sizes run from 2 to maxNodes. Seed 1 with a limit
    // of 49 gives 2 + 37 = 39 nodes, 39 * 4 / 2 = 78 edges and 1 + 1 = 2 clusters. Seeds divisible
    // by three have no clusters. maxNodes must be at least 2, or the remainder would divide by
    // zero.
    shape.nodes = 2 + static_cast<int>(seed * 37 % static_cast<unsigned>(maxNodes - 1));
    shape.edges = shape.nodes * (3 + static_cast<int>(seed % 4)) / 2;
    shape.clusters = seed % 3 == 0 ? 0 : 1 + static_cast<int>(seed % 7);
    return shape;
}

TEST(NetworkSimplex, GeneratedRankingGraphsEndWhereTheSingleStepsEnd) {
    // Nested clusters through the nesting graph, flat graphs and forests,
    // with integer weights, so that cut values add up exactly either way.
    for (unsigned seed = 1; seed <= 160; ++seed)
        expectStepByStepRanks(test_graphs::clusteredRankingGraph(clusteredShape(seed, 49), seed),
                              "clustered seed " + std::to_string(seed));
    // The flat graphs; every fourth seed may fall into several parts, and edge lengths go up to 3.
    for (unsigned seed = 1; seed <= 60; ++seed) {
        test_graphs::GraphShape shape;
        shape.nodes = 3 + static_cast<int>(seed * 13 % 60);
        shape.edges = shape.nodes * (2 + static_cast<int>(seed % 3)) / 2;
        shape.connected = seed % 4 != 0;
        shape.maxMinlen = 3;
        expectStepByStepRanks(test_graphs::randomGraph(shape, seed), "flat seed " + std::to_string(seed));
    }
}

using RankTable = std::map<std::string, Ranks>;

// Cases of "case NAME" followed by "id rank" lines; # starts a comment.
RankTable readRankTable(const std::string& path) {
    std::ifstream in(path);
    EXPECT_TRUE(in) << path;
    RankTable table;
    // Points into the table. Entries of a std::map do not move when others are added, so the
    // pointer stays good until the next case line replaces it.
    Ranks* current = nullptr;
    for (std::string line; std::getline(in, line);) {
        if (line.empty() || line[0] == '#') continue;
        std::istringstream fields(line);
        std::string first;
        fields >> first;
        if (first == "case") {
            std::string name;
            fields >> name;
            current = &table[name];
            continue;
        }
        int r = 0;
        fields >> r;
        // Lines before the first case line have no table to go to and are ignored.
        if (current) (*current)[first] = r;
    }
    return table;
}

// Large graphs, and weights such as 0.1, whose cut values round by the
// order of their sums and so pick the leaving edge: these ranks are pinned.
TEST(NetworkSimplex, LargeGraphsAndRoundingWeightsKeepTheirPinnedRanks) {
    const RankTable pinned = readRankTable(std::string(KORVANE_TEST_DATA) + "/ranking/network_simplex_ranks.txt");
    // One clustered graph, one forest and 80 odd seeds from 1 to 159 make 82. Adding a case below
    // means adding its ranks to the data file and changing this number.
    ASSERT_EQ(pinned.size(), 82u);
    auto expectPinned = [&pinned](Graph g, const std::string& name) {
        network_simplex::networkSimplex(g);
        // at() throws for a name that the data file does not hold, so a missing case cannot pass
        // unnoticed.
        EXPECT_EQ(ranksOf(g), pinned.at(name)) << name;
    };

    test_graphs::ClusteredShape clustered;
    clustered.nodes = 600;
    clustered.edges = 900;
    clustered.clusters = 24;
    clustered.fractionalWeights = true;
    // The pinned ranks belong to this exact shape and seed; changing either, or how the generator
    // draws, makes the stored ranks invalid.
    expectPinned(test_graphs::clusteredRankingGraph(clustered, 101), "clustered");

    test_graphs::GraphShape forest;
    forest.nodes = 500;
    forest.edges = 600;
    forest.connected = false;
    forest.maxMinlen = 3;
    expectPinned(test_graphs::randomGraph(forest, 102), "forest");

    // Steps by two, so the names run over odd seeds: fractional-1, fractional-3 and on to
    // fractional-159. The name has to match the case line in the data file.
    for (unsigned seed = 1; seed <= 160; seed += 2) {
        test_graphs::ClusteredShape shape = clusteredShape(seed, 61);
        shape.fractionalWeights = true;
        expectPinned(test_graphs::clusteredRankingGraph(shape, seed), "fractional-" + std::to_string(seed));
    }
}

TEST(NetworkSimplex, ExchangesThatCycleStopAtTheCap) {
    // Rounded cut values make these single steps come back to a tree they
    // left, again and again; the ranking still ends, feasible.
    test_graphs::ClusteredShape shape = clusteredShape(711, 61);
    // Needed for the cycle: the rounding comes from summing weights that binary floating point
    // cannot hold exactly.
    shape.fractionalWeights = true;
    Graph g = test_graphs::clusteredRankingGraph(shape, 711);
    Graph s = mergeParallelEdges(g);
    rank::longestPath(s);
    Graph t = rank::feasibleTree(s);
    network_simplex::initLowLimValues(t);
    network_simplex::initCutValues(t, s);
    for (int i = 0; i < 10 * s.edgeCount(); ++i) {
        const auto leaving = network_simplex::leaveEdge(t);
        // An early end would mean that this graph no longer cycles, and the test would then say
        // nothing about the cap.
        ASSERT_TRUE(leaving) << "the steps ended after " << i;
        const EdgeObj entering = network_simplex::enterEdge(t, s, *leaving);
        ASSERT_FALSE(entering.v.empty());
        network_simplex::exchangeEdges(t, s, *leaving, entering);
    }
    // After the last permitted step a negative cut value is still there, so it was the cap that
    // stopped the loop.
    EXPECT_TRUE(network_simplex::leaveEdge(t));

    network_simplex::networkSimplex(g);
    // Equal ranks show that networkSimplex stops after the same number of exchanges; one more or
    // less could leave it on another tree of the cycle.
    EXPECT_EQ(ranksOf(g), ranksOf(s));
    for (const EdgeObj& e : g.edges())
        EXPECT_GE(g.nodeConst(e.w)->rank.value() - g.nodeConst(e.v)->rank.value(), g.edgeConst(e)->minlen);
}

TEST(NetworkSimplex, LongChainWithAShortcutIsRankedWithoutDeepRecursion) {
    Graph g(GraphOptions{true, false, false});
    std::vector<std::string> ids;
    const int n = 20000;
    for (int i = 0; i < n; ++i) ids.push_back("v" + std::to_string(i));
    g.setPath(ids);
    // The chain alone needs 19999 ranks, but this edge asks for 20010, so some chain edges must
    // stretch by 11 ranks in all. A tree nearly 20000 nodes deep would overflow the stack if it
    // were walked with one call per level.
    addEdge(g, ids.front(), ids.back(), 1, n + 10);
    network_simplex::networkSimplex(g);
    // The weights pull both ends together, so the distance is exactly the length the shortcut
    // demands.
    EXPECT_EQ(g.nodeConst(ids.back())->rank.value() - g.nodeConst(ids.front())->rank.value(), n + 10);
}

}  // namespace
