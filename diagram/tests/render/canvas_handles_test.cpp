/*
 * Checks that handle points computed in diagram units land on the right pixels. The points go from
 * handle_points into the corner and port drawing calls, which turn them into recorded commands
 * through a viewport with zoom 2 and offset (5, 7). Positions scale with the zoom, while handle
 * sizes stay in pixels.
 */
#include "diagram/render/canvas_handles.hpp"

#include <gtest/gtest.h>

#include "diagram/interaction/hit_test.hpp"
#include "tests/support/recorded_drawing.hpp"

namespace {

using namespace diagram::render;

TEST(CanvasHandles, HandlesSitOnTheGrownBoxAtAFixedPixelSize) {
    // A margin of 8 turns x 10..110 and y 20..60 into 2..118 and 12..68. Corners come first, then
    // edge midpoints, and the drawing checks below depend on that order.
    const std::array<glm::vec2, 8> points = diagram::interaction::handle_points({10, 20, 100, 40}, 8.0f);
    const std::array<glm::vec2, 8> want = {glm::vec2{2, 12}, {118, 12}, {118, 68}, {2, 68},
                                           glm::vec2{60, 12}, {118, 40}, {60, 68}, {2, 40}};
    EXPECT_EQ(points, want);

    RenderViewport view;
    view.zoom = 2.0f;
    view.offset = {5.0f, 7.0f};
    diagram_test::Recording drawn;
    draw_corner_handles(drawn.context, points, view, 30);
    draw_port_handles(drawn.context, points, view, 30);
    const auto squares = drawn.all<ui2::FillRoundedRectCmd>();
    const auto outlines = drawn.all<ui2::StrokeRoundedRectCmd>();
    const auto discs = drawn.all<ui2::FillCircleCmd>();
    const auto rings = drawn.all<ui2::StrokeCircleCmd>();
    ASSERT_EQ(squares.size(), 4u);
    ASSERT_EQ(outlines.size(), 4u);
    ASSERT_EQ(discs.size(), 4u);
    ASSERT_EQ(rings.size(), 4u);
    EXPECT_EQ(squares[0]->rect.x, 2 * 2 + 5 - 5.0f);
    EXPECT_EQ(squares[0]->rect.y, 12 * 2 + 7 - 5.0f);
    EXPECT_EQ(squares[0]->rect.width, 10.0f) << "not zoomed";
    EXPECT_EQ(squares[0]->z, 40);
    EXPECT_EQ(outlines[0]->z, 41);
    // Disc 1 is points[5], the right midpoint, because the first four points are corners.
    EXPECT_EQ(discs[1]->center, glm::vec2(118 * 2 + 5, 40 * 2 + 7));
    EXPECT_EQ(discs[1]->radius, 6.0f);
    EXPECT_EQ(rings[1]->z, 41);

    drawn.clear();
    draw_dashed_segment(drawn.context, {0, 0}, {10, 10}, view, 30);
    const auto dashes = drawn.all<ui2::DashedLineCmd>();
    ASSERT_EQ(dashes.size(), 1u);
    EXPECT_EQ(dashes[0]->from, glm::vec2(5, 7));
    EXPECT_EQ(dashes[0]->to, glm::vec2(25, 27));
    EXPECT_EQ(dashes[0]->z, 50);
}

}  // namespace
