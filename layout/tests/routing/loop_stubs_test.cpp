/*
 * Checks how the two ends of a self loop are placed on a box and then joined to a route.
 * plan_loop_stubs picks an attachment point and an outer stub end for source and target, given
 * optional ports and nearby obstacles. attach_loop_stubs takes that plan and adds the attachment
 * points around a route that runs between the stub ends.
 */
#include "layout/routing/loop_stubs.hpp"

#include <gtest/gtest.h>

namespace {

using namespace diagram::layout;
using diagram::EdgePortPin;
using diagram::PortAxis;

// Unequal sides keep the midpoints apart: 25 down the left or right side, 50 along the top or
// bottom.
const ui2::Rect kBox{0, 0, 100, 50};

void expect_near(glm::vec2 got, glm::vec2 want) {
    // The tolerance is far below the 0.01 in the expected 20.01 stub length, so a stub of exactly
    // 20 would fail.
    EXPECT_NEAR(got.x, want.x, 1e-4f);
    EXPECT_NEAR(got.y, want.y, 1e-4f);
}

TEST(LoopStubs, PlacementOfBothEnds) {
    struct Case {
        const char* what;
        std::optional<EdgePortPin> source, target;
        std::vector<ui2::Rect> obstacles;
        LoopStubs expected;
    };
    // With two ports, the left and top stub ends lie 50.01 + 30.01 = 80.02 apart along the axes,
    // against 110.02 for left and bottom. For obstacles, the right stub ends at x = 120.01: a box
    // starting at 130 blocks it, one starting at 140.5 does not.
    const Case cases[] = {
        {"side port, target at mid-height of the same side", EdgePortPin{PortAxis::left_right, 10.0f}, std::nullopt, {},
         {{100, 10}, {100, 25}, {120.01f, 10}, {120.01f, 25}, true}},
        {"bottom port, target at the bottom middle", EdgePortPin{PortAxis::top_bottom, 10.0f}, std::nullopt, {},
         {{10, 50}, {50, 50}, {10, 70.01f}, {50, 70.01f}, true}},
        {"target port only, source placed after it", std::nullopt, EdgePortPin{PortAxis::top_bottom, 80.0f}, {},
         {{50, 50}, {80, 50}, {50, 70.01f}, {80, 70.01f}, true}},
        {"two ports: the shortest pair of stubs wins", EdgePortPin{PortAxis::left_right, 10.0f}, EdgePortPin{PortAxis::top_bottom, 30.0f}, {},
         {{0, 10}, {30, 0}, {-20.01f, 10}, {30, -20.01f}, true}},
        // Equal costs on both sides: the far side, tried first, stays.
        {"equal costs keep the earlier candidate", EdgePortPin{PortAxis::left_right, 10.0f}, EdgePortPin{PortAxis::left_right, 40.0f}, {},
         {{100, 10}, {100, 40}, {120.01f, 10}, {120.01f, 40}, true}},
        {"an obstacle beside the far side moves both ends to the near side", EdgePortPin{PortAxis::left_right, 10.0f}, std::nullopt,
         {ui2::Rect{130, 0, 40, 50}}, {{0, 10}, {0, 25}, {-20.01f, 10}, {-20.01f, 25}, true}},
        {"obstacles on both sides leave nothing", EdgePortPin{PortAxis::left_right, 10.0f}, std::nullopt,
         {ui2::Rect{130, 0, 40, 50}, ui2::Rect{-70, 0, 40, 50}}, {}},
        {"an obstacle beyond the margin does not block", EdgePortPin{PortAxis::left_right, 10.0f}, std::nullopt,
         {ui2::Rect{140.5f, 0, 40, 50}}, {{100, 10}, {100, 25}, {120.01f, 10}, {120.01f, 25}, true}},
        {"the same port at both ends meets itself", EdgePortPin{PortAxis::left_right, 10.0f}, EdgePortPin{PortAxis::left_right, 10.0f}, {},
         {{100, 10}, {0, 10}, {120.01f, 10}, {-20.01f, 10}, true}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const LoopStubs s = plan_loop_stubs(kBox, c.source, c.target, c.obstacles);
        EXPECT_EQ(s.found, c.expected.found);
        // The points are compared even when nothing was found, so a failed plan must still hold
        // default values.
        expect_near(s.source_point, c.expected.source_point);
        expect_near(s.target_point, c.expected.target_point);
        expect_near(s.source_stub_end, c.expected.source_stub_end);
        expect_near(s.target_stub_end, c.expected.target_stub_end);
    }
}

TEST(LoopStubs, AttachingJoinsTheStubsToTheRoute) {
    const LoopStubs s = plan_loop_stubs(kBox, EdgePortPin{PortAxis::left_right, 10.0f}, std::nullopt, {});
    std::vector<glm::vec2> one{{5, 5}};
    attach_loop_stubs(one, s);
    EXPECT_EQ(one, (std::vector<glm::vec2>{{5, 5}}));

    // In numbers: (100, 10), (120.01, 10), (120.01, 25), (100, 25).
    const std::vector<glm::vec2> joined{s.source_point, s.source_stub_end, s.target_stub_end, s.target_point};
    std::vector<glm::vec2> route{s.source_stub_end, s.target_stub_end};
    attach_loop_stubs(route, s);
    EXPECT_EQ(route, joined);

    // A route that already starts at the attachment point keeps it once.
    std::vector<glm::vec2> repeated{s.source_point, s.source_stub_end, s.target_stub_end};
    attach_loop_stubs(repeated, s);
    EXPECT_EQ(repeated, joined);
}

}  // namespace
