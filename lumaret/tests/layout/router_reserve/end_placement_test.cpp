/*
 * Checks how edge ends are spread along the sides of nodes. The spacing solver placeSpaced is
 * tested on plain numbers, while placeEdgeEnds and a single placeSideEnds pass work on
 * RouteRecords built by hand. In those records the sides and edge_ends refer to ends by their
 * index in layout.ends, and corridors runs parallel to edge_ends. Positions come back in the order
 * of layout.ends, so sidePositions has to pick out the ends of the crowded side.
 */
#include "lumaret/layout/router_reserve/end_placement.hpp"

#include <gtest/gtest.h>

#include <cmath>
#include <optional>
#include <string>
#include <vector>

namespace lumaret::layout::router_reserve {
namespace {

TEST(PlaceSpaced, LeastSquaresWithGapsAndBounds) {
    struct Case {
        const char* name;
        std::vector<double> goals, lower, upper, weights;
        double d;
        std::vector<double> values;
        bool feasible;
    };
    // Empty weights count as equal ones. For weights 9 and 1, both goals at 50 and a gap of 10,
    // the least of 9(x-50)^2 + (x+10-50)^2 lies at x = 49, hence 49 and 59. Three items a gap of
    // 10 apart need 20, so a range of 10 gives an even spread and feasible = false.
    const std::vector<Case> cases = {
        {"empty", {}, {}, {}, {}, 5, {}, true},
        {"one goal, two items", {50, 50}, {0, 0}, {100, 100}, {}, 10, {45, 55}, true},
        {"in order and apart", {10, 30, 60}, {0, 0, 0}, {100, 100, 100}, {}, 10, {10, 30, 60}, true},
        {"the heavier stays", {50, 50}, {0, 0}, {100, 100}, {9, 1}, 10, {49, 59}, true},
        {"pushed off a bound", {0, 0}, {0, 0}, {100, 100}, {}, 10, {0, 10}, true},
        {"too narrow: bounded, not spaced", {5, 5, 5}, {0, 0, 0}, {10, 10, 10}, {}, 10, {0, 5, 10}, false},
    };
    for (const Case& c : cases) {
        const SpacedPlacement p = placeSpaced(c.goals, c.lower, c.upper, c.weights, c.d);
        EXPECT_EQ(p.feasible, c.feasible) << c.name;
        ASSERT_EQ(p.values.size(), c.values.size()) << c.name;
        for (std::size_t i = 0; i < c.values.size(); ++i) EXPECT_NEAR(p.values[i], c.values[i], 1e-9) << c.name << " " << i;
    }
}

// One side [lo, lo + width] holding n ends toward its middle, each the from
// end of its own edge whose to end sits alone on a wide side far away.
RouteRecord oneSide(double lo, double width, std::size_t n) {
    RouteRecord layout;
    NodeSide side{"s", true, lo, lo + width, {}};
    for (std::size_t i = 0; i < n; ++i) {
        const auto edge = static_cast<std::int32_t>(i);
        // The from end goes to index a and its partner to a + 1, so the ends of edge i sit at 2i
        // and 2i + 1.
        const std::size_t a = layout.ends.size();
        layout.ends.push_back({edge, true, "s", true, lo + width / 2, false});
        layout.ends.push_back({edge, false, "t" + std::to_string(i), false, 1000.0 * (i + 1), false});
        side.ends.push_back(a);
        layout.sides.push_back({"t" + std::to_string(i), false, 1000.0 * (i + 1) - 50, 1000.0 * (i + 1) + 50, {a + 1}});
        layout.edge_ends.emplace_back(a, a + 1);
        // An empty corridor for the edge keeps corridors as long as edge_ends.
        layout.corridors.emplace_back();
    }
    // The crowded side goes first because sidePositions reads sides.front(). Ends are referred to
    // by index but sides are not, so the insertion breaks no reference.
    layout.sides.insert(layout.sides.begin(), side);
    return layout;
}

std::vector<double> sidePositions(const RouteRecord& layout, const std::vector<double>& positions) {
    std::vector<double> out;
    for (const std::size_t e : layout.sides.front().ends) out.push_back(positions[e]);
    return out;
}

TEST(PlaceEdgeEnds, SideMarginAndGapFollowTheSideWidth) {
    PortParams params;
    params.track_spacing = 12;
    struct Case {
        double width;
        std::size_t n;
        std::vector<double> offsets;  // from the side's lo
    };
    // With 4 ends on a width of 20 the numbers are margin 20 / 8 = 2.5 and gap 20 / 4 = 5, and 2.5
    // + 3 * 5 + 2.5 fills the side.
    const Case cases[] = {
        {100, 3, {38, 50, 62}},            // margin 6, gap 12
        {20, 4, {2.5, 7.5, 12.5, 17.5}},   // margin 2.5, gap 5: the only fit
        {40, 1, {20}},
    };
    for (const Case& c : cases) {
        const RouteRecord layout = oneSide(100, c.width, c.n);
        std::vector<double> expected;
        for (const double o : c.offsets) expected.push_back(100 + o);
        EXPECT_EQ(sidePositions(layout, placeEdgeEnds(layout, params)), expected) << c.width << " " << c.n;
    }
}

TEST(PlaceEdgeEnds, EndsOfACorridorMeetAtItsClampedMiddle) {
    RouteRecord layout;
    layout.ends = {{7, true, "a", true, 40, false}, {7, false, "b", false, 80, false}};
    layout.sides = {{"a", true, 0, 100, {0}}, {"b", false, 30, 130, {1}}};
    layout.edge_ends = {{0, 1}};
    // The wanted coords 40 and 80 have their middle at 60, which lies inside 36..94 and so needs
    // no clamping.
    layout.corridors = {Corridor{36, 94}};
    EXPECT_EQ(placeEdgeEnds(layout, PortParams{}), (std::vector<double>{60, 60}));

    // Without the corridor each end keeps its own coord.
    layout.corridors = {std::nullopt};
    EXPECT_EQ(placeEdgeEnds(layout, PortParams{}), (std::vector<double>{40, 80}));
}

TEST(PlaceEdgeEnds, ASideThatCannotFitDropsTheNarrowestCorridor) {
    // Four ends on a 20 wide side; the first one's edge has a corridor that
    // pins it at the far right, where the other three cannot follow.
    RouteRecord layout = oneSide(0, 20, 4);
    // Coord 0 keeps this end first on the side, so the three others have to fit to its right.
    layout.ends[0].coord = 0;
    layout.corridors[0] = Corridor{15, 16};
    const std::vector<double> positions = placeEdgeEnds(layout, PortParams{});
    EXPECT_EQ(sidePositions(layout, positions), (std::vector<double>{2.5, 7.5, 12.5, 17.5}));
    // Its partner, without the corridor, goes back to its own coord.
    EXPECT_EQ(positions[1], 1000);
}

TEST(PlaceEdgeEnds, PositionsAreHundredths) {
    RouteRecord layout = oneSide(0.001, 33.333, 3);
    const std::vector<double> positions = placeEdgeEnds(layout, PortParams{});
    // The tolerance is needed because most hundredths have no exact binary form.
    for (const double p : positions) EXPECT_NEAR(p * 100, std::round(p * 100), 1e-6) << p;
    EXPECT_TRUE(placeEdgeEnds(RouteRecord{}, PortParams{}).empty());
}

TEST(PlaceSideEnds, PassWithoutCorridorsIsDoneAtOnce) {
    const RouteRecord layout = oneSide(0, 20, 4);
    std::vector<EndConstraint> constraints(layout.ends.size());
    // Every end aims at its own coord, with no corridor that a later pass could drop.
    for (std::size_t i = 0; i < layout.ends.size(); ++i) constraints[i].target = layout.ends[i].coord;
    const SidePass pass = placeSideEnds(layout, constraints, {}, PortParams{});
    EXPECT_TRUE(pass.done);
    EXPECT_EQ(pass.positions.size(), layout.ends.size());
}

}  // namespace
}  // namespace lumaret::layout::router_reserve
