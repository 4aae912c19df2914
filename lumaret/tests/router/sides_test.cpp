/*
 * Checks the router's side helpers against tables of expected values, from names and normals to
 * spans, gaps and decoration lengths. In the table tests a loop passes each row to several
 * helpers, so one row pins their results together for the same side or sizes. The expected values
 * put y growing downward: Top has normal y -1 and sits at the smaller y of a box. A side value
 * outside the four named ones runs through most of the same calls to fix what they return for it.
 */
#include "lumaret/router/sides.hpp"

#include <gtest/gtest.h>

namespace {

using namespace lumaret::router;

// Matches none of the four sides. The tables expect it to be treated like a vertical side for
// spans and coordinates, with a zero normal, line and gap.
const Side kOther = static_cast<Side>(7);

TEST(RouterSides, NamesNormalsAndOpposites) {
    struct Case {
        Side side;
        std::string_view name;
        Point normal;
        Side opposite;
        bool horizontal;
    };
    const Case cases[] = {
        {Side::Left, "Left", {-1, 0}, Side::Right, false},
        {Side::Right, "Right", {1, 0}, Side::Left, false},
        {Side::Top, "Top", {0, -1}, Side::Bottom, true},
        {Side::Bottom, "Bottom", {0, 1}, Side::Top, true},
        {kOther, "?", {0, 0}, Side::Top, false},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(side_name(c.side), c.name);
        EXPECT_EQ(side_normal(c.side), c.normal) << c.name;
        EXPECT_EQ(opposite_side(c.side), c.opposite) << c.name;
        EXPECT_EQ(is_horizontal_side(c.side), c.horizontal) << c.name;
    }
}

TEST(RouterSides, LinesSpansAndCoordinates) {
    // The four edges are all different, so a helper that reads the wrong one fails. The centre is
    // ((10 + 110) / 2, (20 + 70) / 2) = (60, 45).
    const Box box{10, 20, 110, 70};
    struct Case {
        Side side;
        float line;
        SideExtent span;
        float along, across;  // of the point (1, 2)
    };
    const Case cases[] = {
        {Side::Left, 10, {20, 70}, 2, 1},
        {Side::Right, 110, {20, 70}, 2, 1},
        {Side::Top, 20, {10, 110}, 1, 2},
        {Side::Bottom, 70, {10, 110}, 1, 2},
        {kOther, 0, {20, 70}, 2, 1},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(side_line(box, c.side), c.line) << side_name(c.side);
        EXPECT_EQ(side_span(box, c.side), c.span) << side_name(c.side);
        EXPECT_EQ(along_coordinate(c.side, {1, 2}), c.along) << side_name(c.side);
        EXPECT_EQ(across_coordinate(c.side, {1, 2}), c.across) << side_name(c.side);
    }
    EXPECT_EQ(box_center(box), (Point{60, 45}));
}

TEST(RouterSides, UsableSpanKeepsThreeFromTheCorners) {
    // The top is 4 wide, so taking 3 off both ends would give 13 to 11, which is crossed; the span
    // shrinks to the midpoint 12 instead.
    EXPECT_EQ(usable_side_span({10, 0, 14, 50}, Side::Top), (SideExtent{12, 12}));  // shorter than 6
    EXPECT_EQ(usable_side_span({0, 0, 100, 50}, Side::Bottom), (SideExtent{3, 97}));
    EXPECT_EQ(usable_side_span({0, 0, 100, 50}, Side::Left), (SideExtent{3, 47}));
}

TEST(RouterSides, GapIsNegativeWhenTheOtherBoxReachesPast) {
    const Box a{0, 0, 10, 10};
    EXPECT_EQ(side_gap(a, Side::Right, {15, 0, 20, 10}), 5);
    EXPECT_EQ(side_gap(a, Side::Left, {-8, 0, -3, 10}), 3);
    EXPECT_EQ(side_gap(a, Side::Top, {0, -20, 10, -4}), 4);
    EXPECT_EQ(side_gap(a, Side::Bottom, {0, 12, 10, 20}), 2);
    // The other box starts at x 5, inside the right edge at 10, so only the sign of the gap is
    // pinned here.
    EXPECT_LT(side_gap(a, Side::Right, {5, 0, 20, 10}), 0);
    EXPECT_EQ(side_gap(a, kOther, {15, 0, 20, 10}), 0);
}

TEST(RouterSides, DecorationLeadAndStub) {
    struct Case {
        float lead, size, radius;
        float lead_out, stub_out;
    };
    // With a size above zero the lead is the larger of lead and size + 4, and the stub adds the
    // radius: size 10 gives 14, then 14 + 8 = 22. A size of zero or less leaves the lead alone and
    // gives no stub.
    const Case cases[] = {
        {12, 0, 8, 12, 0},    // no decoration
        {2, 0, 8, 2, 0},      // the lead even when below 4
        {12, 6, 8, 12, 20},   // size + 4 below the lead
        {12, 10, 8, 14, 22},  // size + 4 above the lead
        {12, 10, -5, 14, 14}, // a negative radius adds nothing
        {12, -1, 8, 12, 0},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(decoration_lead(c.lead, c.size), c.lead_out) << c.lead << " " << c.size;
        EXPECT_EQ(decoration_stub(c.lead, c.size, c.radius), c.stub_out) << c.lead << " " << c.size << " " << c.radius;
    }
}

}  // namespace
