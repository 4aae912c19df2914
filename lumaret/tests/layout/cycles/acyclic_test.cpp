/*
 * Checks that acyclic::run leaves no cycle other than self-loops and that acyclic::undo, called
 * afterwards on the same graph, restores the edges. Run turns the edges of a feedback set, found
 * depth first or by the greedy method, and keeps each old name in the label's forwardName. Small
 * graphs pin exact edges and names. Generated ones are judged by hasCycle and edgeSet, and the
 * depth-first set is also compared with a plain reference walk, dfsFASByIds.
 */
#include "lumaret/layout/cycles/acyclic.hpp"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <map>
#include <set>
#include <string>
#include <tuple>

#include "lumaret/layout/cycles/greedy_fas.hpp"
#include "tests/layout/ranking_graphs.hpp"

namespace {

using namespace lumaret::layout;
using ::testing::ElementsAre;
using ::testing::IsEmpty;

// A turned edge can land beside one already running that way, so a node pair must be able to hold
// several edges, told apart by name.
Graph multigraph() { return Graph(GraphOptions{true, true, false}); }

// Self-loops stay loops when turned; the layout sets them aside first.
bool hasCycle(const Graph& g) {
    // Every node gets an entry, even with no incoming edge, so that the map's size is the node
    // count compared at the end.
    std::map<std::string, int> indegree;
    for (const std::string& v : g.nodes()) indegree[v] = 0;
    for (const EdgeObj& e : g.edges())
        if (e.v != e.w) ++indegree[e.w];
    std::vector<std::string> ready;
    for (auto& [v, d] : indegree)
        if (d == 0) ready.push_back(v);
    // Counts the nodes that can be peeled off once nothing points at them any more. Nodes on a
    // cycle, or reachable from one, never drop to zero: for a to b to c to a none is ever ready,
    // and 0 of 3 means a cycle.
    std::size_t done = 0;
    while (!ready.empty()) {
        const std::string v = ready.back();
        ready.pop_back();
        ++done;
        for (const EdgeObj& e : g.outEdges(v))
            if (e.v != e.w && --indegree[e.w] == 0) ready.push_back(e.w);
    }
    return done != indegree.size();
}

// Every edge with the label fields that cycle removal carries over.
std::multiset<std::tuple<std::string, std::string, std::string, int, double>> edgeSet(const Graph& g) {
    // A multiset ignores the order of the edges, which turning and restoring may change, but still
    // counts duplicates.
    std::multiset<std::tuple<std::string, std::string, std::string, int, double>> out;
    for (const EdgeObj& e : g.edges()) {
        const EdgeLabel* l = g.edgeConst(e);
        out.insert({e.v, e.w, e.name.value_or(""), l->minlen, l->weight});
    }
    return out;
}

TEST(CycleRemoval, TwoNodeCycleTurnsTheLaterEdgeUnderARevName) {
    Graph g = multigraph();
    g.setNode("a").setNode("b");
    g.setEdge("a", "b").setEdge("b", "a");
    // The search enters a first and follows a to b; from there b to a points back at a node still
    // on the path, so it is the one to turn.
    EXPECT_THAT(acyclic::dfsFAS(g), ElementsAre(EdgeObj{"b", "a", std::nullopt}));
    acyclic::run(g);
    EXPECT_THAT(g.edges(), ElementsAre(EdgeObj{"a", "b", std::nullopt}, EdgeObj{"a", "b", "rev1"}));
    const EdgeLabel* turned = g.edgeConst("a", "b", "rev1");
    EXPECT_TRUE(turned->reversed);
    EXPECT_EQ(turned->forwardName, "");
    acyclic::undo(g);
    EXPECT_THAT(g.edges(), ElementsAre(EdgeObj{"a", "b", std::nullopt}, EdgeObj{"b", "a", std::nullopt}));
    EXPECT_FALSE(g.edgeConst("b", "a")->reversed);
}

TEST(CycleRemoval, NamedBackEdgeKeepsItsNameAndParallelBackEdgesTurnApart) {
    Graph g = multigraph();
    g.setNode("a").setNode("b");
    g.setEdge("a", "b");
    g.setEdge("b", "a", nullptr, "x");
    g.setEdge("b", "a", nullptr, "y");
    acyclic::run(g);
    // Both back edges become a to b, beside the unnamed edge already there. Fresh names keep all
    // three apart, and forwardName holds what undo needs to bring back x and y.
    EXPECT_EQ(g.edgeConst("a", "b", "rev1")->forwardName, "x");
    EXPECT_EQ(g.edgeConst("a", "b", "rev2")->forwardName, "y");
    acyclic::undo(g);
    EXPECT_TRUE(g.hasEdge("b", "a", "x"));
    EXPECT_TRUE(g.hasEdge("b", "a", "y"));
    EXPECT_EQ(g.edgeCount(), 3);
}

TEST(CycleRemoval, AcyclicGraphIsLeftAloneAndSelfLoopIsTurnedInPlace) {
    Graph g = multigraph();
    g.setPath({"a", "b", "c"});
    acyclic::run(g);
    // The number in the id comes from the graph's counter: had run turned an edge, rev1 would have
    // used up the 1.
    EXPECT_EQ(g.uniqueId("probe"), "probe1");  // no id was drawn
    EXPECT_THAT(acyclic::dfsFAS(g), IsEmpty());

    Graph loop = multigraph();
    loop.setEdge("a", "a");
    acyclic::run(loop);
    // A loop's target is on the search path by definition, so it is in the feedback set. Turning
    // it leaves the ends alike and changes only the name.
    EXPECT_THAT(loop.edges(), ElementsAre(EdgeObj{"a", "a", "rev1"}));
    acyclic::undo(loop);
    EXPECT_THAT(loop.edges(), ElementsAre(EdgeObj{"a", "a", std::nullopt}));
}

TEST(CycleRemoval, OnlyTheExactWordGreedySelectsTheGreedySet) {
    // With a->b weighing 3 the greedy set turns b->a; the search, entering
    // b first, turns the heavy a->b instead.
    for (const char* acyclicer : {"greedy", "Greedy", " greedy", ""}) {
        Graph g = multigraph();
        // The order matters: if a were entered first, the search would also turn b to a, and the
        // two methods could not be told apart.
        g.setNode("b").setNode("a");
        EdgeLabel heavy;
        heavy.weight = 3;
        g.setEdge("a", "b", &heavy);
        g.setEdge("b", "a");
        g.graph().acyclicer = acyclicer;
        acyclic::run(g);
        const bool greedy = std::string(acyclicer) == "greedy";
        // An edge a to b named rev1 is the turned b to a, the greedy choice; b to a named rev1 is
        // the turned heavy edge.
        EXPECT_EQ(g.hasEdge("a", "b", "rev1"), greedy) << '"' << acyclicer << '"';
        EXPECT_EQ(g.hasEdge("b", "a", "rev1"), !greedy) << '"' << acyclicer << '"';
    }
}

TEST(CycleRemoval, GreedyChoiceLeavesNoCycleWhenWeightsAreBelowOne) {
    for (double weight : {0.9, 0.0, -3.0}) {
        Graph g = multigraph();
        EdgeLabel l;
        l.weight = weight;
        g.setEdge("a", "b", &l).setEdge("b", "c", &l).setEdge("c", "a", &l);
        g.graph().acyclicer = "greedy";
        acyclic::run(g);
        EXPECT_FALSE(hasCycle(g)) << weight;
        acyclic::undo(g);
        EXPECT_THAT(g.edges(), ElementsAre(EdgeObj{"a", "b", std::nullopt}, EdgeObj{"b", "c", std::nullopt},
                                           EdgeObj{"c", "a", std::nullopt}));
    }
}

TEST(CycleRemoval, GeneratedGraphsLoseEveryCycleAndGetEveryEdgeBack) {
    for (const char* acyclicer : {"", "greedy"}) {
        for (unsigned seed = 1; seed <= 40; ++seed) {
            test_graphs::GraphShape shape;
            shape.nodes = 5 + static_cast<int>(seed % 25);
            shape.edges = shape.nodes * 2;
            shape.acyclic = false;
            shape.connected = seed % 2 == 0;
            Graph g = test_graphs::randomGraph(shape, seed);
            g.graph().acyclicer = acyclicer;
            // Must be taken before run, which changes the graph in place.
            const auto before = edgeSet(g);
            acyclic::run(g);
            EXPECT_FALSE(hasCycle(g)) << acyclicer << " seed " << seed;
            acyclic::undo(g);
            EXPECT_EQ(edgeSet(g), before) << acyclicer << " seed " << seed;
            // edgeSet leaves these two fields out, so a mark that outlived undo would show only
            // here.
            for (const EdgeObj& e : g.edges()) {
                EXPECT_FALSE(g.edgeConst(e)->reversed);
                EXPECT_EQ(g.edgeConst(e)->forwardName, "");
            }
        }
    }
}

// The depth-first feedback set as first written, over sets of ids.
std::vector<EdgeObj> dfsFASByIds(const Graph& g) {
    std::vector<EdgeObj> result;
    std::set<std::string> visited;
    // Holds the ids on the current path only. An edge to one of them closes a cycle, while an edge
    // to a visited node already left does not: with a to b, b to c and a to c, c is done when a to
    // c is looked at.
    std::set<std::string> onStack;
    struct Frame {
        std::string v;
        std::vector<EdgeObj> out;
        std::size_t next = 0;
    };
    std::vector<Frame> stack;
    auto enter = [&](const std::string& v) {
        visited.insert(v);
        onStack.insert(v);
        stack.push_back(Frame{v, g.outEdges(v), 0});
    };
    for (const std::string& root : g.nodes()) {
        if (visited.count(root)) continue;
        enter(root);
        while (!stack.empty()) {
            Frame& top = stack.back();
            if (top.next == top.out.size()) {
                // The id lives in the frame, so it has to be erased from the set before the pop
                // destroys it.
                onStack.erase(top.v);
                stack.pop_back();
                continue;
            }
            // The edge is copied and next advanced before enter runs, because its push_back may
            // reallocate the stack and leave top dangling.
            const EdgeObj e = top.out[top.next++];
            if (onStack.count(e.w))
                result.push_back(e);
            else if (!visited.count(e.w))
                enter(e.w);
        }
    }
    return result;
}

TEST(CycleRemoval, DepthFirstSetMatchesTheWalkOverIds) {
    for (unsigned seed = 1; seed <= 60; ++seed) {
        test_graphs::GraphShape shape;
        shape.nodes = 3 + static_cast<int>(seed % 30);
        shape.edges = shape.nodes * (1 + static_cast<int>(seed % 3));
        shape.acyclic = false;
        shape.connected = seed % 2 == 0;
        Graph g = test_graphs::randomGraph(shape, seed);
        // Removed nodes leave dead slots, and late ones sort by id.
        if (seed % 3 == 0) g.removeNode(g.nodes().front());
        g.setEdge("late", g.nodes().front());
        g.setEdge(g.nodes().back(), "late");
        g.setEdge("7", "7");
        // Compares vectors, so the edges must also be found in the same order.
        EXPECT_EQ(acyclic::dfsFAS(g), dfsFASByIds(g)) << "seed " << seed;
    }
}

TEST(CycleRemoval, LongCycleIsBrokenWithoutDeepRecursion) {
    Graph g = multigraph();
    const int n = 50000;
    // The modulo closes the ring with v49999 to v0, so the search path grows to 50000 nodes before
    // it meets the back edge.
    for (int i = 0; i < n; ++i) g.setEdge("v" + std::to_string(i), "v" + std::to_string((i + 1) % n));
    acyclic::run(g);
    EXPECT_FALSE(hasCycle(g));
    // Turning replaces an edge rather than dropping it, so the count stays the same.
    EXPECT_EQ(g.edgeCount(), n);
}

}  // namespace
