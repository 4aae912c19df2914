/*
 * Covers the placeholder nodes that carry an edge label's rank through later rank changes.
 * addLabelProxies puts a node halfway along a labelled edge and stores the edge's identity in it.
 * After the ranks have been compacted, removeLabelProxies copies the node's rank to that edge and
 * deletes the node.
 */
#include "lumaret/layout/rank/label_proxies.hpp"

#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

namespace {

using namespace lumaret::layout;

Graph rankedPair(std::int32_t rv, std::int32_t rw, double width, double height) {
    Graph g(GraphOptions{true, true, true});
    NodeLabel v;
    v.rank = rv;
    NodeLabel w;
    w.rank = rw;
    g.setNode("v", v);
    g.setNode("w", w);
    EdgeLabel edge;
    edge.width = width;
    edge.height = height;
    g.setEdge("v", "w", &edge, std::string("e"));
    return g;
}

TEST(AddLabelProxies, PutsTheProxyHalfwayRoundedTowardsTheTail) {
    struct Case {
        std::int32_t rv, rw;
        std::int32_t proxy;
    };
    // Half the rank difference is cut towards zero and added to the tail's rank. For 3 -> 0 that
    // is 3 + (-1) = 2, and for -3 -> 0 it is -3 + 1 = -2; halving the sum of the ranks would give
    // 1 and -1.
    const std::vector<Case> cases = {{0, 4, 2}, {0, 3, 1}, {2, 7, 4}, {3, 0, 2}, {-3, 0, -2}};
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.rv << " -> " << c.rw);
        Graph g = rankedPair(c.rv, c.rw, 20, 10);
        addLabelProxies(g);
        const NodeLabel* proxy = g.nodeConst("_ep1");
        ASSERT_NE(proxy, nullptr);
        EXPECT_EQ(proxy->dummy, "edge-proxy");
        EXPECT_EQ(proxy->rank, c.proxy);
        EXPECT_EQ(proxy->proxiedEdge, (EdgeObj{"v", "w", "e"}));
        // The label is 20 wide, but its size stays on the edge; the proxy marks a rank and takes
        // no room.
        EXPECT_EQ(proxy->width, 0);
        EXPECT_TRUE(g.nodeEdges("_ep1").empty());
    }
}

TEST(AddLabelProxies, NoLabelBoxOrAnUnrankedEndMeansNoProxy) {
    // Both sides of the box must be above zero; a negative width counts as no label.
    for (const auto& [width, height] : {std::pair{0.0, 10.0}, std::pair{20.0, 0.0}, std::pair{-5.0, 10.0}}) {
        Graph g = rankedPair(0, 2, width, height);
        addLabelProxies(g);
        EXPECT_EQ(g.nodeCount(), 2);
    }
    // An edge to a subgraph node, which ranking leaves without a rank.
    Graph g = rankedPair(0, 2, 20, 10);
    g.node("w")->rank.reset();
    g.setParent("v", std::string("w"));
    addLabelProxies(g);
    EXPECT_EQ(g.nodeCount(), 2);
}

TEST(RemoveLabelProxies, HandsTheProxyRankToItsEdge) {
    Graph g = rankedPair(0, 4, 20, 10);
    // A second edge between the same nodes, told apart by having no name. It checks that the rank
    // goes back to the exact edge stored in the proxy.
    g.setEdge("v", "w");  // unlabelled: keeps no rank
    addLabelProxies(g);
    g.node("_ep1")->rank = 3;  // moved by rank compaction
    removeLabelProxies(g);
    EXPECT_FALSE(g.hasNode("_ep1"));
    EXPECT_EQ(g.edgeConst(EdgeObj{"v", "w", "e"})->labelRank, 3);
    EXPECT_EQ(g.edgeConst("v", "w")->labelRank, std::nullopt);
}

TEST(RemoveLabelProxies, AProxyWithoutItsEdgeIsAnInternalError) {
    Graph g(GraphOptions{true, true, true});
    NodeLabel proxy;
    proxy.dummy = "edge-proxy";
    g.setNode("_ep1", proxy);
    // The proxy here has no stored edge, and reading the empty optional throws instead of dropping
    // the rank silently.
    EXPECT_THROW(removeLabelProxies(g), std::bad_optional_access);
}

}  // namespace
