/*
 * Draws the canvas's status overlay into a recorder and checks the commands it leaves, by kind and
 * by layer. Each test starts from a bare app state, switches on a gesture or a state such as the
 * marquee, the guides or a running layout, and reads back rectangles, colours and texts. The
 * layers expected are those for a base layer of 100. The last test draws nothing and asks which
 * handles a selection gets.
 */
#include "app/canvas/canvas_overlay.hpp"

#include <gtest/gtest.h>

#include <string>

#include "app/canvas/canvas_view.hpp"
#include "app/rebuild/selection_adornments.hpp"
#include "diagram/layout/text_metrics.hpp"
#include "tests/support/recording_canvas.hpp"
#include "tests/support/stub_view_behavior.hpp"

namespace app {
namespace {

using testing::expect_rect;
using testing::RecordingCanvas;
using testing::view_of;
using diagram::interaction::GuideKind;

// The view shifts by (10, 20) and doubles, so the point (5, 5) lands on (20, 30). The canvas comes
// back so that a query can follow the call directly.
RecordingCanvas& draw(const AppState& app, RecordingCanvas& canvas, const RenderOptions& options = {},
                      const ui2::Rect& rect = {0, 0, 400, 300}) {
    draw_canvas_status_overlay(app, canvas.context, view_of({10.0f, 20.0f}, 2.0f), rect, 100, options);
    return canvas;
}

TEST(CanvasOverlay, AMarqueeIsTheSameBoxWhicheverWayItWasDragged) {
    struct Case {
        glm::vec2 start;
        glm::vec2 end;
        ui2::Rect want;
    };
    // The corners land on (20, 30) and (60, 50), which gives 40 by 20 from either direction. In
    // the last case the pointer moved only downwards, and the box is drawn even with no width.
    for (const Case c : {Case{{5, 5}, {25, 15}, {20, 30, 40, 20}}, Case{{25, 15}, {5, 5}, {20, 30, 40, 20}},
                         Case{{5, 5}, {5, 15}, {20, 30, 0, 20}}}) {
        AppState app;
        app.canvas.marquee_active = true;
        app.canvas.marquee_start = c.start;
        app.canvas.marquee_end = c.end;
        RecordingCanvas canvas;
        draw(app, canvas);
        // The outline lies one layer above its fill.
        const auto fills = canvas.at_layer<ui2::FillRoundedRectCmd>(120);
        const auto outlines = canvas.at_layer<ui2::StrokeRoundedRectCmd>(121);
        ASSERT_EQ(fills.size(), 1u);
        ASSERT_EQ(outlines.size(), 1u);
        expect_rect(fills[0].rect, c.want);
        expect_rect(outlines[0].rect, c.want);
        EXPECT_FLOAT_EQ(fills[0].color.a, 0.15f);
        EXPECT_FLOAT_EQ(outlines[0].thickness, 1.5f);
    }
}

TEST(CanvasOverlay, AConnectDragOverEmptyCanvasDrawsOnlyItsLine) {
    AppState app;
    app.canvas.connect.active = true;
    app.canvas.connect.start = {0.0f, 0.0f};
    app.canvas.connect.pointer = {30.0f, 40.0f};
    app.canvas.connect.target_id = "B";  // no behaviour knows its bounds
    RecordingCanvas canvas;
    draw(app, canvas);
    // A target whose bounds cannot be found gets no outline, but the line still follows the
    // pointer.
    EXPECT_TRUE(canvas.all<ui2::StrokeRoundedRectCmd>().empty());
    const auto lines = canvas.all<ui2::DashedLineCmd>();
    ASSERT_EQ(lines.size(), 1u);
    EXPECT_EQ(lines[0].from, glm::vec2(10.0f, 20.0f));
    // The end goes through the view: 30 * 2 + 10 = 70 and 40 * 2 + 20 = 100.
    EXPECT_EQ(lines[0].to, glm::vec2(70.0f, 100.0f));
    EXPECT_EQ(lines[0].z, 120);
    EXPECT_FLOAT_EQ(lines[0].dash_length, 8.0f);

    // An armed drag has not begun to draw yet. Only the active flag brings out the line.
    app.canvas.connect.active = false;  // armed only
    app.canvas.connect.armed = true;
    RecordingCanvas armed;
    EXPECT_TRUE(draw(app, armed).all<ui2::DashedLineCmd>().empty());
}

TEST(CanvasOverlay, GuidesAreDrawnInCanvasPixelsAboveEverything) {
    AppState app;
    // A guide holds its fixed coordinate, then the start and end along the other axis, then its
    // value. These are canvas pixels already, so the view's shift and zoom must not be applied: 50
    // stays 50.
    app.alignment_guides.lines = {{GuideKind::vertical, 50.0f, 10.0f, 90.0f, 1234},
                                  {GuideKind::horizontal, 30.0f, 0.0f, 100.0f, 0},
                                  {GuideKind::horizontal, 60.0f, 20.0f, 40.0f, -3}};
    RecordingCanvas canvas;
    draw(app, canvas);
    const auto lines = canvas.at_layer<ui2::DashedLineCmd>(9990);
    ASSERT_EQ(lines.size(), 3u);
    EXPECT_EQ(lines[0].from, glm::vec2(50.0f, 10.0f));
    EXPECT_EQ(lines[0].to, glm::vec2(50.0f, 90.0f));
    EXPECT_EQ(lines[1].from, glm::vec2(0.0f, 30.0f));
    EXPECT_EQ(lines[1].to, glm::vec2(100.0f, 30.0f));
    EXPECT_FLOAT_EQ(lines[0].dash_length, 4.0f);

    const auto boxes = canvas.at_layer<ui2::FillRoundedRectCmd>(9991);
    const auto labels = canvas.at_layer<ui2::TextInRectCmd>(9992);
    ASSERT_EQ(boxes.size(), 1u) << "only a positive value is labelled";
    ASSERT_EQ(labels.size(), 1u);
    // Measured with the same metrics as the label, so the expected width does not depend on one
    // particular font.
    const float tw = diagram::layout::text_width(diagram::layout::thread_metrics(ui2::text::FontRole::ui, 11), "1234");
    // The label stands 3 to the right of the line at 50 and is centred on its middle: (10 + 90) /
    // 2 = 50, less half of the height 18, is 41.
    expect_rect(boxes[0].rect, {53.0f, 41.0f, tw + 8.0f, 18.0f});
    EXPECT_EQ(labels[0].text, "1234");
    EXPECT_EQ(labels[0].font_size, 11);

    app.alignment_guides.lines = {{GuideKind::horizontal, 30.0f, 0.0f, 100.0f, 7}};
    RecordingCanvas above;
    const auto box = draw(app, above).at_layer<ui2::FillRoundedRectCmd>(9991);
    ASSERT_EQ(box.size(), 1u);
    // The label of a horizontal guide ends 3 above the line: 30 - 3 - 18 = 9.
    EXPECT_FLOAT_EQ(box[0].rect.y, 9.0f) << "centred above the line";
    EXPECT_FLOAT_EQ(box[0].rect.x + box[0].rect.width * 0.5f, 50.0f);
}

TEST(CanvasOverlay, TheExportLeavesOutTheGesturesButNotTheBannerOrTheVeil) {
    AppState app;
    // Everything is switched on at once, so whatever the recorder lacks was held back by the
    // export options and not by an idle state.
    app.canvas.marquee_active = true;
    app.canvas.connect.active = true;
    app.alignment_guides.lines = {{GuideKind::vertical, 50.0f, 10.0f, 90.0f, 5}};
    app.previewing_local_history = true;
    app.elk.progress_code = 1;
    RecordingCanvas canvas;
    draw(app, canvas, export_render_options(nullptr, nullptr));
    EXPECT_TRUE(canvas.all<ui2::DashedLineCmd>().empty());
    EXPECT_TRUE(canvas.at_layer<ui2::FillRoundedRectCmd>(120).empty());
    const auto banner = canvas.at_layer<ui2::FillRoundedRectCmd>(300);
    ASSERT_EQ(banner.size(), 1u);
    // The banner keeps 12 free on both sides of the 400 wide canvas, which leaves 376.
    expect_rect(banner[0].rect, {12.0f, 4.0f, 376.0f, 28.0f});
    const auto banner_text = canvas.at_layer<ui2::TextInRectCmd>(301);
    ASSERT_EQ(banner_text.size(), 1u);
    EXPECT_EQ(banner_text[0].text, "Previewing history (read-only)");
    // The veil follows the layout's progress and is not one of the gestures the export suppresses.
    EXPECT_EQ(canvas.at_layer<ui2::FillRectCmd>(350).size(), 1u);
}

TEST(CanvasOverlay, TheVeilIsDarkUntilAFirstLayoutAndLightOverAShownOne) {
    struct Case {
        int code;
        float alpha;
        const char* text;
    };
    for (const Case c : {Case{1, 0.78f, "Computing layout\u2026"}, Case{2, 0.35f, "Updating layout\u2026"},
                         Case{0, 0.0f, nullptr}}) {
        AppState app;
        app.elk.progress_code = c.code;
        RecordingCanvas canvas;
        // A canvas away from the origin shows that the veil takes its rectangle as it is, without
        // the view's shift or zoom.
        draw(app, canvas, {}, {5, 6, 200, 100});
        const auto veil = canvas.at_layer<ui2::FillRectCmd>(350);
        const auto text = canvas.at_layer<ui2::TextInRectCmd>(351);
        // Code 0 means that no layout is running, so neither the veil nor its text may appear.
        if (c.text == nullptr) {
            EXPECT_TRUE(veil.empty());
            EXPECT_TRUE(text.empty());
            continue;
        }
        ASSERT_EQ(veil.size(), 1u);
        expect_rect(veil[0].rect, {5, 6, 200, 100});
        EXPECT_FLOAT_EQ(veil[0].color.a, c.alpha);
        ASSERT_EQ(text.size(), 1u);
        EXPECT_EQ(text[0].text, c.text);
        EXPECT_EQ(text[0].font_size, 13);
    }
}

// Offers what it is told to.
class OfferingBehavior final : public testing::StubViewBehavior {
public:
    OfferingBehavior(bool resize, bool connect) : resize_(resize), connect_(connect) {}
    bool supports_node_resize() const override { return resize_; }
    bool supports_connect_handles() const override { return connect_; }

private:
    bool resize_;
    bool connect_;
};

TEST(CanvasOverlay, HandlesNeedOneSelectedNodeAndNoConnectDrag) {
    const OfferingBehavior both(true, true);
    const OfferingBehavior read_only(false, false);
    struct Case {
        const char* name;
        const IDiagramViewBehavior* behavior;
        std::unordered_set<std::string> selected;
        bool armed;
        bool corners;
        bool ports;
    };
    // Corners and ports come from two separate answers of the behaviour, but a second selected
    // node or an armed connection takes away both. A null behaviour is allowed and offers nothing.
    const Case cases[] = {
        {"one node", &both, {"A"}, false, true, true},
        {"read-only", &read_only, {"A"}, false, false, false},
        {"two nodes", &both, {"A", "B"}, false, false, false},
        {"armed", &both, {"A"}, true, false, false},
        {"no behaviour", nullptr, {"A"}, false, false, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        AppState app;
        app.canvas.selection.set_nodes(c.selected);
        app.canvas.connect.armed = c.armed;
        const SelectionAdornments shown = selection_adornments(app, c.behavior);
        EXPECT_EQ(shown.corners, c.corners);
        EXPECT_EQ(shown.ports, c.ports);
    }
}

}  // namespace
}  // namespace app
