#include "lumaret/layout/router_reserve/corridors.hpp"

#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include "lumaret/layout/router_reserve/rank_index.hpp"

namespace lumaret::layout::router_reserve {
namespace {

NodeExtent extent(double x0, double x1, double y0, double y1) { return {{x0, x1}, {y0, y1}}; }

// From a box on top (y 0..20) down to one below (y 100..120).
EdgeChain straight(std::int32_t id, Span fromX, Span toX) {
    EdgeChain chain;
    chain.edgeId = id;
    chain.from = "a";
    chain.to = "b";
    chain.fromBox = extent(fromX.lo, fromX.hi, 0, 20);
    chain.toBox = extent(toX.lo, toX.hi, 100, 120);
    return chain;
}

RankedBox box(std::string id, double x0, double x1, double y0, double y1) {
    return {std::move(id), {x0, x1}, {y0, y1}};
}

TEST(StraightCorridor, WidestFreeRunOfTheInsetOverlap) {
    const PortParams params;  // clearance 20, margin 6, step 1
    struct Case {
        const char* name;
        Span fromX, toX;
        std::vector<RankedBox> obstacles;
        std::optional<Corridor> expected;
    };
    const std::vector<Case> cases = {
        {"nothing between", {0, 100}, {20, 120}, {}, Corridor{26, 94}},
        {"overlap below 12", {0, 100}, {89, 200}, {}, std::nullopt},
        {"overlap of exactly 12", {0, 100}, {88, 200}, {}, Corridor{94, 94}},
        // Blocked inside (30.01, 79.99): runs 26..30 and 80..94.
        {"wider run wins", {0, 100}, {20, 120}, {box("c", 50, 60, 50, 70)}, Corridor{80, 94}},
        {"equal runs: the left", {0, 100}, {0, 100}, {box("c", 40, 60, 50, 70)}, Corridor{6, 20}},
        {"the ends never block", {0, 100}, {20, 120}, {box("a", 0, 100, 0, 20), box("b", 20, 120, 100, 120)},
         Corridor{26, 94}},
        {"clear of the segment's height", {0, 100}, {20, 120}, {box("c", 40, 60, 200, 220)}, Corridor{26, 94}},
        {"blocked everywhere", {0, 100}, {20, 120}, {box("c", 0, 120, 40, 60)}, std::nullopt},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(findStraightCorridor(straight(1, c.fromX, c.toX), c.obstacles, params), c.expected) << c.name;
    }
}

TEST(StraightCorridor, BendPointsMeanNoCorridorAndAHugeOverlapIsSampledBounded) {
    const PortParams params;
    EdgeChain bent = straight(1, {0, 100}, {0, 100});
    bent.laneX = {50};
    EXPECT_EQ(findStraightCorridor(bent, {}, params), std::nullopt);

    const std::optional<Corridor> wide = findStraightCorridor(straight(1, {0, 1e12}, {0, 1e12}), {}, params);
    ASSERT_TRUE(wide.has_value());
    EXPECT_EQ(wide->lo, 6);
    EXPECT_GT(wide->hi, 0.99e12);

    PortParams stalled;
    stalled.scan_step = 0;
    EXPECT_TRUE(findStraightCorridor(straight(1, {0, 100}, {0, 100}), {}, stalled).has_value());
}

TEST(StraightCorridor, ReversedChainJoinsTheFacingSides) {
    // The tail below, entered at its top; the head above, left at its bottom.
    EdgeChain up = straight(1, {0, 100}, {0, 100});
    up.fromBox = extent(0, 100, 100, 120);
    up.toBox = extent(0, 100, 0, 20);
    up.fromAtBottom = false;
    up.toAtBottom = true;
    // A box level with the gap (y 40..60) blocks; one far below the tail does not.
    EXPECT_EQ(findStraightCorridor(up, {box("c", 0, 100, 40, 60)}, PortParams{}), std::nullopt);
    EXPECT_EQ(findStraightCorridor(up, {box("c", 0, 100, 300, 320)}, PortParams{}), (Corridor{6, 94}));
}

TEST(EdgeEnds, CoordsSidesAndOrderAlongASide) {
    // 3: a -> b straight with a corridor; 1: a -> c with bend points;
    // 2: a -> d straight without corridor; 1 again: e -> a reversed, up into
    // a's bottom.
    EdgeChain e3 = straight(3, {0, 100}, {0, 100});
    EdgeChain e1 = straight(1, {0, 100}, {200, 300});
    e1.to = "c";
    e1.laneX = {150, 250};
    EdgeChain e2 = straight(2, {0, 100}, {0, 50});
    e2.to = "d";
    EdgeChain back = straight(1, {400, 500}, {0, 100});
    back.from = "e";
    back.to = "a";
    back.fromAtBottom = false;
    back.toAtBottom = true;
    back.fromBox = extent(400, 500, 100, 120);
    back.toBox = extent(0, 100, 0, 20);
    const std::vector<EdgeChain> chains = {e3, e1, e2, back};
    const std::vector<std::optional<Corridor>> corridors = {Corridor{20, 40}, std::nullopt, std::nullopt, std::nullopt};
    const RouteRecord layout = collectEdgeEnds(chains, corridors);

    // Ascending edge id, equal ids in input order: e1, back, e2, e3.
    ASSERT_EQ(layout.ends.size(), 8u);
    const std::vector<EdgeEnd> expected = {
        {1, true, "a", true, 150, true},   {1, false, "c", false, 250, true},
        {1, true, "e", false, 50, false},  {1, false, "a", true, 450, false},
        {2, true, "a", true, 25, false},   {2, false, "d", false, 50, false},
        {3, true, "a", true, 30, false},   {3, false, "b", false, 30, false},
    };
    EXPECT_EQ(layout.ends, expected);
    EXPECT_EQ(layout.edge_ends, (std::vector<std::pair<std::size_t, std::size_t>>{{0, 1}, {2, 3}, {4, 5}, {6, 7}}));
    EXPECT_EQ(layout.corridors,
              (std::vector<std::optional<Corridor>>{std::nullopt, std::nullopt, std::nullopt, Corridor{20, 40}}));

    // Sides in order of first appearance; a's bottom holds four ends by coord.
    ASSERT_EQ(layout.sides.size(), 5u);
    EXPECT_EQ(layout.sides[0], (NodeSide{"a", true, 0, 100, {4, 6, 0, 3}}));
    EXPECT_EQ(layout.sides[1].node, "c");
    EXPECT_EQ(layout.sides[2], (NodeSide{"e", false, 400, 500, {2}}));
}

TEST(EdgeEnds, EqualCoordsOrderByEdgeThenToBeforeFrom) {
    // Both chains of edge 5 and chain 4 end at a's bottom toward x 50.
    EdgeChain down = straight(5, {0, 100}, {0, 100});
    EdgeChain up = straight(5, {0, 100}, {0, 100});
    up.from = "c";
    up.to = "a";
    up.fromAtBottom = false;
    up.toAtBottom = true;
    EdgeChain other = straight(4, {0, 100}, {0, 100});
    const RouteRecord layout = collectEdgeEnds({down, up, other}, {std::nullopt, std::nullopt, std::nullopt});
    // Ends: 0,1 of chain 4; 2,3 of down; 4,5 of up. On a's bottom: 4's from,
    // then edge 5's to end before its from end.
    ASSERT_FALSE(layout.sides.empty());
    EXPECT_EQ(layout.sides[0].node, "a");
    EXPECT_EQ(layout.sides[0].ends, (std::vector<std::size_t>{0, 5, 2}));
}

TEST(PortParams, ReserveGivesPitchAndClearance) {
    const PortParams p = makePortParams(RouterTrackReserve{7, 9, 1, 2, 3});
    EXPECT_EQ(p.track_spacing, 9);
    EXPECT_EQ(p.clearance, 7);
    EXPECT_EQ(p.clearance_epsilon, 0.01);
    EXPECT_EQ(p.side_margin, 6.0);
    EXPECT_EQ(p.pinned_weight, 50.0);
    EXPECT_EQ(p.align_rounds, 12);
    EXPECT_EQ(p.scan_step, 1.0);
}

}  // namespace
}  // namespace lumaret::layout::router_reserve
