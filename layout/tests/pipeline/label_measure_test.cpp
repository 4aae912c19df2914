/*
 * Checks how labels are measured to size node boxes and how the wrapped lines are stored for
 * drawing. Most tests fit a text to a shape under minimum and maximum sizes, then compare the box
 * with fixed values or ask the shape for its text area at that size. The last test runs the
 * measuring over a whole graph and compares the stored wrap widths with those the render functions
 * give for the same boxes. Text sizes come from real font metrics, so expected values are exact
 * only where a limit or a formula decides them.
 */
#include "layout/pipeline/label_measure.hpp"

#include <string>

#include <gtest/gtest.h>

#include "diagram/graph.hpp"
#include "diagram/layout/layout_config.hpp"
#include "diagram/layout/layout_result.hpp"
#include "diagram/node_geometry.hpp"
#include "diagram/render/node_label.hpp"
#include "diagram/render/shape_text_insets.hpp"

namespace diagram::layout {
namespace {

const ITextMetrics& metrics() { return default_label_metrics({}); }

LabelText label(std::string_view text) { return {text, LabelTextFormat::Plain, &metrics(), nullptr}; }

TEST(TextLines, CountsNewlines) {
    // An empty text still counts as one line, and a trailing newline opens another, so "a\n" has
    // two.
    EXPECT_EQ(count_text_lines(""), 1);
    EXPECT_EQ(count_text_lines("a\n"), 2);
    EXPECT_EQ(count_text_lines("\n\n"), 3);
    // Two lines of 16 plus 4 give 36. A single line gives 16 + 4 = 20, which the minimum raises to
    // 50.
    EXPECT_EQ(height_for_lines("a\nb", 16, 4, 0), 36.0f);
    EXPECT_EQ(height_for_lines("a", 16, 4, 50), 50.0f);
}

TEST(FitLabel, ShortLabelGetsTheMinimumBoxAndLongOneWraps) {
    NodeShapeGeometry rect;
    // The limits start with the minimum width 80, the minimum height 36 and the maximum width 240.
    // "ok" with its padding stays below both minimums, so the box is exactly 80 by 36.
    const glm::vec2 small = fit_label_to_shape(rect, {10, 8}, {0, 0}, label("ok"), {80, 36, 240, 0});
    EXPECT_EQ(small, glm::vec2(80, 36));

    const std::string words = "many words that will not fit on a single line of two hundred and forty units";
    const glm::vec2 wrapped = fit_label_to_shape(rect, {10, 8}, {0, 0}, label(words), {80, 36, 240, 0});
    EXPECT_LE(wrapped.x, 240.0f);
    EXPECT_GT(wrapped.y, 36.0f);  // taller instead of wider
    // The text fits the box's text area at its wrap.
    NodeShapeGeometry placed = rect;
    // The computed size is fed back as the shape's box, and the text is measured again at the
    // width of the resulting text area. This shows that the box really holds the text, not just
    // that it respects the limits.
    placed.box = {0, 0, wrapped.x, wrapped.y};
    const float area = common::shape_text_rect(placed, {10, 8}, {0, 0}).width;
    EXPECT_LE(measure_markup_text_wrapped(metrics(), nullptr, LabelTextFormat::Plain, words, area).width,
              area + 0.001f);
}

TEST(FitLabel, OneLongWordIsBrokenWithinTheMaximumWidth) {
    NodeShapeGeometry rect;
    // There is no space to wrap at, so the word itself must be split. The box stops at exactly the
    // maximum width and the rest goes into its height.
    const std::string word(120, 'm');
    const glm::vec2 size = fit_label_to_shape(rect, {10, 8}, {0, 0}, label(word), {80, 36, 240, 0});
    EXPECT_EQ(size.x, 240.0f);
    EXPECT_GT(size.y, 36.0f);
    EXPECT_TRUE(std::isfinite(size.y));
}

TEST(FitLabel, InscribedShapesComeOutSquare) {
    DiagramNode node;
    node.shape = model::NodeShape::Circle;
    const NodeShapeGeometry circle = node_shape_geometry(node, {}, 0.0f);
    // Confirms first that the circle uses the inscribed rule; otherwise equal sides could come
    // from something else.
    ASSERT_TRUE(common::shape_text_inset_rule(circle).inscribed);
    const glm::vec2 size = fit_label_to_shape(circle, {10, 8}, {0, 0}, label("a round label"), {80, 36, 240, 0});
    EXPECT_EQ(size.x, size.y);
}

// The renderer wraps at the text area's exact width: a one-line label must
// fit it whole, not within a rounding tolerance, or its last word drops.
TEST(FitLabel, OneLineLabelsFitTheirEllipseWhole) {
    DiagramNode node;
    node.shape = model::NodeShape::Ellipse;
    const NodeShapeGeometry ellipse = node_shape_geometry(node, {}, 0.0f);
    for (const char* text : {"Log in", "Buy", "Check out", "Pay by card", "Browse the catalogue"}) {
        const glm::vec2 size = fit_label_to_shape(ellipse, {10, 8}, {0, 0}, label(text), {80, 36, 240, 0});
        NodeShapeGeometry placed = ellipse;
        placed.box = {0, 0, size.x, size.y};
        const float area = common::shape_text_rect(placed, {10, 8}, {0, 0}).width;
        // No tolerance is allowed here, unlike in the wrapping test above: the area must be at
        // least the full unwrapped width of the text.
        EXPECT_GE(area, text_width(metrics(), text)) << text;
    }
}

TEST(LabelBox, UsesTheLabelBoxMinimum) {
    NodeShapeGeometry rect;
    // The minimum here is 100 by 40, larger than the 80 by 36 the fitting tests pass in
    // themselves.
    EXPECT_EQ(measure_label_box(label("x"), rect), glm::vec2(100, 40));
}

TEST(DiamondLabel, KeepsTheAspectUntilTheMaximumWidthThenGrowsTaller) {
    const glm::vec2 small = diamond_label_size({10, 8}, label("yes?"), {80, 36, 240, 0});
    // Width is 2.5 times height as long as the width stays below the maximum. At 240 that ratio
    // would give a height of 96; six lines need more, so the width stays at 240 and the height
    // passes 96.
    EXPECT_FLOAT_EQ(small.x, 2.5f * small.y);
    const glm::vec2 tall = diamond_label_size({10, 8}, label("one\ntwo\nthree\nfour\nfive\nsix"), {80, 36, 240, 0});
    EXPECT_FLOAT_EQ(tall.x, 240.0f);
    EXPECT_GT(tall.y, 240.0f / 2.5f);
}

TEST(LabelRect, DiamondShrinksAndCapsCentredOthersUseTheTextArea) {
    DiagramNode diamond;
    diamond.shape = model::NodeShape::Diamond;
    NodeShapeGeometry shape = node_shape_geometry(diamond, {0, 0, 400, 100}, 0.0f);
    const ui2::Rect rect = node_label_rect(diamond, shape, {10, 8}, {0, 0});
    // The diamond loses 6 units at each side, leaving 400 - 12 = 388, which is above the cap of
    // 228. The remaining 160 are split evenly, so x is 6 + 80 = 86. Vertically 4 units go at top
    // and bottom, leaving 92.
    const float cap = 240.0f - 12.0f;
    EXPECT_FLOAT_EQ(rect.width, cap);
    EXPECT_FLOAT_EQ(rect.x, 6.0f + (400.0f - 12.0f - cap) * 0.5f);
    EXPECT_FLOAT_EQ(rect.y, 4.0f);
    EXPECT_FLOAT_EQ(rect.height, 92.0f);

    DiagramNode box;
    box.shape = model::NodeShape::Rect;
    shape = node_shape_geometry(box, {0, 0, 100, 50}, 0.0f);
    EXPECT_EQ(node_label_rect(box, shape, {10, 8}, {0, 0}), common::shape_text_rect(shape, {10, 8}, {0, 0}));
}

TEST(StereotypeWidth, SpriteScaledOrTextInGuillemets) {
    std::vector<parser::plantuml::SpriteDefinition> sprites(2);
    sprites[0].name = "gear";
    sprites[0].width = 50;
    sprites[0].height = 36;
    sprites[1].name = "flat";
    sprites[1].width = 50;
    sprites[1].height = 0;
    DiagramNode node;
    // A node without element info has no stereotype line, so the width is 0.
    EXPECT_EQ(stereotype_line_width(node, metrics(), sprites), 0.0f);
    UmlElementInfo& info = node.ensure_element_info();
    info.stereotype = "$gear";
    // The sprite of 50 by 36 is drawn at half size, so its width counts as 25. The sprite of
    // height 0 gives no usable scale and counts as 0.
    EXPECT_FLOAT_EQ(stereotype_line_width(node, metrics(), sprites), 25.0f);
    info.stereotype = "$flat";
    EXPECT_EQ(stereotype_line_width(node, metrics(), sprites), 0.0f);
    info.stereotype = "$nothing";
    // A name that matches no sprite is measured as text, dollar sign included, in a font of 0.8
    // times the size. The product is cut to an integer, 16 giving 12, and kept at 1 or more.
    const ITextMetrics& small = metrics_for_size({}, ui2::text::FontRole::ui,
                                                 std::max(1, int(0.8f * float(metrics().font_metrics().size_px))));
    EXPECT_FLOAT_EQ(stereotype_line_width(node, metrics(), sprites), text_width(small, "\u00AB$nothing\u00BB"));
}

TEST(InterfaceCircle, EmptyLabelIsAtLeastSixteenWide) {
    DiagramNode node;
    node.ensure_element_info().element_kind = "interface";
    // Even without any text the size must leave room for the circle, so both dimensions have a
    // lower bound.
    const glm::vec2 size = interface_circle_size(node, label(""), {});
    EXPECT_GE(size.x, 16.0f);
    EXPECT_GE(size.y, 24.0f);
}

// Lines are kept for the labels drawn as plain text, at the width of the
// text rectangle drawing uses at the node's box; notes, markup, icons and
// nodes without a box get none.
TEST(NodeLabelLines, PlainLabelsAtTheirTextWidth) {
    DiagramGraph graph;
    LayoutResult result;
    const auto add = [&](std::string name, std::string label, model::NodeShape shape, bool boxed = true) {
        DiagramNode node;
        node.name = std::move(name);
        node.label = std::move(label);
        node.shape = shape;
        const std::uint32_t id = graph.add_node(std::move(node));
        // Boxed nodes share the same box, so differences in wrap width come from the shape or the
        // media, not from the size.
        if (boxed) result.nodes[id] = NodeBox{10, 20, 160, 60, 0};
        return id;
    };
    const std::uint32_t rect = add("r", "a plain label that wraps in its box", model::NodeShape::Rect);
    const std::uint32_t diamond = add("d", "choice", model::NodeShape::Diamond);
    const std::uint32_t media = add("m", "caption", model::NodeShape::Rect);
    graph.nodes[graph.node_index.at(media)].media = NodeMedia{"user", 1, diagram::MediaLabelSide::below, 1, 48, 48, diagram::IconForm::None};
    const std::uint32_t note = add("n", "memo", model::NodeShape::Note);
    graph.nodes[graph.node_index.at(note)].ensure_note_info();
    const std::uint32_t markup = add("k", "**bold**", model::NodeShape::Rect);
    graph.nodes[graph.node_index.at(markup)].is_markdown = 1;
    const std::uint32_t icon = add("i", "fa:fa-user Me", model::NodeShape::Rect);
    const std::uint32_t unboxed = add("u", "no box", model::NodeShape::Rect, false);
    // The run has to remove this entry, not merely avoid adding one; the final loop expects no
    // lines for this node.
    result.node_labels[unboxed] = LabelLines{};  // left from an earlier run

    LayoutConfig config;
    config.text_metrics = &thread_metrics(ui2::text::FontRole::ui, 16);
    measure_node_label_lines(graph, config, result);

    const ui2::Rect at{10, 20, 160, 60};
    const auto node = [&](std::uint32_t id) -> const DiagramNode& { return graph.nodes[graph.node_index.at(id)]; };
    // The expected widths come from the functions the renderer uses. The node with media takes its
    // width from the label rectangle, since its caption shares the box with the picture.
    const struct {
        std::uint32_t id;
        float width;
    } kept[] = {{rect, render::node_text_area(node(rect), at, LabelTextFormat::Plain).width},
                {diamond, render::node_text_area(node(diamond), at, LabelTextFormat::Plain).width},
                {media, render::node_label_rect(node(media), at).width}};
    for (const auto& k : kept) {
        ASSERT_EQ(result.node_labels.count(k.id), 1u) << node(k.id).name;
        const LabelLines& lines = result.node_labels.at(k.id);
        // Compared exactly: if the stored width differed from the one used in drawing, the kept
        // lines would not be the ones the renderer wraps to.
        EXPECT_EQ(lines.wrap_width, k.width) << node(k.id).name;
        EXPECT_EQ(lines.font_size, 16) << node(k.id).name;
        EXPECT_EQ(lines.widths.size(), lines.lines.size()) << node(k.id).name;
        for (float w : lines.widths) EXPECT_LE(w, k.width + 0.5f) << node(k.id).name;
    }
    // Shows that the text really wraps, so the width checks above cover more than single-line
    // labels.
    EXPECT_GT(result.node_labels.at(rect).lines.size(), 1u);
    // The two shapes have different text widths in the same box, so the diamond's check cannot
    // pass by using the rectangle's area.
    EXPECT_NE(render::node_text_area(node(diamond), at, LabelTextFormat::Plain).width,
              render::node_text_area(node(rect), at, LabelTextFormat::Plain).width);
    for (std::uint32_t id : {note, markup, icon, unboxed}) EXPECT_EQ(result.node_labels.count(id), 0u) << id;
}

}  // namespace
}  // namespace diagram::layout
