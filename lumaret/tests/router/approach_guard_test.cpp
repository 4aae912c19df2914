#include "lumaret/router/approach_guard.hpp"

#include <gtest/gtest.h>

namespace {

using namespace lumaret::router;

const Box kTarget{100, 100, 200, 150};

TEST(RouterApproachGuard, KeepOutBandInFrontOfEachSide) {
    struct Case {
        Side side;
        Box keep_out;
    };
    const Case cases[] = {
        {Side::Left, {80, 90, 100, 160}},
        {Side::Right, {200, 90, 220, 160}},
        {Side::Top, {90, 80, 210, 100}},
        {Side::Bottom, {90, 150, 210, 170}},
    };
    for (const Case& c : cases) {
        const ApproachGuard g = build_approach_guard(Side::Right, c.side, kTarget, {}, 10, 20);
        EXPECT_EQ(g.keep_out, c.keep_out) << side_name(c.side);
        EXPECT_EQ(g.target_dir, side_normal(c.side));
        EXPECT_EQ(g.source_dir, (Point{1, 0}));
        EXPECT_EQ(g.tip_line, empty_guard_box());
        EXPECT_EQ(g.front_strip, empty_guard_box());
    }
}

TEST(RouterApproachGuard, BlocksOnlyTheStrictInterior) {
    const Point far{0, 0};
    const ApproachGuard g = build_approach_guard(Side::Right, Side::Top, kTarget, std::span(&far, 1), 10, 20);
    // Without a tip inside, the whole interior is closed, in front of the side too.
    EXPECT_TRUE(g.blocks({150, 90}));
    EXPECT_TRUE(g.blocks({95, 90}));
    // On the border or within 0.001 of it: open.
    EXPECT_FALSE(g.blocks({90, 90}));
    EXPECT_FALSE(g.blocks({150, 100}));
    EXPECT_FALSE(g.blocks({150, 99.9995f}));
    EXPECT_FALSE(g.blocks({150, 79}));
    EXPECT_FALSE(ApproachGuard{}.blocks({0, 0}));
}

TEST(RouterApproachGuard, ASourceTipInsideTheBandOpensItsWayOut) {
    // A source tip in the band above a Top target, leaving rightwards.
    const Point tip{95, 90};
    const ApproachGuard g = build_approach_guard(Side::Right, Side::Top, kTarget, std::span(&tip, 1), 10, 20);
    EXPECT_EQ(g.tip_line, (Box{95, 80, 95, 100}));
    EXPECT_EQ(g.front_strip, (Box{100, 80, 200, 100}));
    EXPECT_FALSE(g.blocks({95, 85}));   // the line through the tip
    EXPECT_FALSE(g.blocks({150, 85}));  // right in front of the side
    EXPECT_TRUE(g.blocks({92, 85}));    // the band's end beyond the side

    const ApproachGuard up = build_approach_guard(Side::Top, Side::Left, kTarget, std::span(&tip, 1), 10, 20);
    // The tip is not inside the Left band: nothing opens.
    EXPECT_EQ(up.tip_line, empty_guard_box());
    const Point left_tip{90, 120};
    const ApproachGuard v = build_approach_guard(Side::Top, Side::Left, kTarget, std::span(&left_tip, 1), 10, 20);
    EXPECT_EQ(v.tip_line, (Box{80, 120, 100, 120}));
    EXPECT_EQ(v.front_strip, (Box{80, 100, 100, 150}));
    EXPECT_TRUE(v.blocks({90, 95}));
}

// The tests of blocks one axis at a time, at the tolerance edges of the band
// above a Top target, the line through a tip inside it and the strip in
// front of the side. Outside the band's open extent bit 0 is never set.
TEST(RouterApproachGuard, AxisBitsTellTheBoxesApart) {
    const Point tip{95, 90};
    const ApproachGuard g = build_approach_guard(Side::Right, Side::Top, kTarget, std::span(&tip, 1), 10, 20);
    const struct {
        float v;
        std::uint8_t x_bits;
        std::uint8_t y_bits;
    } cases[] = {
        {79.0f, 0, 0},
        {85.0f, 0, 7},
        {90.0005f, 0, 7},  // within 0.001 of the band's left end
        {92.0f, 1, 7},
        {94.9995f, 3, 7},  // within 0.001 of the tip's line
        {95.002f, 1, 7},
        {99.9995f, 5, 6},  // the strip in front of the side, grown by 0.001
        {100.0005f, 5, 6},
        {150.0f, 5, 0},
        {200.0015f, 1, 0},
        {209.9995f, 0, 0},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(g.x_bits(c.v), c.x_bits) << c.v;
        EXPECT_EQ(g.y_bits(c.v), c.y_bits) << c.v;
    }
    EXPECT_EQ(ApproachGuard{}.x_bits(0), 0);
    EXPECT_EQ(ApproachGuard{}.y_bits(0), 0);
}

TEST(RouterApproachGuard, DirectionsOfSteps) {
    const ApproachGuard g = build_approach_guard(Side::Right, Side::Top, kTarget, {}, 10, 20);
    EXPECT_TRUE(g.runs_backward({-5, 0}));
    EXPECT_FALSE(g.runs_backward({0, 5}));
    EXPECT_FALSE(g.runs_backward({-0.0005f, 0}));
    EXPECT_TRUE(g.leaves_target({0, -5}));
    EXPECT_FALSE(g.leaves_target({0, 5}));
    EXPECT_EQ(axis_class({0.0005f, 0.0005f}), AxisClass::none);
    EXPECT_EQ(axis_class({0.002f, 5}), AxisClass::x);
    EXPECT_EQ(axis_class({0, -1}), AxisClass::y);
}

}  // namespace
