/*
 * Lays out rich text, draws it with draw_rich_text into a recording Canvas and counts the texts,
 * lines, shapes, icons and links that come out. Input is either Creole markup, parsed and laid out
 * by layout_of, or hand-built spans where a test needs exact sizes, icons or images. The layout is
 * computed unzoomed, and the viewport's zoom is applied only while drawing. TextCarrier brings in
 * the optional parts: monospace font, cache and image renderer.
 */
#include "diagram/render/rich_text_draw.hpp"
#include "diagram/render/render_cache.hpp"

#include "diagram/style/creole.hpp"
#include "diagram/style/rich_layout.hpp"
#include "../support/recording_canvas.hpp"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

using namespace diagram;
using namespace diagram::render;
using diagram_test::Canvas;

RichTextLayoutOptions options(int size = 12) {
    RichTextLayoutOptions o;
    o.font_size = size;
    return o;
}

RichTextLayout layout_of(std::string_view creole, int size = 12) {
    return compute_rich_text_layout(parse_creole(creole, size), options(size), 0.0f);
}

// The box is far larger than the short texts used here, so its size does not limit what is drawn.
RichTextPlacement box(float w = 400.0f, float h = 200.0f) {
    RichTextPlacement p;
    p.w = w;
    p.h = h;
    return p;
}

render::RenderViewport view(float zoom = 1.0f, bool all_text = false) {
    render::RenderViewport t;
    t.zoom = zoom;
    // Export mode turns off the legibility limit, so text is drawn however small it gets.
    t.export_mode = all_text;
    return t;
}

TEST(RenderViewportText, PixelSizes) {
    struct Case {
        int base;
        float zoom;
        int cap;
        // The scaled size is bounded below by 2, even for a zoom or base of 0, and above by the
        // cap. In between it moves in steps: 12 * 1.75 = 21 and 12 * 1.7 = 20.4 both give 20.
        int expected;
    } cases[] = {{12, 1.0f, 200, 12}, {12, 2.0f, 200, 24}, {12, 1.75f, 200, 20}, {12, 0.1f, 200, 2},
                 {12, 0.0f, 200, 2},  {0, 1.0f, 200, 2},   {12, 1000.0f, 100, 100}, {12, 1.7f, 200, 20}};
    for (const Case& c : cases) EXPECT_EQ(quantize_text_pixel_size(c.base, c.cap, c.zoom), c.expected) << c.base << " " << c.zoom;
    EXPECT_EQ(max_text_pixel_size(1.0f), 200);
    EXPECT_EQ(max_text_pixel_size(2.0f), 100);
    // The limit is 200 divided by the argument and rounded down: 200 / 1.5 = 133.3 gives 133.
    EXPECT_EQ(max_text_pixel_size(1.5f), 133);
    EXPECT_FALSE(text_is_drawn(4, view()));
    EXPECT_TRUE(text_is_drawn(4, view(1.0f, true)));
}

TEST(RichTextDraw, IllegibleOrEmptyLayoutsDrawNothing) {
    Canvas canvas;
    TextCarrier carrier;
    const RichTextLayout l = layout_of("**small**");
    // At zoom 0.3 the 12 pixel text would be 3.6 pixels high, too small to read, so it is skipped;
    // export mode below draws the same layout.
    draw_rich_text(canvas, l, carrier, 12, box(), view(0.3f));
    EXPECT_TRUE(canvas.texts.empty());
    draw_rich_text(canvas, l, carrier, 12, box(), view(0.3f, true));
    EXPECT_EQ(canvas.texts.size(), 1u);
    Canvas empty;
    draw_rich_text(empty, RichTextLayout{}, carrier, 12, box(), view());
    EXPECT_TRUE(empty.texts.empty() && empty.lines.empty());
}

TEST(RichTextDraw, SpansFollowTheZoomAndMonospaceFaces) {
    RichSpan big;
    big.text = "big";
    big.size = 30;
    big.baseline_shift = 3;
    RichSpan code;
    code.text = "code";
    code.monospace = true;
    code.face = TextFace::Bold;
    RichBlock b;
    b.spans = {big, code};
    const RichTextLayout l = compute_rich_text_layout({b}, options(), 0.0f);
    Canvas canvas;
    TextCarrier carrier;
    carrier.monospace_font = ui2::FontHandle{11, 1};
    RenderCache cache;
    carrier.cache = &cache;
    draw_rich_text(canvas, l, carrier, 12, box(), view(0.5f));
    ASSERT_EQ(canvas.texts.size(), 1u);
    const auto& spans = canvas.texts[0].spans;
    ASSERT_EQ(spans.size(), 2u);
    // Spans with their own size scale by the zoom, 30 * 0.5 = 15, just as the base size does, 12 *
    // 0.5 = 6.
    EXPECT_EQ(spans[0].size_px, 15);
    EXPECT_EQ(spans[0].baseline_offset, 2);  // 1.5 rounds away from zero
    ASSERT_TRUE(spans[1].font.has_value());
    EXPECT_EQ(*spans[1].font, (ui2::FontHandle{12, 1}));  // the monospace family's bold face
    EXPECT_EQ(canvas.texts[0].size, 6);
    // The rectangle is wider than the advance so the context never wraps a run.
    EXPECT_NEAR(canvas.texts[0].rect.width, l.lines[0].width * 0.5f * 1.25f + 8.0f, 1e-3f);
}

TEST(RichTextDraw, ListMarkersAndSeparators) {
    Canvas canvas;
    TextCarrier carrier;
    // Each line of markup exercises one kind of block: a first-level bullet, a second-level
    // bullet, a numbered item, then single, double, dotted and titled separators.
    draw_rich_text(canvas, layout_of("* disc\n** square\n# one\n----\n====\n....\n-- Title --"), carrier, 12, box(), view());
    EXPECT_EQ(canvas.circles.size(), 1u);
    EXPECT_EQ(canvas.rects.size(), 1u);  // the square marker
    bool number = false;
    for (const auto& t : canvas.texts) number |= t.text == "1.";
    EXPECT_TRUE(number);
    // The dotted separator is recorded as a dash, so it does not add to the line count below.
    EXPECT_EQ(canvas.dashes.size(), 1u);
    EXPECT_EQ(canvas.dashes[0], 2.0f);
    // Single (1 line), double (2 lines) and the titled one (2 segments).
    EXPECT_EQ(canvas.lines.size(), 5u);
    bool title = false;
    for (const auto& t : canvas.texts) title |= t.text.find("Title") != std::string::npos;
    EXPECT_TRUE(title);
}

TEST(RichTextDraw, SeparatorTitleWithAnIconKeepsItsTitle) {
    RichSpan icon;
    icon.text = kRichPlaceholder;
    // The placeholder holds the icon's place in the text. It must not be drawn itself, which is
    // why only "Title" is expected among the texts.
    icon.icon = "emoji-smile";
    RichSpan word;
    word.text = "Title";
    RichBlock rule;
    rule.kind = RichBlockKind::Separator;
    rule.spans = {icon, word};
    const RichTextLayout l = compute_rich_text_layout({rule}, options(), 0.0f);
    Canvas canvas;
    TextCarrier carrier;
    draw_rich_text(canvas, l, carrier, 12, box(), view());
    ASSERT_EQ(canvas.icons.size(), 1u);
    // A white tint leaves the emoji's own colours unchanged.
    EXPECT_EQ(canvas.icons[0].second, glm::vec4(1, 1, 1, 1));
    ASSERT_EQ(canvas.texts.size(), 1u);
    EXPECT_EQ(canvas.texts[0].text, "Title");
    EXPECT_EQ(canvas.lines.size(), 2u);
}

TEST(RichTextDraw, TableGridAndBackgrounds) {
    Canvas canvas;
    TextCarrier carrier;
    draw_rich_text(canvas, layout_of("| <#ff0000> a | b |\n| c | d |\n| e | f |"), carrier, 12, box(), view());
    // Per row: one line per cell, the right edge and the top edge; the last row also its bottom.
    EXPECT_EQ(canvas.lines.size(), 3u * 4u + 1u);
    EXPECT_EQ(canvas.texts.size(), 6u);
}

TEST(RichTextDraw, SegmentsImagesAndLinks) {
    RichSpan image;
    image.text = kRichPlaceholder;
    image.image = "logo.png";
    image.link = "https://example.org";
    RichSpan plain;
    plain.text = "x";
    RichSpan icon;
    icon.text = kRichPlaceholder;
    icon.icon = "emoji";
    RichBlock b;
    b.spans = {image, plain, icon};
    const RichTextLayout l = compute_rich_text_layout({b}, options(), 0.0f);

    struct Case {
        ImageDrawResult answer;
        // While an image is drawn or still loading, only "x" appears as text. An unavailable image
        // gets a text in its place, which makes two.
        std::size_t texts;
    } cases[] = {{ImageDrawResult::drawn, 1}, {ImageDrawResult::loading, 1}, {ImageDrawResult::unavailable, 2}};
    for (const Case& c : cases) {
        Canvas canvas;
        LabelImageRenderer images = [&](ui2::IUIRenderContext&, std::string_view, const ui2::Rect&, int) {
            return c.answer;
        };
        TextCarrier carrier;
        // The carrier keeps only a pointer, so images must live until the draw call has returned.
        carrier.image_renderer = &images;
        draw_rich_text(canvas, l, carrier, 12, box(), view());
        EXPECT_EQ(canvas.texts.size(), c.texts) << static_cast<int>(c.answer);
        // The link area is recorded whatever the renderer answers, so an image that failed to load
        // can still be clicked.
        ASSERT_EQ(canvas.links.size(), 1u);
        EXPECT_EQ(canvas.links[0].first, "https://example.org");
        EXPECT_FLOAT_EQ(canvas.links[0].second.width, 12.0f);
        ASSERT_EQ(canvas.icons.size(), 1u);
        EXPECT_NE(canvas.icons[0].second, glm::vec4(1, 1, 1, 1));  // "emoji" is not an emoji name
    }
}

}  // namespace
