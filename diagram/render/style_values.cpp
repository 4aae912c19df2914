/*
 * Turns the text and numbers of a diagram style into typed colours, lengths, gradients and line
 * flags for rendering. Text goes through a parser that yields an empty result when it is unusable,
 * and apply_style_colors copies just the results that hold a value. Text colour has its own path:
 * an explicit colour wins, then a contrast colour computed from the fill, then the fallback.
 */
#include "diagram/render/style_values.hpp"

#include <array>
#include <cstddef>
#include <limits>

#include "diagram/style/style_definition.hpp"
#include "util/text.hpp"

namespace diagram::render {

namespace {

constexpr std::array<std::string_view, 5> kGradientNames = {
    "", "top-to-bottom", "left-to-right", "top-left-to-bottom-right", "bottom-left-to-top-right"};

// A colour that says something: parsed and not fully transparent.
std::optional<glm::vec4> visible_color(std::string_view text) {
    if (text.empty()) return std::nullopt;
    std::optional<glm::vec4> color = parse_css_color(text, CssColorMode::Css);
    // The negated comparison also rejects a NaN alpha.
    if (!color || !(color->a > 0.0f)) return std::nullopt;
    return color;
}

}  // namespace

glm::vec4 contrast_text_color(const glm::vec4& background) noexcept {
    // The weights add up to 1, so the result stays within 0 to 1 for such channels. Pure green
    // gives 0.7152 and dark text, pure red gives 0.2126 and light text. Alpha plays no part.
    const float luminance = 0.2126f * background.r + 0.7152f * background.g + 0.0722f * background.b;
    return luminance > 0.5f ? kDarkTextColor : kLightTextColor;
}

glm::vec4 resolve_text_color(const std::optional<glm::vec4>& explicit_color, const std::optional<glm::vec4>& fill,
                             const glm::vec4& fallback) noexcept {
    if (explicit_color) return *explicit_color;
    if (fill) return contrast_text_color(*fill);
    return fallback;
}

NotePaint resolve_label_paint(NotePaint paint, const std::optional<glm::vec4>& fill_override) noexcept {
    if (!fill_override) return paint;
    paint.fill = *fill_override;
    paint.text_color = resolve_text_color(std::nullopt, fill_override, paint.text_color);
    return paint;
}

std::optional<float> parse_positive_length(std::string_view text) noexcept {
    text = util::trim_ascii(text);
    if (text.size() >= 2 && text.substr(text.size() - 2) == "px") text.remove_suffix(2);
    const std::optional<float> value = util::parse_float(text);
    // NaN fails the comparison and infinity is no length.
    if (!value || !(*value > 0.0f) || *value == std::numeric_limits<float>::infinity()) return std::nullopt;
    return value;
}

OptionalColorText parse_optional_color(std::string_view text, CssColorMode mode) {
    if (text.empty()) return {};
    return {true, parse_css_color(text, mode)};
}

// Fields that don't parse leave the earlier value standing, so styles applied one after another
// layer up, with the last usable value winning.
void apply_style_colors(StyleColors& colors, const StyleDefinition& style) {
    if (auto c = visible_color(style.fill)) colors.fill = c;
    if (auto c = visible_color(style.stroke)) colors.stroke = c;
    if (auto c = visible_color(style.color)) colors.text_color = c;
    if (auto w = parse_positive_length(style.stroke_width)) colors.stroke_width = w;
}

std::string_view gradient_direction_name(Gradient gradient) noexcept {
    const auto index = static_cast<std::size_t>(gradient);
    return index < kGradientNames.size() ? kGradientNames[index] : std::string_view{};
}

Gradient parse_gradient_direction(std::string_view text) noexcept {
    // Starts at 1 because entry 0 is the empty name. The array order must match the enumerator
    // values of Gradient.
    for (std::size_t i = 1; i < kGradientNames.size(); ++i) {
        if (kGradientNames[i] == text) return static_cast<Gradient>(i);
    }
    return Gradient::None;
}

ConnectorFlags line_pattern_flags(int code) noexcept {
    // For codes 1 to 4 the first two flags are the bits of code - 1: code 3 gives 2, which sets
    // the second flag alone.
    switch (code) {
        case 1: return {false, false, true};
        case 2: return {true, false, true};
        case 3: return {false, true, true};
        case 4: return {true, true, true};
        default: return {};
    }
}

}  // namespace diagram::render
