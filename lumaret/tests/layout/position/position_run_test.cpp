/*
 * Checks how a ranked graph gets its final coordinates: x from the placement of its leaves, y from
 * the heights of its ranks. Hand-worked numbers cover the rank centres, and a small graph shows
 * which nodes are written, which keep their values and where router stages step in. Seeded random
 * graphs then compare run with the same placement done step by step on a leaf copy, whose
 * neighbour lists can be ordered differently. The last test covers that copy itself, since other
 * tests take expected values from it.
 */
#include "lumaret/layout/position/position_run.hpp"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <random>
#include <string>
#include <vector>

#include "lumaret/layout/graph/graph_helpers.hpp"
#include "lumaret/layout/graph/layered_helpers.hpp"
#include "lumaret/layout/position/position_x.hpp"
#include "tests/layout/layered_fixture.hpp"

namespace lumaret::layout::position {
namespace {

using testing::addEdge;
using testing::addNode;
using testing::Layering;

// Sets heights but no rank or order: a node's rank comes from the layering handed to
// rankYCoordinates, not from its label.
Graph heights(const std::vector<std::pair<std::string, double>>& nodes) {
    Graph g(GraphOptions{true, true, false});
    for (const auto& [v, h] : nodes) {
        g.setNode(v);
        g.node(v)->height = h;
    }
    return g;
}

TEST(RankYCoordinates, StacksRanksByTheirTallestNode) {
    const double nan = std::numeric_limits<double>::quiet_NaN();
    const Graph g = heights({{"a", 40}, {"b", 10}, {"c", 20}, {"d", 30}, {"n", nan}});
    struct Case {
        const char* name;
        Layering layering;
        std::vector<double> gaps;
        std::vector<double> ys;
    };
    // The expected values rest on a separation of 50 between ranks, which this graph leaves at its
    // default. In the first case a rank 40 high has its centre at 20, the next one starts at 40 +
    // 50 = 90, and half of c's 20 puts that centre at 100. A gap comes on top of the separation:
    // with 5 the second rank starts at 95 and c stands at 105.
    const std::vector<Case> cases = {
        {"tallest per rank", {{"a", "b"}, {"c"}}, {0, 0}, {20, 100}},
        {"rank of missing nodes adds only the separation", {{"a"}, {"ghost"}, {"c"}}, {0, 0, 0}, {20, 90, 150}},
        {"short gaps count as 0", {{"a"}, {"c"}, {"d"}}, {5}, {20, 105, 180}},
        {"a gap moves every later rank", {{"a"}, {"c"}, {"d"}}, {30, 0, 0}, {20, 130, 205}},
        {"not-a-number height never wins", {{"n", "b"}, {"c"}}, {}, {5, 70}},
        {"empty layering", {}, {}, {}},
    };
    for (const Case& c : cases) EXPECT_EQ(rankYCoordinates(g, c.layering, c.gaps), c.ys) << c.name;
}

// Two ranks of leaves inside a subgraph, plus a subgraph node that must keep
// its coordinates.
Graph small() {
    // b gets no height, so it must share the centre that a's 40 gives their rank, 20. The next
    // rank starts at 40 + 50 = 90, and c, 20 high, is centred at 100.
    Graph g(GraphOptions{true, true, true});
    g.graph().ranksep = 50;
    addNode(g, {"a", 0, 0, 30});
    addNode(g, {"b", 0, 1, 50});
    addNode(g, {"c", 1, 0, 40});
    g.node("a")->height = 40;
    g.node("c")->height = 20;
    g.setNode("S");
    g.node("S")->x = -7;
    g.node("S")->y = -9;
    g.setParent("a", "S");
    g.setParent("b", "S");
    addEdge(g, "a", "c");
    return g;
}

TEST(PositionRun, LeavesGetPlacedXAndTheirRankCentre) {
    Graph g = small();
    // Worked out before run writes to g, so the expected x come from the untouched graph.
    const Coordinates expected = positionX(copyLeafGraph(g));
    run(g, nullptr);
    for (const char* v : {"a", "b", "c"}) EXPECT_EQ(g.nodeConst(v)->x, expected.at(v)) << v;
    EXPECT_EQ(g.nodeConst("a")->y, 20);
    EXPECT_EQ(g.nodeConst("b")->y, 20);
    EXPECT_EQ(g.nodeConst("c")->y, 100);
    EXPECT_EQ(g.nodeConst("S")->x, -7);
    EXPECT_EQ(g.nodeConst("S")->y, -9);
}

TEST(PositionRun, EmptyGraphSetsNothing) {
    Graph g(GraphOptions{true, true, true});
    run(g, nullptr);
    EXPECT_TRUE(g.nodes().empty());
}

// Notes the order of the calls, checks what run hands over and makes changes the test can find
// again. x0 and ys must be set before run, since the check in rankY and the centres it returns
// depend on them.
struct RecordingStages : RouterStages {
    std::vector<std::string> calls;
    std::vector<double> ys;           // what rankY returns
    std::vector<double> defaultY;     // what rankY was given
    bool leafGraphOnly = false;
    void prepare(Graph&) override { calls.push_back("prepare"); }
    void adjustX(Graph& leaf, std::unordered_map<std::string, double>& x) override {
        calls.push_back("adjustX");
        leafGraphOnly = !leaf.isCompound() && !leaf.hasNode("S");
        // The x the placement put on the graph's nodes comes in the map.
        EXPECT_EQ(leaf.nodeConst("a")->x, x.at("a"));
        // The move goes into the map alone, yet rankY expects it on the leaf's node, so run has to
        // write the map back between the two calls. The entry for a name the graph does not know
        // must be dropped without making a node.
        x["a"] += 1000;
        x["nowhere"] = 5;
    }
    std::vector<double> rankY(Graph& leaf, const std::vector<std::vector<std::string>>& layering,
                              const std::vector<double>& given) override {
        calls.push_back("rankY");
        EXPECT_EQ(leaf.nodeConst("a")->x, x0 + 1000);
        EXPECT_EQ(layering, (Layering{{"a", "b"}, {"c"}}));
        defaultY = given;
        return ys;
    }
    double x0 = 0;
};

TEST(PositionRun, RouterStagesMoveXAndReplaceRankCentres) {
    struct Case {
        const char* name;
        std::vector<double> ys;
        double ay;
        double cy;
    };
    // The default centres are 20 and 100. With {7} the first rank moves to 7 while c stays at 100:
    // later ranks are not stacked anew from a changed one.
    const std::vector<Case> cases = {
        {"replaced", {5, 500}, 5, 500},
        {"a short list keeps the remaining ranks", {7}, 7, 100},
    };
    for (const Case& c : cases) {
        Graph g = small();
        RecordingStages stages;
        stages.x0 = positionX(copyLeafGraph(g)).at("a");
        stages.ys = c.ys;
        run(g, &stages);
        EXPECT_EQ(stages.calls, (std::vector<std::string>{"adjustX", "rankY"})) << c.name;
        EXPECT_TRUE(stages.leafGraphOnly) << c.name;
        EXPECT_EQ(stages.defaultY, (std::vector<double>{20, 100})) << c.name;
        EXPECT_EQ(g.nodeConst("a")->x, stages.x0 + 1000) << c.name;
        EXPECT_EQ(g.nodeConst("a")->y, c.ay) << c.name;
        EXPECT_EQ(g.nodeConst("c")->y, c.cy) << c.name;
        EXPECT_FALSE(g.hasNode("nowhere")) << c.name;
        EXPECT_EQ(g.nodeConst("S")->x, -7) << c.name;
    }
}

enum class Clusters { None, Unranked, Ranked, AtAnEdgeEnd };

// Ranked graphs of ids that sortIds keeps in list order, where every node
// below the top rank first got a named edge that was removed again: the
// graph then lists that tail where its first edge was made, and its leaf
// copy where the tail's remaining edge stands. Clusters hold some of the
// nodes: without a rank, with one, or with an edge of their own.
Graph lostEdges(unsigned seed, Clusters clusters = Clusters::None) {
    std::mt19937 rng(seed);
    const auto pick = [&](int n) { return static_cast<int>(rng() % static_cast<unsigned>(n)); };
    Graph g(GraphOptions{true, true, true});
    g.graph().nodesep = 10 + pick(40);
    const int ranks = 3 + pick(3);
    const int perRank = 2 + pick(4);
    const auto id = [](int r, int k) { return "v" + std::to_string(r) + "_" + std::to_string(k); };
    for (int r = 0; r < ranks; ++r)
        for (int k = 0; k < perRank; ++k) addNode(g, {id(r, k), r, k, 10.0 + pick(60), pick(4) == 0 ? "edge" : ""});
    std::vector<std::pair<std::string, std::string>> removed;
    for (int r = 1; r < ranks; ++r)
        for (int k = 0; k < perRank; ++k) {
            const std::string v = id(r, k);
            const std::string first = id(r - 1, pick(perRank));
            addEdge(g, first, v, 1.0, std::string("gone"));
            removed.emplace_back(first, v);
            // The bound is drawn anew before each pass, so one to three edges are added: the first
            // pass always happens, a second needs a draw of 1 or 2, a third a draw of 2, and a
            // fourth is impossible.
            for (int e = 0; e < 1 + pick(3); ++e) addEdge(g, id(r - 1, pick(perRank)), v, 1.0 + pick(3));
            addEdge(g, first, v);
        }
    // The unnamed edge between the same nodes exists by now, so the pair stays joined and the tail
    // keeps its early place. With v0_0 as first tail and v0_1 as the one extra tail, g lists v0_0,
    // v0_1, while a copy built from the remaining edges lists v0_1, v0_0.
    for (const auto& [u, v] : removed) g.removeEdge(u, v, std::string("gone"));
    if (clusters == Clusters::None) return g;
    for (int c = 0; c < 2; ++c) {
        const std::string cluster = "C" + std::to_string(c);
        g.setNode(cluster);
        g.node(cluster)->width = 500;
        if (clusters == Clusters::Ranked) g.node(cluster)->rank = 0;
        for (int r = 0; r < ranks; ++r) g.setParent(id(r, pick(perRank)), cluster);
        if (clusters == Clusters::AtAnEdgeEnd) addEdge(g, cluster, id(ranks - 1, pick(perRank)));
    }
    return g;
}

// Placement as it goes through a leaf copy, whatever the graph.
void placeThroughLeafCopy(Graph& g) {
    Graph leaf = copyLeafGraph(g);
    const Coordinates xs = positionX(leaf);
    for (const auto& [v, x] : xs) leaf.node(v)->x = x;
    const Layering layering = rankRows(leaf);
    const std::vector<double> ys = rankYCoordinates(leaf, layering, std::vector<double>(layering.size(), 0.0));
    for (std::size_t i = 0; i < layering.size(); ++i)
        for (const std::string& v : layering[i]) leaf.node(v)->y = ys[i];
    for (const auto& [v, x] : xs) g.node(v)->x = x;
    // Covers whatever the leaf copy holds, including a cluster that an edge brought in, which
    // takes its y from the copy's label. Clusters left out of the copy keep their own values in g.
    for (const std::string& v : leaf.nodeIds()) g.node(v)->y = leaf.nodeConst(v)->y;
}

TEST(PositionRun, GraphThatLostEdgesIsPlacedAsItsLeafCopy) {
    const std::vector<std::pair<const char*, Clusters>> cases = {
        {"leaves only", Clusters::None},
        {"unranked clusters", Clusters::Unranked},
        {"ranked clusters", Clusters::Ranked},
        {"a cluster at an edge end", Clusters::AtAnEdgeEnd},
    };
    for (const auto& [name, clusters] : cases) {
        int reordered = 0;
        for (unsigned seed = 1; seed <= 40; ++seed) {
            Graph g = lostEdges(seed, clusters);
            const Graph leaf = copyLeafGraph(g);
            for (const std::string& v : leaf.nodes()) reordered += g.predecessors(v) != leaf.predecessors(v);
            Graph expected = g;
            placeThroughLeafCopy(expected);
            run(g, nullptr);
            for (const std::string& v : g.nodes()) {
                // Compared without a tolerance: run must arrive at the same double as the copy,
                // not merely close to it.
                EXPECT_EQ(g.nodeConst(v)->x, expected.nodeConst(v)->x) << name << " seed " << seed << ": " << v;
                EXPECT_EQ(g.nodeConst(v)->y, expected.nodeConst(v)->y) << name << " seed " << seed << ": " << v;
            }
        }
        // The fixture holds the lists that differ.
        EXPECT_GT(reordered, 0) << name;
    }
}

TEST(CopyLeafGraph, DropsSubgraphNodesAndKeepsEveryEdge) {
    Graph g(GraphOptions{true, true, true});
    g.graph().ranksep = 33;
    addNode(g, {"a", 1});
    addNode(g, {"b", 2});
    g.setNode("s");
    g.setParent("a", "s");
    g.setParent("b", "s");
    // Two edges join the same pair and are told apart by name alone, so the copy has to stay a
    // multigraph or one of the weights would be lost.
    addEdge(g, "a", "b", 4.0, "e1");
    addEdge(g, "a", "b", 2.0);
    const Graph leaf = copyLeafGraph(g);
    EXPECT_FALSE(leaf.isCompound());
    EXPECT_TRUE(leaf.isMultigraph());
    EXPECT_EQ(leaf.nodes(), (std::vector<std::string>{"a", "b"}));
    EXPECT_EQ(leaf.graphConst().ranksep, 33);
    EXPECT_EQ(leaf.nodeConst("b")->rank, 2);
    ASSERT_EQ(leaf.edgeCount(), 2);
    EXPECT_EQ(leaf.edgeConst("a", "b", std::string("e1"))->weight, 4.0);
    EXPECT_EQ(leaf.edgeConst("a", "b")->weight, 2.0);

    // An edge at a subgraph node brings it in with a default label.
    addNode(g, {"c", 0});
    addEdge(g, "s", "c");
    const Graph withEnd = copyLeafGraph(g);
    ASSERT_TRUE(withEnd.hasNode("s"));
    EXPECT_FALSE(withEnd.nodeConst("s")->rank);
}

}  // namespace
}  // namespace lumaret::layout::position
