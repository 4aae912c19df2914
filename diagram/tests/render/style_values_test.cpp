/*
 * Checks the value rules behind rendering: text colour chosen from a fill, label paint with an
 * override, lengths and colours read from text, and the mapping of gradient names and line pattern
 * codes. The tests call free functions with literal inputs and share no state. Bad input is
 * expected to give an empty optional, Gradient::None or default flags, not an error. Calls build
 * on each other in the style test, where a second definition is applied to the colours the first
 * one left.
 */
#include "diagram/render/style_values.hpp"

#include <gtest/gtest.h>

#include <optional>
#include <string>

#include "diagram/style/style_definition.hpp"

using namespace diagram::render;

namespace {

TEST(ContrastTextColor, ChoosesByLuminanceWithHalfGivingLight) {
    // Pure green must count as bright and pure red as dark. A plain average of the channels gives
    // 1/3 for both, so the channels have to be weighted.
    EXPECT_EQ(contrast_text_color({0, 1, 0, 1}), kDarkTextColor);
    EXPECT_EQ(contrast_text_color({1, 0, 0, 1}), kLightTextColor);
    EXPECT_EQ(contrast_text_color({0.5f, 0.5f, 0.5f, 1}), kLightTextColor);
    // Alpha plays no part.
    EXPECT_EQ(contrast_text_color({1, 1, 1, 0}), kDarkTextColor);
}

TEST(ResolveTextColor, ExplicitThenContrastOfFillThenDefault) {
    const glm::vec4 red{1, 0, 0, 1};
    const glm::vec4 fallback{0.2f, 0.3f, 0.4f, 1};
    EXPECT_EQ(resolve_text_color(red, glm::vec4(1), fallback), red);
    // The white fill decides here although a fallback is passed; the fallback is reached when both
    // optionals are empty.
    EXPECT_EQ(resolve_text_color(std::nullopt, glm::vec4(1), fallback), kDarkTextColor);
    EXPECT_EQ(resolve_text_color(std::nullopt, std::nullopt, fallback), fallback);
}

TEST(ResolveLabelPaint, OverrideReplacesFillAndTextColourOnly) {
    NotePaint paint;
    paint.fill = {1, 1, 0.8f, 1};
    paint.text_color = {0.3f, 0.3f, 0.3f, 1};
    paint.border_width = 2.5f;
    paint.fold = 7;
    paint.font_size = 15;
    const NotePaint same = resolve_label_paint(paint, std::nullopt);
    EXPECT_EQ(same.fill, paint.fill);
    EXPECT_EQ(same.text_color, paint.text_color);

    // The near-black override brings its own contrast colour, so the grey 0.3 text of the paint is
    // replaced while border, fold and font size pass through.
    const NotePaint dark = resolve_label_paint(paint, glm::vec4(0, 0, 0.2f, 1));
    EXPECT_EQ(dark.fill, glm::vec4(0, 0, 0.2f, 1));
    EXPECT_EQ(dark.text_color, kLightTextColor);
    EXPECT_EQ(dark.border_color, paint.border_color);
    EXPECT_EQ(dark.border_width, 2.5f);
    EXPECT_EQ(dark.fold, 7.0f);
    EXPECT_EQ(dark.font_size, 15);
}

TEST(ParsePositiveLength, AcceptsPlainAndLowerPxOnly) {
    struct Case {
        const char* text;
        std::optional<float> expected;
    };
    // Blanks around the value are trimmed, but "4 px" fails because none may stand before the
    // unit. 1e40 exceeds the largest float, about 3.4e38, and zero is not positive.
    const Case cases[] = {
        {"12px", 12.0f}, {" 3.5 ", 3.5f}, {"\t7\r\n", 7.0f}, {"4 px", std::nullopt}, {"12PX", std::nullopt},
        {"px", std::nullopt}, {"0", std::nullopt}, {"-2", std::nullopt}, {"", std::nullopt},
        {"nan", std::nullopt}, {"inf", std::nullopt}, {"1e40", std::nullopt}, {"2pxpx", std::nullopt},
    };
    for (const Case& c : cases) EXPECT_EQ(parse_positive_length(c.text), c.expected) << '"' << c.text << '"';
}

TEST(ParseOptionalColor, TellsEmptyTextFromUnreadableText) {
    const OptionalColorText none = parse_optional_color("", diagram::CssColorMode::Css);
    EXPECT_FALSE(none.has_text);
    EXPECT_FALSE(none.color);
    // has_text set without a colour is how a caller tells a bad value from a missing one.
    const OptionalColorText bad = parse_optional_color("not a colour", diagram::CssColorMode::Css);
    EXPECT_TRUE(bad.has_text);
    EXPECT_FALSE(bad.color);
    const OptionalColorText red = parse_optional_color("#ff0000", diagram::CssColorMode::Css);
    EXPECT_TRUE(red.has_text);
    EXPECT_EQ(red.color, glm::vec4(1, 0, 0, 1));
}

TEST(ApplyStyleColors, OnlyUsableDeclarationsOverride) {
    StyleColors colors;
    colors.fill = glm::vec4(0, 0, 1, 1);
    colors.stroke = glm::vec4(0, 1, 0, 1);
    colors.stroke_width = 2.0f;

    diagram::StyleDefinition style;
    style.fill = "rgba(255, 0, 0, 0)";  // fully transparent: ignored
    style.stroke = "#ff0000";
    style.color = "no-such-colour";
    style.stroke_width = "4px";
    apply_style_colors(colors, style);
    EXPECT_EQ(colors.fill, glm::vec4(0, 0, 1, 1));
    EXPECT_EQ(colors.stroke, glm::vec4(1, 0, 0, 1));
    EXPECT_FALSE(colors.text_color);
    EXPECT_EQ(colors.stroke_width, 4.0f);

    diagram::StyleDefinition later;
    // Zero is not a positive length, so the 4 from the first call must survive. The stroke is not
    // set in this definition and must stay red.
    later.stroke_width = "0";
    later.color = "white";
    apply_style_colors(colors, later);
    EXPECT_EQ(colors.stroke_width, 4.0f);
    EXPECT_EQ(colors.text_color, glm::vec4(1, 1, 1, 1));
    EXPECT_EQ(colors.stroke, glm::vec4(1, 0, 0, 1));
}

TEST(GradientDirection, NamesRoundTripAndParsingIsExact) {
    using diagram::Gradient;
    for (Gradient g : {Gradient::TopToBottom, Gradient::LeftToRight, Gradient::TopLeftToBottomRight,
                       Gradient::BottomLeftToTopRight}) {
        const std::string_view name = gradient_direction_name(g);
        EXPECT_FALSE(name.empty());
        EXPECT_EQ(parse_gradient_direction(name), g) << name;
    }
    EXPECT_EQ(gradient_direction_name(Gradient::None), "");
    EXPECT_EQ(gradient_direction_name(static_cast<Gradient>(9)), "");
    // Case and outer blanks count here: nothing is trimmed, unlike in parse_positive_length.
    EXPECT_EQ(parse_gradient_direction("Top-To-Bottom"), Gradient::None);
    EXPECT_EQ(parse_gradient_direction(" top-to-bottom"), Gradient::None);
    EXPECT_EQ(parse_gradient_direction(""), Gradient::None);
}

TEST(LinePatternFlags, CodesOneToFour) {
    // For codes 1 to 4, the code minus one reads as two bits: 3 gives 2, which sets the second
    // flag alone. The third flag is set for all four.
    EXPECT_EQ(line_pattern_flags(1), (ConnectorFlags{false, false, true}));
    EXPECT_EQ(line_pattern_flags(2), (ConnectorFlags{true, false, true}));
    EXPECT_EQ(line_pattern_flags(3), (ConnectorFlags{false, true, true}));
    EXPECT_EQ(line_pattern_flags(4), (ConnectorFlags{true, true, true}));
    EXPECT_EQ(line_pattern_flags(0), ConnectorFlags{});
    EXPECT_EQ(line_pattern_flags(5), ConnectorFlags{});
    EXPECT_EQ(line_pattern_flags(-1), ConnectorFlags{});
}

}  // namespace
