/*
 * Checks that layered edge chains are refitted after node boxes have changed. The ColumnPass tests
 * lay out one small flowchart, edit its boxes or its layered structure, call run_column_pass and
 * compare the returned structure and the statistics with what the result held before. The
 * RefitInput tests need no layout: they build a structure by hand and check what the helpers put
 * into a refit request. Extents have to be computed from the structure and the node boxes before
 * the helpers for spans, bands and domains can run.
 */
#include "layout/pipeline/column_pass.hpp"

#include <algorithm>
#include <cmath>
#include <limits>

#include <gtest/gtest.h>

#include "layout/engines/dagre_request.hpp"
#include "lumaret/layout/entry/layered_records.hpp"

#include "layered_fixture.hpp"

namespace {

using namespace diagram::layout;
using diagram::layout::testing::LaidOutFlowchart;

// The order of the pairs is relied on below: edge_slots[0] is a -> b and edge_slots[5] is a -> e.
// The edge a -> e is long because it bypasses the path through d, and f hangs on the single edge c
// -> f, so moving f concerns one edge.
LaidOutFlowchart flowchart() {
    return LaidOutFlowchart({{"a", "b"}, {"a", "c"}, {"b", "d"}, {"c", "d"}, {"d", "e"}, {"a", "e"}, {"c", "f"}});
}

const ::layout::DagreColumnRefitter refitter;

TEST(ColumnPass, NothingMovedKeepsTheChainsAndSkipsTheRefit) {
    const LaidOutFlowchart f = flowchart();
    ASSERT_TRUE(f.result.layered.has_value());
    const LayeredStructure& before = *f.result.layered;
    // Without chains and bands the equality below would hold for an empty structure and prove
    // little.
    ASSERT_FALSE(before.chains.empty());
    ASSERT_FALSE(before.bands.empty());

    ColumnPassStats stats;
    // A value the pass would have to overwrite: when nothing moved, the statistics are still reset
    // to their defaults.
    stats.lane_passes = 99;
    const std::optional<LayeredStructure> after = run_column_pass(f.graph, f.result, refitter, &stats);
    ASSERT_TRUE(after.has_value());
    EXPECT_EQ(*after, before);
    EXPECT_EQ(stats, ColumnPassStats{});
}

TEST(ColumnPass, WithoutAStructureGivesNothingAndLeavesTheStatistics) {
    LaidOutFlowchart f = flowchart();
    f.result.layered.reset();
    ColumnPassStats stats;
    // In contrast to the unmoved case, a result without a layered structure leaves the caller's
    // statistics as they were, so 7 survives.
    stats.lane_passes = 7;
    EXPECT_FALSE(run_column_pass(f.graph, f.result, refitter, &stats).has_value());
    EXPECT_EQ(stats.lane_passes, 7);
}

TEST(ColumnPass, MovingOneNodeIntoFreeSpaceRefitsOnlyTheChainsOfItsEdges) {
    LaidOutFlowchart f = flowchart();
    const LayeredStructure before = *f.result.layered;
    const std::uint32_t moved = f.id("f");
    f.result.nodes.at(moved).x -= 20.0f;

    ColumnPassStats stats;
    const LayeredStructure after = *run_column_pass(f.graph, f.result, refitter, &stats);
    EXPECT_TRUE(stats.ran);
    EXPECT_FALSE(stats.invalid_input);
    // The returned snapshot still holds the boxes from before the move, not the shifted f, so a
    // further pass over this structure would again find f moved.
    EXPECT_EQ(after.node_snapshot, before.node_snapshot);
    EXPECT_EQ(after.node_ranks, before.node_ranks);
    for (const diagram::DiagramEdge& edge : f.graph.edges) {
        if (edge.from == moved || edge.to == moved) continue;
        SCOPED_TRACE(edge.id);
        auto was = before.chains.find(edge.id);
        auto now = after.chains.find(edge.id);
        // Not every edge need have a chain, so presence is compared first; the iterators may be
        // dereferenced only when both exist.
        ASSERT_EQ(was != before.chains.end(), now != after.chains.end());
        if (was != before.chains.end()) {
            EXPECT_EQ(now->second, was->second);
        }
    }
}

TEST(ColumnPass, ANodeMovedOntoAnotherChainPushesThatChainClear) {
    LaidOutFlowchart f = flowchart();
    const std::uint32_t moved = f.id("f");
    const std::uint32_t long_edge = f.edge_slots[5];  // a -> e runs past f
    NodeBox& box = f.result.nodes.at(moved);
    const float chain_x = f.result.layered->chains.at(long_edge).front().x;
    // The right side lands at chain_x + 5: with chain_x 200 and a width of 60, x becomes 145 and
    // the box ends at 205. The chain's first x is then 5 units inside the box's horizontal range.
    box.x = chain_x - box.width + 5.0f;  // f's right side now covers the chain

    const LayeredStructure after = *run_column_pass(f.graph, f.result, refitter, nullptr);
    for (glm::vec2 p : after.chains.at(long_edge)) {
        // The comparisons are strict, so a chain point exactly on the border counts as clear. The
        // chain's points are tested, not the segments between them.
        const bool in_box = p.x > box.x && p.x < box.x + box.width && p.y > box.y && p.y < box.y + box.height;
        EXPECT_FALSE(in_box) << p.x << ", " << p.y;
    }
}

TEST(ColumnPass, ARemovedOrNonFiniteNodeCountsAsMoved) {
    struct Case {
        const char* name;
        void (*edit)(LaidOutFlowchart&);
    };
    // Comparisons with NaN are false, so a check of the form "difference above a tolerance" would
    // take a NaN box for an unmoved one. The last case sets the scale: a height change of 0.25 is
    // already enough to count.
    const Case cases[] = {
        {"removed", [](LaidOutFlowchart& f) { f.result.nodes.erase(f.id("e")); }},
        {"nan in the layout", [](LaidOutFlowchart& f) { f.result.nodes.at(f.id("e")).y = std::nanf(""); }},
        {"nan in the snapshot",
         [](LaidOutFlowchart& f) { f.result.layered->node_snapshot.at(f.id("e")).width = std::nanf(""); }},
        {"resized", [](LaidOutFlowchart& f) { f.result.nodes.at(f.id("e")).height += 0.25f; }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        LaidOutFlowchart f = flowchart();
        c.edit(f);
        ColumnPassStats stats;
        // Even with e gone or its box unusable the pass has to return a structure, not give up.
        ASSERT_TRUE(run_column_pass(f.graph, f.result, refitter, &stats).has_value());
        EXPECT_TRUE(stats.ran);
    }
}

TEST(ColumnPass, SharedChainsFollowTheirRepresentativeTurnedToTheirOwnDirection) {
    LaidOutFlowchart f = flowchart();
    const std::uint32_t a = f.id("a");
    const std::uint32_t b = f.id("b");
    const std::uint32_t representative = f.edge_slots[0];  // a -> b
    // Both edges are added after the layout, so the engine gave them no chains; what they have
    // afterwards comes from the alias table set below.
    const std::uint32_t same_way = diagram::layout::testing::add_edge(f.graph, a, b);
    const std::uint32_t other_way = diagram::layout::testing::add_edge(f.graph, b, a);
    LayeredStructure& s = *f.result.layered;
    s.chains[representative] = {{10, 10}, {10, 50}, {20, 90}};
    s.aliases = {{same_way, representative}, {other_way, representative}};
    // A stale chain for an aliased edge. The pass must replace it with the representative's points
    // instead of keeping it.
    s.chains[other_way] = {{0, 0}};
    // Some node has to move, otherwise the pass returns the structure unchanged and the aliases
    // are not resolved.
    f.result.nodes.at(f.id("f")).x += 10.0f;

    ColumnPassStats stats;
    const LayeredStructure after = *run_column_pass(f.graph, f.result, refitter, &stats);
    ASSERT_TRUE(stats.ran);
    ASSERT_TRUE(after.chains.contains(representative));
    // The representative may itself have been refitted, so the aliases are compared with its chain
    // in the returned structure, not with the three points set above.
    const std::vector<glm::vec2>& chain = after.chains.at(representative);
    EXPECT_EQ(after.chains.at(same_way), chain);
    std::vector<glm::vec2> reversed(chain.rbegin(), chain.rend());
    EXPECT_EQ(after.chains.at(other_way), reversed);
    EXPECT_EQ(after.aliases, s.aliases);
}

TEST(RefitInput, NamesIdsInDecimalAndLeavesSharedChainEdgesOut) {
    diagram::DiagramGraph graph;
    const std::uint32_t n0 = graph.add_node(diagram::layout::testing::make_node("x"));
    const std::uint32_t n1 = graph.add_node(diagram::layout::testing::make_node("y"));
    const std::uint32_t e0 = diagram::layout::testing::add_edge(graph, n0, n1);
    const std::uint32_t e1 = diagram::layout::testing::add_edge(graph, n1, n0);
    LayeredStructure s;
    // The three values are domain, component and rank. n1 is listed first, yet the request is
    // expected to hold n0 at index 0.
    s.node_ranks = {{n1, {12, 3, 4}}, {n0, {0, 0, 1}}, {99, {0, 0, 0}}};  // 99 has no placement
    s.aliases = {{e1, e0}};
    // The label size belongs to e1, which is left out of the request. Its representative e0 must
    // not inherit it, hence the labelWidth of 0 below.
    s.edge_label_sizes = {{e1, {5, 5}}};
    const NodeBoxMap nodes = {{n0, {1, 2, 3, 4}}, {n1, {5, 6, 7, 8}}};

    ::layout::ColumnRefitRequest request;
    add_refit_nodes_and_edges(s, nodes, graph, {n1}, request);
    ASSERT_EQ(request.nodes.size(), 2u);
    EXPECT_EQ(request.nodes[0].id, std::to_string(n0));
    // Domain 0 is written as an empty string, other domains as their decimal number.
    EXPECT_EQ(request.nodes[0].domain, "");
    EXPECT_FALSE(request.nodes[0].moved);
    EXPECT_EQ(request.nodes[1].domain, "12");
    EXPECT_EQ(request.nodes[1].component, 3);
    EXPECT_EQ(request.nodes[1].x, 5.0f);
    EXPECT_TRUE(request.nodes[1].moved);
    ASSERT_EQ(request.edges.size(), 1u);  // e1 shares e0's chain
    EXPECT_EQ(request.edges[0].id, static_cast<std::int32_t>(e0));
    EXPECT_EQ(request.edges[0].v, std::to_string(n0));
    EXPECT_EQ(request.edges[0].labelWidth, 0.0f);
}

TEST(RefitInput, ClusterSpansGatherMembersAndNestedClustersOfTheirColumn) {
    LayeredStructure s;
    s.node_ranks = {{1, {0, 0, 2}}, {2, {0, 0, 4}}, {3, {0, 1, 7}}, {4, {5, 0, 0}}};
    // Domain 5 stands at rank 6 of the column around it and belongs to cluster 40, which is how
    // cluster 10 reaches rank 6.
    s.domains = {{5, 0, 0, 6, 40, diagram::Direction::top_bottom}};
    auto cluster = [](std::uint32_t id, std::optional<std::uint32_t> parent, bool boxed, std::uint32_t domain,
                      std::uint32_t component, std::vector<std::uint32_t> members) {
        LayeredCluster c;
        c.id = id;
        c.parent = parent;
        c.boxed = boxed;
        c.domain = domain;
        c.component = component;
        c.members = std::move(members);
        return c;
    };
    s.clusters = {
        cluster(10, std::nullopt, false, 0, 0, {1}),  // its child 11 reaches rank 4, domain 40 rank 6
        cluster(11, 10, false, 0, 0, {2}),
        cluster(12, std::nullopt, false, 0, 0, {3}),  // member in another component: no span
        cluster(40, 10, true, 5, 0, {4}),
    };
    const NodeBoxMap nodes = {{1, {0, 0, 10, 10}}, {2, {0, 40, 10, 10}}, {3, {50, 0, 10, 10}}, {4, {0, 80, 10, 10}}};
    const DomainExtents extents = compute_domain_extents(s, nodes);

    ::layout::ColumnRefitRequest request;
    add_refit_cluster_spans(s, extents, request);
    // Four clusters give two spans, for 10 and 11. Cluster 10 starts at rank 2 through node 1 and
    // ends at rank 6 through its child 40; cluster 11 has just node 2, so it starts and ends at
    // rank 4 and its y0 is that node's top, 40.
    ASSERT_EQ(request.spans.size(), 2u);
    EXPECT_EQ(request.spans[0].firstRank, 2);
    EXPECT_EQ(request.spans[0].lastRank, 6);
    EXPECT_EQ(request.spans[0].domain, "");
    EXPECT_EQ(request.spans[1].firstRank, 4);
    EXPECT_EQ(request.spans[1].lastRank, 4);
    EXPECT_EQ(request.spans[1].y0, 40.0f);

    add_refit_bands_and_domains(s, extents, request);
    ASSERT_EQ(request.domains.size(), 1u);
    EXPECT_EQ(request.domains[0].id, "5");
    EXPECT_EQ(request.domains[0].rank, 6);
    // The top of node 4, the one member of domain 5.
    EXPECT_EQ(request.domains[0].y0, 80.0f);
}

// The refit reads a domain's direction in the layered engine's own code, as
// it reads the chart's: a sideways subgraph runs across a top-down chart.
TEST(RefitInput, DomainDirectionsInTheLayeredEnginesCode) {
    for (const diagram::Direction direction : {diagram::Direction::top_bottom, diagram::Direction::left_right,
                                               diagram::Direction::bottom_top, diagram::Direction::right_left}) {
        LayeredStructure s;
        s.domains = {{5, 0, 0, 6, 40, direction}};
        ::layout::ColumnRefitRequest request;
        // With no node boxes there is nothing to take an extent from, yet the domain must still be
        // sent.
        add_refit_bands_and_domains(s, compute_domain_extents(s, {}), request);
        ASSERT_EQ(request.domains.size(), 1u);
        EXPECT_EQ(request.domains[0].direction, ::layout::to_lumaret_direction(direction));
        // The line above uses the conversion function for its expected value, so it would accept a
        // wrong conversion. This one asks the engine's own predicate whether the axis came out
        // right.
        EXPECT_EQ(lumaret::layout::isHorizontalDirection(request.domains[0].direction), diagram::is_horizontal(direction));
    }
}

}  // namespace
