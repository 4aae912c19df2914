/*
 * Pins down the edges that greedyFAS returns for small graphs built by hand. Graphs without a
 * cycle between distinct nodes must give an empty result, two-node cycles an exact list in an
 * exact order, and odd weights just edges that exist. Where weights matter, a callback reads them
 * from the labels of the same graph, so that graph has to outlive the call.
 */
#include "lumaret/layout/cycles/greedy_fas.hpp"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

namespace {

using namespace lumaret::layout;
using ::testing::ElementsAre;
using ::testing::IsEmpty;

Graph multigraph() { return Graph(GraphOptions{true, true, false}); }

// The pointer is dereferenced unchecked, so e must name an edge that g holds.
double weightOf(const Graph& g, const EdgeObj& e) { return g.edgeConst(e)->weight; }

TEST(GreedyFas, SmallGraphsGiveNothingToTurn) {
    Graph empty = multigraph();
    EXPECT_THAT(greedy_fas::greedyFAS(empty), IsEmpty());
    Graph one = multigraph();
    one.setEdge("a", "a");
    EXPECT_THAT(greedy_fas::greedyFAS(one), IsEmpty());
    Graph loose = multigraph();
    loose.setNodes({"a", "b", "c"});
    EXPECT_THAT(greedy_fas::greedyFAS(loose), IsEmpty());
    Graph chain = multigraph();
    chain.setPath({"a", "b", "c", "d"});
    EXPECT_THAT(greedy_fas::greedyFAS(chain), IsEmpty());
}

TEST(GreedyFas, TwoCycleTurnsTheInEdgeOfTheOldestEntry) {
    Graph g = multigraph();
    g.setNode("a").setNode("b");
    // Both directions weigh the same, so node order decides: a was set first, and the edge into a
    // is b to a.
    g.setEdge("a", "b").setEdge("b", "a");
    EXPECT_THAT(greedy_fas::greedyFAS(g), ElementsAre(EdgeObj{"b", "a", std::nullopt}));
}

TEST(GreedyFas, HeavierDirectionWinsAndEveryParallelEdgeOfThePairIsReturned) {
    Graph g = multigraph();
    g.setNode("a").setNode("b");
    g.setEdge("a", "b", nullptr, "p");
    g.setEdge("a", "b", nullptr, "q");
    EdgeLabel heavy;
    heavy.weight = 3;
    g.setEdge("b", "a", &heavy);
    const auto weight = [&g](const EdgeObj& e) { return weightOf(g, e); };
    // Parallel edges count together: p and q weigh 1 each, 2 in sum against 3 for b to a, so a to
    // b is the cheaper pair to turn.
    EXPECT_THAT(greedy_fas::greedyFAS(g, weight),
                ElementsAre(EdgeObj{"a", "b", "p"}, EdgeObj{"a", "b", "q"}));
}

TEST(GreedyFas, UnusualWeightsKeepEveryBucketInsideTheTable) {
    // Fractional weights on parallel edges and negative weights push counts
    // below zero; the sanitizers catch a bucket index outside the table.
    struct Case {
        double ab1, ab2, ba;
    };
    for (const Case c : {Case{0.6, 0.6, 1}, Case{0.9, 0.9, 0.9}, Case{-2, 1, 1}, Case{-5, -5, -5},
                         Case{1e12, 1, 2}}) {
        Graph g = multigraph();
        g.setNode("a").setNode("b").setNode("c");
        EdgeLabel l;
        l.weight = c.ab1;
        g.setEdge("a", "b", &l, "x");
        l.weight = c.ab2;
        g.setEdge("a", "b", &l, "y");
        l.weight = c.ba;
        // The weight ba serves two edges, which close the cycle a, b, c. With 0.6, 0.6 and 1, node
        // a has 1.2 going out and 1 coming in.
        g.setEdge("b", "c", &l);
        g.setEdge("c", "a", &l);
        const auto fas = greedy_fas::greedyFAS(g, [&g](const EdgeObj& e) { return weightOf(g, e); });
        for (const EdgeObj& e : fas) EXPECT_TRUE(g.hasEdge(e)) << c.ab1 << ' ' << c.ab2 << ' ' << c.ba;
    }
}

}  // namespace
