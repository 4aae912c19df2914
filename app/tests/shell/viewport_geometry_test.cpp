/*
 * Checks the arithmetic behind zooming, fitting, scrolling and the canvas grid. The geometry
 * functions are called with plain numbers and compared with results worked out by hand. The grid
 * is tested in two stages: first the levels computed for a zoom, with their spacing and opacity,
 * then the line commands that drawing them leaves on a recording canvas. Both stages share the
 * same opacity ramp, so a change to it shows up in the level tables and in the drawn colours.
 */
#include "app/shell/viewport_geometry.hpp"

#include <cmath>

#include <gtest/gtest.h>

#include "app/shell/canvas_grid.hpp"
#include "tests/support/recording_canvas.hpp"

namespace app {
namespace {

TEST(ViewportGeometry, ZoomStepsClampToTheirRange) {
    struct Case {
        float zoom;
        float in;
        float out;
    };
    // A step adds or takes 0.1 and the result is held between 0.05 and 32. From 0.1 a step out
    // would reach 0 and stops at 0.05; from 31.95 a step in would reach 32.05 and stops at 32.
    for (const Case& c : {Case{1.0f, 1.1f, 0.9f}, Case{0.05f, 0.15f, 0.05f}, Case{0.1f, 0.2f, 0.05f},
                          Case{32.0f, 32.0f, 31.9f}, Case{31.95f, 32.0f, 31.85f}}) {
        EXPECT_FLOAT_EQ(zoom_step_in(c.zoom), c.in) << c.zoom;
        EXPECT_FLOAT_EQ(zoom_step_out(c.zoom), c.out) << c.zoom;
    }
}

TEST(ViewportGeometry, ZoomAboutAPointKeepsThePointUnderTheAnchor) {
    const glm::vec2 anchor{400.0f, 300.0f};
    const glm::vec2 scroll{900.0f, 700.0f};
    // The origin is the viewport size plus the margin of 40 on each axis. It is where diagram
    // point (0, 0) sits in the scrolled content.
    const glm::vec2 origin = offset_point_uniform({800.0f, 600.0f}, 40.0f);
    EXPECT_EQ(origin, glm::vec2(840.0f, 640.0f));
    EXPECT_EQ(zoom_about_point(anchor, scroll, origin, 1.5f, 1.5f), scroll);
    // The diagram point under the anchor: (scroll + anchor - origin) / zoom.
    const glm::vec2 before = (scroll + anchor - origin) / 1.0f;
    // The point under the anchor is (900 + 400 - 840, 700 + 300 - 640) = (460, 360). At zoom 2 it
    // lies at (920, 720) from the origin, so the scroll has to become (1360, 1060).
    const glm::vec2 moved = zoom_about_point(anchor, scroll, origin, 1.0f, 2.0f);
    const glm::vec2 after = (moved + anchor - origin) / 2.0f;
    EXPECT_FLOAT_EQ(after.x, before.x);
    EXPECT_FLOAT_EQ(after.y, before.y);
    EXPECT_EQ(zoom_about_point(anchor, scroll, origin, 0.0f, 2.0f), scroll) << "no zoom to scale from";
}

TEST(ViewportGeometry, FitZoomStaysBetweenFivePercentAndFullSize) {
    // The margin comes off both sides, 80 in all, and the smaller of the two ratios is held
    // between 0.05 and 1. For 4000 x 1000 in 1000 x 800 the ratios are 0.23 and 0.72, so 0.23
    // wins. The NAN row needs its own case because NAN compares false with everything, so a plain
    // test for zero or less would let it through.
    const struct {
        glm::vec2 content;
        glm::vec2 viewport;
        float zoom;
    } cases[] = {
        {{100, 100}, {1000, 800}, 1.0f},      // never magnified, not 7.2
        {{4000, 1000}, {1000, 800}, 0.23f},   // 920 / 4000
        {{200, 100}, {180, 1000}, 0.5f},      // 100 wide after the margins
        {{100, 400}, {1000, 280}, 0.5f},      // the narrower side decides
        {{100000, 10}, {1000, 1000}, 0.05f},  // never below 5 %
        {{100, 100}, {80, 1000}, 1.0f},       // no room left: as it is
        {{100, 100}, {60, 60}, 1.0f},
        {{0, 100}, {1000, 800}, 1.0f},        // nothing to fit
        {{-5, 100}, {1000, 800}, 1.0f},
        {{NAN, 100}, {1000, 800}, 1.0f},
    };
    for (const auto& c : cases) {
        EXPECT_FLOAT_EQ(fit_zoom_for_viewport(c.content, c.viewport, 40.0f), c.zoom)
            << c.content.x << "x" << c.content.y << " in " << c.viewport.x << "x" << c.viewport.y;
    }
}

TEST(ViewportGeometry, ScrollOffsetsAndExtent) {
    // The content centre (50, 25) at zoom 2 in an 800 x 600 view whose origin is (840, 640).
    EXPECT_EQ(centre_scroll_on({50.0f, 25.0f}, {840.0f, 640.0f}, {800.0f, 600.0f}, 2.0f), glm::vec2(540.0f, 390.0f));
    // On x, -1000 + 840 - 400 gives -560, which is raised to 0; on y, 640 - 300 gives 340.
    EXPECT_EQ(centre_scroll_on({-1000.0f, 0.0f}, {840.0f, 640.0f}, {800.0f, 600.0f}, 1.0f), glm::vec2(0.0f, 340.0f))
        << "never negative";
    // Adds the change in size to the scroll: 10 + 100 and 20 - 100. Unlike the centring above,
    // this result may be negative.
    EXPECT_EQ(shift_by_size_change({10.0f, 20.0f}, {800.0f, 600.0f}, {900.0f, 500.0f}), glm::vec2(110.0f, -80.0f));
    // The scaled content has a viewport and a margin on both sides: 200 + 2 * 840 = 1880 and 100 +
    // 2 * 640 = 1380.
    EXPECT_EQ(canvas_content_extent({100.0f, 50.0f}, {800.0f, 600.0f}, 2.0f, 40.0f), glm::vec2(1880.0f, 1380.0f));
    // The factor is the logarithm of 1 plus the pinch. For -2 that sum would be -1, which has no
    // logarithm, so it is held at 0.1.
    EXPECT_FLOAT_EQ(pinch_zoom_log_factor(0.5f), std::log(1.5f));
    EXPECT_FLOAT_EQ(pinch_zoom_log_factor(-2.0f), std::log(0.1f)) << "a pinch never turns the zoom round";
}

TEST(GridLevels, FadeAndOpacityRamps) {
    struct Case {
        float value;
        float fade;
        float alpha;  // of value taken as an on-screen spacing
    };
    // The fade rises in a straight line from 0.75 at zoom 0.25 to 1 at zoom 1, so 0.625, halfway,
    // gives 0.875. The opacity has two slopes: 0 to 0.03 between 8 and 16 pixels, then up to 0.07
    // at 32.
    for (const Case& c : {Case{0.1f, 0.75f, 0.0f}, Case{0.25f, 0.75f, 0.0f}, Case{0.625f, 0.875f, 0.0f},
                          Case{1.0f, 1.0f, 0.0f}, Case{8.0f, 1.0f, 0.0f}, Case{12.0f, 1.0f, 0.015f},
                          Case{16.0f, 1.0f, 0.03f}, Case{24.0f, 1.0f, 0.05f}, Case{32.0f, 1.0f, 0.07f},
                          Case{500.0f, 1.0f, 0.07f}}) {
        EXPECT_FLOAT_EQ(grid_zoom_fade(c.value), c.fade) << c.value;
        EXPECT_NEAR(grid_line_alpha(c.value), c.alpha, 1e-7f) << c.value;
    }
}

TEST(GridLevels, SpacingsAndOpacitiesPerZoom) {
    struct Case {
        const char* name;
        std::int32_t subdivisions;
        float zoom;
        std::int32_t count;
        std::int32_t ratio;
        std::array<GridLevel, 3> levels;
    };
    // Spacings are in diagram units, and opacity follows from spacing times zoom. At zoom 1/8 the
    // 20 level is only 2.5 pixels apart and is left out; 80 gives 10 pixels, so 0.0075 times the
    // fade of 0.75 is 0.005625. Levels stop once one reaches full opacity, which is why zoom 10
    // has a single level.
    const Case cases[] = {
        {"zoom 1", 4, 1.0f, 2, 4, {{{20.0f, 0.04f}, {80.0f, 0.07f}}}},
        {"zoom 1/8", 4, 0.125f, 2, 4, {{{80.0f, 0.005625f}, {320.0f, 0.0525f}}}},
        {"one subdivision is two", 1, 1.0f, 2, 2, {{{20.0f, 0.04f}, {40.0f, 0.07f}}}},
        {"zoomed in far", 4, 10.0f, 1, 4, {{{20.0f, 0.07f}}}},
        {"three levels", 2, 0.45f, 3, 2,
         {{{20.0f, 0.00375f * (0.75f + 0.2f / 3.0f)}, {40.0f, 0.035f * (0.75f + 0.2f / 3.0f)},
           {80.0f, 0.07f * (0.75f + 0.2f / 3.0f)}}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const GridLevels levels = compute_grid_levels(c.subdivisions, 20.0f, c.zoom);
        // Stops the case on a wrong count, so the loop below does not compare levels that were
        // never filled in.
        ASSERT_EQ(levels.count, c.count);
        EXPECT_EQ(levels.ratio, c.ratio);
        for (std::int32_t i = 0; i < c.count; ++i) {
            EXPECT_FLOAT_EQ(levels.levels[i].spacing, c.levels[i].spacing) << i;
            EXPECT_NEAR(levels.levels[i].alpha, c.levels[i].alpha, 1e-6f) << i;
        }
    }
    // At zoom 0 no level ever gets wider on screen, so a search for a visible one needs another
    // way to stop.
    EXPECT_GE(compute_grid_levels(4, 20.0f, 0.0f).count, 1) << "a zero zoom ends";
}

// Keeps one recording canvas for several draws and clears it first, so the returned lines belong
// to the latest call only.
struct GridDrawing {
    // Grid lines drawn over the rectangle with the origin at (10, 5).
    std::vector<ui2::DrawLineCmd> draw(const CanvasSettings& grid, float zoom, ui2::Rect visible = {0, 0, 200, 100}) {
        canvas.clear();
        diagram::render::RenderViewport view;
        view.offset = {10.0f, 5.0f};
        view.zoom = zoom;
        draw_canvas_grid(canvas.context, visible, view, grid, 7);
        return canvas.all<ui2::DrawLineCmd>();
    }
    testing::RecordingCanvas canvas;
};

TEST(CanvasGrid, DrawsEachLevelWithoutDoublingTheCoarserLines) {
    GridDrawing d;
    CanvasSettings grid;  // cell 20, 4 subdivisions, shown
    const std::vector<ui2::DrawLineCmd> lines = d.draw(grid, 1.0f);
    int fine_vertical = 0, coarse_vertical = 0, horizontal = 0;
    for (const ui2::DrawLineCmd& line : lines) {
        EXPECT_EQ(line.z, 7);
        EXPECT_FLOAT_EQ(line.thickness, 1.0f);
        EXPECT_EQ(line.color.r, 0.0f);
        if (line.from.x != line.to.x) {
            ++horizontal;
            EXPECT_FLOAT_EQ(line.from.x, 0.0f);
            EXPECT_FLOAT_EQ(line.to.x, 200.0f);
            continue;
        }
        EXPECT_FLOAT_EQ(line.from.y, 0.0f);
        EXPECT_FLOAT_EQ(line.to.y, 100.0f);
        const float index = (line.from.x - 10.0f) / 20.0f;
        EXPECT_FLOAT_EQ(index, std::round(index)) << "on the cell lines through the origin";
        // The line's opacity tells which level drew it: at zoom 1 the 80 spacing has 0.07 and the
        // 20 spacing 0.04. The coarse lines must fall on every fourth cell and the fine ones must
        // leave those out, or two translucent lines would add up to a darker one.
        if (std::abs(line.color.a - 0.07f) < 1e-6f) {
            ++coarse_vertical;
            EXPECT_EQ(static_cast<int>(std::round(index)) % 4, 0);
        } else {
            ++fine_vertical;
            EXPECT_NEAR(line.color.a, 0.04f, 1e-6f);
            EXPECT_NE(static_cast<int>(std::round(index)) % 4, 0) << "the coarse level draws those";
        }
    }
    // x = 10 + 20 i over [0, 200.5]: i = 0..9; the coarse level i = 0, 4, 8.
    EXPECT_EQ(coarse_vertical, 3);
    // Ten positions are in view and three belong to the coarse level, which leaves seven.
    EXPECT_EQ(fine_vertical, 7);
    // y = 5 + 20 j over [0, 100.5]: j = 0..4; the coarse level j = 0, 4.
    EXPECT_EQ(horizontal, 5);
}

TEST(CanvasGrid, NothingWhenHiddenOrWithoutCells) {
    GridDrawing d;
    CanvasSettings hidden;
    hidden.grid_visible = false;
    EXPECT_TRUE(d.draw(hidden, 1.0f).empty());
    // NAN is listed beside zero and a negative size because it fails every comparison and has to
    // be turned away as well.
    for (float cell : {0.0f, -20.0f, NAN}) {
        CanvasSettings empty;
        empty.grid_cell_size = cell;
        EXPECT_TRUE(d.draw(empty, 1.0f).empty()) << cell;
    }
}

TEST(CanvasGrid, AtMostFiveHundredLinesPerLevelAndDirection) {
    GridDrawing d;
    CanvasSettings grid;
    grid.grid_subdivisions = 2;
    // Zoom 0.45: levels 9, 18 and 36 px apart over a view 40,000 px wide.
    const std::vector<ui2::DrawLineCmd> lines = d.draw(grid, 0.45f, {0, 0, 40000, 10});
    int vertical = 0;
    for (const ui2::DrawLineCmd& line : lines) vertical += line.from.x == line.to.x ? 1 : 0;
    // Across 40,000 pixels the three levels would need roughly 4,400, 2,200 and 1,100 lines, so
    // each of them reaches the limit of 500.
    EXPECT_EQ(vertical, 1500);
    EXPECT_EQ(lines.size() - static_cast<std::size_t>(vertical), 1u) << "one horizontal line, on the last level";
}

}  // namespace
}  // namespace app
