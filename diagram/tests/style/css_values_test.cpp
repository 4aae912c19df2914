/*
 * Checks the parsing of CSS-like values and the writing of colours back to text. Parsers return an
 * empty optional for input they reject, so the tables can tell a refused value from a valid one
 * such as an empty dash list. The colour writers differ in how they treat alpha, and the last test
 * covers applying opacity to a colour and blending it over a background.
 */
#include "diagram/style/css_values.hpp"

#include <clocale>
#include <cmath>
#include <optional>
#include <string>
#include <vector>

#include <gtest/gtest.h>

namespace diagram {
namespace {

struct ColorTextCase {
    const char* input;
    std::optional<std::string> expected;
};

TEST(NormalizeColorText, CanonicalForms) {
    // Alpha is written as hex when it falls on a whole byte: 0.4 * 255 = 102, which is 66 in hex.
    // 0.33 * 255 = 84.15 does not, so that colour keeps the rgba form and its decimal value.
    const ColorTextCase cases[] = {
        {"#F9F", "#ff99ff"},
        {"Red", "#ff0000"},
        {"  red\t", "#ff0000"},
        {"rgba(0,0,255,0.4)", "#0000ff66"},
        {"rgba(0,0,255,0.33)", "rgba(0, 0, 255, 0.33)"},
        {"#ff000080", "#ff000080"},
        {"rgb(0, 128, 0)", "#008000"},
        {"#12345", std::nullopt},
        {"#ggg", std::nullopt},
        {"#red", std::nullopt},  // a name behind "#" is not hex
        {"f9f", std::nullopt},   // hex needs the "#"
        {"bogus", std::nullopt},
        {"", std::nullopt},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(normalize_color_text(c.input), c.expected) << c.input;
    }
}

TEST(ColorToStyleText, AlphaForms) {
    // Alpha of 1 or more counts as opaque and is left out, and alpha below 0 is written as 00. 0.5
    // * 255 = 127.5 is no whole byte, so it needs the rgba form.
    EXPECT_EQ(color_to_style_text({1, 0, 0, 1}), "#ff0000");
    EXPECT_EQ(color_to_style_text({1, 0, 0, 2}), "#ff0000");
    EXPECT_EQ(color_to_style_text({1, 0, 0, 0}), "#ff000000");
    EXPECT_EQ(color_to_style_text({1, 0, 0, -0.5f}), "#ff000000");
    EXPECT_EQ(color_to_style_text({1, 0, 0, 0.5f}), "rgba(255, 0, 0, 0.5)");
    EXPECT_EQ(color_to_style_text({2, -1, 0.5f, 0.4f}), "#ff008066");  // clamped, 127.5 rounds up
}

TEST(ColorToRgbText, OpaqueAndTranslucent) {
    EXPECT_EQ(color_to_rgb_text({0, 128.0f / 255.0f, 0, 1}), "rgb(0, 128, 0)");
    EXPECT_EQ(color_to_rgb_text({0, 0, 1, 0.25f}), "rgba(0, 0, 255, 0.25)");
    EXPECT_EQ(color_to_rgba_text({0, 0, 0, 1.5f}), "rgba(0, 0, 0, 1.5)");  // alpha not clamped
}

TEST(ColorToHex, CaseAndClamping) {
    // Alpha is dropped here, and a channel of 0.5 rounds from 127.5 up to 128, or 80 in hex.
    EXPECT_EQ(color_to_hex({1, 0.5f, 0, 0.3f}, false), "#FF8000");
    EXPECT_EQ(color_to_hex({1, 0.5f, 0, 0.3f}, true), "#ff8000");
    EXPECT_EQ(color_to_hex({-1, 2, 0.2f, 1}, false), "#00FF33");
    // NaN passes no ordinary range comparison, so it has to be turned into 0 explicitly.
    EXPECT_EQ(color_to_hex({NAN, 0, 0, 1}, false), "#000000");
}

TEST(ColorText, DecimalPointIgnoresLocale) {
    const char* previous = std::setlocale(LC_NUMERIC, nullptr);
    // The returned pointer may be overwritten by a later setlocale call, so the name is copied
    // before the locale changes.
    const std::string saved = previous ? previous : "C";
    // The French locale is tried only if the German one is missing. A failed call changes nothing,
    // so the skip needs no restore.
    if (std::setlocale(LC_NUMERIC, "de_DE.UTF-8") == nullptr &&
        std::setlocale(LC_NUMERIC, "fr_FR.UTF-8") == nullptr) {
        GTEST_SKIP() << "no comma-decimal locale installed";
    }
    EXPECT_EQ(color_to_style_text({1, 0, 0, 0.5f}), "rgba(255, 0, 0, 0.5)");
    EXPECT_EQ(parse_opacity("0.5"), 0.5f);
    // The locale belongs to the whole process and would affect later tests. The checks above use
    // EXPECT so that a failure still reaches this line.
    std::setlocale(LC_NUMERIC, saved.c_str());
}

struct DashCase {
    const char* input;
    std::optional<std::vector<float>> expected;
};

TEST(ParseDashArray, Cases) {
    using V = std::vector<float>;
    // An array of only zeros becomes an empty list, as "none" does, while "0 4" is kept. Values
    // need a separator, so "5px3" is refused, and a doubled or trailing comma is refused too. An
    // escaped comma works like a plain one.
    const DashCase cases[] = {
        {"5px, 3px", V{5, 3}},
        {"5 3", V{5, 3}},
        {"5\\,3", V{5, 3}},
        {"5PX 3", V{5, 3}},
        {"+5 2.5", V{5, 2.5f}},
        {"0 4", V{0, 4}},
        {"0 0", V{}},
        {"0", V{}},
        {"NONE", V{}},
        {"5,,3", std::nullopt},
        {"5,3,", std::nullopt},
        {"5px3", std::nullopt},
        {"5em", std::nullopt},
        {"-1", std::nullopt},
        {"inf", std::nullopt},
        {"1e40", std::nullopt},  // beyond float range
        {"   ", std::nullopt},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(parse_dash_array(c.input), c.expected) << c.input;
    }
}

TEST(ParseFontSizePx, Cases) {
    // Positive sizes round to whole pixels but not below 1, so 0.4 gives 1 and 12.5 gives 13. Zero
    // is refused instead of raised, and 3e9 does not fit the 32-bit result.
    const std::pair<const char*, std::optional<std::int32_t>> cases[] = {
        {"12PX", 12}, {"12 px", 12}, {"+12", 12}, {"0.4", 1},   {"12.5", 13}, {"1e1", 10},
        {"px", {}},   {"0", {}},     {"-3", {}},  {"12pt", {}}, {"3e9", {}},  {"nan", {}},
    };
    for (const auto& [input, expected] : cases) {
        EXPECT_EQ(parse_font_size_px(input), expected) << input;
    }
}

TEST(ParseFontFamily, RolesByFamilyList) {
    using ui2::text::FontRole;
    // The list is searched past unknown names, so "serif, Helvetica" gives the ui role though
    // "serif" alone gives none.
    const std::pair<const char*, std::optional<FontRole>> cases[] = {
        {"'Courier New', serif", FontRole::monospace},
        {"serif, Helvetica", FontRole::ui},
        {"monospace", FontRole::monospace},
        {"Arial\\, sans-serif", FontRole::ui},
        {"DejaVu Sans Mono", std::nullopt},
        {"serif", std::nullopt},
        {"", std::nullopt},
    };
    for (const auto& [input, expected] : cases) {
        EXPECT_EQ(parse_font_family(input), expected) << input;
    }
}

TEST(ParseFontWeightAndStyle, Cases) {
    using ui2::text::FontSlant;
    using ui2::text::FontWeight;
    // Numbers from 1 to 1000 are accepted: up to 500 is regular, above 500 up to 600 is semi-bold,
    // and the rest is bold. Relative words are refused.
    const std::pair<const char*, std::optional<FontWeight>> weights[] = {
        {"600", FontWeight::SemiBold}, {"601", FontWeight::Bold},     {"500.5", FontWeight::SemiBold},
        {"500", FontWeight::Regular},  {"BOLD", FontWeight::Bold},    {"normal", FontWeight::Regular},
        {"1000", FontWeight::Bold},    {"bolder", {}},                {"lighter", {}},
        {"0", {}},                     {"1001", {}},
    };
    for (const auto& [input, expected] : weights) {
        EXPECT_EQ(parse_font_weight(input), expected) << input;
    }
    const std::pair<const char*, std::optional<FontSlant>> styles[] = {
        {"normal", FontSlant::Upright}, {"Italic", FontSlant::Italic}, {" oblique ", FontSlant::Italic}, {"slanted", {}},
    };
    for (const auto& [input, expected] : styles) {
        EXPECT_EQ(parse_font_style(input), expected) << input;
    }
}

TEST(ParseOpacity, Cases) {
    // Finite values are clamped to the range 0 to 1 after a percentage is divided by 100, but
    // infinity is refused, not clamped.
    const std::pair<const char*, std::optional<float>> cases[] = {
        {"50%", 0.5f}, {"50 %", 0.5f}, {"150%", 1.0f}, {"2", 1.0f},     {"-0.2", 0.0f},
        {"0.25", 0.25f}, {"half", {}}, {"%", {}},      {"inf", {}},      {"", {}},
    };
    for (const auto& [input, expected] : cases) {
        EXPECT_EQ(parse_opacity(input), expected) << input;
    }
}

TEST(Opacity, WithOpacityAndFlatten) {
    const glm::vec4 c{0.2f, 0.4f, 0.6f, 0.5f};
    EXPECT_EQ(with_opacity(std::nullopt, c), c);
    // The opacity multiplies the existing alpha, 0.5 * 0.5 = 0.25, and does not replace it.
    EXPECT_EQ(with_opacity(0.5f, c), glm::vec4(0.2f, 0.4f, 0.6f, 0.25f));

    const glm::vec4 white{1, 1, 1, 0.3f};
    auto flat = flatten_over_background(glm::vec4{0, 0, 0, 1}, 0.25f, white);
    ASSERT_TRUE(flat);
    // Black at a quarter over white gives 0 * 0.25 + 1 * 0.75 = 0.75 in each colour channel.
    EXPECT_FLOAT_EQ(flat->r, 0.75f);
    EXPECT_FLOAT_EQ(flat->a, 1.0f);  // background alpha is not used
    EXPECT_EQ(flatten_over_background(c, std::nullopt, white), c);
    EXPECT_EQ(flatten_over_background(std::nullopt, 0.5f, white), std::nullopt);
}

}  // namespace
}  // namespace diagram
