/*
 * Checks how a layered layout's results, keyed by strings, become structures keyed by numeric
 * graph ids. The first test calls the domain numbering alone; the others go through
 * build_layered_structure, whose node ranks and clusters refer to domains by such numbers. Names
 * are looked up in maps of node and group ids, and edges by their index in a slot list; an entry
 * that finds no match is left out instead of failing. Number 0 is the root, so listed domains
 * start at 1.
 */
#include "layout/pipeline/layered_adoption.hpp"

#include <gtest/gtest.h>

namespace {

using namespace diagram::layout;

::layout::LayeredDomain domain(std::string id, std::string parent, std::int32_t component = 0, std::int32_t rank = 0,
                               diagram::Direction direction = diagram::Direction::top_bottom) {
    return {std::move(id), std::move(parent), component, rank, direction};
}

TEST(LayeredDomains, OnlyKnownReachedDomainsWithKeptParentsAreNumberedBySubgraphId) {
    ::layout::LayeredData data;
    data.node_ranks = {{"n1", 0}, {"n2", 1}, {"n3", 0}, {"n4", 0}, {"n5", 2}};
    // A domain is reached through its own nodes or through a domain below it: loopB has no node
    // here and counts as the parent of loopA.
    data.node_domains = {{"n1", "outer"}, {"n2", "inner"}, {"n3", "stray"}, {"n4", "orphan"}, {"n5", "loopA"}};
    data.domains = {domain("inner", "outer", 1, 3, diagram::Direction::left_right), domain("outer", "", 0, 2),
                    domain("unused", ""),
                    domain("stray", ""),  // no group of that name
                    domain("orphan", "stray"), domain("orphan-child", "orphan"),
                    // A cycle of parents in the data must end the walk.
                    domain("loopA", "loopB"), domain("loopB", "loopA")};
    data.node_domains["n6"] = "orphan-child";
    data.node_ranks["n6"] = 0;
    // orphan and orphan-child have both groups and nodes, yet they go because their parent chain
    // leads to stray, which has no group.
    const StringIdMap groups = {{"inner", 7}, {"outer", 9}, {"unused", 1},    {"orphan", 2},
                                {"orphan-child", 3}, {"loopA", 20}, {"loopB", 21}};

    LayeredStructure s;
    const auto numbers = number_layered_domains(data, groups, s);

    // inner (7) before outer (9); the cycle survives pruning and is numbered after them.
    EXPECT_EQ(numbers.at(""), 0u);
    EXPECT_EQ(numbers.at("inner"), 1u);
    EXPECT_EQ(numbers.at("outer"), 2u);
    EXPECT_EQ(numbers.at("loopA"), 3u);
    EXPECT_EQ(numbers.at("loopB"), 4u);
    for (const char* dropped : {"unused", "stray", "orphan", "orphan-child"}) {
        EXPECT_FALSE(numbers.contains(dropped)) << dropped;
    }
    ASSERT_EQ(s.domains.size(), 4u);
    // The fields run number, parent number, component, rank, group id, direction. A parent may
    // come after its child: inner is 1 and its parent outer is 2.
    EXPECT_EQ(s.domains[0], (DomainLink{1, 2, 1, 3, 7, diagram::Direction::left_right}));
    EXPECT_EQ(s.domains[1], (DomainLink{2, 0, 0, 2, 9, diagram::Direction::top_bottom}));
    EXPECT_EQ(s.domains[2].parent, 4u);
}

TEST(LayeredStructureAdoption, DropsWhatTheMapsDoNotKnowAndKeepsTheRest) {
    ::layout::LayeredData data;
    data.node_ranks = {{"a", 0}, {"b", 1}, {"c", 1}, {"ghost", 0}, {"lost", 2}};
    data.node_domains = {{"c", "box"}, {"lost", "nogroup"}};
    data.node_components = {{"b", 2}};
    data.domains = {domain("box", "", 2, 1), domain("nogroup", "")};
    data.frames = {
        {"box", std::string("unknown-parent"), true, "box", 2, {12, 6}, 50, {"c", "ghost"}},
        {"plain", std::string("box"), false, "", 0, {4, 4}, 0, {"b", "a", "a"}},
        {"elsewhere", std::nullopt, false, "nogroup", 0, {}, 0, {"lost"}},
    };
    data.node_boxes = {{"a", {{0, 0}, {10, 10}}}, {"c", {{0, 50}, {10, 10}}}, {"lost", {{9, 9}, {1, 1}}}};
    // Paths and label sizes pair with slots by index, so index 2 belongs to slot 102. The empty
    // path at index 1 gives no chain, and a size with a zero in either dimension gives no label
    // entry.
    data.edge_paths = {{{1, 1}, {2, 2}}, {}, {{3, 3}}, {{9, 9}}};
    data.edge_label_sizes = {{0, 12}, {12, 0}, {5, 6}, {7, 8}};
    const StringIdMap nodes = {{"a", 1}, {"b", 2}, {"c", 3}, {"lost", 4}};
    const StringIdMap groups = {{"box", 30}, {"plain", 31}, {"elsewhere", 32}};
    const std::vector<std::uint32_t> slots = {100, 101, 102};  // the fourth engine edge has no slot
    diagram::DiagramGraph graph;
    graph.direction = diagram::Direction::left_right;
    const NodeBoxMap boxes = {{1, {0, 0, 10, 10}}, {2, {40, 0, 10, 10}}, {3, {40, 40, 10, 10}}};

    const LayeredStructure s = build_layered_structure(data, nodes, slots, groups, graph, boxes);

    EXPECT_EQ(s.direction, diagram::Direction::left_right);
    // The values are domain, component, rank: b has no domain, component 2 and rank 1, hence {0,
    // 2, 1}.
    const std::unordered_map<std::uint32_t, NodeRankEntry> ranks = {{1, {0, 0, 0}}, {2, {0, 2, 1}}, {3, {1, 0, 1}}};
    EXPECT_EQ(s.node_ranks, ranks);  // ghost unknown, lost in a dropped domain
    ASSERT_EQ(s.clusters.size(), 2u);
    EXPECT_EQ(s.clusters[0].id, 30u);
    EXPECT_FALSE(s.clusters[0].parent.has_value());  // its parent is no known group
    EXPECT_TRUE(s.clusters[0].boxed);
    EXPECT_EQ(s.clusters[0].domain, 1u);
    EXPECT_EQ(s.clusters[0].component, 2u);
    EXPECT_EQ(s.clusters[0].members, (std::vector<std::uint32_t>{3}));
    EXPECT_EQ(s.clusters[1].parent, std::optional<std::uint32_t>(30));
    // Members are sorted by id and repeats stay: b, a, a becomes 1, 1, 2.
    EXPECT_EQ(s.clusters[1].members, (std::vector<std::uint32_t>{1, 1, 2}));

    // The snapshot holds the engine's boxes, not those passed in: node 3 is at (0, 50) here but at
    // (40, 40) in boxes.
    const std::unordered_map<std::uint32_t, NodeBox> snapshot = {{1, {0, 0, 10, 10, 0}}, {3, {0, 50, 10, 10, 0}}};
    EXPECT_EQ(s.node_snapshot, snapshot);
    const std::unordered_map<std::uint32_t, std::vector<glm::vec2>> chains = {{100, {{1, 1}, {2, 2}}}, {102, {{3, 3}}}};
    EXPECT_EQ(s.chains, chains);
    const std::unordered_map<std::uint32_t, EdgeLabelExtent> labels = {{102, {5, 6}}};
    EXPECT_EQ(s.edge_label_sizes, labels);
    EXPECT_TRUE(s.aliases.empty());
    // Bands against the given boxes, along x for a left-to-right graph.
    EXPECT_FALSE(s.bands.empty());
    // Node a covers x from 0 to 10 in boxes, which gives the last two values; the zeros before
    // them are its domain, component and rank.
    EXPECT_EQ(s.bands.front(), (lumaret::router::RankBand{0, 0, 0, 0, 10}));
}

TEST(LayeredStructureAdoption, WithoutDomainsEveryRankedNodeIsInTheRoot) {
    ::layout::LayeredData data;
    data.node_ranks = {{"a", 0}, {"b", 1}};
    const LayeredStructure s =
        build_layered_structure(data, {{"a", 1}, {"b", 2}}, {}, {}, diagram::DiagramGraph{}, NodeBoxMap{});
    EXPECT_TRUE(s.domains.empty());
    EXPECT_EQ(s.node_ranks.at(1).domain, 0u);
    EXPECT_EQ(s.node_ranks.at(2).rank, 1);
    EXPECT_TRUE(s.bands.empty());  // nothing placed
}

}  // namespace
