#pragma once

#include <optional>
#include <string>
#include <string_view>

#include <glm/vec4.hpp>

// Colour and number texts of model properties; "." is the decimal point in
// every locale.
namespace diagram {

// "#RRGGBB" for opaque exact byte colours, "#RRGGBBAA" for exact byte colours
// with alpha below 1, else "rgba(r, g, b, a)" with r, g, b scaled to 0..255.
std::string css_color_text(const glm::vec4& color);
// Two upper-case hex digits of round(c × 255).
std::string hex_byte_text(float channel);
// "%g" of the value.
std::string format_number_g(float value);
// Lenient colour reading; all channels 0 when the text is not a colour.
glm::vec4 parse_color_or_transparent(std::string_view text);
// The whole text as a finite float, or the default.
float parse_float_or(std::string_view text, float fallback) noexcept;

}  // namespace diagram
