/*
 * Checks the decisions made about a node's label before it is drawn. These are whether the text
 * needs the rich text path, which text is shown and whether it goes outside the shape, and which
 * rectangle it gets. The tests build nodes by hand and call plain functions, so no drawing context
 * is involved. Icon and image nodes split their box into a media band and a text band, and the
 * case table there covers the clamping of both.
 */
#include "diagram/render/node_label.hpp"

#include <gtest/gtest.h>

#include <string>

namespace {

using diagram::DiagramNode;
using diagram::IconForm;
using diagram::MediaLabelSide;
using diagram::NodeMedia;

// Icon sizes are not whole numbers, so each side is compared with a small tolerance.
void expect_box(const ui2::Rect& got, const ui2::Rect& want) {
    EXPECT_NEAR(got.x, want.x, 0.01f);
    EXPECT_NEAR(got.y, want.y, 0.01f);
    EXPECT_NEAR(got.width, want.width, 0.01f);
    EXPECT_NEAR(got.height, want.height, 0.01f);
}

// Creole takes the rich path even for plain words, and Plain never does. The Mermaid formats need
// it for markup characters, headings, list items, indented code or a line break. Markdown here
// needs a real tag or entity, so "a < b" and "R&D" stay plain. A format value the function does
// not handle counts as plain.
TEST(NodeLabel, WhichLabelsNeedRichText) {
    using enum diagram::LabelTextFormat;
    struct Case {
        diagram::LabelTextFormat format;
        const char* text;
        bool rich;
    };
    const Case cases[] = {
        {Plain, "*bold* <b>x</b>", false},
        {Creole, "plain", true},
        {MermaidClass, "plain words", false},
        {MermaidClass, "an *asterisk", true},
        {MermaidClass, "snake_case", true},
        {MermaidClass, "# heading", true},
        {MermaidClass, "1. item", true},
        {MermaidClass, "    code", true},
        {MermaidClass, "two\nlines", true},
        {MermaidEr, "plain", false},
        {MermaidState, "a `tick`", true},
        {Markdown, "a < b", false},
        {Markdown, "a <b>tag</b>", true},
        {Markdown, "fish &amp; chips", true},
        {Markdown, "R&D", false},
        {static_cast<diagram::LabelTextFormat>(7), "<b>x</b>", false},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(diagram::render::label_needs_rich_text(c.format, c.text), c.rich)
            << int(c.format) << " " << c.text;
    }
}

// Extension points are added below the label, one per line. A shape such as the small circle has
// an outside label only when there is text to show, and extension points alone are enough.
TEST(NodeLabel, DisplayedAndOutsideLabels) {
    DiagramNode plain;
    plain.label = "Pay";
    EXPECT_EQ(diagram::render::node_display_label(plain), "Pay");
    EXPECT_FALSE(diagram::render::node_has_outside_label(plain));

    DiagramNode use_case = plain;
    use_case.ensure_element_info().extension_points = {"a", "b"};
    EXPECT_EQ(diagram::render::node_display_label(use_case), "Pay\na\nb");

    DiagramNode dot;
    dot.shape = model::NodeShape::SmallCircle;
    EXPECT_FALSE(diagram::render::node_has_outside_label(dot));  // nothing to show
    dot.label = "start";
    EXPECT_TRUE(diagram::render::node_has_outside_label(dot));
    DiagramNode rows_only;
    rows_only.shape = model::NodeShape::Hourglass;
    rows_only.ensure_element_info().extension_points = {"x"};
    EXPECT_TRUE(diagram::render::node_has_outside_label(rows_only));

    DiagramNode hidden = dot;
    hidden.media = NodeMedia{};
    // Hiding the label empties the displayed text, which also removes the outside label of the
    // circle.
    hidden.media->show_label = 0;
    EXPECT_EQ(diagram::render::node_display_label(hidden), "");
    EXPECT_FALSE(diagram::render::node_has_outside_label(hidden));
}

// The margin is 10 at the sides and 8 above and below, so 200 by 100 leaves 180 by 84. A diamond
// applies it to its middle half: 100 - 20 = 80 and 50 - 16 = 34. A stereotype then takes 18 off
// the top, and the lower edge stays in place.
TEST(NodeLabel, LabelRectBelowTheStereotypeBand) {
    DiagramNode node;
    node.shape = model::NodeShape::Rect;
    expect_box(diagram::render::node_label_rect(node, {0, 0, 200, 100}), {10, 8, 180, 84});
    node.shape = model::NodeShape::Diamond;
    expect_box(diagram::render::node_label_rect(node, {0, 0, 200, 100}), {60, 33, 80, 34});
    node.shape = model::NodeShape::Rect;
    node.ensure_element_info().stereotype = "service";
    const ui2::Rect with_band = diagram::render::node_label_rect(node, {0, 0, 200, 100});
    EXPECT_FLOAT_EQ(with_band.y, 8 + 18);
    EXPECT_FLOAT_EQ(with_band.height, 84 - 18);
}

// The label height is limited to the range 0 to 120, and the media gets the rest. Icons also keep
// 8 free next to a label: for the square icon with its label on top, the media area starts at 28
// and is 92 high, so y = 28 + (92 - 63) / 2 = 42.5. Images keep no such gap, and with a label
// height of 0 the icon keeps none either.
TEST(NodeLabel, IconNodeBoxes) {
    struct Case {
        const char* what;
        NodeMedia media;
        bool fill_band;
        float text_height;
        ui2::Rect media_box, text_box;
    };
    // The default icon is 48 wide. Its square frame is 48 + 15 = 63, and the circle has to reach
    // the icon's corners: 48 * 1.414 + 15 = 82.88.
    const auto media = [](std::uint8_t icon, IconForm form, MediaLabelSide side, float w = 48, float h = 48) {
        NodeMedia m;
        m.is_icon = icon;
        m.form = form;
        m.variant = side;
        m.width = w;
        m.height = h;
        return m;
    };
    const Case cases[] = {
        {"circled icon, label below", media(1, IconForm::Circle, MediaLabelSide::below), false, 20, {8.56f, 4.56f, 82.88f, 82.88f}, {0, 100, 100, 20}},
        {"square icon, label on top", media(1, IconForm::Square, MediaLabelSide::above), false, 20, {18.5f, 42.5f, 63, 63}, {0, 0, 100, 20}},
        {"image, label below", media(0, IconForm::Node, MediaLabelSide::below, 200, 50), false, 20, {0, 25, 100, 50}, {0, 100, 100, 20}},
        {"label taller than the band", media(1, IconForm::Square, MediaLabelSide::below), false, 500, {50, 0, 0, 0}, {0, 0, 100, 120}},
        {"negative label height", media(1, IconForm::Square, MediaLabelSide::below), false, -5, {18.5f, 28.5f, 63, 63}, {0, 120, 100, 0}},
        {"image filling its band", media(0, IconForm::Node, MediaLabelSide::below), true, 20, {0, 0, 100, 100}, {0, 100, 100, 20}},
        {"icon filling its band", media(1, IconForm::Rounded, MediaLabelSide::below), true, 20, {4, 0, 92, 92}, {0, 100, 100, 20}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        DiagramNode node;
        node.media = c.media;
        const auto boxes = diagram::render::icon_node_boxes(node, c.fill_band, {0, 0}, {100, 120}, c.text_height);
        expect_box(boxes.media, c.media_box);
        expect_box(boxes.text, c.text_box);
    }
    // The band's position carries over.
    DiagramNode node;
    node.media = media(1, IconForm::Square, MediaLabelSide::above);
    // The same square case at (30, 40) only shifts the result: 18.5 + 30 = 48.5 and 42.5 + 40 =
    // 82.5.
    const auto moved = diagram::render::icon_node_boxes(node, false, {30, 40}, {100, 120}, 20);
    expect_box(moved.media, {48.5f, 82.5f, 63, 63});
}

// The result never drops below 1 in these cases, even for a size of 0 or less, so text is not
// given an unusable font size.
TEST(NodeLabel, ReducedFontSize) {
    EXPECT_EQ(diagram::common::reduced_font_size(14), 11);
    EXPECT_EQ(diagram::common::reduced_font_size(1), 1);
    EXPECT_EQ(diagram::common::reduced_font_size(0), 1);
    EXPECT_EQ(diagram::common::reduced_font_size(-3), 1);
}

}  // namespace
