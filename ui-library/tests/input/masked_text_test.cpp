#include "ui2/input/masked_text.hpp"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "ui2/core/traits.hpp"

namespace {

// "ab" then a three-byte character.
constexpr const char* kText = "ab\xE2\x82\xAC";

ui2::TextInputTrait masked(std::string_view text, int32_t prefix, std::string mask = "*") {
    ui2::TextInputTrait input;
    input.buffer.replace_all(text);
    input.mask = std::move(mask);
    input.mask_visible_prefix = prefix;
    return input;
}

TEST(MaskedPrefix, ClearPrefixThenOneMaskPerCharacter) {
    struct Case {
        std::string text;
        int32_t prefix;
        std::string mask;
        std::string shown;
    };
    const Case cases[] = {
        {kText, 0, "*", "***"},
        {kText, 2, "*", "ab*"},
        {kText, 3, "*", kText},      // the whole text in clear
        {kText, 9, "*", kText},      // a prefix longer than the text
        {kText, -1, "*", "***"},     // below 0: none in clear
        {"\xC3\xA9xy", 1, "*", "\xC3\xA9**"},  // the prefix keeps its bytes
        {"abc", 1, "\xE2\x80\xA2", "a\xE2\x80\xA2\xE2\x80\xA2"},
        {"", 2, "*", ""},
    };
    for (const Case& c : cases) {
        ui2::TextInputTrait input = masked(c.text, c.prefix, c.mask);
        std::string scratch;
        EXPECT_EQ(ui2::display_text(input, scratch), c.shown) << c.text << " " << c.prefix;
        EXPECT_EQ(ui2::mask_text(c.text, c.mask, c.prefix), c.shown) << c.text << " " << c.prefix;
    }
}

TEST(MaskedPrefix, OffsetsBetweenStoredAndShownText) {
    struct Case {
        int32_t prefix;
        int32_t stored;
        int32_t shown;
        int32_t back;  // the stored offset the shown one maps back to
    };
    const Case cases[] = {
        {0, 0, 0, 0}, {0, 2, 2, 2}, {0, 3, 3, 5},  // inside the character: counts it
        {0, 5, 3, 5}, {0, 99, 3, 5}, {0, -4, 0, 0},
        {2, 0, 0, 0}, {2, 1, 1, 1}, {2, 2, 2, 2}, {2, 3, 3, 5}, {2, 5, 3, 5},
    };
    for (const Case& c : cases) {
        ui2::TextInputTrait input = masked(kText, c.prefix);
        EXPECT_EQ(ui2::display_offset(input, c.stored), c.shown) << c.prefix << " " << c.stored;
        EXPECT_EQ(ui2::to_text_offset(input, c.shown), c.back) << c.prefix << " " << c.shown;
    }
    // Shown offsets past the text stop at its end; unmasked offsets pass through.
    ui2::TextInputTrait input = masked(kText, 2);
    EXPECT_EQ(ui2::to_text_offset(input, 40), 5);
    EXPECT_EQ(ui2::to_text_offset(input, -3), 0);
    input.mask.clear();
    EXPECT_EQ(ui2::to_text_offset(input, 4), 4);
    EXPECT_EQ(ui2::display_offset(input, 4), 4);
}

TEST(MaskedPrefix, MultiByteMasksMapWholeMasks) {
    ui2::TextInputTrait input = masked("abc", 1, "\xE2\x80\xA2");
    EXPECT_EQ(ui2::display_offset(input, 2), 4);
    EXPECT_EQ(ui2::display_offset(input, 3), 7);
    EXPECT_EQ(ui2::to_text_offset(input, 4), 2);
    EXPECT_EQ(ui2::to_text_offset(input, 5), 3);  // inside a mask: past its character
    EXPECT_EQ(ui2::to_text_offset(input, 7), 3);
}

TEST(MaskedPrefix, SpansKeepThePrefixAndDropEmptyOnes) {
    // "ab" + "\xE2\x82\xAC" + "c": prefix 2 is 2 bytes; the rest shows as "**".
    const std::string text = std::string(kText) + "c";
    const std::vector<ui2::ColoredSpan> spans{
        {0, 1, {1, 0, 0, 1}},  // in clear
        {1, 3, {0, 1, 0, 1}},  // from the prefix into the masked character
        {3, 4, {0, 0, 1, 1}},  // inside one masked character: empty
        {5, 6, {1, 1, 0, 1}},
    };
    const std::vector<ui2::ColoredSpan> moved = ui2::convert_spans_for_mask(spans, text, 1, 2);
    ASSERT_EQ(moved.size(), 3u);
    EXPECT_EQ(moved[0].start, 0);
    EXPECT_EQ(moved[0].end, 1);
    EXPECT_EQ(moved[1].start, 1);
    EXPECT_EQ(moved[1].end, 3);
    EXPECT_EQ(moved[2].start, 3);
    EXPECT_EQ(moved[2].end, 4);
    EXPECT_EQ(moved[2].color, spans[3].color);
}

}  // namespace
