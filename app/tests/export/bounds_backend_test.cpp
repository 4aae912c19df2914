/*
 * Tests measuring a drawing instead of painting it. BoundsBackend takes the same calls as a real
 * render backend and widens one min/max box by the extent of each primitive. layer_pixel_box then
 * turns such a box into whole pixels within a canvas, or into nothing if no usable area remains.
 * The cases pin down how far each primitive reaches and which input yields no box.
 */
#include "app/export/bounds_backend.hpp"

#include <functional>
#include <limits>

#include <gtest/gtest.h>

#include "diagram/geometry/bounds.hpp"
#include "ui2/element_renderer/offscreen_render_context.hpp"

namespace {

namespace ex = app::export_utils;

// One drawing call and the box it should leave in a fresh backend.
struct DrawCase {
    const char* what;
    std::function<void(ui2::IUIRenderBackend&)> draw;
    diagram::geometry::Bounds want;
};

TEST(BoundsBackend, EachPrimitiveWidensTheBoxByItsExtent) {
    const glm::vec4 c{1.0f};
    const glm::vec2 square[] = {{0, 0}, {4, 0}, {4, 4}, {0, 4}};
    // Quads are given by centre and size: {5, 5} with {4, 2} spans 3 to 7 and 4 to 6. Rects are
    // given by corner and size, so {1, 2, 3, 4} ends at 4 and 6. Strokes grow by their full width
    // on each side, not half: radius 3 and width 1 around 5 reach from 1 to 9. Dashes and gaps are
    // equally long, so dashes of 3 cover 0 to 3 and 6 to 9, and the next would start at 12, past
    // the end.
    const DrawCase cases[] = {
        {"quad", [&](auto& b) { b.fill_quad({5, 5}, {4, 2}, c, 0); }, {3, 4, 7, 6}},
        {"textured quad", [&](auto& b) { b.draw_textured_quad({}, {0, 0}, {2, 2}, {0, 0, 1, 1}, c, 0); },
         {-1, -1, 1, 1}},
        {"line grown by its full width", [&](auto& b) { b.draw_line({0, 0}, {10, 0}, c, 0, 2); }, {-2, -2, 12, 2}},
        {"circle", [&](auto& b) { b.fill_circle({5, 5}, c, 0, 3); }, {2, 2, 8, 8}},
        {"circle stroke", [&](auto& b) { b.stroke_circle({5, 5}, c, 0, 3, 1); }, {1, 1, 9, 9}},
        {"curve with its control point", [&](auto& b) { b.draw_quadratic_bezier({0, 0}, {5, -10}, {10, 0}, c, 0, 1); },
         {-1, -11, 11, 1}},
        {"rounded rect", [&](auto& b) { b.fill_rounded_rect({1, 2, 3, 4}, c, 0, {}); }, {1, 2, 4, 6}},
        {"rounded rect stroke", [&](auto& b) { b.stroke_rounded_rect({1, 2, 3, 4}, c, 0, {}, 1); }, {0, 1, 5, 7}},
        {"rect stroke through the rounded one", [&](auto& b) { b.stroke_rect({1, 2, 3, 4}, c, 0, 1); }, {0, 1, 5, 7}},
        {"gradient", [&](auto& b) { b.fill_linear_gradient_rect({1, 2, 3, 4}, 0, 0, c, c, {0, 0}, {1, 0}); },
         {1, 2, 4, 6}},
        {"triangle", [&](auto& b) { b.fill_triangle({0, 5}, {3, -1}, {6, 2}, c, 0); }, {0, -1, 6, 5}},
        {"ellipse stroke", [&](auto& b) { b.stroke_ellipse({0, 0}, c, 0, 4, 2, 1); }, {-5, -3, 5, 3}},
        {"polygon as a fan", [&](auto& b) { b.fill_polygon(square, 4, c, 0); }, {0, 0, 4, 4}},
        {"polyline as lines", [&](auto& b) { b.draw_polyline(square, 3, c, 0, 1); }, {-1, -1, 5, 5}},
        {"dashes of 3 over 10 stop at 9", [&](auto& b) { b.draw_dashed_line({0, 0}, {10, 0}, c, 0, 3, 0); },
         {0, 0, 9, 0}},
        {"dashes of 4 over 10 end cut at 10", [&](auto& b) { b.draw_dashed_line({0, 0}, {10, 0}, c, 0, 4, 0); },
         {0, 0, 10, 0}},
        {"dashed rect", [&](auto& b) { b.stroke_dashed_rect({0, 0, 8, 8}, c, 0, 2, 0); }, {0, 0, 8, 8}},
    };
    for (const DrawCase& t : cases) {
        SCOPED_TRACE(t.what);
        // A new backend for each case, because the box only ever grows.
        ex::BoundsBackend backend;
        t.draw(backend);
        EXPECT_FLOAT_EQ(backend.min.x, t.want.min_x);
        EXPECT_FLOAT_EQ(backend.min.y, t.want.min_y);
        EXPECT_FLOAT_EQ(backend.max.x, t.want.max_x);
        EXPECT_FLOAT_EQ(backend.max.y, t.want.max_y);
    }
}

// Covers calls that must not touch the box: shadows, clips, and shapes with too few points or no
// length. One point makes no segment, two make no triangle, and a dashed line from a point to
// itself has no dash.
TEST(BoundsBackend, WhatDrawsNothingLeavesTheBoxEmpty) {
    const glm::vec4 c{1.0f};
    const glm::vec2 points[] = {{0, 0}, {5, 5}};
    ex::BoundsBackend backend;
    EXPECT_TRUE(backend.empty());
    backend.draw_box_shadow({0, 0, 50, 50}, c, 0, 4, {2, 2}, 8, 1);
    backend.set_clip_rect({0, 0, 10, 10});
    backend.set_clip(true, {0, 0, 10, 10});
    backend.clear_clip_rect();
    backend.draw_polyline(points, 1, c, 0, 1);
    backend.fill_polygon(points, 2, c, 0);
    backend.draw_dashed_line({3, 3}, {3, 3}, c, 0, 2, 1);
    EXPECT_TRUE(backend.empty());
    // Empty means min at plus infinity and max at minus infinity, so the first point drawn sets
    // both ends without a special case.
    EXPECT_EQ(backend.min.x, std::numeric_limits<float>::infinity());
    EXPECT_EQ(backend.max.y, -std::numeric_limits<float>::infinity());

    // A clip does not limit the box.
    backend.set_clip_rect({0, 0, 1, 1});
    backend.fill_quad({20, 20}, {2, 2}, c, 0);
    // The quad's centre 20 plus half its width of 2, although the clip ends at 1.
    EXPECT_FLOAT_EQ(backend.max.x, 21.0f);
}

TEST(BoundsBackend, MeasuresWhatAContextDrawsThroughIt) {
    ex::BoundsBackend backend;
    ui2::OffscreenRenderContext context(backend, ui2::TextServices{}, nullptr, nullptr);
    // Reaches 40 and 60, its corner plus its size, and so sets the maximum; the triangle below
    // sets the minimum with -5 and -8.
    context.fill_rect({10, 20, 30, 40}, glm::vec4(1.0f), 0);
    const glm::vec2 triangle[] = {{-5, 0}, {0, -8}, {5, 0}};
    context.fill_polygon(triangle, 3, glm::vec4(1.0f), 0);
    // Without text services text draws nothing.
    context.draw_text(ui2::FontHandle{}, 16, "far away", {500, 500}, glm::vec4(1.0f), 0);
    EXPECT_FLOAT_EQ(backend.min.x, -5.0f);
    EXPECT_FLOAT_EQ(backend.min.y, -8.0f);
    EXPECT_FLOAT_EQ(backend.max.x, 40.0f);
    EXPECT_FLOAT_EQ(backend.max.y, 60.0f);
}

// Edges are scaled, rounded outwards and widened by two pixels, then cut to the canvas. With scale
// 2, 10 to 20 becomes 20 to 40, then 18 to 42: x 18, width 24. With 1.5 to 2.25 the edges become 1
// and 3, then -1 and 5, and the cut leaves 0 to 5.
TEST(LayerPixelBox, MeasuredBoxGrowsByTwoPixelsAndIsCutToTheCanvas) {
    const float inf = std::numeric_limits<float>::infinity();
    const float nan = std::numeric_limits<float>::quiet_NaN();
    // Spans 0 to 100 on both axes. A canvas with another origin only limits the box; the result
    // stays in the same coordinates, so 110 to 120 starts at 108 and not at 8.
    const ui2::Rect canvas{0, 0, 100, 100};
    struct Case {
        const char* what;
        glm::vec2 min, max;
        ui2::Rect canvas;
        float scale;
        // No value means nothing to draw. The inverted infinities of an empty BoundsBackend end up
        // here, as do NaN, infinite extents and a zero scale, none of which can become an integer
        // pixel size.
        std::optional<ex::PixelBox> want;
    };
    const Case cases[] = {
        {"scaled", {10, 10}, {20, 30}, canvas, 2.0f, ex::PixelBox{18, 18, 24, 44}},
        {"fractional edges round outwards", {1.5f, 1.5f}, {2.25f, 2.25f}, canvas, 1.0f, ex::PixelBox{0, 0, 5, 5}},
        {"cut to the canvas", {-50, 90}, {50, 150}, canvas, 1.0f, ex::PixelBox{0, 88, 52, 12}},
        {"canvas away from the origin", {110, 110}, {120, 120}, {100, 100, 50, 50}, 1.0f,
         ex::PixelBox{108, 108, 14, 14}},
        {"outside the canvas", {200, 200}, {210, 210}, canvas, 1.0f, std::nullopt},
        {"nothing measured", {inf, inf}, {-inf, -inf}, canvas, 1.0f, std::nullopt},
        {"not a number", {nan, 0}, {10, 10}, canvas, 1.0f, std::nullopt},
        {"infinite extent", {0, 0}, {inf, 10}, canvas, 1.0f, std::nullopt},
        {"zero scale", {0, 0}, {10, 10}, canvas, 0.0f, std::nullopt},
        {"infinite canvas", {0, 0}, {10, 10}, {0, 0, inf, 100}, 1.0f, std::nullopt},
    };
    for (const Case& t : cases) {
        SCOPED_TRACE(t.what);
        const std::optional<ex::PixelBox> got = ex::layer_pixel_box(t.min, t.max, t.canvas, t.scale);
        // Stops before the comparison below, which reads the wanted box whenever a box was
        // returned.
        ASSERT_EQ(got.has_value(), t.want.has_value());
        if (got) {
            EXPECT_EQ(got->x, t.want->x);
            EXPECT_EQ(got->y, t.want->y);
            EXPECT_EQ(got->width, t.want->width);
            EXPECT_EQ(got->height, t.want->height);
        }
    }
}

}  // namespace
