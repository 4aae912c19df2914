/*
 * Checks the colour arithmetic as plain function calls, with no UI involved: RGB to and from HSV
 * and HSL, edits of a single channel, the numbers shown to the user, and hex text in both
 * directions. Several tests loop over a table and name the failing case in the message.
 * Conversions work in fractions of 1, hue included, while channel edits and display values use 0
 * to 255, degrees and percent.
 */
#include "ui2/components/color_model.hpp"

#include <cmath>
#include <limits>
#include <optional>
#include <string>

#include <gtest/gtest.h>

#include "ui2/elements/number_input.hpp"

namespace {

using ui2::ColorMode;
using ui2::Hsva;

// Roughly eight float steps at 1.0: room for rounding in a conversion, but far below one 8-bit
// colour step of about 0.004.
constexpr float kEps = 1e-6f;

// The checks are non-fatal, so one failure still reports the remaining channels of the same
// colour.
void expect_near(const glm::vec4& got, const glm::vec4& want, const std::string& label) {
    for (int i = 0; i < 4; ++i) EXPECT_NEAR(got[i], want[i], kEps) << label << " channel " << i;
}

TEST(ColorModel, RgbToHsvTakesTheLargestChannelAndRedWinsTies) {
    struct Case {
        const char* label;
        glm::vec4 rgba;
        Hsva want;
    };
    // Hue is a fraction of a full turn. For the magenta case red is largest, so the hue is (0 -
    // 0.5) / 1 / 6 = -1/12, which has to wrap to 11/12 instead of staying negative.
    const Case cases[] = {
        {"red", {1, 0, 0, 1}, {0.0f, 1.0f, 1.0f, 1.0f}},
        {"green", {0, 1, 0, 1}, {1.0f / 3.0f, 1.0f, 1.0f, 1.0f}},
        {"blue", {0, 0, 1, 1}, {2.0f / 3.0f, 1.0f, 1.0f, 1.0f}},
        {"magenta wraps below zero", {1, 0, 0.5f, 1}, {11.0f / 12.0f, 1.0f, 1.0f, 1.0f}},
        {"red and green tie: red", {1, 1, 0, 1}, {1.0f / 6.0f, 1.0f, 1.0f, 1.0f}},
        {"green and blue tie: green", {0, 1, 1, 1}, {0.5f, 1.0f, 1.0f, 1.0f}},
        {"half-transparent black", {0, 0, 0, 0.5f}, {0.0f, 0.0f, 0.0f, 0.5f}},
        {"a grey keeps no hue", {0.5f, 0.5f, 0.5f, 1}, {0.0f, 0.0f, 0.5f, 1.0f}},
    };
    for (const Case& c : cases) {
        const Hsva got = ui2::rgb_to_hsv(c.rgba);
        EXPECT_NEAR(got.hue, c.want.hue, kEps) << c.label;
        EXPECT_NEAR(got.saturation, c.want.saturation, kEps) << c.label;
        EXPECT_NEAR(got.value, c.want.value, kEps) << c.label;
        // Alpha takes no part in the conversion, so it must come through bit for bit.
        EXPECT_EQ(got.alpha, c.want.alpha) << c.label;
    }
}

TEST(ColorModel, HsvToRgbCoversEverySextantAndHueOneIsRed) {
    // Hue 1 is a full turn and must land in the same sextant as hue 0, not past the last one.
    EXPECT_EQ(ui2::hsv_to_rgb(1.0f, 1.0f, 1.0f), glm::vec3(1, 0, 0));
    // With saturation 0 the hue has no effect and the value fills the three channels.
    EXPECT_EQ(ui2::hsv_to_rgb(0.7f, 0.0f, 0.25f), glm::vec3(0.25f));
    // Every 8-bit-ish colour on a grid comes back from HSV unchanged.
    for (int r = 0; r <= 4; ++r) {
        for (int g = 0; g <= 4; ++g) {
            for (int b = 0; b <= 4; ++b) {
                // Quarters are exact in binary, so a mismatch comes from the conversions and not
                // from the input. The greys on the grid lose their hue but still return unchanged,
                // as their saturation is 0.
                const glm::vec4 rgba(r / 4.0f, g / 4.0f, b / 4.0f, 0.75f);
                const std::string label = std::to_string(r) + "," + std::to_string(g) + "," + std::to_string(b);
                expect_near(ui2::hsva_to_rgba(ui2::rgb_to_hsv(rgba)), rgba, label);
                // HSL carries no alpha; 0.75 is put back afterwards just to reuse the four-channel
                // helper.
                const glm::vec3 back = ui2::hsl_to_rgb(ui2::rgb_to_hsl(glm::vec3(rgba)));
                expect_near(glm::vec4(back, 0.75f), rgba, "hsl " + label);
            }
        }
    }
}

TEST(ColorModel, HslOfPrimariesAndGreys) {
    EXPECT_EQ(ui2::rgb_to_hsl({1, 0, 0}), (ui2::Hsl{0.0f, 1.0f, 0.5f}));
    EXPECT_EQ(ui2::rgb_to_hsl({0.5f, 0.5f, 0.5f}), (ui2::Hsl{0.0f, 0.0f, 0.5f}));
    // Light colours take the other saturation formula.
    const ui2::Hsl light = ui2::rgb_to_hsl({1.0f, 0.5f, 0.5f});
    // Largest 1 and smallest 0.5 give 0.5 / (2 - 1.5) = 1. The formula for dark colours would give
    // 0.5 / 1.5, about 0.33.
    EXPECT_NEAR(light.saturation, 1.0f, kEps);
    EXPECT_NEAR(light.lightness, 0.75f, kEps);
    EXPECT_EQ(ui2::hsl_to_rgb({0.3f, 0.0f, 0.4f}), glm::vec3(0.4f));
}

TEST(ColorModel, ChannelEditsByMode) {
    const Hsva grey = ui2::rgb_to_hsv({0.5f, 0.5f, 0.5f, 1.0f});
    const Hsva red = ui2::rgb_to_hsv({1.0f, 0.0f, 0.0f, 1.0f});
    struct Case {
        const char* label;
        Hsva start;
        ColorMode mode;
        int channel;
        float x;
        glm::vec4 want;
    };
    // The edit value is in display units: 51 of 255 is alpha 0.2, and 120 degrees turns red into
    // green. A hue edit on a grey is lost because its saturation is 0, while raising that
    // saturation to 100 starts from hue 0 and so gives red.
    const Case cases[] = {
        {"rgb green channel", red, ColorMode::Rgb, 1, 255.0f, {1, 1, 0, 1}},
        {"rgb alpha", red, ColorMode::Rgb, 3, 51.0f, {1, 0, 0, 0.2f}},
        {"hsl hue on a grey keeps it grey", grey, ColorMode::Hsl, 0, 120.0f, {0.5f, 0.5f, 0.5f, 1}},
        {"hsl hue on red", red, ColorMode::Hsl, 0, 120.0f, {0, 1, 0, 1}},
        {"hsl saturation on a grey uses hue 0", grey, ColorMode::Hsl, 1, 100.0f, {1, 0, 0, 1}},
        {"hsl lightness", red, ColorMode::Hsl, 2, 100.0f, {1, 1, 1, 1}},
        {"hsl alpha", red, ColorMode::Hsl, 3, 0.0f, {1, 0, 0, 0}},
        {"hex has no channels", red, ColorMode::Hex, 0, 7.0f, {1, 0, 0, 1}},
    };
    for (const Case& c : cases) {
        // Compared as RGBA, because two HSV values with different hues can be the same grey.
        expect_near(ui2::hsva_to_rgba(ui2::edit_channel(c.start, c.mode, c.channel, c.x)), c.want, c.label);
    }
    // The RGB alpha edit goes through RGB, so a grey's remembered hue goes too.
    const Hsva tinted_grey{0.4f, 0.0f, 0.5f, 1.0f};
    EXPECT_EQ(ui2::edit_channel(tinted_grey, ColorMode::Rgb, 3, 255.0f).hue, 0.0f);
}

TEST(ColorModel, DisplayValuesAndTheirTexts) {
    const Hsva black = ui2::rgb_to_hsv({0.0f, 0.0f, 0.0f, 0.5f});
    const auto hsl = ui2::channel_display_values(black, ColorMode::Hsl);
    // Half alpha is shown as 127.5: display values are not rounded to whole steps, and the text
    // keeps the fraction but drops a needless ".0".
    EXPECT_EQ(hsl, (std::array<float, 4>{0.0f, 0.0f, 0.0f, 127.5f}));
    EXPECT_EQ(ui2::format_number_value(hsl[3]), "127.5");
    EXPECT_EQ(ui2::format_number_value(hsl[0]), "0");
    const auto rgb = ui2::channel_display_values(ui2::rgb_to_hsv({1.0f, 0.5f, 0.0f, 1.0f}), ColorMode::Rgb);
    EXPECT_EQ(rgb, (std::array<float, 4>{255.0f, 127.5f, 0.0f, 255.0f}));
    EXPECT_EQ(ui2::format_number_value(rgb[0]), "255");
    const auto grey = ui2::channel_display_values(ui2::rgb_to_hsv({0.5f, 0.5f, 0.5f, 1.0f}), ColorMode::Hsl);
    EXPECT_EQ(grey[1], 0.0f);
    EXPECT_EQ(grey[2], 50.0f);
}

TEST(ColorModel, HexTextRoundsAndClampsEachChannel) {
    const float nan = std::numeric_limits<float>::quiet_NaN();
    struct Case {
        glm::vec4 rgba;
        const char* want;
    };
    // Channels are scaled by 255 and rounded to nearest: 0.0019 gives 0.48 and so 00, 0.002 gives
    // 0.51 and so 01.
    const Case cases[] = {
        {{1, 0.5f, 0, 1}, "#FF8000FF"},  // 127.5 rounds up
        {{1.2f, -0.1f, 0.5f, 1}, "#FF0080FF"},
        {{0, 0, 0, 0}, "#00000000"},
        {{nan, 1e12f, 0.2f, 1}, "#000033FF"},  // out of the int range counts as the smallest int
        {{0.0019f, 0.002f, 1.0f / 255.0f, 0.9999f}, "#000101FF"},
    };
    for (const Case& c : cases) EXPECT_EQ(ui2::format_hex_rgba(c.rgba), c.want) << c.want;
    // Two colours match when their bytes do: 0.5 and 0.501 both round to 128, while 0.51 gives
    // 130.
    EXPECT_TRUE(ui2::hex_matches({0.5f, 0, 0, 1}, {0.501f, 0, 0, 1}));
    EXPECT_FALSE(ui2::hex_matches({0.5f, 0, 0, 1}, {0.51f, 0, 0, 1}));
}

TEST(ColorModel, HexAcceptanceTakesSixOrEightDigitsWithOrWithoutTheHash) {
    struct Case {
        const char* text;
        std::optional<std::string> accepted;
    };
    // Accepted text gains a missing hash but keeps the case of its digits. Length is judged along
    // with the digits, so three-digit shorthand is refused.
    const Case cases[] = {
        {"ff80c0", "#ff80c0"},
        {"#ff80c0cc", "#ff80c0cc"},
        {"#FF8000FF", "#FF8000FF"},
        {"#fff", std::nullopt},
        {"#ff80c", std::nullopt},
        {"ff80c0c", std::nullopt},  // eight once the hash is put in front
        {"#FF8000F", std::nullopt},
        {"#ggaabb", std::nullopt},
        {"#FF8000G0", std::nullopt},
        {"##ff80c0", std::nullopt},
        {" ff80c0", std::nullopt},
        {"", std::nullopt},
        {"#", std::nullopt},
    };
    for (const Case& c : cases) EXPECT_EQ(ui2::accept_hex_text(c.text), c.accepted) << '"' << c.text << '"';
}

TEST(ColorModel, HexParsingReadsThePairs) {
    EXPECT_EQ(ui2::parse_hex_text("ff0000"), glm::vec4(1, 0, 0, 1));
    expect_near(*ui2::parse_hex_text("#00FF0080"), {0, 1, 0, 128.0f / 255.0f}, "with alpha");
    EXPECT_FALSE(ui2::parse_hex_text("#00FF008"));
    // These inputs fall on whole bytes (0.2 * 255 = 51), so formatting and parsing again loses
    // nothing.
    EXPECT_EQ(ui2::parse_hex_text(ui2::format_hex_rgba({0.2f, 0.4f, 0.6f, 0.8f})),
              glm::vec4(51 / 255.0f, 102 / 255.0f, 153 / 255.0f, 204 / 255.0f));

    // The second argument is the offset of the pair's first digit, with the hash at 0. A pair that
    // is cut short, out of range or not hexadecimal gives -1.
    EXPECT_EQ(ui2::parse_hex_byte("#7fA0", 1), 127);
    EXPECT_EQ(ui2::parse_hex_byte("#7fA0", 3), 160);
    EXPECT_EQ(ui2::parse_hex_byte("#7fA0", 4), -1);  // one digit left
    EXPECT_EQ(ui2::parse_hex_byte("#7fA0", 9), -1);
    EXPECT_EQ(ui2::parse_hex_byte("#7G", 1), -1);
}

}  // namespace
