/*
 * Checks the arithmetic that places a diagram in its card and the renderer that records drawing
 * commands and replays them. The first tests call the fit, zoom, pan and height functions on a
 * bare viewport. The later ones draw through a renderer holding a pointer to a viewport the test
 * keeps, so a change made to that viewport between two draws shows in the next. A draw counter and
 * the viewport's record count tell a fresh recording from a replay.
 */
#include "app/markdown/block_viewport.hpp"

#include <gtest/gtest.h>

#include "card_fixture.hpp"
#include "tests/support/recording_canvas.hpp"

namespace diagram::markdown {
namespace {

using app::testing::drawn_content;

// Bounds are left, top, right, bottom. The fit leaves 20 on each side: for a width of 1200 in 640,
// (640 - 40) / 1200 = 0.5, and the pan is (640 - 600) / 2 = 20 and (400 - 180) / 2 = 110. The
// scale stays between 0.1 and 1.
TEST(FitViewport, CentresTheDiagramAtAScaleThatFits) {
    struct Case {
        const char* what;
        std::array<float, 4> bounds;
        glm::vec2 canvas;
        float zoom;
        glm::vec2 pan;
    };
    const Case cases[] = {
        {"wide diagram, half size", {0, 0, 1200, 360}, {640, 400}, 0.5f, {20, 110}},
        {"small diagram stays at natural size", {0, 0, 100, 50}, {640, 400}, 1.0f, {270, 175}},
        {"offset bounds are centred", {100, 100, 200, 150}, {640, 400}, 1.0f, {170, 75}},
        {"never below a tenth", {0, 0, 100000, 10}, {640, 400}, 0.1f, {-4680, 199.5f}},
        {"no canvas: natural size", {0, 0, 100, 100}, {0, 0}, 1.0f, {-50, -50}},
    };
    for (const Case& c : cases) {
        DiagramBlockViewport v;
        fit_viewport(c.bounds, v, c.canvas);
        EXPECT_FLOAT_EQ(v.zoom, c.zoom) << c.what;
        EXPECT_FLOAT_EQ(v.pan.x, c.pan.x) << c.what;
        EXPECT_FLOAT_EQ(v.pan.y, c.pan.y) << c.what;
        EXPECT_FALSE(v.needs_fit) << c.what;
        EXPECT_EQ(v.fitted_size, c.canvas) << c.what;
    }
}

// A diagram only 0.5 wide gives no usable scale, so zoom and pan keep their values. The fit still
// counts as done, and the canvas size is noted.
TEST(FitViewport, DegenerateBoundsOnlyRecordTheCanvas) {
    DiagramBlockViewport v;
    v.zoom = 2.0f;
    v.pan = {5, 6};
    fit_viewport({0, 0, 0.5f, 300}, v, {640, 400});
    EXPECT_FLOAT_EQ(v.zoom, 2.0f);
    EXPECT_EQ(v.pan, glm::vec2(5, 6));
    EXPECT_FALSE(v.needs_fit);
    EXPECT_EQ(v.fitted_size, glm::vec2(640, 400));
}

// One step multiplies or divides by 1.2 and is then clamped: 3.5 * 1.2 = 4.2 becomes 4, and 0.11 /
// 1.2 = 0.092 becomes 0.1.
TEST(ZoomViewport, ClampsAndKeepsTheCentreFixed) {
    struct Case {
        const char* what;
        bool in;
        float zoom;
        float want;
    };
    const Case cases[] = {
        {"in at the top", true, 4.0f, 4.0f},   {"in to the top", true, 3.5f, 4.0f},
        {"in", true, 1.0f, 1.2f},              {"out at the bottom", false, 0.1f, 0.1f},
        {"out", false, 1.0f, 0.8333333f},      {"out to the bottom", false, 0.11f, 0.1f},
    };
    for (const Case& c : cases) {
        DiagramBlockViewport v;
        v.zoom = c.zoom;
        v.pan = {30, -20};
        // The zoom functions take no canvas size; the centre they hold still comes from the size
        // of the last fit, here (320, 200).
        v.fitted_size = {640, 400};
        // The diagram point under the canvas centre.
        const glm::vec2 centre{320, 200};
        const glm::vec2 before = (centre - v.pan) / v.zoom;
        if (c.in) {
            zoom_in(v, kCardMinZoom, kCardMaxZoom);
        } else {
            zoom_out(v, kCardMinZoom, kCardMaxZoom);
        }
        EXPECT_FLOAT_EQ(v.zoom, c.want) << c.what;
        const glm::vec2 after = (centre - v.pan) / v.zoom;
        EXPECT_NEAR(after.x, before.x, 1e-3) << c.what;
        EXPECT_NEAR(after.y, before.y, 1e-3) << c.what;
        // At a limit the pan has to stay exactly as it was, or repeated clicks would make the
        // picture creep.
        if (c.want == c.zoom) {
            EXPECT_EQ(v.pan, glm::vec2(30, -20)) << c.what;
        }
    }
}

TEST(ZoomViewport, AtAPointAndPan) {
    DiagramBlockViewport v;
    // From zoom 1 and pan 0, keeping (100, 100) in place at zoom 2 needs a pan of 100 - 100 * 2 =
    // -100.
    zoom_at(v, {100, 100}, 2.0f, 0.05f, 32.0f);
    EXPECT_FLOAT_EQ(v.zoom, 2.0f);
    EXPECT_EQ(v.pan, glm::vec2(-100, -100));
    pan_by(v, {10, 5});
    EXPECT_EQ(v.pan, glm::vec2(-90, -95));
    v.needs_fit = false;
    request_fit(v);
    EXPECT_TRUE(v.needs_fit);
}

// The height is the scaled diagram plus 40, and 24 more with a toolbar: 100 + 40 + 24 = 164. At
// width 660 the scale is (660 - 40) / 1240 = 0.5, so 400 gives 200 + 40 = 240.
TEST(DiagramCardHeight, FollowsTheWidthWithinItsLimits) {
    struct Case {
        std::array<float, 4> bounds;
        bool toolbar;
        float width;
        float want;
    };
    const Case cases[] = {
        {{0, 0, 200, 100}, true, 640, 164},   // natural size
        {{0, 0, 200, 100}, false, 640, 140},  //
        {{0, 0, 1240, 400}, false, 660, 240}, // half size
        {{0, 0, 200, 5000}, true, 640, 600},  // capped
        {{0, 0, 200, 0.5f}, true, 640, 100},  // degenerate: the minimum
    };
    for (const Case& c : cases) {
        EXPECT_FLOAT_EQ(diagram_card_height(c.bounds, c.toolbar, c.width, 100, 600), c.want) << c.bounds[3];
    }
}

class BlockRenderer : public ::testing::Test {
protected:
    std::shared_ptr<int> draws = std::make_shared<int>(0);
    DiagramBlockViewport viewport;
    app::testing::RecordingCanvas canvas;
    // Declared after the counter and the viewport because its initialiser uses both, and members
    // are initialised in order of declaration.
    CanvasRenderFn render = make_diagram_block_renderer(drawn_content({0, 0, 1200, 360}, draws), &viewport);

    std::vector<ui2::FillRectCmd> rects() { return canvas.all<ui2::FillRectCmd>(); }
};

// The cached origin is the area's corner plus the fitted pan: 10 + 20 = 30 and 20 + 110 = 130. The
// 10 by 10 rectangle comes out at 5 by 5 at half scale.
TEST_F(BlockRenderer, FitsAndRecordsOnTheFirstDraw) {
    render(canvas.context, {10, 20, 640, 400}, 3);
    EXPECT_EQ(*draws, 1);
    EXPECT_EQ(viewport.record_count, 1);
    EXPECT_TRUE(viewport.cache_valid);
    EXPECT_FLOAT_EQ(viewport.zoom, 0.5f);
    EXPECT_EQ(viewport.cached_layer, 3);
    EXPECT_EQ(viewport.cached_origin, glm::vec2(30, 130));
    ASSERT_EQ(viewport.commands.size(), 1u);
    ASSERT_EQ(rects().size(), 1u);
    app::testing::expect_rect(rects()[0].rect, {30, 130, 5, 5});
}

// Moving the area or panning only shifts the recorded commands. At y = -80 the rectangle lands at
// -80 + 110 = 30, and the pan of 7 then moves it from 30 to 37, with the content drawn just once.
TEST_F(BlockRenderer, ScrollingReplaysTheRecordingShifted) {
    render(canvas.context, {10, 20, 640, 400}, 3);
    canvas.clear();
    render(canvas.context, {10, -80, 640, 400}, 3);
    pan_by(viewport, {7, 0});
    render(canvas.context, {10, -80, 640, 400}, 3);
    EXPECT_EQ(*draws, 1);
    EXPECT_EQ(viewport.record_count, 1);
    ASSERT_EQ(rects().size(), 2u);
    app::testing::expect_rect(rects()[0].rect, {30, 30, 5, 5});
    app::testing::expect_rect(rects()[1].rect, {37, 30, 5, 5});
}

// A replay can be shifted but not rescaled or moved to another layer, so each of these three
// changes costs one new recording.
TEST_F(BlockRenderer, ZoomFitAndLayerRecordAgain) {
    render(canvas.context, {0, 0, 640, 400}, 3);
    zoom_in(viewport, kCardMinZoom, kCardMaxZoom);
    render(canvas.context, {0, 0, 640, 400}, 3);
    EXPECT_EQ(viewport.record_count, 2);
    render(canvas.context, {0, 0, 640, 400}, 4);
    EXPECT_EQ(viewport.record_count, 3);
    request_fit(viewport);
    render(canvas.context, {0, 0, 640, 400}, 4);
    EXPECT_FLOAT_EQ(viewport.zoom, 0.5f);
    EXPECT_EQ(viewport.record_count, 4);
    EXPECT_EQ(*draws, 4);
    EXPECT_EQ(viewport.commands.size(), 1u);  // each recording replaces the last
}

TEST_F(BlockRenderer, RefitsOnlyWhenTheRoundedSizeChanges) {
    struct Case {
        float from;
        float to;
        bool refits;
    };
    // Sizes are compared after rounding: 640.4 and 640.6 become 640 and 641, while 640.49 still
    // rounds to 640. Tiny layout changes therefore do not throw away the user's zoom.
    const Case cases[] = {{640.4f, 640.6f, true}, {640.2f, 640.4f, false}, {640.0f, 640.49f, false}};
    for (const Case& c : cases) {
        DiagramBlockViewport v;
        CanvasRenderFn r = make_diagram_block_renderer(drawn_content({0, 0, 1200, 360}), &v);
        r(canvas.context, {0, 0, c.from, 400}, 0);
        v.zoom = 0.25f;  // a refit would undo this
        r(canvas.context, {0, 0, c.to, 400}, 0);
        EXPECT_EQ(v.zoom != 0.25f, c.refits) << c.from << " to " << c.to;
    }
}

TEST_F(BlockRenderer, NothingWithoutADrawFunction) {
    auto content = std::make_shared<DiagramBlockContent>();
    content->bounds = {0, 0, 100, 100};
    DiagramBlockViewport v;
    make_diagram_block_renderer(content, &v)(canvas.context, {0, 0, 640, 400}, 0);
    EXPECT_TRUE(canvas.list.commands.empty());
    // The fit is still pending, so the draw gave up before touching the viewport.
    EXPECT_TRUE(v.needs_fit);
    EXPECT_EQ(v.record_count, 0);
}

}  // namespace
}  // namespace diagram::markdown
