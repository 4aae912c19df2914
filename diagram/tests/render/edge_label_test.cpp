/*
 * Covers the label drawn on an edge: the paint chosen for its hover and selection state, where it
 * sits, and the box, border and text commands that result. Drawing goes through a recorder, so the
 * tests read back commands instead of pixels. One fixture replaces text measurement with fixed
 * proportions so that box sizes can be worked out by hand; the remaining drawing tests use the
 * shared recording. A single style with different values per state feeds them all.
 */
#include "diagram/render/edge_label.hpp"

#include <gtest/gtest.h>

#include "../support/recorded_drawing.hpp"
#include "diagram/render/label_text.hpp"
#include "diagram/render/render_cache.hpp"

using namespace diagram::render;

namespace {

// Styled texts measure 50 x 14 at 24 pixels, in proportion at other sizes.
class SizedTextContext : public diagram_test::NullContext {
public:
    // Scales linearly with the requested size, so a 12 unit font at zoom 2 is measured at 24 and
    // gives exactly 50 x 14. Just the styled layout is replaced here, so a request needs at least
    // one span to get these numbers.
    ui2::TextLayoutSummary layout_styled_text(ui2::FontHandle, const ui2::text::FontFamily&, int size,
                                              std::string_view, const ui2::text::RichTextSpan*,
                                              std::size_t) override {
        ui2::TextLayoutSummary s;
        s.width = 50.0f * static_cast<float>(size) / 24.0f;
        s.height = 14.0f * static_cast<float>(size) / 24.0f;
        s.line_count = 1;
        return s;
    }
};

// Members initialise in declaration order, so the target and the list must stay above the recorder
// that is built from them.
struct SizedRecording {
    SizedTextContext target;
    ui2::DrawCommandList list;
    ui2::DrawCommandRecorder context{target, list};

    // Picks out the commands of one type in recorded order. The pointers refer into the list, so
    // they must not be kept across further drawing.
    template <class Cmd>
    std::vector<const Cmd*> all() const {
        std::vector<const Cmd*> out;
        for (const ui2::DrawCommand& c : list.commands) {
            if (const Cmd* cmd = std::get_if<Cmd>(&c)) out.push_back(cmd);
        }
        return out;
    }
};

// The middle of this route is (50, 0), the position expected wherever a label falls back to its
// route.
const glm::vec2 kRoute[] = {{0, 0}, {100, 0}};

// Hover and selection get different fills, text colours and border widths (2 and 3), so a mix-up
// between the states shows in the result.
EdgeLabelStyle style_of() {
    EdgeLabelStyle s;
    s.font_size = 12;
    s.padding = 4;
    s.corner_radius = 6;
    s.background = {1, 1, 1, 1};
    s.text_color = {0, 0, 0, 1};
    s.hovered_background = {0, 0, 1, 1};
    s.hovered_text_color = {1, 1, 1, 1};
    s.hovered_border_width = 2;
    s.selected_background = {1, 0, 0, 1};
    s.selected_text_color = {0, 1, 0, 1};
    s.selected_border_width = 3;
    return s;
}

// Fill, text colour and border width come from the style, while the border colour comes from the
// interaction. With both flags set the result equals the hover row, including width 2 rather than
// 3.
TEST(SelectStatePaint, HoverBeatsSelection) {
    const EdgeLabelStyle s = style_of();
    const glm::vec4 hover{0.5f, 0, 0.5f, 1}, selection{0, 0.5f, 0.5f, 1};
    struct Case {
        bool selected, hovered;
        LabelStatePaint expected;
    };
    const Case cases[] = {
        {false, false, {s.background, s.text_color, false, glm::vec4(0), 0}},
        {true, false, {s.selected_background, s.selected_text_color, true, selection, 3}},
        {false, true, {s.hovered_background, s.hovered_text_color, true, hover, 2}},
        {true, true, {s.hovered_background, s.hovered_text_color, true, hover, 2}},
    };
    for (const Case& c : cases) {
        const LabelStatePaint p = select_state_paint(s, {hover, selection, c.selected, c.hovered});
        EXPECT_EQ(p.fill, c.expected.fill) << c.selected << c.hovered;
        EXPECT_EQ(p.text_color, c.expected.text_color) << c.selected << c.hovered;
        EXPECT_EQ(p.has_border, c.expected.has_border) << c.selected << c.hovered;
        EXPECT_EQ(p.border_color, c.expected.border_color) << c.selected << c.hovered;
        EXPECT_EQ(p.border_width, c.expected.border_width) << c.selected << c.hovered;
    }
}

// One request is changed step by step, so each expectation depends on the assignments before it.
// The cached placement wins over the fixed point, which wins over the route.
TEST(EdgeLabelPosition, CacheThenFixedPointThenRoute) {
    RenderCache cache;
    cache.placed_labels[5] = {70, 80, 10, 10};
    EdgeLabelRequest r;
    r.text = "x";
    r.edge_id = 5;
    r.fixed_point = {1, 2};
    r.has_fixed_point = true;
    r.route = kRoute;
    r.route_count = 2;
    EXPECT_EQ(edge_label_position(r, &cache), glm::vec2(70, 80));
    EXPECT_EQ(edge_label_position(r, nullptr), glm::vec2(1, 2));
    r.self_loop = true;  // never from the cache
    EXPECT_EQ(edge_label_position(r, &cache), glm::vec2(1, 2));
    r.self_loop = false;
    // Edge 6 has no cached placement, so with the fixed point off the middle of the route is used.
    r.edge_id = 6;
    r.has_fixed_point = false;
    EXPECT_EQ(edge_label_position(r, &cache), glm::vec2(50, 0));
    // A single point gives no middle, so there is no position at all.
    r.route_count = 1;
    EXPECT_FALSE(edge_label_position(r, &cache));
}

// At zoom 2 the centre (100, 50) lands on (200, 100). The text is 50 x 14 and the padding of 4
// becomes 8 on each side, giving 66 x 30, so the corner lies 33 and 15 before the centre. The
// radius grows from 6 to 12.
TEST(DrawEdgeLabel, BoxGrowsByThePaddingAndScalesItsRadius) {
    SizedRecording rec;
    RenderViewport view;
    view.zoom = 2;
    const ui2::text::RichTextSpan span{};
    EdgeLabelRequest r;
    r.text = "label";
    r.spans = {&span, 1};
    r.fixed_point = {100, 50};
    r.has_fixed_point = true;
    draw_edge_label(rec.context, r, TextCarrier{}, style_of(), {}, nullptr, view, 10);
    const auto boxes = rec.all<ui2::FillRoundedRectCmd>();
    ASSERT_EQ(boxes.size(), 1u);
    EXPECT_EQ(boxes[0]->rect, (ui2::Rect{200 - 33, 100 - 15, 66, 30}));
    EXPECT_EQ(boxes[0]->radii.top_left, 12.0f);
    EXPECT_EQ(boxes[0]->z, 10);
    EXPECT_TRUE(rec.all<ui2::StrokeRoundedRectCmd>().empty());
}

// The text goes one z step above the box, 5 over 4, so the fill cannot cover it.
TEST(DrawEdgeLabel, HoveredAndSelectedUsesTheHoverPaint) {
    diagram_test::Recording rec;
    EdgeLabelRequest r;
    r.text = "label";
    r.route = kRoute;
    r.route_count = 2;
    const EdgeInteraction both{{0.5f, 0, 0.5f, 1}, {0, 0.5f, 0.5f, 1}, true, true};
    draw_edge_label(rec.context, r, TextCarrier{}, style_of(), both, nullptr, RenderViewport{}, 4);
    ASSERT_EQ(rec.all<ui2::FillRoundedRectCmd>().size(), 1u);
    EXPECT_EQ(rec.all<ui2::FillRoundedRectCmd>()[0]->color, style_of().hovered_background);
    const auto borders = rec.all<ui2::StrokeRoundedRectCmd>();
    ASSERT_EQ(borders.size(), 1u);
    EXPECT_EQ(borders[0]->color, both.hover_color);
    EXPECT_EQ(borders[0]->thickness, 2.0f);
    const auto texts = rec.all<ui2::TextInRectCmd>();
    ASSERT_EQ(texts.size(), 1u);
    EXPECT_EQ(texts[0]->color, style_of().hovered_text_color);
    EXPECT_EQ(texts[0]->z, 5);
    // The text is centred in the box.
    EXPECT_EQ(texts[0]->rect, rec.all<ui2::FillRoundedRectCmd>()[0]->rect);
    const ui2::Rect box = texts[0]->rect;
    EXPECT_NEAR(box.x + box.width / 2, 50.0f, 0.01f);
    EXPECT_NEAR(box.y + box.height / 2, 0.0f, 0.01f);
}

TEST(DrawEdgeLabel, NothingForEmptyTextsUnreadableSizesOrNoPosition) {
    diagram_test::Recording rec;
    EdgeLabelRequest r;
    r.route = kRoute;
    r.route_count = 2;
    draw_edge_label(rec.context, r, TextCarrier{}, style_of(), {}, nullptr, RenderViewport{}, 0);
    EXPECT_EQ(rec.size(), 0u);

    r.text = "label";
    RenderViewport far;
    // The 12 unit font would be 3.6 pixels high at this zoom, so the label is dropped on screen.
    // Export mode draws it at the same zoom.
    far.zoom = 0.3f;
    draw_edge_label(rec.context, r, TextCarrier{}, style_of(), {}, nullptr, far, 0);
    EXPECT_EQ(rec.size(), 0u);
    far.export_mode = true;
    draw_edge_label(rec.context, r, TextCarrier{}, style_of(), {}, nullptr, far, 0);
    EXPECT_EQ(rec.all<ui2::FillRoundedRectCmd>().size(), 1u);

    // The export call above left commands behind; without clearing them the final count could not
    // be 0.
    rec.clear();
    r.route_count = 0;
    draw_edge_label(rec.context, r, TextCarrier{}, style_of(), {}, nullptr, RenderViewport{}, 0);
    EXPECT_EQ(rec.size(), 0u);
}

TEST(MakeLabelMeasureFn, HalfTheSizePlusPadding) {
    diagram_test::Recording rec;
    const EdgeLabelStyle style = style_of();
    const LabelMeasureFn measure = make_label_measure_fn(rec.context, TextCarrier{}, style);
    const glm::vec2 full = measure_label(rec.context, TextCarrier{}, ui2::text::FontFamily{}, style.font_size, "abc");
    // A zero text size would reduce the comparison below to the padding alone, so the measured
    // width has to be positive first.
    ASSERT_GT(full.x, 0.0f);
    EXPECT_EQ(measure(3, "abc"), full * 0.5f + glm::vec2(4.0f));
}

}  // namespace
