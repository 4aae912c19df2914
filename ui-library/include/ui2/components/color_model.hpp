#pragma once

// Colour arithmetic of the colour widgets: RGB, HSV and HSL conversions,
// channel edits by input mode, the texts shown for channels and the
// "#RRGGBBAA" hex text with the rule for accepting typed hex.

#include <array>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include <glm/vec3.hpp>
#include <glm/vec4.hpp>

namespace ui2 {

// Input mode of a colour picker; the number is the mode button's position.
enum class ColorMode : int32_t { Rgb = 0, Hsl = 1, Hex = 2 };

// A colour as HSV (each 0..1, hue 1 being hue 0) plus alpha.
struct Hsva {
    float hue = 0.0f;
    float saturation = 0.0f;
    float value = 0.0f;
    float alpha = 1.0f;

    friend constexpr bool operator==(const Hsva&, const Hsva&) = default;
};

// HSL, each 0..1.
struct Hsl {
    float hue = 0.0f;
    float saturation = 0.0f;
    float lightness = 0.0f;

    friend constexpr bool operator==(const Hsl&, const Hsl&) = default;
};

// A grey (no spread between the channels) gets hue 0; ties between equal
// largest channels go to red, then green.
Hsva rgb_to_hsv(const glm::vec4& rgba);
glm::vec3 hsv_to_rgb(float hue, float saturation, float value);
glm::vec4 hsva_to_rgba(const Hsva& colour);
Hsl rgb_to_hsl(const glm::vec3& rgb);
glm::vec3 hsl_to_rgb(const Hsl& colour);

// The colour after channel `channel` (0..3) of the mode's inputs was set to
// `x` in display units (RGB and alpha 0..255, hue 0..360, HSL saturation and
// lightness 0..100). Not clamped. A grey keeps no hue: an H edit leaves its
// colour as it is. Hex mode has no channels: the colour comes back as it was.
Hsva edit_channel(const Hsva& colour, ColorMode mode, int channel, float x);

// The four channel values the mode shows, in display units, unrounded.
std::array<float, 4> channel_display_values(const Hsva& colour, ColorMode mode);

// "#RRGGBBAA", upper case: each channel rounded from 255 * c (halves away
// from zero) and clamped to 0..255; a channel outside the int32 range, or
// not a number, counts as 0.
std::string format_hex_rgba(const glm::vec4& rgba);

// The value of the two hex digits at `pos`, or -1 when they run past the end
// or either is not a hex digit.
int parse_hex_byte(std::string_view text, std::size_t pos);

// Typed hex text as it is accepted: "#" put in front when missing, then
// "#RRGGBB" or "#RRGGBBAA" in either case; the text comes back with its "#"
// and the letters as typed. Anything else (also empty text) is refused.
std::optional<std::string> accept_hex_text(std::string_view text);

// The colour of accepted hex text; alpha 1 for "#RRGGBB".
std::optional<glm::vec4> parse_hex_text(std::string_view text);

// Colours that round to the same 8-bit channels.
bool hex_matches(const glm::vec4& a, const glm::vec4& b);

}  // namespace ui2
