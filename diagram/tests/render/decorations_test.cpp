/*
 * Checks where the decorations around a diagram are laid out and on which layers they are drawn.
 * The layout takes the content rectangle and stacks rows above and below it; drawing then takes
 * the same decorations and title together with that layout, so the layout has to come first. Part
 * captions and diagram titles follow a second path that works on min/max bounds, places text above
 * them and grows them to fit.
 */
#include "diagram/render/decorations.hpp"

#include <gtest/gtest.h>

#include "../support/recorded_drawing.hpp"

using namespace diagram::render;
using diagram::DiagramType;
using diagram::HorizontalAlignment;
using diagram::VerticalAlignment;

namespace {

// Spans x 100 to 400 and y 100 to 300, so with a gap of 12 the first row below starts at 312.
const ui2::Rect kContent{100, 100, 300, 200};

TEST(LayoutDecorations, OnlyAFooterLeavesTheTopAlone) {
    Decorations d;
    d.footer = "page 1";
    const DecorationStyle style;
    const DecorationLayout l = layout_decorations(d, "", kContent, style);
    // A missing row is reported with height 0 and takes no gap, so the bounds still begin at 100.
    EXPECT_EQ(l.header.height, 0.0f);
    EXPECT_EQ(l.title.height, 0.0f);
    EXPECT_EQ(l.caption.height, 0.0f);
    EXPECT_EQ(l.footer, (ui2::Rect{100, 312, 300, 16}));
    EXPECT_EQ(l.bounds, (ui2::Rect{100, 100, 300, 228}));
}

TEST(LayoutDecorations, RowsStackOutwardWithGaps) {
    Decorations d;
    d.header = "h";
    d.caption = "c";
    d.legend = "legend";
    // Placed at the top, the legend is the innermost row, with the title and then the header
    // outside it.
    d.legend_placement.vertical = VerticalAlignment::Top;
    const DecorationStyle style;
    const DecorationLayout l = layout_decorations(d, "Title\nsecond line", kContent, style);
    ASSERT_GT(l.legend.height, 0.0f);
    EXPECT_EQ(l.legend.y, 100 - 12 - l.legend.height);
    EXPECT_EQ(l.title.height, 52.0f);
    EXPECT_EQ(l.title.y, l.legend.y - 12 - 52);
    EXPECT_EQ(l.header.y, l.title.y - 12 - 16);
    EXPECT_EQ(l.caption, (ui2::Rect{100, 312, 300, 20}));
    EXPECT_EQ(l.bounds.y, l.header.y);
    EXPECT_EQ(l.bounds.y + l.bounds.height, 332.0f);
    EXPECT_TRUE(has_decorations(d, ""));
    EXPECT_FALSE(has_decorations(Decorations{}, ""));
    // The title is passed separately and is enough on its own.
    EXPECT_TRUE(has_decorations(Decorations{}, "t"));
}

TEST(LayoutDecorations, LegendAlignment) {
    Decorations d;
    d.legend = "a legend";
    const DecorationStyle style;
    // These text numbers have to match what the default style gives the legend, as the layout
    // works out the width itself and is not told this one.
    const float width = measure_text_block(d.legend, {13, 18, 6}).x;
    ASSERT_GT(width, 12.0f);
    struct Case {
        HorizontalAlignment align;
        float x;
    };
    // The free space is 300 - width; aligning right puts all of it to the left of the legend,
    // centring puts half there.
    const Case cases[] = {{HorizontalAlignment::Left, 100},
                          {HorizontalAlignment::Right, 400 - width},
                          {HorizontalAlignment::Center, 100 + (300 - width) / 2}};
    for (const Case& c : cases) {
        d.legend_placement.horizontal = c.align;
        const DecorationLayout l = layout_decorations(d, "", kContent, style);
        EXPECT_FLOAT_EQ(l.legend.x, c.x) << int(c.align);
        EXPECT_EQ(l.legend.y, 312.0f);
    }
    // A legend wider than the content widens the bounds.
    d.legend = std::string(400, 'w');
    d.legend_placement.horizontal = HorizontalAlignment::Left;
    const DecorationLayout wide = layout_decorations(d, "", kContent, style);
    EXPECT_GT(wide.bounds.width, 300.0f);
    EXPECT_EQ(measure_text_block("", {13, 18, 6}), glm::vec2(0, 0));
}

TEST(DrawDecorations, RowsAndLegendOnTheirLayers) {
    Decorations d;
    d.header = "h";
    d.legend = "legend";
    const DecorationStyle style;
    const DecorationLayout l = layout_decorations(d, "Title", kContent, style);
    diagram_test::Recording rec;
    RenderViewport view;
    view.export_mode = true;
    // The last two arguments are the text layer, 7, and the layer of the filled box, 3.
    draw_decorations(rec.context, d, "Title", l, style, TextCarrier{}, view, 7, 3);
    const auto texts = rec.all<ui2::TextBlockCmd>();
    // Recorded in the order header, title, legend, which the indexes below depend on.
    ASSERT_EQ(texts.size(), 3u);
    EXPECT_EQ(texts[0]->h_align, ui2::TextAlign::End);  // header right-aligned
    EXPECT_EQ(texts[1]->h_align, ui2::TextAlign::Centre);
    for (const ui2::TextBlockCmd* t : texts) EXPECT_EQ(t->z, 7);
    ASSERT_FALSE(rec.all<ui2::FillRoundedRectCmd>().empty());
    EXPECT_EQ(rec.all<ui2::FillRoundedRectCmd>()[0]->z, 3);
}

TEST(DecorationTraits, ByKind) {
    struct Case {
        DiagramType kind;
        DecorationTraits traits;
    };
    // The table pairs kinds that must agree, such as Sequence with PlantumlSequence; Flowchart is
    // the case with all traits at zero.
    const Case cases[] = {
        {DiagramType::Sequence, {1, 2, 0}},       {DiagramType::PlantumlSequence, {1, 2, 0}},
        {DiagramType::Gantt, {1, 1, 1}},          {DiagramType::PlantumlClass, {1, 1, 1}},
        {DiagramType::C4Dynamic, {0, 0, 2}},      {DiagramType::PlantumlC4Deployment, {0, 0, 2}},
        {DiagramType::PlantumlComponent, {0, 1, 1}}, {DiagramType::Flowchart, {0, 0, 0}},
    };
    for (const Case& c : cases) {
        const DecorationTraits t = decoration_traits_of_kind(c.kind);
        EXPECT_EQ(t.no_part_caption, c.traits.no_part_caption) << int(c.kind);
        EXPECT_EQ(t.bridge, c.traits.bridge) << int(c.kind);
        EXPECT_EQ(t.extra, c.traits.extra) << int(c.kind);
    }
}

TEST(PartCaption, CentredOverThePartAndAtLeastAsWide) {
    // Bounds are min x, min y, max x, max y, so the centre is at x 25.
    const diagram::geometry::Bounds narrow{0, 100, 50, 200};
    const ui2::Rect r = part_caption_rect("A rather long caption\nsecond", narrow);
    EXPECT_GT(r.width, 50.0f);
    EXPECT_FLOAT_EQ(r.x + r.width / 2, 25.0f);
    EXPECT_FLOAT_EQ(r.height, 2 * part_caption_line_height());
    // The caption grows upward: with y = 100 - height - 24 its bottom edge is at 76, which is 24
    // above the part.
    EXPECT_FLOAT_EQ(r.y, 100 - r.height - 24);

    const diagram::geometry::Bounds wide{0, 100, 1000, 200};
    EXPECT_EQ(part_caption_rect("x", wide).width, 1000.0f);

    diagram::geometry::Bounds b = narrow;
    extend_bounds_by_caption("A rather long caption\nsecond", b);
    EXPECT_FLOAT_EQ(b.min_x, r.x);
    EXPECT_FLOAT_EQ(b.min_y, r.y);
    EXPECT_FLOAT_EQ(b.max_x, r.x + r.width);
    EXPECT_EQ(b.max_y, 200.0f);
}

// The title sits where a caption of the drawing would, in the title colour,
// and the drawing's bounds grow to hold it; no title changes nothing.
TEST(DiagramTitle, AboveTheDrawingInsideItsBounds) {
    const diagram::geometry::Bounds drawing{0, 100, 50, 200};
    RenderViewport view;
    view.export_mode = true;
    diagram_test::Recording rec;
    draw_diagram_title(rec.context, "Checkout", drawing, TextCarrier{}, view, 5);
    const auto texts = rec.all<ui2::TextBlockCmd>();
    ASSERT_EQ(texts.size(), 1u);
    EXPECT_EQ(texts[0]->lines, std::vector<std::string>{"Checkout"});
    EXPECT_EQ(texts[0]->font_size, 18);
    EXPECT_EQ(texts[0]->color, DecorationStyle{}.title_color);
    EXPECT_EQ(texts[0]->z, 5);
    const ui2::Rect row = part_caption_rect("Checkout", drawing);
    // The drawn text box has to stay inside the row given by part_caption_rect, with 1e-3 allowed
    // for rounding; otherwise the bounds grown from that row would not hold the title.
    EXPECT_LE(texts[0]->rect.y + texts[0]->rect.height, row.y + row.height + 1e-3f);
    EXPECT_GE(texts[0]->rect.y, row.y - 1e-3f);

    // Unlike extend_bounds_by_caption, which changes the bounds it is given, this returns the
    // grown bounds, so drawing can be used again below.
    const diagram::geometry::Bounds grown = extend_by_title(drawing, "Checkout");
    EXPECT_FLOAT_EQ(grown.min_y, row.y);
    EXPECT_FLOAT_EQ(grown.min_x, std::min(0.0f, row.x));
    EXPECT_FLOAT_EQ(grown.max_x, std::max(50.0f, row.x + row.width));
    EXPECT_EQ(grown.max_y, 200.0f);

    diagram_test::Recording none;
    draw_diagram_title(none.context, "", drawing, TextCarrier{}, view, 5);
    EXPECT_TRUE(none.all<ui2::TextBlockCmd>().empty());
    const diagram::geometry::Bounds same = extend_by_title(drawing, "");
    EXPECT_EQ(same, drawing);
}

}  // namespace
