/*
 * Checks the debug overlay that is drawn over a finished layout. One scene combines edge routes
 * and node boxes from the layout result with layers, proxies and dummies from the debug report.
 * The overlay is drawn once at zoom 2, and the recorded commands are then checked by kind.
 */
#include "diagram/render/layout_debug_overlay.hpp"

#include <gtest/gtest.h>

#include "../support/recorded_drawing.hpp"

namespace {

using diagram::layout::LayoutDebugNode;
using diagram::layout::LayoutDebugReport;
using diagram::layout::LayoutResult;
using diagram::render::LayoutDebugStyle;
using diagram::render::RenderViewport;

LayoutDebugNode real(std::uint32_t id, std::int32_t layer, glm::vec2 position, bool proxy = false) {
    LayoutDebugNode n;
    n.id = id;
    n.layer = layer;
    n.position = position;
    n.is_proxy = proxy;
    return n;
}

// The waypoint index counts the inner points of the edge's route, without its ends. Waypoint 0 of
// edge 1 is therefore (50, 10), the second point of its route.
LayoutDebugNode dummy(std::uint32_t id, std::uint32_t edge, std::int32_t waypoint) {
    LayoutDebugNode n;
    n.id = id;
    n.is_dummy = true;
    n.edge_id = edge;
    n.waypoint_index = waypoint;
    return n;
}

TEST(LayoutDebugOverlay, RoutesMarkersHighlightsAndOneLabelPerLayer) {
    LayoutResult layout;
    layout.edge_routes[1] = {{10, 10}, {50, 10}, {50, 80}};
    layout.edge_routes[2] = {{0, 0}, {5, 0}};  // two points: no bend, no marker
    // The highlight takes its box from here, scaled by 2 to {200, 200, 80, 40}. Only node 7 is
    // marked as a proxy, so there is one highlight.
    layout.nodes[7] = {100, 100, 40, 20, 0};
    LayoutDebugReport report;
    report.components.resize(2);
    report.components[0].nodes = {real(7, -3, {100, 100}, true), real(8, -3, {300, 300}), dummy(9, 1, 0),
                                  dummy(10, 2, 0)};
    report.components[1].nodes = {real(11, -3, {0, 0})};
    RenderViewport v;
    v.zoom = 2.0f;
    diagram_test::Recording rec;
    diagram::render::draw_layout_debug_overlay(rec.context, layout, report, LayoutDebugStyle{}, v, 0);

    const auto lines = rec.all<ui2::DrawLineCmd>();
    // A route of n points gives n - 1 lines: two for edge 1 and one for edge 2.
    ASSERT_EQ(lines.size(), 3u);
    EXPECT_EQ(lines[0]->from, glm::vec2(20, 20));
    EXPECT_EQ(lines[0]->to, glm::vec2(100, 20));
    EXPECT_EQ(lines[1]->to, glm::vec2(100, 160));
    const auto bends = rec.all<ui2::FillCircleCmd>();
    ASSERT_EQ(bends.size(), 1u);
    EXPECT_EQ(bends[0]->center, glm::vec2(100, 20));
    EXPECT_FLOAT_EQ(bends[0]->radius, 7.0f);

    const auto fills = rec.all<ui2::FillRoundedRectCmd>();
    ASSERT_EQ(fills.size(), 2u);  // the highlight, then the one marker that has a route point
    EXPECT_EQ(fills[0]->rect, (ui2::Rect{200, 200, 80, 40}));
    EXPECT_FLOAT_EQ(fills[0]->radii.top_left, 4.0f);
    // The marker is centred on the bend: (50, 10) at zoom 2 is (100, 20), less half of 20 on each
    // axis.
    EXPECT_EQ(fills[1]->rect, (ui2::Rect{90, 10, 20, 20}));
    EXPECT_FLOAT_EQ(fills[1]->radii.top_left, 5.0f);
    ASSERT_EQ(rec.all<ui2::StrokeRoundedRectCmd>().size(), 1u);

    // Layer -3 twice in the first component gives one label, at the first
    // position; the second component draws its own.
    const auto texts = rec.all<ui2::TextInRectCmd>();
    ASSERT_EQ(texts.size(), 2u);
    EXPECT_EQ(texts[0]->text, "L-3");
    // The label ends at the node's left: 100 * 2 - 60 = 140.
    EXPECT_EQ(texts[0]->rect, (ui2::Rect{140, 200, 60, 32}));
    EXPECT_EQ(texts[1]->rect, (ui2::Rect{-60, 0, 60, 32}));
}

}  // namespace
