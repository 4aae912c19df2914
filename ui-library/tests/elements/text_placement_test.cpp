// Line boxes, vertical alignment and font face choice.

#include <gtest/gtest.h>

#include "ui2/elements/text_placement.hpp"

namespace {

using namespace ui2;

// Checks text placement arithmetic and the choice of a font face without loading any font. Metrics
// are made by hand and turned into a TextLineBox, which the height, alignment and baseline
// functions then take as input. The font test passes resolve_font_face a style with its own family
// and an optional theme family to fall back on.
text::FontMetrics metrics(float ascent, float descent, float line_height, float cap) {
    text::FontMetrics m;
    m.ascender = ascent;
    m.descender = descent;
    m.line_height = line_height;
    m.cap_height = cap;
    return m;
}

TEST(TextPlacement, LineBoxAndHeights) {
    const TextLineBox box = text_line_box(metrics(12, 4, 18, 10), 1.5f);
    // The glyph height is 12 + 4 = 16, and the line advance is 18 * 1.5 = 27.
    EXPECT_EQ(box, (TextLineBox{16, 27, 12, 10}));
    EXPECT_FLOAT_EQ(lines_height(box, 0), 0);
    EXPECT_FLOAT_EQ(lines_height(box, 1), 16);
    // The first line takes its glyph height and each further one a full advance: 16 + 2 * 27 = 70.
    EXPECT_FLOAT_EQ(lines_height(box, 3), 70);
    EXPECT_FLOAT_EQ(centring_correction(box), 1);  // (4 + 10 - 12) / 2
    // Without a cap height the correction is 0; the formula would otherwise give (4 + 0 - 12) / 2
    // = -4.
    EXPECT_FLOAT_EQ(centring_correction(text_line_box(metrics(12, 4, 18, 0), 1)), 0);
    // Alpha is scaled together with the colour channels.
    EXPECT_EQ(scale_color({1, 0.5f, 0.25f, 1}, 0.5f), glm::vec4(0.5f, 0.25f, 0.125f, 0.5f));
}

TEST(TextPlacement, VerticalAlignment) {
    const TextLineBox box = text_line_box(metrics(12, 4, 18, 10), 1.0f);
    struct Case {
        const char* name;
        uint8_t align;
        float text_height;
        float box_height;
        float y;
    };
    // The free space is 100 - 16 = 84. Centring takes half of it, 42, plus the correction of 1,
    // and the bottom takes all of it. Text taller than its box stays at the origin instead of
    // starting above it.
    const Case cases[] = {
        {"top", 0, 16, 100, 50},
        {"centre", 1, 16, 100, 50 + 42 + 1},
        {"bottom", 2, 16, 100, 50 + 84},
        {"unknown keeps the origin", 9, 16, 100, 50},
        {"centre of a taller text keeps the origin", 1, 200, 100, 50},
        {"bottom of a taller text keeps the origin", 2, 200, 100, 50},
    };
    for (const Case& c : cases) {
        const glm::vec2 o = aligned_text_origin(box, static_cast<ui2::TextAlign>(c.align), c.text_height, {7, 50},
                                                c.box_height);
        EXPECT_FLOAT_EQ(o.x, 7) << c.name;
        EXPECT_FLOAT_EQ(o.y, c.y) << c.name;
    }
    // Two lines: 16 + 18 high.
    EXPECT_FLOAT_EQ(aligned_block_origin(box, 2, ui2::TextAlign::End, {0, 0}, 100).y, 66);
    // The block starts at 100 - 34 = 66 and its first baseline lies one ascent lower, at 78.
    EXPECT_FLOAT_EQ(aligned_baseline(box, 2, ui2::TextAlign::End, 0, 100), 78);
    EXPECT_FLOAT_EQ(aligned_baseline(box, 2, ui2::TextAlign::Start, 5, 100), 17);
}

TEST(FontFace, PreferenceOrderAndFallback) {
    const FontHandle R{1, 1}, B{2, 1}, I{3, 1}, BI{4, 1}, SB{5, 1}, TR{11, 1}, TB{12, 1};
    FontFamilyHandles theme;
    theme.regular = TR;
    theme.bold = TB;
    FontFamilyHandles theme_without_regular;
    theme_without_regular.bold = TB;

    struct Case {
        const char* name;
        FontFamilyHandles family;
        TextFace face;
        const FontFamilyHandles* fallback;
        FontHandle handle;
        bool from_theme;
    };
    // The own family is tried in full before the theme. Bold italic goes through bold, then
    // italic, then regular. A family with just an italic has nothing for bold, so the theme's bold
    // is used, and the result says which family supplied the handle.
    const Case cases[] = {
        {"bold italic takes italic before regular", {R, {}, I, {}, {}}, TextFace::BoldItalic, &theme, I, false},
        {"bold italic takes bold first", {R, B, I, {}, {}}, TextFace::BoldItalic, &theme, B, false},
        {"semibold", {R, B, {}, {}, SB}, TextFace::SemiBold, &theme, SB, false},
        {"semibold falls to bold", {R, B, {}, {}, {}}, TextFace::SemiBold, &theme, B, false},
        {"italic falls to regular", {R, B, {}, {}, {}}, TextFace::Italic, &theme, R, false},
        {"unknown face is regular", {R, B, I, BI, SB}, static_cast<TextFace>(9), &theme, R, false},
        // The own family supplied the handle even though it has no regular face.
        {"own bold without regular", {{}, B, {}, {}, {}}, TextFace::Bold, &theme, B, false},
        {"nothing of the face: the theme", {{}, {}, I, {}, {}}, TextFace::Bold, &theme, TB, true},
        {"theme in its own order", {}, TextFace::Italic, &theme, TR, true},
    };
    for (const Case& c : cases) {
        TextStyle style;
        style.family = c.family;
        style.face = c.face;
        const auto got = resolve_font_face(style, c.fallback);
        ASSERT_TRUE(got.has_value()) << c.name;
        EXPECT_EQ(got->handle, c.handle) << c.name;
        // The result points to the family inside the style that was passed in, so it must not be
        // used after that style is gone.
        EXPECT_EQ(got->family, c.from_theme ? c.fallback : &style.family) << c.name;
    }

    TextStyle bare;
    bare.face = TextFace::Bold;
    EXPECT_FALSE(resolve_font_face(bare, nullptr).has_value());
    // The theme does have the requested bold face, but a theme without a regular face is not
    // accepted, unlike an own family in the same state.
    EXPECT_FALSE(resolve_font_face(bare, &theme_without_regular).has_value());
}

}  // namespace
