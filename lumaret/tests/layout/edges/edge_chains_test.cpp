/*
 * Checks that run replaces each edge spanning several ranks with a chain of dummy nodes, one on
 * each rank between its ends, and that undo puts the edge back. The first dummy of each chain is
 * listed in dummyChains, which is where undo starts. Between the two calls the test writes
 * coordinates into the dummies, as a positioning step would, and undo turns them into the points
 * of the edge.
 */
#include "lumaret/layout/edges/edge_chains.hpp"

#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

namespace {

using namespace lumaret::layout;

Graph ranked(const std::vector<std::pair<std::string, int>>& nodes) {
    Graph g(GraphOptions{true, true, true});
    for (const auto& [id, rank] : nodes) {
        NodeLabel label;
        label.rank = rank;
        g.setNode(id, label);
    }
    return g;
}

TEST(EdgeChains, ShortFlatAndUpwardEdgesStay) {
    // The edges span 1, 0 and -1 ranks, so none has a rank between its ends to hold a dummy.
    Graph g = ranked({{"a", 0}, {"b", 1}, {"c", 1}, {"d", 0}});
    g.setEdge("a", "b");
    g.setEdge("b", "c");
    g.setEdge("c", "d");
    edge_chains::run(g);
    EXPECT_EQ(g.nodeCount(), 4);
    EXPECT_EQ(g.edgeCount(), 3);
    EXPECT_TRUE(g.graphConst().dummyChains.empty());
}

TEST(EdgeChains, LongEdgeBecomesAChainAndComesBack) {
    struct Case {
        const char* name;
        std::optional<std::int32_t> labelRank;
        std::vector<std::string> labelKinds;  // kind of each dummy
    };
    // With v on 0 and w on 3 the dummies sit on ranks 1 and 2. A label rank of 3 is that of w
    // itself, so no dummy takes the label.
    const std::vector<Case> cases = {
        {"no label rank", std::nullopt, {"edge", "edge"}},
        {"label on rank 2", 2, {"edge", "edge-label"}},
        {"label rank outside the span", 3, {"edge", "edge"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Graph g = ranked({{"v", 0}, {"w", 3}});
        EdgeLabel label;
        label.weight = 3.0;
        label.width = 40.0;
        label.height = 12.0;
        label.labelRank = c.labelRank;
        label.labelpos = "l";
        // A leftover point that must not survive: the chain's label starts with no points.
        label.points = {{9.0, 9.0}};
        g.setEdge("v", "w", &label, std::string("e7"));
        edge_chains::run(g);

        ASSERT_EQ(g.graphConst().dummyChains.size(), 1u);
        std::vector<std::string> chain{"v"};
        while (chain.back() != "w") {
            const auto next = g.adjacentNodes(chain.back());
            // Exactly one successor keeps the walk on the chain; a fork or a dead end stops the
            // test here.
            ASSERT_EQ(next.size(), 1u);
            // Each link keeps the name of the original edge, so the lookup needs e7.
            const EdgeLabel* link = g.edgeConst(chain.back(), next[0], std::string("e7"));
            ASSERT_NE(link, nullptr);
            EXPECT_EQ(link->minlen, 1);
            EXPECT_EQ(link->weight, 3.0);
            chain.push_back(next[0]);
        }
        ASSERT_EQ(chain.size(), 4u);
        EXPECT_EQ(g.graphConst().dummyChains[0], chain[1]);
        EXPECT_FALSE(g.hasEdge("v", "w", std::string("e7")));
        for (int i = 0; i < 2; ++i) {
            NodeLabel* d = g.node(chain[i + 1]);
            EXPECT_EQ(d->rank, i + 1);
            EXPECT_EQ(d->dummy, c.labelKinds[i]);
            const bool isLabel = c.labelKinds[i] == "edge-label";
            EXPECT_EQ(d->width, isLabel ? 40.0 : 0.0);
            EXPECT_EQ(d->labelpos, isLabel ? "l" : "");
            // The dummy carries the original label and edge id, because the edge itself has left
            // the graph.
            ASSERT_TRUE(d->edgeLabel);
            EXPECT_TRUE(d->edgeLabel->points.empty());
            EXPECT_EQ(d->edgeObj, (EdgeObj{"v", "w", "e7"}));
            d->x = 10.0 * (i + 1);
            d->y = 100.0 * (i + 1);
        }

        edge_chains::undo(g);
        EXPECT_EQ(g.nodeCount(), 2);
        const EdgeLabel* back = g.edgeConst("v", "w", std::string("e7"));
        ASSERT_NE(back, nullptr);
        // One point for each dummy, from v to w: 10, 100 from rank 1 and 20, 200 from rank 2.
        EXPECT_EQ(back->points, (std::vector<Point>{{10.0, 100.0}, {20.0, 200.0}}));
        EXPECT_EQ(back->weight, 3.0);
        EXPECT_EQ(back->labelRank, c.labelRank);
        // A label counts as placed just when a dummy stood for it; it then takes the position of
        // the dummy on rank 2.
        const bool placed = c.labelRank == 2;
        EXPECT_EQ(back->positioned, placed);
        if (placed) {
            EXPECT_EQ(back->x, 20.0);
            EXPECT_EQ(back->y, 200.0);
            EXPECT_EQ(back->width, 40.0);
        }
    }
}

TEST(EdgeChains, ParallelNamedEdgesGetTheirOwnChains) {
    Graph g = ranked({{"v", 0}, {"w", 2}});
    g.setEdge("v", "w", nullptr, std::string("x"));
    g.setEdge("v", "w", nullptr, std::string("y"));
    edge_chains::run(g);
    EXPECT_EQ(g.graphConst().dummyChains.size(), 2u);
    // Two ends and one dummy on rank 1 for each edge make four nodes.
    EXPECT_EQ(g.nodeCount(), 4);
    edge_chains::undo(g);
    EXPECT_TRUE(g.hasEdge("v", "w", std::string("x")));
    EXPECT_TRUE(g.hasEdge("v", "w", std::string("y")));
    EXPECT_EQ(g.nodeCount(), 2);
}

TEST(EdgeChains, UndoSkipsAChainWhoseHeadIsGone) {
    Graph g = ranked({{"v", 0}, {"w", 2}});
    g.setEdge("v", "w");
    edge_chains::run(g);
    // The head holds the edge id and label that undo would restore from, so without it the edge
    // cannot come back.
    g.removeNode(g.graphConst().dummyChains[0]);
    edge_chains::undo(g);
    EXPECT_FALSE(g.hasEdge("v", "w"));
}

TEST(EdgeChains, UnrankedEndIsAnError) {
    Graph g = ranked({{"v", 0}});
    // w gets no rank, so reading its empty optional throws.
    g.setNode("w");
    g.setEdge("v", "w");
    EXPECT_THROW(edge_chains::run(g), std::bad_optional_access);
}

}  // namespace
