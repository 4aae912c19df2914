/*
 * Runs a table of texts through the colour parser in each of its modes, then checks two small
 * helpers, the hex digit test and the hash combiner. A row holds one expected result per mode, and
 * an empty optional means the text must be refused. The tables fix the borders between the modes:
 * bare hex digits fail in Css mode, and rgb() forms fail in HexOrName mode.
 */
#include "diagram/css_color.hpp"
#include "util/hash_combine.hpp"
#include "util/hex_digit.hpp"

#include <gtest/gtest.h>

#include <optional>
#include <string>

namespace {

using diagram::CssColorMode;

struct Rgba {
    float r, g, b, a;
};

// One input with its expected colour in each mode; channels run from 0 to 1.
struct ColorCase {
    const char* text;
    std::optional<Rgba> css, hex_or_name, lenient;
};

// Takes channels on the 0 to 255 scale; the default alpha of 255 becomes 1, fully opaque.
constexpr Rgba rgb255(float r, float g, float b, float a = 255.0f) {
    return {r / 255.0f, g / 255.0f, b / 255.0f, a / 255.0f};
}

void expect_color(const std::optional<glm::vec4>& got, const std::optional<Rgba>& want,
                  const char* mode) {
    SCOPED_TRACE(mode);
    // A failed ASSERT leaves only this helper, not the calling test, but it does keep the code
    // below from reading an empty optional.
    ASSERT_EQ(got.has_value(), want.has_value());
    if (!got) return;
    EXPECT_FLOAT_EQ(got->r, want->r);
    EXPECT_FLOAT_EQ(got->g, want->g);
    EXPECT_FLOAT_EQ(got->b, want->b);
    EXPECT_FLOAT_EQ(got->a, want->a);
}

TEST(ParseCssColor, CaseTable) {
    const auto no = std::nullopt;
    const Rgba white{1, 1, 1, 1}, red{1, 0, 0, 1};
    // Three-digit hex doubles each digit, so #808 gives 0x88, 0x00, 0x88, or 136, 0, 136. Names
    // match in any letter case and even after a #, while the rgb and rgba prefixes must be lower
    // case with the bracket directly behind. Channels outside 0 to 255, an alpha above 1 and a
    // wrong number of arguments refuse the whole text.
    const ColorCase cases[] = {
        {" #FFF \t", white, white, white},
        {"fff", no, white, white},
        {"#abcd", no, no, no},
        {"#11223344", rgb255(0x11, 0x22, 0x33, 0x44), rgb255(0x11, 0x22, 0x33, 0x44),
         rgb255(0x11, 0x22, 0x33, 0x44)},
        {"#808", rgb255(136, 0, 136), rgb255(136, 0, 136), rgb255(136, 0, 136)},
        {"#a1B2c3", rgb255(0xA1, 0xB2, 0xC3), rgb255(0xA1, 0xB2, 0xC3), rgb255(0xA1, 0xB2, 0xC3)},
        {"RED", red, red, red},
        {"Red", red, red, red},
        {"#red", red, red, red},
        {"#xyz", no, no, no},
        {"rebeccapurple", no, no, no},
        {"transparent", no, no, no},
        {"aliceblue", rgb255(0xF0, 0xF8, 0xFF), rgb255(0xF0, 0xF8, 0xFF), rgb255(0xF0, 0xF8, 0xFF)},
        {"YellowGreen", rgb255(0x9A, 0xCD, 0x32), rgb255(0x9A, 0xCD, 0x32), rgb255(0x9A, 0xCD, 0x32)},
        {"rgb(255, 0, 0)", red, no, red},
        {"rgb( 1 , 2 , 3 )", rgb255(1, 2, 3), no, rgb255(1, 2, 3)},
        {"rgba(0,0,0,0.5)", Rgba{0, 0, 0, 0.5f}, no, Rgba{0, 0, 0, 0.5f}},
        {"rgb(0.5,0,0)", Rgba{0.5f / 255.0f, 0, 0, 1}, no, Rgba{0.5f / 255.0f, 0, 0, 1}},
        {"rgba(0,0,0,2)", no, no, no},
        {"rgb(256,0,0)", no, no, no},
        {"rgb(-1,0,0)", no, no, no},
        {"rgb(1,2)", no, no, no},
        {"rgb(1,2,3,4)", no, no, no},
        {"rgba(1,2,3)", no, no, no},
        {"rgba(1,2,3,1,1)", no, no, no},
        {"rgb(1,2,3,)", no, no, no},
        {"rgb()", no, no, no},
        {"rgb(1,2,3", no, no, no},
        {"RGB(1,2,3)", no, no, no},
        {"rgb (1,2,3)", no, no, no},
        {"rgb(100%,0%,0%)", no, no, no},
        {"rgb(255 0 0)", no, no, no},
        {"rgb(+1,0,0)", no, no, no},
        {"rgb(inf,0,0)", no, no, no},
        {"rgb(nan,0,0)", no, no, no},
        {"rgb(1e2,0,0)", rgb255(100, 0, 0), no, rgb255(100, 0, 0)},
        {"rgbaxyz", no, no, no},
        {"", no, no, no},
        {"   ", no, no, no},
        {"#", no, no, no},
        {"##fff", no, no, no},
        {"redd", no, no, no},
        {"re", no, no, no},
        {"a-very-long-text-that-is-no-colour-name-at-all", no, no, no},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        expect_color(diagram::parse_css_color(c.text, CssColorMode::Css), c.css, "Css");
        expect_color(diagram::parse_css_color(c.text, CssColorMode::HexOrName), c.hex_or_name,
                     "HexOrName");
        expect_color(diagram::parse_css_color(c.text, CssColorMode::Lenient), c.lenient, "Lenient");
        // Any other mode value behaves like Lenient.
        expect_color(diagram::parse_css_color(c.text, static_cast<CssColorMode>(9)), c.lenient,
                     "9");
    }
}

TEST(IsHexDigit, AcceptsExactlyTwentyTwoCharacters) {
    int count = 0;
    // An int counter covers all 256 byte values, which a char counter could not do without
    // wrapping. The 22 hits are 10 digits and 6 letters in either case.
    for (int c = -128; c < 128; ++c) {
        if (util::is_hex_digit(static_cast<char>(c))) ++count;
    }
    EXPECT_EQ(count, 22);
    // The refused characters are the direct neighbours of the accepted ranges, where an off-by-one
    // comparison would show.
    const std::pair<char, bool> cases[] = {{'0', true}, {'9', true}, {'a', true}, {'F', true},
                                           {'g', false}, {'G', false}, {'/', false}, {':', false},
                                           {'@', false}, {'`', false}};
    for (const auto& [c, hex] : cases) EXPECT_EQ(util::is_hex_digit(c), hex) << c;
}

TEST(HashCombine, CaseTable) {
    struct Row {
        std::uint64_t seed, value, result;
    };
    // The third row spells out the mixing for seed 1: 64 is the seed shifted left by six, 0 is the
    // seed shifted right by two, and the sum is xored with the seed.
    const Row rows[] = {
        {0, 0, 0x9E3779B9ull},
        {0, 1, 0x9E3779BAull},
        {1, 0, 1ull ^ (0x9E3779B9ull + 64 + 0)},
        // Wraps around in 64 bits.
        {0, 0xFFFFFFFFFFFFFFFFull, 0x9E3779B8ull},
    };
    for (const auto& r : rows) {
        // The combiner updates its seed in place, so each row works on a copy.
        std::uint64_t seed = r.seed;
        util::hash_combine(seed, r.value);
        EXPECT_EQ(seed, r.result);
    }
    std::uint64_t a = 0, b = 0;
    util::hash_combine(a, 1);
    util::hash_combine(a, 2);
    util::hash_combine(b, 2);
    util::hash_combine(b, 1);
    EXPECT_NE(a, b);  // order of fields matters
}

}  // namespace
