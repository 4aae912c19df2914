#include "lumaret/layout/edges/lane_align.hpp"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <string>
#include <vector>

namespace {

using namespace lumaret::layout;
using ::testing::ElementsAre;
using ::testing::IsEmpty;

constexpr double kInf = std::numeric_limits<double>::infinity();

LaneNode node(std::string id, std::int32_t band, double lo, double hi, const LaneAlignInput& in) {
    const LaneBand& b = in.bands.at(static_cast<std::size_t>(band));
    return LaneNode{std::move(id), band, lo, hi, b.lo, b.hi};
}

LaneEdge edge(std::int32_t id, std::string v, std::string w, std::vector<double> coords, bool movable = true) {
    return LaneEdge{id, std::move(v), std::move(w), id, std::move(coords), movable};
}

// Bands of height 40 every 100 units along the rank axis, the usual tuning,
// and a source and target node 40..80 in bands 0 and 2.
LaneAlignInput twoEnds(std::size_t bands = 3) {
    LaneAlignInput in;
    for (std::size_t i = 0; i < bands; ++i) in.bands.push_back({100.0 * i, 100.0 * i + 40});
    initLaneAlignParams(in.params, 50, 20, 20, 12);
    in.nodes.push_back(node("s", 0, 40, 80, in));
    in.nodes.push_back(node("t", 2, 40, 80, in));
    return in;
}

TEST(LaneAlignParams, InitStoresFourValuesAndTheUsualRest) {
    LaneAlignParams p;
    p.maxPasses = 0;
    p.scanStep = 3;
    initLaneAlignParams(p, 40, 10, 15, 9);
    EXPECT_EQ(p.nodeSep, 40);
    EXPECT_EQ(p.edgeSep, 10);
    EXPECT_EQ(p.nodeMargin, 15);
    EXPECT_EQ(p.maxPortStep, 9);
    EXPECT_EQ(p.marginTolerance, 0.01);
    EXPECT_EQ(p.maxPortInset, 6.0);
    EXPECT_EQ(p.scanStep, 1.0);
    EXPECT_EQ(p.maxPasses, 8);
}

TEST(LaneAlignHelpers, PortSpacing) {
    struct Case {
        std::size_t n;
        double span, maxInset, maxStep, inset, step;
    };
    const Case cases[] = {
        {3, 60, 6, 12, 6, 12},   // inset min(10, 6); step min(48 / 2, 12)
        {3, 60, 6, 50, 6, 24},
        {1, 40, 6, 50, 6, 28},   // one or two ports: the step is not divided
        {2, 40, 6, 50, 6, 28},
        {4, 8, 6, 12, 1, 2},     // a narrow side: inset span / 2n
        {1, 4, 6, 12, 2, 0},
    };
    for (const Case& c : cases) {
        const auto [inset, step] = portSpacing(c.n, c.span, c.maxInset, c.maxStep);
        EXPECT_DOUBLE_EQ(inset, c.inset) << c.n << " over " << c.span;
        EXPECT_DOUBLE_EQ(step, c.step) << c.n << " over " << c.span;
    }
}

TEST(LaneAlignHelpers, RoundToHundredthsFromTheExactValue) {
    const double cases[][2] = {
        {20.004, 20.0}, {20.006, 20.01}, {1.005, 1.0},  // 1.005 is stored just below
        {2.675, 2.67},  {-0.004, -0.0},  {-3.456, -3.46}, {1e300, 1e300},
    };
    for (const auto& c : cases) EXPECT_EQ(roundToHundredths(c[0]), c[1]) << c[0];
    EXPECT_EQ(roundToHundredths(kInf), kInf);
    EXPECT_EQ(roundToHundredths(-kInf), -kInf);
    EXPECT_TRUE(std::isnan(roundToHundredths(std::nan(""))));
    EXPECT_EQ(midpoint(40, 80), 60);
}

TEST(LaneAlignHelpers, PortSlotOrder) {
    // key, then tie, then the slot that ends at the node before one that starts there
    const PortSlot minus{-5, 9, false, 1}, ten{10, 0, false, 2};
    const PortSlot lowTie{10, -1, false, 3}, ends{10, 0, true, 4};
    EXPECT_TRUE(portSlotLess(minus, ten));
    EXPECT_FALSE(portSlotLess(ten, minus));
    EXPECT_TRUE(portSlotLess(lowTie, ten));
    EXPECT_TRUE(portSlotLess(ends, ten));
    EXPECT_FALSE(portSlotLess(ten, ends));
    EXPECT_FALSE(portSlotLess(ends, ends));
}

TEST(LaneAlignHelpers, FreeIntervalsSampleTheRange) {
    LaneAlignInput in = twoEnds();
    in.params.nodeMargin = in.params.marginTolerance;  // no margin around blockers
    const LaneAlignState state(in);
    auto spans = [](const std::vector<LaneInterval>& v) {
        std::vector<std::pair<double, double>> out;
        for (const LaneInterval& i : v) out.emplace_back(i.lo, i.hi);
        return out;
    };
    using P = std::pair<double, double>;
    EXPECT_THAT(spans(freeIntervals(state, {}, 0, 10, 10.5, 14, 1)), ElementsAre(P{10.5, 13.5}));
    EXPECT_THAT(spans(freeIntervals(state, {}, 0, 10, 14, 10.5, 1)), IsEmpty());

    const LaneNode blocker{"b", 1, 11, 12, 0, 10};
    const LaneNode elsewhere{"c", 1, 0, 100, 50, 60};  // beyond the rank range
    EXPECT_THAT(spans(freeIntervals(state, {&blocker, &elsewhere}, 0, 10, 10.5, 14, 1)),
                ElementsAre(P{10.5, 10.5}, P{12.5, 13.5}));
    // Overlapping blockers cover what lies between them; touching ones leave
    // the point they share.
    const LaneNode over{"o", 1, 11.8, 13.2, 0, 10};
    const LaneNode touch1{"t1", 1, 11, 12.5, 0, 10}, touch2{"t2", 1, 12.5, 13, 0, 10};
    EXPECT_THAT(spans(freeIntervals(state, {&over, &blocker}, 0, 10, 10.5, 14, 1)),
                ElementsAre(P{10.5, 10.5}, P{13.5, 13.5}));
    EXPECT_THAT(spans(freeIntervals(state, {&touch2, &touch1}, 0, 10, 10.5, 14, 1)),
                ElementsAre(P{10.5, 10.5}, P{12.5, 13.5}));
    // A rank range that only touches the blocker's edge passes it.
    EXPECT_THAT(spans(freeIntervals(state, {&blocker}, 10, 20, 10.5, 14, 1)), ElementsAre(P{10.5, 13.5}));

    // Scans that would never end give nothing.
    EXPECT_THAT(freeIntervals(state, {}, 0, 10, 0, 10, 0), IsEmpty());
    EXPECT_THAT(freeIntervals(state, {}, 0, 10, 0, 10, -1), IsEmpty());
    EXPECT_THAT(freeIntervals(state, {}, 0, 10, 0, 10, std::nan("")), IsEmpty());
    EXPECT_THAT(freeIntervals(state, {}, 0, 10, -kInf, 10, 1), IsEmpty());
    EXPECT_THAT(freeIntervals(state, {}, 0, 10, 0, kInf, 1), IsEmpty());
    EXPECT_THAT(freeIntervals(state, {}, 0, 10, 0, 1e12, 1e-3), IsEmpty());
}

TEST(LaneAlignHelpers, PortRangeOfTheLanesSlot) {
    LaneAlignInput in = twoEnds();
    in.nodes[0].orderHi = 100;  // a side of span 60
    in.edges = {edge(1, "s", "t", {70}), edge(2, "s", "t", {50}), edge(3, "s", "t", {90})};
    LaneAlignState state(in);
    rebuildPortSlots(state);
    // Three ports on the source's lower side in key order 50, 70, 90.
    const LaneInterval middle = portRange(state, state.lanes[0], false);
    EXPECT_DOUBLE_EQ(middle.lo, 40 + 18);
    EXPECT_DOUBLE_EQ(middle.hi, 100 - 18);
    const LaneInterval first = portRange(state, state.lanes[1], false);
    EXPECT_DOUBLE_EQ(first.lo, 46);
    EXPECT_DOUBLE_EQ(first.hi, 100 - 30);
    // Before the slots are built a side is open from end to end.
    state.portSlots.clear();
    const LaneInterval open = portRange(state, state.lanes[0], true);
    EXPECT_EQ(open.lo, 40);
    EXPECT_EQ(open.hi, 80);
}

TEST(LaneAlignSearch, WorkedExampleMovesOnceThenSettles) {
    LaneAlignInput in = twoEnds();
    in.edges = {edge(5, "s", "t", {100})};
    const LaneAlignResult r = alignLongEdges(in);
    EXPECT_EQ(r.passes, 2);
    EXPECT_FALSE(r.unsettled);
    ASSERT_EQ(r.shifts.size(), 1u);
    EXPECT_EQ(r.shifts[0].edgeId, 5);
    EXPECT_THAT(r.shifts[0].laneCoords, ElementsAre(100));
    EXPECT_EQ(r.shifts[0].newCoord, 74);
}

TEST(LaneAlignSearch, PassCounts) {
    {
        LaneAlignInput in = twoEnds();
        in.edges = {edge(5, "s", "t", {100})};
        in.params.maxPasses = 0;
        const LaneAlignResult r = alignLongEdges(in);
        EXPECT_EQ(r.passes, 0);
        EXPECT_FALSE(r.unsettled);
        EXPECT_THAT(r.shifts, IsEmpty());
    }
    {
        LaneAlignInput in = twoEnds();  // no edge, no lane
        const LaneAlignResult r = alignLongEdges(in);
        EXPECT_EQ(r.passes, 1);
        EXPECT_FALSE(r.unsettled);
    }
    {
        // The pass limit ends a search whose last pass still moved.
        LaneAlignInput in = twoEnds();
        in.edges = {edge(5, "s", "t", {100})};
        in.params.maxPasses = 1;
        const LaneAlignResult r = alignLongEdges(in);
        EXPECT_EQ(r.passes, 1);
        EXPECT_TRUE(r.unsettled);
        ASSERT_EQ(r.shifts.size(), 1u);
        EXPECT_EQ(r.shifts[0].newCoord, 74);
    }
}

// One lane from band 0 to band 2 at 100, with one thing added to the layout:
// where the lane ends, or nothing when it stays.
TEST(LaneAlignSearch, CorridorKeepsClearOfNeighbours) {
    struct Case {
        const char* what;
        std::vector<LaneNode> nodes;
        std::vector<LaneEdge> edges;
        std::vector<LaneObstacle> obstacles;
        std::vector<LaneFrame> frames;
        double lane;
        double ends;  // NaN: the lane stays
    };
    const LaneAlignInput base = twoEnds();
    const double stays = std::nan("");
    const Case cases[] = {
        {"nothing", {}, {}, {}, {}, 100, 74},
        {"label box of another edge 30 below", {}, {}, {{9, 1, -1, 60, 10}}, {}, 100, stays},
        {"label box of the lane's own edge", {}, {}, {{1, 1, -1, 60, 10}}, {}, 100, 74},
        {"label box in another band", {}, {}, {{9, 0, -1, 60, 10}}, {}, 100, 74},
        {"box in the gap the lane crosses", {}, {}, {{9, -1, 0, 60, 10}}, {}, 100, stays},
        {"box in a gap past the target", {}, {}, {{9, -1, 2, 60, 10}}, {}, 100, 74},
        {"frame border below", {}, {}, {}, {{60, 200, 1, 1}}, 100, stays},
        {"frame over other bands", {}, {}, {}, {{60, 200, 3, 4}}, 100, 74},
        {"node box around the lane", {node("n", 1, 90, 110, base)}, {}, {}, {}, 100, stays},
        {"fixed lane 10 below", {node("a", 0, 1000, 1040, base), node("b", 2, 1000, 1040, base)},
         {edge(2, "a", "b", {90}, false)}, {}, {}, 100, stays},
        {"fixed lane 70 below", {node("a", 0, 1000, 1040, base), node("b", 2, 1000, 1040, base)},
         {edge(2, "a", "b", {30}, false)}, {}, {}, 100, 74},
        {"already meets the ports", {}, {}, {}, {}, 70, stays},
        {"well placed but for rounding", {}, {}, {}, {}, 74.004, stays},
    };
    for (const Case& c : cases) {
        LaneAlignInput in = base;
        in.nodes.insert(in.nodes.end(), c.nodes.begin(), c.nodes.end());
        in.edges = {edge(1, "s", "t", {c.lane})};
        in.edges.insert(in.edges.end(), c.edges.begin(), c.edges.end());
        in.obstacles = c.obstacles;
        in.frames = c.frames;
        const LaneAlignResult r = alignLongEdges(in);
        if (std::isnan(c.ends)) {
            EXPECT_THAT(r.shifts, IsEmpty()) << c.what;
        } else {
            ASSERT_EQ(r.shifts.size(), 1u) << c.what;
            EXPECT_EQ(r.shifts[0].edgeId, 1) << c.what;
            EXPECT_EQ(r.shifts[0].newCoord, c.ends) << c.what;
        }
    }
}

TEST(LaneAlignSearch, NodeClearance) {
    // A lane at 100 and a node in its band that ends below it, with a node
    // clearance of 35. With no blocking margin the segment passes the node
    // right at its end, so only the clearance keeps the lane off it.
    struct Case {
        double nodeHi, endsHi, margin;
        double ends;  // NaN: the lane stays
    };
    const double stays = std::nan("");
    const Case cases[] = {
        {50, 90, 0.01, stays},  // room down to 85; the ports end at 84
        {40, 90, 0.01, 84},     // room down to 75
        {50, 100, 0.01, 94},
        {50, 100, 20, 94},      // the margin blocks up to 69.99
        {95, 100, 20, stays},   // the margin blocks every port
    };
    for (const Case& c : cases) {
        LaneAlignInput in = twoEnds();
        in.params.nodeMargin = c.margin;
        in.nodes[0].orderLo = in.nodes[1].orderLo = 0;
        in.nodes[0].orderHi = in.nodes[1].orderHi = c.endsHi;
        in.nodes.push_back(node("n", 1, 0, c.nodeHi, in));
        in.edges = {edge(1, "s", "t", {100})};
        const LaneAlignResult r = alignLongEdges(in);
        if (std::isnan(c.ends)) {
            EXPECT_THAT(r.shifts, IsEmpty()) << c.nodeHi << " " << c.endsHi;
        } else {
            ASSERT_EQ(r.shifts.size(), 1u) << c.nodeHi << " " << c.endsHi;
            EXPECT_EQ(r.shifts[0].newCoord, c.ends) << c.nodeHi << " " << c.endsHi;
        }
    }
}

TEST(LaneAlignSearch, OnlyStraightLanesMove) {
    struct Case {
        std::vector<double> coords;
        bool moves;
    };
    const Case cases[] = {
        {{100, 100.004, 100.008}, true},
        {{100, 100.02, 100}, false},
        {{100, std::nan(""), 100}, false},
    };
    for (const Case& c : cases) {
        LaneAlignInput in = twoEnds(5);
        in.nodes[1] = node("t", 4, 40, 80, in);
        in.edges = {edge(1, "s", "t", c.coords)};
        const LaneAlignResult r = alignLongEdges(in);
        ASSERT_EQ(r.shifts.size(), c.moves ? 1u : 0u) << c.coords[1];
        if (c.moves) {
            EXPECT_EQ(r.shifts[0].newCoord, 74);
            EXPECT_EQ(r.shifts[0].laneCoords, c.coords);
        }
    }
    LaneAlignInput in = twoEnds();
    in.edges = {edge(1, "s", "t", {100}, false)};
    EXPECT_THAT(alignLongEdges(in).shifts, IsEmpty());
}

TEST(LaneAlignSearch, LanesFollowTheBandsBetweenTheEnds) {
    // From band 4 to band 1 the lane runs through bands 3 and 2.
    LaneAlignInput in = twoEnds(5);
    in.nodes[0] = node("s", 4, 40, 80, in);
    in.nodes[1] = node("t", 1, 40, 80, in);
    in.edges = {edge(1, "s", "t", {100, 100})};
    LaneAlignState state(in);
    ASSERT_EQ(state.lanes.size(), 1u);
    EXPECT_THAT(state.lanes[0].bands, ElementsAre(3, 2));
    EXPECT_EQ(state.lanes[0].dir, -1);
    LaneAlignResult r = runLanePasses(state);
    ASSERT_EQ(r.shifts.size(), 1u);
    EXPECT_EQ(r.shifts[0].newCoord, 74);

    // No lane: a coordinate count that does not match, adjacent or equal
    // bands, an end outside the bands or unknown.
    const std::vector<std::vector<LaneEdge>> none = {
        {edge(1, "s", "t", {100, 100, 100})},
        {edge(1, "s", "t", {100})},
        {edge(1, "s", "a", {})},
        {edge(1, "s", "s2", {100})},
        {edge(1, "s", "out", {100})},
        {edge(1, "s", "past", {100})},
        {edge(1, "s", "ghost", {100})},
    };
    in.nodes.push_back(node("a", 3, 40, 80, in));
    in.nodes.push_back(node("s2", 4, 200, 240, in));
    in.nodes.push_back(LaneNode{"out", -1, 40, 80, 0, 10});
    in.nodes.push_back(LaneNode{"past", 9, 40, 80, 900, 940});  // a band that does not exist
    for (const auto& edges : none) {
        in.edges = edges;
        const LaneAlignState s(in);
        EXPECT_THAT(s.lanes, IsEmpty()) << edges[0].w << " " << edges[0].laneCoords.size();
        EXPECT_EQ(alignLongEdges(in).passes, 1);
    }
}

TEST(LaneAlignSearch, ShortEdgesAndLinksShareThePorts) {
    // An edge between adjacent bands takes a second port on the source; its
    // key (the far node's middle, 1020) or its link decides which port the
    // lane gets: the first leaves it 46..62, the second 58..74.
    struct Case {
        bool linked;
        std::int32_t tie;
        double ends;
    };
    const Case cases[] = {{false, 0, 62}, {true, 5, 62}, {true, -1, 74}};
    for (const Case& c : cases) {
        LaneAlignInput in = twoEnds();
        in.nodes.push_back(node("far", 1, 1000, 1040, in));
        in.edges = {edge(1, "s", "t", {100}), edge(2, "s", "far", {})};
        if (c.linked) in.links = {{2, c.tie, 1, false}};
        const LaneAlignResult r = alignLongEdges(in);
        ASSERT_EQ(r.shifts.size(), 1u) << c.linked << c.tie;
        EXPECT_EQ(r.shifts[0].newCoord, c.ends) << c.linked << c.tie;
        EXPECT_EQ(r.passes, 2);
    }
}

TEST(LaneAlignSearch, ShiftsComeInEdgeIdOrder) {
    LaneAlignInput in = twoEnds();
    in.nodes.push_back(node("a", 0, 540, 580, in));
    in.nodes.push_back(node("b", 2, 540, 580, in));
    in.edges = {edge(7, "a", "b", {600}), edge(3, "s", "t", {100})};
    const LaneAlignResult r = alignLongEdges(in);
    ASSERT_EQ(r.shifts.size(), 2u);
    EXPECT_EQ(r.shifts[0].edgeId, 3);
    EXPECT_EQ(r.shifts[0].newCoord, 74);
    EXPECT_EQ(r.shifts[1].edgeId, 7);
    EXPECT_EQ(r.shifts[1].newCoord, 574);
}

TEST(LaneAlignSearch, BlockedSegments) {
    // Nodes outside all bands in the gaps before and after the lane band
    // (ranks 60..70 and 160..170) block the direct segment between the ends.
    // The lane still moves to a port that one end reaches straight through
    // the lane band, and stays when both ends are cut off.
    struct Case {
        bool before, after, moves;
    };
    const Case cases[] = {{true, false, true}, {false, true, true}, {true, true, false}};
    for (const Case& c : cases) {
        LaneAlignInput in = twoEnds();
        if (c.before) in.nodes.push_back(LaneNode{"g1", -1, 20, 99, 60, 70});
        if (c.after) in.nodes.push_back(LaneNode{"g2", -1, 20, 99, 160, 170});
        in.edges = {edge(1, "s", "t", {140})};
        const LaneAlignResult r = alignLongEdges(in);
        ASSERT_EQ(r.shifts.size(), c.moves ? 1u : 0u) << c.before << c.after;
        if (c.moves) {
            EXPECT_EQ(r.shifts[0].newCoord, 74);
        }
    }
    // A node in the lane's own band cuts off both ends as well.
    LaneAlignInput in = twoEnds();
    in.nodes.push_back(node("n", 1, 20, 99, in));
    in.edges = {edge(1, "s", "t", {140})};
    EXPECT_THAT(alignLongEdges(in).shifts, IsEmpty());
}

}  // namespace
