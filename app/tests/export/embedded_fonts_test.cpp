/*
 * Checks how text recorded per font face becomes @font-face rules. The tests fill a FontUsageMap
 * through note_font_text, or parse a font directly, and read the built style sheet back with
 * rules_of to compare its fields. They rest on the shipped font files and on the order of the
 * built-in specs, where index 0 is taken as Inter and index 1 as Fira Code.
 */
#include "app/export/embedded_fonts.hpp"

#include <gtest/gtest.h>

#include "embedded_font_rules.hpp"
#include "font_test_support.hpp"

namespace {

using namespace export_test;
namespace ex = app::export_utils;
namespace text = ui2::text;
using ui2::text::FontSlant;
using ui2::text::FontWeight;

// Returns a reference because a test below compares the recorded spec pointer with the address of
// fira().
const text::FontSpec& spec(std::size_t i) { return text::builtin_font_specs()[i]; }
const text::FontSpec& inter() { return spec(0); }
const text::FontSpec& fira() { return spec(1); }

TEST(NoteFontText, RecordsCodePointsUnderTheFaceFile) {
    ex::FontUsageMap usage;
    ex::note_font_text(usage, inter(), {FontWeight::Regular, FontSlant::Upright}, "aba");
    // Empty text still creates the entry for the bold file, which is one of the three keys counted
    // below.
    ex::note_font_text(usage, inter(), {FontWeight::Bold, FontSlant::Upright}, "");
    // The byte C3 opens a two-byte UTF-8 sequence that is never completed, so it is recorded as
    // U+FFFD beside x.
    ex::note_font_text(usage, fira(), {FontWeight::Regular, FontSlant::Italic},
                       "x\xC3");  // no italic Fira: its regular face
    ex::note_font_text(usage, inter(), {FontWeight::Regular, FontSlant::Upright}, "\xF0\x9F\x98\x80");
    ASSERT_EQ(usage.size(), 3u);
    const auto& regular = usage.at("fonts/Inter/Inter_18pt-Regular.ttf");
    EXPECT_EQ(regular.code_points, (std::set<std::uint32_t>{'a', 'b', 0x1F600}));
    EXPECT_TRUE(usage.at("fonts/Inter/Inter_18pt-Bold.ttf").code_points.empty());
    const auto& code = usage.at("fonts/firacode/FiraCode-Regular.ttf");
    EXPECT_EQ(code.code_points, (std::set<std::uint32_t>{'x', 0xFFFD}));
    // The recorded style is that of the face file found, upright, not the italic that was asked
    // for.
    EXPECT_EQ(code.style, (text::FaceStyle{FontWeight::Regular, FontSlant::Upright}));
    EXPECT_EQ(code.spec, &fira());
}

TEST(BuildEmbeddedFontCss, NothingRecordedGivesNoRules) {
    EXPECT_EQ(ex::build_embedded_font_css({}), "");
    ex::FontUsageMap usage;
    // Unlike the empty map above, this one has an entry, but without code points it must yield no
    // rule either.
    ex::note_font_text(usage, inter(), {FontWeight::Bold, FontSlant::Upright}, "");
    EXPECT_EQ(ex::build_embedded_font_css(usage), "");
}

TEST(BuildEmbeddedFontCss, RoutesCodePointsBetweenFacesAndTheCoverageFont) {
    // U+2588 (full block) is in DejaVu Sans Mono but not in Inter or Fira
    // Code; U+0378 (unassigned) is in none of them.
    ex::FontUsageMap usage;
    // The escapes are U+2588 and U+0378. Inter keeps A, B, C and E, the full block moves to the
    // coverage font, and U+0378 shows up in no rule.
    ex::note_font_text(usage, inter(), {FontWeight::Regular, FontSlant::Upright}, "ABCE\xE2\x96\x88\xCD\xB8");
    ex::note_font_text(usage, inter(), {FontWeight::Bold, FontSlant::Upright}, "A\xE2\x96\x88");
    ex::note_font_text(usage, fira(), {FontWeight::Regular, FontSlant::Italic}, "{}");
    const auto rules = rules_of(ex::build_embedded_font_css(usage));
    // Three faces and one coverage rule: the full block noted under both Inter faces is written
    // once.
    ASSERT_EQ(rules.size(), 4u);
    struct Expected {
        const char* family;
        const char* style;
        const char* weight;
        const char* ranges;
    };
    const Expected expected[] = {
        {"Inter", "normal", "700", "U+41"},
        {"Inter", "normal", "400", "U+41-43,U+45"},
        {"Fira Code", "normal", "400", "U+7B,U+7D"},
        {"DejaVu Sans Mono", "normal", "100 900", "U+2588"},
    };
    for (std::size_t i = 0; i < rules.size(); ++i) {
        EXPECT_EQ(rules[i].family, expected[i].family) << i;
        EXPECT_EQ(rules[i].style, expected[i].style) << i;
        EXPECT_EQ(rules[i].weight, expected[i].weight) << i;
        EXPECT_EQ(rules[i].ranges, expected[i].ranges) << i;
        EXPECT_FALSE(rules[i].base64.empty()) << i;
        // Padded base64 turns each group of three bytes into four characters, so the length is a
        // multiple of 4.
        EXPECT_EQ(rules[i].base64.size() % 4, 0u) << i;
    }
}

TEST(BuildFontFaceRule, WritesRangesAndAReadableSubset) {
    const auto font = ex::ttf::parse_font(shipped_font("fonts/Inter/Inter_18pt-Italic.ttf"));
    ASSERT_TRUE(font);
    EXPECT_EQ(ex::build_font_face_rule(*font, "Inter", "400", true, {}), "");
    const auto rules = rules_of(ex::build_font_face_rule(*font, "Inter", "600", true, {0x21, 0x41, 0x42, 0x43, 0x1F600}));
    ASSERT_EQ(rules.size(), 1u);
    EXPECT_EQ(rules[0].style, "italic");
    EXPECT_EQ(rules[0].weight, "600");
    EXPECT_EQ(rules[0].ranges, "U+21,U+41-43,U+1F600");
    // Six characters carry 36 bits: the four signature bytes and the top four bits of the table
    // count, which are zero here.
    EXPECT_EQ(rules[0].base64.substr(0, 6), "AAEAAA");  // the 00 01 00 00 signature
}

}  // namespace
