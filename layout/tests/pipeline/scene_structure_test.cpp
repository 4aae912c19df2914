/*
 * Checks the geometry derived from a layered structure: cluster boxes, the extents of domains and
 * components, and the rank bands with the free channels between them. Node boxes are given as x,
 * y, width and height, while the resulting boxes hold two corners, so {40, 0, 10, 10} becomes {40,
 * 0, 50, 10}. The three numbers of a rank entry are domain, component and rank, and bands and
 * channels repeat them before their start and end. The last test puts these parts together into
 * the structure that a scene carries.
 */
#include "layout/pipeline/scene_structure.hpp"

#include <gtest/gtest.h>

namespace {

using namespace diagram::layout;
using lumaret::router::Box;

// The defaults give an unboxed cluster of domain 0 without members. Insets and minimum width are
// not parameters, so a test that needs them sets them afterwards.
LayeredCluster cluster(std::uint32_t id, std::optional<std::uint32_t> parent, std::vector<std::uint32_t> members = {},
                       bool boxed = false, std::uint32_t domain = 0) {
    LayeredCluster c;
    c.id = id;
    c.parent = parent;
    c.members = std::move(members);
    c.boxed = boxed;
    c.domain = domain;
    return c;
}

std::vector<std::uint32_t> order_ids(const LayeredStructure& s) {
    std::vector<std::uint32_t> ids;
    for (const LayeredCluster& c : order_clusters_deepest_first(s)) ids.push_back(c.id);
    return ids;
}

TEST(ClusterOrder, DeepestFirstTiesByIdAndBrokenParentChainsEnd) {
    struct Case {
        const char* name;
        std::vector<LayeredCluster> clusters;
        std::vector<std::uint32_t> expected;
    };
    // In the nested case 3 lies two levels deep, 2 and 5 one level and 1 at the root, so the order
    // is 3, 2, 5, 1, with the tie settled by the lower id. Clusters on a cycle come out in id
    // order.
    const std::vector<Case> cases = {
        {"nested", {cluster(1, std::nullopt), cluster(5, 1), cluster(3, 5), cluster(2, 1)}, {3, 2, 5, 1}},
        {"empty", {}, {}},
        // Parents that name no cluster count as roots.
        {"dangling", {cluster(4, 99), cluster(2, std::nullopt), cluster(3, 4)}, {3, 2, 4}},
        // A cycle of parents from a hand-edited document must not hang.
        {"cycle", {cluster(1, 2), cluster(2, 1), cluster(3, 3)}, {1, 2, 3}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        LayeredStructure s;
        s.clusters = c.clusters;
        EXPECT_EQ(order_ids(s), c.expected);
    }
}

TEST(DomainExtents, ClustersNestThroughPaddingAndComponentsGatherNodesClustersAndDomains) {
    LayeredStructure s;
    // Cluster 2 (forms domain 1) holds node 10; cluster 1 holds only cluster 2.
    LayeredCluster inner = cluster(2, 1, {10}, true, 1);
    // The first number pads the top and the second the other three sides: node 10, at 0 to 20 by 0
    // to 10, gives -5 to 25 by -10 to 15.
    inner.insets = {10, 5};
    LayeredCluster outer = cluster(1, std::nullopt, {}, false, 0);
    // Padding the inner box by 4 on top and 2 elsewhere gives -7 to 27 across and -14 to 17 down.
    // The middle is at 10, so the minimum width of 100 stretches it to -40 to 60.
    outer.insets = {4, 2};
    outer.min_width = 100;
    s.clusters = {outer, inner, cluster(7, std::nullopt, {99})};  // 99 has no box
    // Domain 1 lies in domain 0, component 3, rank 2, and is formed by cluster 2. Its box
    // therefore counts towards component 3 and not component 0.
    s.domains = {{1, 0, 3, 2, 2, diagram::Direction::top_bottom}};
    // Node 12 has a rank but no box, so it adds nothing to component 0 of domain 0.
    s.node_ranks = {{10, {1, 0, 0}}, {11, {0, 3, 2}}, {12, {0, 0, 0}}};
    const NodeBoxMap nodes = {{10, {0, 0, 20, 10}}, {11, {100, 100, 10, 10}}};

    const DomainExtents e = compute_domain_extents(s, nodes);

    const Box inner_box{-5, -10, 25, 15};
    EXPECT_EQ(e.cluster_boxes.at(2), inner_box);
    // Padded once more, then widened from 34 to 100 about its middle.
    EXPECT_EQ(e.cluster_boxes.at(1), (Box{-40, -14, 60, 17}));
    EXPECT_FALSE(e.cluster_boxes.contains(7));
    // Keyed by domain, not by cluster: cluster 2 is boxed and forms domain 1, while the unboxed
    // cluster 1 gets no entry.
    EXPECT_EQ(e.rank_key_boxes, (std::map<std::uint32_t, Box>{{1, inner_box}}));

    // For {0, 3}, node 11 covers 100 to 110 both ways and domain 1's box reaches back to -5 and
    // -10, so the union is -5, -10, 110, 110.
    const std::map<std::pair<std::uint32_t, std::uint32_t>, Box> components = {
        {{0, 0}, {-40, -14, 60, 17}},    // the ordinary cluster 1
        {{0, 3}, {-5, -10, 110, 110}},   // node 11 and domain 1's box
        {{1, 0}, {0, 0, 20, 10}},        // node 10
    };
    EXPECT_EQ(e.component_extents, components);
}

TEST(DomainExtents, CyclicAndDanglingParentsStillEndWithTheirMembersBoxes) {
    LayeredStructure s;
    // Clusters 1 and 2 are each other's parent, 3 is its own and 4 names a missing one. The walk
    // over parents must end, and all four still get a box; for 1 and 2 only its existence is
    // checked.
    s.clusters = {cluster(1, 2, {10}), cluster(2, 1, {11}), cluster(3, 3, {12}), cluster(4, 77, {10})};
    const NodeBoxMap nodes = {{10, {0, 0, 10, 10}}, {11, {20, 0, 10, 10}}, {12, {40, 0, 10, 10}}};
    const DomainExtents e = compute_domain_extents(s, nodes);
    EXPECT_EQ(e.cluster_boxes.size(), 4u);
    EXPECT_EQ(e.cluster_boxes.at(3), (Box{40, 0, 50, 10}));
    EXPECT_EQ(e.cluster_boxes.at(4), (Box{0, 0, 10, 10}));
}

TEST(DomainExtents, WithoutClustersComponentsComeFromNodesAlone) {
    LayeredStructure s;
    s.node_ranks = {{1, {0, 0, 0}}, {2, {0, 0, 1}}, {3, {0, 1, 0}}};
    const NodeBoxMap nodes = {{1, {0, 0, 10, 10}}, {2, {0, 50, 30, 10}}, {3, {200, 0, 10, 10}}};
    const DomainExtents e = compute_domain_extents(s, nodes);
    EXPECT_TRUE(e.cluster_boxes.empty());
    EXPECT_TRUE(e.rank_key_boxes.empty());
    // Node 1 ends at 10 both ways and node 2 covers 0 to 30 across and 50 to 60 down; the union
    // takes in the empty space between them. Node 3 has its own component and stays apart.
    EXPECT_EQ(e.component_extents.at({0, 0}), (Box{0, 0, 30, 60}));
    EXPECT_EQ(e.component_extents.at({0, 1}), (Box{200, 0, 210, 10}));
}

struct BandCase {
    const char* name;
    // Kept as a raw number and cast to Direction in the loop. In the rows, 0 and 2 measure bands
    // along y and 1 along x.
    std::uint8_t direction;
    std::unordered_map<std::uint32_t, NodeRankEntry> ranks;
    NodeBoxMap nodes;
    std::vector<lumaret::router::RankBand> bands;
    std::vector<lumaret::router::RankChannel> channels;
};

TEST(BandRebuild, BandsFollowPlacedNodesAndChannelsFillPositiveGaps) {
    // In the first row nodes 1 and 4 share rank 0 and span 0 to 10 and 5 to 25, so the band is 0
    // to 25. The gap up to 40 becomes a channel, while ranks 1 and 2 meet at 50 and get none. In
    // the last row the gap from 10 to 20 lies between two components, so it gives no channel
    // either.
    const std::vector<BandCase> cases = {
        {"gap then touch", 0,
         {{1, {0, 0, 0}}, {2, {0, 0, 1}}, {3, {0, 0, 2}}, {4, {0, 0, 0}}},
         {{1, {0, 0, 10, 10}}, {4, {50, 5, 10, 20}}, {2, {0, 40, 10, 10}}, {3, {0, 50, 10, 10}}},
         {{0, 0, 0, 0, 25}, {0, 0, 1, 40, 50}, {0, 0, 2, 50, 60}},
         {{0, 0, 0, 25, 40}}},
        {"x axis", 1,
         {{1, {0, 0, 0}}, {2, {0, 0, 1}}},
         {{1, {0, 0, 10, 10}}, {2, {30, 0, 10, 10}}},
         {{0, 0, 0, 0, 10}, {0, 0, 1, 30, 40}},
         {{0, 0, 0, 10, 30}}},
        // Ranks drawn upwards: the channel follows position, not rank number.
        {"reversed ranks", 2,
         {{1, {0, 0, 0}}, {2, {0, 0, 1}}},
         {{1, {0, 100, 10, 10}}, {2, {0, 0, 10, 10}}},
         {{0, 0, 1, 0, 10}, {0, 0, 0, 100, 110}},
         {{0, 0, 1, 10, 100}}},
        {"unplaced rank disappears", 0,
         {{1, {0, 0, 0}}, {2, {0, 0, 1}}, {3, {0, 1, 0}}},
         {{1, {0, 0, 10, 10}}, {3, {0, 20, 10, 10}}},
         {{0, 0, 0, 0, 10}, {0, 1, 0, 20, 30}},
         {}},
    };
    for (const BandCase& c : cases) {
        SCOPED_TRACE(c.name);
        LayeredStructure s;
        s.direction = static_cast<diagram::Direction>(c.direction);
        s.node_ranks = c.ranks;
        // This old entry must vanish even when no new channel takes its place, as in the last row.
        s.channels = {{9, 9, 9, 0, 1}};  // replaced
        refresh_bands_and_channels(c.nodes, s);
        EXPECT_EQ(s.bands, c.bands);
        EXPECT_EQ(s.channels, c.channels);
    }
}

TEST(BandRebuild, NestedDomainsBandTheirParentRankAndCrossAxisNodesAddNone) {
    LayeredStructure s;
    s.direction = diagram::Direction::top_bottom;
    // Domain 1 runs left to right inside rank 1 of the root.
    s.domains = {{1, 0, 0, 1, 5, diagram::Direction::left_right}};
    // Nodes 2 and 3 span 40 to 50 and 45 to 55 down, so the box of cluster 5, and with it the band
    // of rank 1, runs from 40 to 55.
    s.clusters = {cluster(5, std::nullopt, {2, 3}, true, 1)};
    s.node_ranks = {{1, {0, 0, 0}}, {2, {1, 0, 0}}, {3, {1, 0, 1}}};
    const NodeBoxMap nodes = {{1, {0, 0, 10, 10}}, {2, {0, 40, 10, 10}}, {3, {30, 45, 10, 10}}};
    refresh_bands_and_channels(nodes, s);
    // Only the nested domain's box makes rank 1's band; its own nodes give no band.
    EXPECT_EQ(s.bands, (std::vector<lumaret::router::RankBand>{{0, 0, 0, 0, 10}, {0, 0, 1, 40, 55}}));
    EXPECT_EQ(s.channels, (std::vector<lumaret::router::RankChannel>{{0, 0, 0, 10, 40}}));
}

TEST(SceneStructure, FollowsTheScenesNodesAndEdgesAndKeepsBandOrder) {
    LayeredStructure s;
    s.direction = diagram::Direction::right_left;
    // Domain 2 names cluster 6, which is not in the list; the domain is still written out, with an
    // empty extent.
    s.domains = {{1, 0, 0, 2, 4, diagram::Direction::top_bottom}, {2, 1, 0, 0, 6, diagram::Direction::left_right}};
    s.clusters = {cluster(4, std::nullopt, {5}, true, 1)};
    s.node_ranks = {{5, {1, 0, 0}}, {6, {0, 0, 1}}, {7, {0, 0, 2}}};
    // Chain 21 has no edge in the scene and is dropped, and edge 22 of the scene has no chain and
    // gets none.
    s.chains = {{20, {{1, 2}, {3, 4}}}, {21, {{5, 6}}}};
    // Ordered neither by rank nor by position, so the output shows that bands are taken over as
    // they stand.
    s.bands = {{0, 0, 2, 50, 60}, {0, 0, 1, 0, 10}};
    s.channels = {{0, 0, 1, 10, 50}};
    const NodeBoxMap nodes = {{5, {0, 0, 10, 10}}, {6, {20, 0, 10, 10}}};

    lumaret::router::Scene scene;
    // Scene boxes hold corners, so node 6 ends at 30 here where the map above gives it a width of
    // 10.
    scene.nodes = {{5, {0, 0, 10, 10}}, {6, {20, 0, 30, 10}}};  // 7 is not in the scene
    scene.edges = {{20, 5, 6, 11, 0, {}, {}}, {22, 6, 5, 11, 0, {}, {}}};

    const lumaret::router::SceneStructure out = build_scene_structure(s, nodes, scene);
    // right_left runs along x, so the whole is not vertical, while each domain follows its own
    // direction.
    EXPECT_FALSE(out.vertical);
    ASSERT_EQ(out.domains.size(), 2u);
    EXPECT_TRUE(out.domains[0].vertical);
    EXPECT_EQ(out.domains[0].extent, (Box{0, 0, 10, 10}));
    EXPECT_FALSE(out.domains[1].vertical);
    EXPECT_EQ(out.domains[1].extent, Box{});  // no boxed cluster formed it
    EXPECT_EQ(out.ranks, (std::vector<lumaret::router::NodeRank>{{5, 1, 0, 0}, {6, 0, 0, 1}}));
    EXPECT_EQ(out.chains, (std::vector<lumaret::router::EdgeChain>{{20, {{1, 2}, {3, 4}}}}));
    EXPECT_EQ(out.bands, (std::vector<lumaret::router::RankBand>{{0, 0, 2, 50, 60}, {0, 0, 1, 0, 10}}));
    EXPECT_EQ(out.channels, (std::vector<lumaret::router::RankChannel>{{0, 0, 1, 10, 50}}));
}

}  // namespace
