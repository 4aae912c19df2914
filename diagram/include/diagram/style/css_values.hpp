#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include <glm/vec4.hpp>

#include "ui2/text/font_spec.hpp"

// Readers and canonical texts of single CSS-like declaration values.
namespace diagram {

// "#rrggbb" of the clamped channels; alpha is not written.
std::string color_to_hex(const glm::vec4& color, bool lower_case);

// The stored form of a colour: "#rrggbb", "#rrggbbaa" or the rgba() text.
std::string color_to_style_text(const glm::vec4& color);
// "rgba(R, G, B, A)"; A is not clamped and uses "." whatever the locale.
std::string color_to_rgba_text(const glm::vec4& color);
// "rgb(R, G, B)" for opaque colours, else the rgba() text.
std::string color_to_rgb_text(const glm::vec4& color);
// Canonical text of a colour value, or no value when it is not a colour.
std::optional<std::string> normalize_color_text(std::string_view text);

// Every parser trims its input and gives no value for text it cannot read.
std::optional<std::vector<float>> parse_dash_array(std::string_view text);
std::optional<std::int32_t> parse_font_size_px(std::string_view text);
std::optional<ui2::text::FontRole> parse_font_family(std::string_view text);
std::optional<ui2::text::FontWeight> parse_font_weight(std::string_view text);
std::optional<ui2::text::FontSlant> parse_font_style(std::string_view text);
std::optional<float> parse_opacity(std::string_view text);             // 0..1

glm::vec4 with_opacity(std::optional<float> opacity, const glm::vec4& color) noexcept;
// The colour composed over an opaque background when both colour and opacity are set.
std::optional<glm::vec4> flatten_over_background(std::optional<glm::vec4> color,
                                                 std::optional<float> opacity,
                                                 const glm::vec4& background) noexcept;

// A decimal number filling the whole text, with one leading "+" allowed; finite only.
std::optional<float> parse_css_number(std::string_view text) noexcept;

}  // namespace diagram
