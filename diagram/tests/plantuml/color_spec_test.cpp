/*
 * Checks how colour text is parsed into values and written back in canonical spellings. A
 * semicolon list is rewritten item by item, a fill of one or two colours is parsed into vectors
 * plus a gradient kind, and smaller helpers turn text into hex digits with or without a hash. The
 * longer tests are tables of input and expected output walked by one loop, which attaches the
 * input text to a failure. The tests share just two constant colours and do not depend on order.
 */
#include "diagram/plantuml/color_spec.hpp"

#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <utility>

namespace {

namespace pp = diagram::parser::plantuml;
using pp::GradientKind;

constexpr glm::vec4 kRed(1.0f, 0.0f, 0.0f, 1.0f);
constexpr glm::vec4 kBlue(0.0f, 0.0f, 1.0f, 1.0f);

TEST(PlantUmlColorList, RewritesReadableColours) {
    // An item that reads as a colour becomes upper-case hex; one that does not stays exactly as
    // written, leading space included. An empty item is dropped at either end but kept in the
    // middle, so red;;blue keeps both semicolons.
    const std::pair<std::string, std::string> cases[] = {
        {"red;#0f0;nonsense", "#FF0000;#00FF00;nonsense"},
        {";red", "#FF0000"},
        {"red;", "#FF0000"},
        {"red;;blue", "#FF0000;;#0000FF"},
        {"#add", "#AADDDD"},
        {"#80FF0080", "#80FF0080"},
        {"#", "#"},
        {"", ""},
        {"rgb(1,2,3)", "rgb(1,2,3)"},
        {" #bad thing;red", " #bad thing;#FF0000"},
    };
    for (const auto& [text, expected] : cases) EXPECT_EQ(pp::parse_inline_color_spec(text), expected) << text;
}

TEST(PlantUmlColorList, HexDigitsWithAlpha) {
    // Channels are scaled to 0..255 and rounded: 0.5 gives 127.5, hence 80 in hex. The alpha pair
    // is written only when the colour is not opaque, and the flag selects lower-case digits.
    EXPECT_EQ(pp::color_hex_digits(glm::vec4(1.0f, 0.0f, 0.0f, 0.5f), false), "FF000080");
    EXPECT_EQ(pp::color_hex_digits(glm::vec4(0.0f, 0.0f, 1.0f, 1.0f), true), "0000ff");
    EXPECT_EQ(pp::color_hex_digits_upper(glm::vec4(0.0f, 0.5f, 1.0f, 0.0f)), "0080FF00");
    // Out-of-range channels clamp instead of writing three digits.
    EXPECT_EQ(pp::color_hex_digits_upper(glm::vec4(2.0f, -1.0f, 0.0f, 1.5f)), "FF0000");
}

struct FillCase {
    const char* text;
    bool valid;
    // Zero when the text is refused, so a half-read colour such as the red in "red-" must not be
    // left behind.
    glm::vec4 first;
    // Zero for a solid colour as well as for a refused text.
    glm::vec4 second;
    GradientKind gradient;
};

TEST(PlantUmlColorFill, SolidsAndGradients) {
    const glm::vec4 zero(0.0f);
    const glm::vec4 pink(1.0f, 192.0f / 255.0f, 203.0f / 255.0f, 1.0f);
    // The hash is optional, and "add" reads as three hex digits, each doubled to AA, DD, DD. A
    // separator needs a readable colour on both sides, otherwise the whole text is refused instead
    // of falling back to a solid.
    const FillCase cases[] = {
        {"#pink", true, pink, zero, GradientKind::none},
        {"pink", true, pink, zero, GradientKind::none},
        {"red-blue", true, kRed, kBlue, GradientKind::dash},
        {"#FF0000-#0000FF", true, kRed, kBlue, GradientKind::dash},
        {"#red|blue", true, kRed, kBlue, GradientKind::bar},
        {"#red/blue", true, kRed, kBlue, GradientKind::slash},
        {"#red\\blue", true, kRed, kBlue, GradientKind::backslash},
        {"add", true, glm::vec4(0xAA / 255.0f, 0xDD / 255.0f, 0xDD / 255.0f, 1.0f), zero, GradientKind::none},
        {"#", false, zero, zero, GradientKind::none},
        {"", false, zero, zero, GradientKind::none},
        {"red-", false, zero, zero, GradientKind::none},
        {"-red", false, zero, zero, GradientKind::none},
        {"red-nonsense", false, zero, zero, GradientKind::none},
        {"nonsense", false, zero, zero, GradientKind::none},
        {"red-#", false, zero, zero, GradientKind::none},
    };
    for (const FillCase& c : cases) {
        SCOPED_TRACE(c.text);
        const pp::ColorFill fill = pp::parse_color_fill(c.text);
        EXPECT_EQ(fill.valid, c.valid);
        for (int i = 0; i < 4; ++i) {
            EXPECT_NEAR(fill.first[i], c.first[i], 1e-6f);
            EXPECT_NEAR(fill.second[i], c.second[i], 1e-6f);
        }
        EXPECT_EQ(fill.gradient, c.gradient);
    }
}

TEST(PlantUmlColorFill, CanonicalForms) {
    using Opt = std::optional<std::string>;
    const std::pair<const char*, Opt> fill_hex[] = {
        {"#red\\blue", "FF0000\\0000FF"}, {"red|#00f", "FF0000|0000FF"}, {"#pink", "FFC0CB"},
        {"red-", std::nullopt},           {"", std::nullopt},
    };
    for (const auto& [text, expected] : fill_hex) EXPECT_EQ(pp::normalize_fill_hex(text), expected) << text;

    // This helper takes one colour only, so a gradient gives nullopt, and so does the rgb(...)
    // form that color_hex_or_text accepts below.
    const std::pair<const char*, Opt> color_hex[] = {
        {"#add", "AADDDD"}, {"red", "FF0000"}, {"#80FF0080", "80FF0080"}, {"red-blue", std::nullopt},
        {"rgb(1,2,3)", std::nullopt}, {"#", std::nullopt},
    };
    for (const auto& [text, expected] : color_hex) EXPECT_EQ(pp::normalize_color_hex(text), expected) << text;

    struct Texts {
        const char* text;
        const char* fill;   // canonical_fill_text
        const char* lower;  // canonical_color_lower
        const char* word;   // color_hex_or_text
        const char* hash;   // ensure_hash_prefix
    };
    // The rows show where the helpers part ways: "red-blue" is rewritten only as a fill, "#foo"
    // loses its hash only in the word form, and an empty text stays empty instead of gaining a
    // hash.
    const Texts texts[] = {
        {"red", "#FF0000", "#ff0000", "FF0000", "#red"},
        {"#ABC", "#AABBCC", "#aabbcc", "AABBCC", "#ABC"},
        {"foo", "foo", "foo", "foo", "#foo"},
        {"#foo", "#foo", "#foo", "foo", "#foo"},
        {"", "", "", "", ""},
        {"red-blue", "#FF0000-0000FF", "red-blue", "red-blue", "#red-blue"},
        {"rgb(255,0,0)", "rgb(255,0,0)", "rgb(255,0,0)", "FF0000", "#rgb(255,0,0)"},
    };
    for (const Texts& t : texts) {
        SCOPED_TRACE(t.text);
        EXPECT_EQ(pp::canonical_fill_text(t.text), t.fill);
        EXPECT_EQ(pp::canonical_color_lower(t.text), t.lower);
        EXPECT_EQ(diagram::plantuml::color_hex_or_text(t.text), t.word);
        EXPECT_EQ(pp::ensure_hash_prefix(t.text), t.hash);
    }
}

TEST(PlantUmlColorFill, GradientText) {
    // With no second colour the separator is left out, even for a gradient kind. With two colours
    // and kind none, the last argument serves as the separator.
    EXPECT_EQ(pp::gradient_text("#AA0000", "", GradientKind::dash, '/'), "AA0000");
    EXPECT_EQ(pp::gradient_text("#AA0000", "#0000BB", GradientKind::bar, '/'), "AA0000|0000BB");
    EXPECT_EQ(pp::gradient_text("AA0000", "0000BB", GradientKind::none, '\\'), "AA0000\\0000BB");
    // A value that matches no known kind must still yield a usable character, the fallback.
    EXPECT_EQ(pp::gradient_separator(static_cast<GradientKind>(9), '/'), '/');
    // Only one leading hash is removed.
    EXPECT_EQ(pp::strip_hash("##x"), "#x");
}

}  // namespace
