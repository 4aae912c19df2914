/*
 * Checks how nodes and edges are matched to the subgraphs around them. A node belongs to a
 * subgraph as a listed member or as a proxy, which stands for the subgraph by name; from there the
 * chain of enclosing subgraphs follows the parent ids. The node map comes first, built from the
 * finished graph, and is then passed to the chain and containment queries.
 */
#include "layout/routing/subgraph_membership.hpp"

#include <gtest/gtest.h>

#include "routing_graphs.hpp"

namespace {

using namespace diagram::layout;
using namespace diagram::layout::testing;
using diagram::DiagramEdge;
using diagram::DiagramGraph;

// A (top) holds B; B holds node b; A holds a; node pa stands for A, pb for B.
struct Nested {
    DiagramGraph g;
    std::uint32_t a = 0, b = 0, pa = 0, pb = 0, plain = 0, stray = 0, sub_a = 0, sub_b = 0;

    Nested() {
        a = g.add_node(make_node("a"));
        b = g.add_node(make_node("b"));
        // A proxy is matched by name when queried, so it can be added before its subgraph exists.
        pa = g.add_node(proxy_node("A"));
        pb = g.add_node(proxy_node("B"));
        plain = g.add_node(make_node("plain"));
        stray = g.add_node(proxy_node("nosuch"));
        sub_a = add_subgraph(g, "A", {a});
        sub_b = add_subgraph(g, "B", {b}, sub_a);
    }
    DiagramEdge edge(std::uint32_t from, std::uint32_t to) const {
        DiagramEdge e;
        e.from = from;
        e.to = to;
        return e;
    }
};

TEST(SubgraphMembership, ProxiesAndChains) {
    Nested n;
    EXPECT_EQ(proxied_subgraph_id(n.pa, n.g), n.sub_a);
    EXPECT_EQ(proxied_subgraph_id(n.stray, n.g), 0u);  // no subgraph of that name
    // An ordinary node and an id that no node has both give 0, the value for no subgraph.
    EXPECT_EQ(proxied_subgraph_id(n.a, n.g), 0u);
    EXPECT_EQ(proxied_subgraph_id(999, n.g), 0u);

    const NodeSubgraphMap map = node_subgraph_map(n.g);
    EXPECT_EQ(subgraph_chain_of_node(n.b, map, n.g), (SubgraphSet{n.sub_b, n.sub_a}));
    // The chain of a proxy includes the subgraph it stands for, so pb gets the same chain as b.
    EXPECT_EQ(subgraph_chain_of_node(n.pb, map, n.g), (SubgraphSet{n.sub_b, n.sub_a}));
    EXPECT_TRUE(subgraph_chain_of_node(n.plain, map, n.g).empty());
    EXPECT_EQ(deepest_subgraph({n.sub_a, n.sub_b}, n.g), n.sub_b);
    EXPECT_EQ(deepest_subgraph({}, n.g), 0u);

    // Node b counts as inside A through B, while a has no link to B.
    EXPECT_TRUE(subgraph_contains_both(n.a, n.b, n.sub_a, map, n.g));
    EXPECT_FALSE(subgraph_contains_both(n.a, n.b, n.sub_b, map, n.g));
}

TEST(SubgraphMembership, LaterSiblingWinsAndEqualDepthsGoToTheSmallerId) {
    DiagramGraph g;
    const std::uint32_t x = g.add_node(make_node("x"));
    const std::uint32_t s1 = add_subgraph(g, "S1", {x});
    const std::uint32_t s2 = add_subgraph(g, "S2", {x});
    // Both subgraphs list x, but the map keeps one per node: the one added later.
    EXPECT_EQ(node_subgraph_map(g).at(x), s2);
    EXPECT_EQ(deepest_subgraph({s2, s1}, g), s1);
}

TEST(SubgraphMembership, EdgesThatEnterTheirOwnSubgraph) {
    Nested n;
    struct Case {
        std::uint32_t from, to;
        bool enters;
    } cases[] = {
        {n.pa, n.b, true},   // group to a member of its child
        {n.b, n.pa, true},   // and back
        {n.pb, n.a, false},  // a lies outside B
        {n.a, n.b, false},   // ordinary nodes never do
        {n.pa, n.pa, false},
        {n.stray, n.a, false},
    };
    // The streamed ids tell which row of the table failed.
    for (const Case& c : cases) EXPECT_EQ(edge_enters_own_subgraph(n.edge(c.from, c.to), n.g), c.enters) << c.from << "->" << c.to;
}

TEST(SubgraphMembership, WalksUpACycleOfParentsEnd) {
    DiagramGraph g;
    const std::uint32_t x = g.add_node(make_node("x"));
    const std::uint32_t s1 = add_subgraph(g, "S1", {x});
    const std::uint32_t s2 = add_subgraph(g, "S2", {}, s1);
    g.subgraphs[0].parent_id = s2;  // as a hand-edited document could hold
    const NodeSubgraphMap map = node_subgraph_map(g);
    // Climbing from S1 leads to S2 and back to S1, yet the chain holds just these two.
    EXPECT_EQ(subgraph_chain_of_node(x, map, g), (SubgraphSet{s1, s2}));
    // In a loop neither subgraph is deeper than the other, so the tie goes to the smaller id.
    EXPECT_EQ(deepest_subgraph({s1, s2}, g), s1);
    DiagramEdge e;
    e.from = g.add_node(proxy_node("S2"));
    e.to = x;
    // x is a member of S1, whose parent is S2, so an edge from the proxy of S2 leads inward.
    EXPECT_TRUE(edge_enters_own_subgraph(e, g));

    // A long chain: the walk takes the subgraph and at most 32 ancestors.
    DiagramGraph deep;
    std::uint32_t parent = 0;
    for (int i = 0; i < 40; ++i) parent = add_subgraph(deep, "D" + std::to_string(i), {}, parent);
    SubgraphSet chain;
    // After the loop, parent is the innermost id with 39 ancestors, of which 32 are collected: 1 +
    // 32 = 33.
    collect_subgraph_chain(parent, deep, chain);
    EXPECT_EQ(chain.size(), 33u);
}

}  // namespace
