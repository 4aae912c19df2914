/*
 * Checks the drawing of titled boxes and of the rings around them. draw_node_box paints the fill,
 * divider and title and returns an outline in screen coordinates, a form that the highlight and
 * interaction functions also take, so rings can follow the shape of the box. Most tests draw into
 * a recorder and compare rectangles, widths and layers. The tab width and title code tests call
 * plain functions and need no recorder.
 */
#include "diagram/render/node_box.hpp"

#include <gtest/gtest.h>

#include <string>
#include <unordered_set>

#include "../support/recorded_drawing.hpp"

using namespace diagram::render;
using diagram_test::Recording;

namespace {

// The band of 20 and the padding of 4 enter the expected numbers below, so a change here changes
// those as well.
BoxStyle titled(BoxTitleStyle title_style, HeaderBand header_band) {
    BoxStyle s;
    s.title_band = 20;
    s.padding = 4;
    s.title_style = title_style;
    s.header_band = header_band;
    return s;
}

// A folder tab is text + 4 + 2, at most the box width less 7 for the slant, and never below 0: 30
// gives 36, 200 gives 93, and a box of 5 gives 0. A frame label is text + 4 + 7, at most the box
// width: 30 gives 41. A plain title takes the full box width whatever its text.
TEST(TitleTabWidth, FolderTabAndFrameLabel) {
    struct Case {
        BoxTitleStyle title_style;
        float text, box, expected;
    };
    using T = BoxTitleStyle;
    const Case cases[] = {
        {T::FolderTab, 30, 100, 36}, {T::FolderTab, 200, 100, 93}, {T::FolderTab, 30, 5, 0},
        {T::FrameLabel, 30, 100, 41}, {T::FrameLabel, 0, 100, 11},  {T::FrameLabel, 0, 6, 6},
        {T::Plain, 200, 100, 100},
    };
    for (const Case& c : cases) {
        BoxStyle s = titled(c.title_style, HeaderBand::None);
        EXPECT_FLOAT_EQ(title_tab_width(s, c.text, c.box), c.expected) << int(c.title_style) << " " << c.text;
    }
}

// One style is reused for the whole sequence, so each code must also replace the header band left
// by the code before it. An unknown code such as 9 leaves the title style and header band as they
// were.
TEST(ApplyBoxTitleStyle, Codes) {
    BoxStyle s;
    apply_box_title_style(2, s);
    EXPECT_EQ(s.title_style, BoxTitleStyle::FolderTab);
    EXPECT_EQ(s.header_band, HeaderBand::UnderTab);
    apply_box_title_style(3, s);
    EXPECT_EQ(s.header_band, HeaderBand::FullWidth);
    EXPECT_EQ(s.title_align, ui2::TextAlign::Centre);
    apply_box_title_style(1, s);
    EXPECT_EQ(s.title_style, BoxTitleStyle::FrameLabel);
    EXPECT_EQ(s.header_band, HeaderBand::None);
    const BoxStyle before = s;
    apply_box_title_style(9, s);
    EXPECT_EQ(s.title_style, before.title_style);
    EXPECT_EQ(s.header_band, before.header_band);
}

// The outline starts along the top of the tab, slants down to the band at y = 20, and then follows
// the box. Rings depend on this order of the points.
TEST(DrawNodeBox, FolderTabOutlineHasSixPoints) {
    Recording rec;
    BoxStyle s = titled(BoxTitleStyle::FolderTab, HeaderBand::None);
    // The null context measures every title 0 wide: tab = min(93, 0 + 4 + 2).
    const BoxOutline o = draw_node_box(rec.context, "", {0, 0, 100, 60}, s, TextCarrier{}, RenderViewport{}, 10);
    ASSERT_EQ(o.kind, BoxOutlineKind::Polygon);
    ASSERT_EQ(o.point_count, 6);
    EXPECT_EQ(o.points[1], glm::vec2(6, 0));
    EXPECT_EQ(o.points[2], glm::vec2(13, 20));  // the slant runs 7 units
    EXPECT_EQ(o.points[3], glm::vec2(100, 20));
    EXPECT_EQ(o.points[5], glm::vec2(0, 60));
}

TEST(DrawNodeBox, NoBandDrawsNoDividerOrTitle) {
    Recording rec;
    BoxStyle s = titled(BoxTitleStyle::Plain, HeaderBand::FullWidth);
    // Without a band there is no place for a title or divider, so neither is drawn although a
    // title and a FullWidth header are given. The outline still comes back scaled by 2, corner
    // radius included.
    s.title_band = 0;
    s.corner_radius = 5;
    RenderViewport view;
    view.zoom = 2;
    view.export_mode = true;
    const BoxOutline o = draw_node_box(rec.context, "Title", {10, 10, 100, 60}, s, TextCarrier{}, view, 10);
    EXPECT_EQ(o.kind, BoxOutlineKind::RoundedRect);
    EXPECT_EQ(o.rect, (ui2::Rect{20, 20, 200, 120}));
    EXPECT_EQ(o.corner_radius, 10.0f);
    EXPECT_TRUE(rec.all<ui2::FillRectCmd>().empty());
    EXPECT_TRUE(rec.all<ui2::TextBlockCmd>().empty());
}

// The parts are stacked upward from the base layer: fill on 10, divider on 11 and title on 12. The
// divider lies at the lower edge of the title band, y = 20.
TEST(DrawNodeBox, DividersAndTitleLayers) {
    Recording rec;
    RenderViewport view;
    view.export_mode = true;
    draw_node_box(rec.context, "Title", {0, 0, 100, 60}, titled(BoxTitleStyle::Plain, HeaderBand::FullWidth),
                  TextCarrier{}, view, 10);
    ASSERT_EQ(rec.all<ui2::FillRectCmd>().size(), 1u);
    EXPECT_EQ(rec.all<ui2::FillRectCmd>()[0]->rect, (ui2::Rect{0, 20, 100, 1}));
    EXPECT_EQ(rec.all<ui2::FillRectCmd>()[0]->z, 11);
    ASSERT_EQ(rec.all<ui2::TextBlockCmd>().size(), 1u);
    EXPECT_EQ(rec.all<ui2::TextBlockCmd>()[0]->z, 12);
    EXPECT_EQ(rec.all<ui2::FillRoundedRectCmd>()[0]->z, 10);

    rec.clear();
    draw_node_box(rec.context, "", {0, 0, 100, 60}, titled(BoxTitleStyle::FrameLabel, HeaderBand::UnderTab),
                  TextCarrier{}, view, 10);
    // Frame label: three lines; the divider reaches past the tab.
    EXPECT_EQ(rec.all<ui2::DrawLineCmd>().size(), 3u);
    ASSERT_EQ(rec.all<ui2::FillRectCmd>().size(), 1u);
    // With an empty title the tab is 0 + 4 + 7 = 11 wide, and the divider runs 7 further, to 18.
    EXPECT_EQ(rec.all<ui2::FillRectCmd>()[0]->rect.width, 18.0f);
}

// At half opacity, a divider drawn over the fill would blend with it and show a different colour
// where they overlap. The box is drawn as paths instead, with no separate rectangle commands.
TEST(DrawNodeBox, TranslucentBoxCompositesItsDividerOnce) {
    Recording rec;
    BoxStyle s = titled(BoxTitleStyle::Plain, HeaderBand::FullWidth);
    s.opacity = 0.5f;
    s.fill = {0.2f, 0.4f, 0.8f, 1};
    draw_node_box(rec.context, "", {0, 0, 100, 60}, s, TextCarrier{}, RenderViewport{}, 10);
    EXPECT_TRUE(rec.all<ui2::FillRectCmd>().empty());
    EXPECT_TRUE(rec.all<ui2::FillRoundedRectCmd>().empty());
    EXPECT_FALSE(rec.all<ui2::DrawPathCmd>().empty());
}

// A lane shares its top and bottom with the surrounding drawing, so only the edges at x = 10 and x
// = 10 + 50 = 60 are stroked. The total of two commands also rules out a fill.
TEST(DrawHighlightOutline, LaneBandStrokesOnlyItsSides) {
    Recording rec;
    BoxOutline lane;
    lane.kind = BoxOutlineKind::LaneBand;
    lane.rect = {10, 0, 50, 200};
    ShapeStyle ring;
    ring.stroke_color = {1, 0, 0, 1};
    ring.stroke_width = 2;
    draw_highlight_outline(rec.context, lane, ring, {1, 2});
    const auto lines = rec.all<ui2::DrawLineCmd>();
    ASSERT_EQ(lines.size(), 2u);
    EXPECT_EQ(lines[0]->from, glm::vec2(10, 0));
    EXPECT_EQ(lines[1]->to, glm::vec2(60, 200));
    EXPECT_EQ(lines[0]->z, 2);
    EXPECT_EQ(rec.size(), 2u);
}

// Focus takes the place of selection when a box has both, and the search ring is added on its own
// layer in either case. Only focus adds a fill.
TEST(DrawInteractionOutlines, FocusOrSelectionThenSearch) {
    const std::unordered_set<std::string> found = {"g"};
    // The search holds a pointer to the name set, so the set must outlive it.
    SearchHighlight search{&found, {1, 1, 0, 1}, 3};
    InteractionState state;
    state.first_selected_name = "g";
    BoxStyle style;
    style.stroke_width = 1;
    // Widths are scaled here, before drawing: the box stroke 1 * 2 = 2 and the search ring 3 * 2 =
    // 6.
    const BoxRingPaint paint = make_box_paint(style, search, 2);
    EXPECT_EQ(paint.ring_width, 2.0f);
    EXPECT_EQ(paint.search_ring_width, 6.0f);
    BoxOutline box;
    box.rect = {0, 0, 100, 50};

    Recording rec;
    draw_interaction_outlines(rec.context, "g", box, true, state, search, paint, 5, 6);
    auto strokes = rec.all<ui2::StrokeRoundedRectCmd>();
    ASSERT_EQ(strokes.size(), 2u);
    EXPECT_EQ(strokes[0]->color, style.focus_ring);
    EXPECT_EQ(strokes[0]->thickness, 6.0f);
    EXPECT_EQ(strokes[0]->z, 5);
    EXPECT_EQ(strokes[1]->color, search.ring_color);
    EXPECT_EQ(strokes[1]->z, 6);
    EXPECT_EQ(rec.all<ui2::FillRoundedRectCmd>().size(), 1u);  // the focus fill

    rec.clear();
    draw_interaction_outlines(rec.context, "g", box, false, state, search, paint, 5, 6);
    strokes = rec.all<ui2::StrokeRoundedRectCmd>();
    ASSERT_EQ(strokes.size(), 2u);
    EXPECT_EQ(strokes[0]->color, style.selection_ring);
    EXPECT_EQ(strokes[0]->thickness, 4.0f);
    EXPECT_TRUE(rec.all<ui2::FillRoundedRectCmd>().empty());

    rec.clear();
    // This name is neither selected nor in the search set, and the box has no focus, so nothing is
    // drawn.
    draw_interaction_outlines(rec.context, "other", box, false, state, search, paint, 5, 6);
    EXPECT_EQ(rec.size(), 0u);
}

// Unlike focus and selection on a box, the three node rings do not replace one another. They are
// drawn in the order highlight, selection, search, on layers 2, 3 and 4.
TEST(DrawNodeRings, HighlightedSelectedAndSearchedEachOnTheirLayers) {
    const std::unordered_set<std::string> found = {"n"};
    const SearchHighlight search{&found, {1, 1, 0, 1}, 2};
    InteractionState state;
    state.highlighted_name = "n";
    state.first_selected_name = "n";
    state.selection_color = {0, 0, 1, 1};
    state.selection_stroke_width = 1.5f;
    const HighlightRing highlight{{1, 0.5f, 0, 0.3f}, 2};
    RenderViewport view;
    view.zoom = 2;

    Recording rec;
    draw_node_rings_rounded(rec.context, "n", {0, 0, 100, 40}, highlight, state, 4, search, {1, 2, 3, 4}, view);
    const auto rings = rec.all<ui2::StrokeRoundedRectCmd>();
    ASSERT_EQ(rings.size(), 3u);
    EXPECT_EQ(rings[0]->z, 2);
    // The ring uses the highlight colour but raises its alpha from 0.3 to 0.8, so the line stands
    // out more than the fill.
    EXPECT_EQ(rings[0]->color, glm::vec4(1, 0.5f, 0, 0.8f));
    EXPECT_EQ(rings[0]->thickness, 3.0f);
    EXPECT_EQ(rings[1]->z, 3);
    EXPECT_EQ(rings[1]->color, state.selection_color);
    EXPECT_EQ(rings[2]->z, 4);
    EXPECT_EQ(rings[2]->thickness, 4.0f);

    // The highlight fill keeps its configured alpha.
    EXPECT_EQ(make_ring_paint(highlight, search, state, 1).highlight_fill, highlight.color);

    rec.clear();
    // A node without a name must not match a state in which nothing is highlighted or selected.
    InteractionState empty;
    draw_node_rings_rounded(rec.context, "", {0, 0, 100, 40}, highlight, empty, 4, SearchHighlight{}, {1, 2, 3, 4},
                            view);
    EXPECT_EQ(rec.size(), 0u);
}

}  // namespace
