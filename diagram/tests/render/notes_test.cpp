/*
 * Checks the small drawing helpers around diagram nodes: notes and their connectors, header bands,
 * badges, toggle buttons and icons. Each drawing test calls a helper with a recording context and
 * a viewport or plain rectangle, then compares the recorded commands. Most viewports use a zoom of
 * 2 to show that positions, thicknesses and font sizes are scaled together. Where a test draws
 * twice it clears the recording in between, since the counts would otherwise add up.
 */
#include "diagram/render/notes.hpp"

#include <gtest/gtest.h>

#include "../support/recorded_drawing.hpp"
#include "diagram/render/style_values.hpp"

using namespace diagram::render;
using diagram_test::Recording;

namespace {

TEST(NearestPointOnRectBorder, TiesGoLeftThenRightThenTop) {
    const ui2::Rect square{0, 0, 100, 100};
    struct Case {
        glm::vec2 point;
        glm::vec2 expected;
    };
    // A point inside goes to its closest side: (90, 5) is 5 from the top and 10 from the right, so
    // it moves up. The last row agrees with clamping first: (200, 200) becomes the corner (100,
    // 100), which lies on the border already.
    const Case cases[] = {
        {{50, 50}, {0, 50}},    // the centre: all four tie
        {{-30, 40}, {0, 40}},   // outside on the left
        {{130, 40}, {100, 40}},
        {{50, -5}, {50, 0}},
        {{50, 90}, {50, 100}},
        {{90, 5}, {90, 0}},     // nearer the top than the right
        {{95, 95}, {100, 95}},  // right and bottom tie: right
        {{200, 200}, {100, 100}},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(nearest_point_on_rect_border(c.point, square), c.expected) << c.point.x << "," << c.point.y;
    }
    // Clamping differs from the border search in that a point inside stays where it is.
    EXPECT_EQ(clamp_point_to_rect({50, 50}, square), glm::vec2(50, 50));
    EXPECT_EQ(clamp_point_to_rect({-5, 150}, square), glm::vec2(0, 100));
}

TEST(DrawNoteConnector, BetweenNearestPointsAndEmptyWhenTheCentreIsInside) {
    Recording rec;
    RenderViewport view;
    view.zoom = 2;
    const ui2::Rect note{0, 0, 40, 20}, target{100, 0, 50, 50};
    // The note's centre (20, 10) is nearest to (100, 10) on the target, and from there the nearest
    // point of the note is (40, 10). Zoom 2 turns these into (200, 20) and (80, 20), and doubles
    // the thickness of 1 and the dash of 4.
    draw_note_connector(rec.context, note, target, glm::vec4(1), false, view, 1, 4, 7);
    ASSERT_EQ(rec.all<ui2::DashedLineCmd>().size(), 1u);
    const ui2::DashedLineCmd* line = rec.all<ui2::DashedLineCmd>()[0];
    EXPECT_EQ(line->from, glm::vec2(80, 20));
    EXPECT_EQ(line->to, glm::vec2(200, 20));
    EXPECT_EQ(line->dash_length, 8.0f);
    EXPECT_EQ(line->thickness, 2.0f);
    EXPECT_EQ(line->z, 7);

    rec.clear();
    // The note's centre (20, 20) lies inside the target, so both ends fall on one point. A line of
    // no length is still recorded.
    draw_note_connector(rec.context, {10, 10, 20, 20}, {0, 0, 100, 100}, glm::vec4(1), false, RenderViewport{}, 1, 4,
                        0);
    ASSERT_EQ(rec.all<ui2::DashedLineCmd>().size(), 1u);
    EXPECT_EQ(rec.all<ui2::DashedLineCmd>()[0]->from, rec.all<ui2::DashedLineCmd>()[0]->to);
}

TEST(DrawNote, BoxFoldAndTextInsetBySix) {
    Recording rec;
    RenderViewport view;
    view.zoom = 2;
    view.export_mode = true;
    NotePaint paint;
    paint.fold = 8;
    paint.border_color = {0.5f, 0.5f, 0, 1};
    // At zoom 2 the note covers x from 20 to 220 and y from 20 to 100. The fold of 8 becomes 16 at
    // the top right corner. The text inset of 6 becomes 12 on each side, which gives y = 32 and a
    // height of 80 - 24 = 56.
    draw_note(rec.context, {10, 10, 100, 40}, "note", TextCarrier{}, paint, view, 3, 4);
    const auto folds = rec.all<ui2::FillTriangleCmd>();
    ASSERT_EQ(folds.size(), 1u);
    EXPECT_EQ(folds[0]->p0, glm::vec2(220 - 16, 20));
    EXPECT_EQ(folds[0]->p1, glm::vec2(220, 36));
    EXPECT_EQ(folds[0]->color, paint.border_color);
    const auto texts = rec.all<ui2::TextBlockCmd>();
    ASSERT_EQ(texts.size(), 1u);
    EXPECT_EQ(texts[0]->rect.y, 32.0f);
    EXPECT_EQ(texts[0]->rect.height, 56.0f);
    EXPECT_EQ(texts[0]->z, 4);

    // A note narrower than the insets gets an empty text rectangle.
    rec.clear();
    // The scaled note is 16 high and the insets take 24, so the height is held at 0 instead of
    // becoming -8. The top inset still applies.
    draw_note(rec.context, {10, 10, 8, 8}, "note", TextCarrier{}, paint, view, 3, 4);
    for (const ui2::TextBlockCmd* t : rec.all<ui2::TextBlockCmd>()) {
        EXPECT_EQ(t->rect.height, 0.0f);
        EXPECT_EQ(t->rect.y, 32.0f);
    }
}

TEST(DrawHeaderBand, FourPrimitivesWithoutSeparatorAndUnknownDashesAreSolid) {
    Recording rec;
    RenderViewport view;
    view.export_mode = true;
    diagram::NodeShapeGeometry shape;
    shape.box = {0, 10, 100, 80};
    HeaderBandStyle style;
    style.band_height = 20;
    // A pattern number outside the named ones must fall back to a solid outline, hence the stroke
    // command and the absence of dashed lines below.
    style.dash_kind = static_cast<model::StrokePattern>(5);
    const float bottom = draw_header_band(rec.context, shape, "Title", TextCarrier{}, false, style, {1, 2, 3, 4, 5},
                                          view);
    // The returned value is the lower edge of the band, 10 + 20, where content below the header
    // can begin.
    EXPECT_EQ(bottom, 30.0f);
    const auto bands = rec.all<ui2::FillRectCmd>();
    ASSERT_EQ(bands.size(), 1u);
    EXPECT_EQ(bands[0]->rect, (ui2::Rect{0, 10, 100, 20}));
    EXPECT_EQ(bands[0]->z, 2);
    const auto strokes = rec.all<ui2::StrokeRoundedRectCmd>();  // solid outline
    ASSERT_EQ(strokes.size(), 1u);
    EXPECT_EQ(strokes[0]->z, 3);
    EXPECT_TRUE(rec.all<ui2::DashedLineCmd>().empty());
    EXPECT_EQ(rec.all<ui2::TextBlockCmd>().size(), 1u);
    EXPECT_TRUE(rec.all<ui2::DrawLineCmd>().empty());
    // The total makes sure that nothing beyond the expected commands was drawn.
    EXPECT_EQ(rec.size(), 4u);

    rec.clear();
    // An empty title records no text block. The separator lies on the band's lower edge, y = 30,
    // and uses the last of the five layers.
    draw_header_band(rec.context, shape, "", TextCarrier{}, true, style, {1, 2, 3, 4, 5}, view);
    ASSERT_EQ(rec.all<ui2::DrawLineCmd>().size(), 1u);
    EXPECT_EQ(rec.all<ui2::DrawLineCmd>()[0]->from, glm::vec2(0, 30));
    EXPECT_EQ(rec.all<ui2::DrawLineCmd>()[0]->z, 5);
    EXPECT_TRUE(rec.all<ui2::TextBlockCmd>().empty());
}

TEST(DrawLetterBadge, RadiusAndStrokeScale) {
    Recording rec;
    RenderViewport view;
    view.zoom = 2;
    draw_letter_badge(rec.context, TextCarrier{}, "C", {50, 50}, {0, 1, 0, 1}, {0, 0, 0, 1}, view, 1, 2);
    ASSERT_EQ(rec.all<ui2::FillCircleCmd>().size(), 1u);
    // At zoom 2 the radius of 22 and the font size of 28 stand for 11 and 14 unscaled units.
    EXPECT_EQ(rec.all<ui2::FillCircleCmd>()[0]->radius, 22.0f);
    ASSERT_EQ(rec.all<ui2::StrokeCircleCmd>().size(), 1u);
    EXPECT_EQ(rec.all<ui2::StrokeCircleCmd>()[0]->thickness, 2.0f);
    ASSERT_EQ(rec.all<ui2::TextBlockCmd>().size(), 1u);
    EXPECT_EQ(rec.all<ui2::TextBlockCmd>()[0]->color, kDarkTextColor);
    EXPECT_EQ(rec.all<ui2::TextBlockCmd>()[0]->font_size, 28);
}

TEST(DrawNodeBadge, PillStraddlesTheTopEdgeAndSkipsUnreadableSizes) {
    Recording rec;
    RenderViewport view;
    view.zoom = 2;
    TextBadgeStyle style;
    style.height = 16;
    style.padding = 6;
    style.corner_radius = 8;
    style.font_size = 10;
    draw_node_badge(rec.context, style, TextCarrier{}, "(3)", {10, 20, 100, 50}, view, 32);
    const auto pills = rec.all<ui2::FillRoundedRectCmd>();
    ASSERT_EQ(pills.size(), 1u);
    // The null context measures every text 0 wide.
    EXPECT_EQ(pills[0]->rect, (ui2::Rect{20, 24, 24, 32}));
    EXPECT_EQ(pills[0]->radii.top_left, 16.0f);
    EXPECT_EQ(pills[0]->z, 47);
    ASSERT_EQ(rec.all<ui2::TextInRectCmd>().size(), 1u);
    EXPECT_EQ(rec.all<ui2::TextInRectCmd>()[0]->z, 48);

    rec.clear();
    // The font would shrink to 10 * 0.4 = 4, too small to read, so the pill is dropped together
    // with its text.
    view.zoom = 0.4f;
    draw_node_badge(rec.context, style, TextCarrier{}, "(3)", {10, 20, 100, 50}, view, 32);
    EXPECT_EQ(rec.size(), 0u);
}

TEST(DrawToggleButton, MinusAlwaysPlusWhenCollapsed) {
    Recording rec;
    ToggleButtonStyle style;
    style.sign_fraction = 0.25f;
    // The sign reaches a quarter of the shorter side, 5, from the centre (10, 20) in each
    // direction, and lies one layer above the button's own.
    draw_toggle_button(rec.context, {0, 0, 20, 40}, false, style, 9);
    ASSERT_EQ(rec.all<ui2::DrawLineCmd>().size(), 1u);
    EXPECT_EQ(rec.all<ui2::DrawLineCmd>()[0]->from, glm::vec2(5, 20));
    EXPECT_EQ(rec.all<ui2::DrawLineCmd>()[0]->to, glm::vec2(15, 20));
    EXPECT_EQ(rec.all<ui2::DrawLineCmd>()[0]->z, 10);
    rec.clear();
    draw_toggle_button(rec.context, {0, 0, 20, 40}, true, style, 9);
    ASSERT_EQ(rec.all<ui2::DrawLineCmd>().size(), 2u);
    // The second line is the upright stroke of the plus. It starts at 20 - 5 = 15, the same reach
    // as the level stroke although the button is taller than wide.
    EXPECT_EQ(rec.all<ui2::DrawLineCmd>()[1]->from, glm::vec2(10, 15));
}

TEST(DrawIconInRect, SquareAtTheTopOfTheBox) {
    Recording rec;
    draw_icon_in_rect(rec.context, {0, 0, 100, 60}, "database", glm::vec4(1), 3, 24);
    ASSERT_EQ(rec.all<ui2::DrawIconCmd>().size(), 1u);
    EXPECT_EQ(rec.all<ui2::DrawIconCmd>()[0]->name, "database");
    EXPECT_EQ(rec.all<ui2::DrawIconCmd>()[0]->rect.width, 24.0f);
    // The icon is centred across the box: (100 - 24) / 2 = 38.
    EXPECT_EQ(rec.all<ui2::DrawIconCmd>()[0]->rect.x, 38.0f);
}

}  // namespace
