/*
 * Checks which face of a font family is picked for a style number, and which one stands in when
 * that face is absent.
 */
#include "ui2/text/font_face.hpp"

#include <gtest/gtest.h>

namespace {

TEST(SelectFontFace, FallsBackToRegular) {
    const auto h = [](uint32_t i) { return ui2::FontHandle{i, 1}; };
    const ui2::text::FontFamily full{h(1), h(2), h(3), h(4), h(5)};
    const ui2::text::FontFamily bare{h(1), {}, {}, {}, {}};
    const ui2::text::FontFamily italic_only{h(1), {}, h(3), {}, {}};
    struct Case {
        const ui2::text::FontFamily* set;
        uint8_t style;
        uint32_t want;
    };
    // Style 1 picks the fifth face, and the unlisted style 9 the first. With only faces 1 and 3
    // present, style 4 takes face 3 before it would settle for the first.
    const Case cases[] = {
        {&full, 0, 1},        {&full, 1, 5},        {&full, 2, 2}, {&full, 3, 3}, {&full, 4, 4},
        {&full, 9, 1},        {&bare, 1, 1},        {&bare, 2, 1}, {&bare, 3, 1}, {&bare, 4, 1},
        {&italic_only, 4, 3}, {&italic_only, 1, 1},
    };
    for (const Case& c : cases) EXPECT_EQ(ui2::text::select_font_face(*c.set, c.style).index, c.want) << int(c.style);
}

}  // namespace
