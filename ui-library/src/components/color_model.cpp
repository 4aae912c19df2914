/*
 * Converts colours between RGB, HSV and HSL and to and from hex text, keeping no state of its own.
 * Components are fractions from 0 to 1, hue being a fraction of a full turn; the ranges of 255,
 * 360 and 100 appear only where channels are edited or displayed. An edit takes an HSV colour,
 * changes one channel in the RGB or HSL form and converts back to HSV.
 */
#include "ui2/components/color_model.hpp"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstdio>

#include "util/hex_digit.hpp"

namespace ui2 {

namespace {

constexpr float kThird = 1.0f / 3.0f;
constexpr float kSixth = 1.0f / 6.0f;
constexpr float kHalf = 0.5f;
constexpr float kTwoThirds = 2.0f / 3.0f;

// Hue of a coloured (d > 0) RGB triple; red wins ties, then green.
float hue_of(float r, float g, float b, float max, float d) {
    float h = 0.0f;
    // Exact comparison works because max is a copy of one of the three.
    if (r == max) {
        h = (g - b) / d;
        // Wraps hues just below red: (1, 0, 0.5) gives -0.5, then 5.5, and after the division
        // 0.917.
        if (h < 0.0f) h += 6.0f;
    } else if (g == max) {
        h = (b - r) / d + 2.0f;
    } else {
        h = (r - g) / d + 4.0f;
    }
    return h / 6.0f;
}

// Rises from p to q, holds, and falls back to p over one turn. hsl_to_rgb shifts the hue by at
// most a third, so a single wrap in either direction is enough for hues from 0 to 1.
float hue_channel(float p, float q, float t) {
    if (t < 0.0f) t += 1.0f;
    if (t > 1.0f) t -= 1.0f;
    if (t < kSixth) return p + (q - p) * 6.0f * t;
    if (t < kHalf) return q;
    if (t < kTwoThirds) return p + (q - p) * (kTwoThirds - t) * 6.0f;
    return p;
}

int channel_byte(float c) {
    // Halves round away from zero: 0.5 scales to 127.5 and becomes 128.
    const float scaled = std::round(255.0f * c);
    // Out of the int32 range (or NaN) reads as the smallest int32, hence 0.
    if (!(scaled >= -2147483648.0f && scaled < 2147483648.0f)) return 0;
    return std::clamp(static_cast<int>(scaled), 0, 255);
}

Hsva with_rgb(const glm::vec3& rgb, float alpha) { return rgb_to_hsv(glm::vec4(rgb, alpha)); }

}  // namespace

Hsva rgb_to_hsv(const glm::vec4& rgba) {
    const float max = std::max({rgba.r, rgba.g, rgba.b});
    const float min = std::min({rgba.r, rgba.g, rgba.b});
    const float d = max - min;
    Hsva out;
    out.value = max;
    // Black has no maximum to divide by and gets saturation 0. Greys likewise get hue 0, so a hue
    // does not survive a trip through grey.
    out.saturation = max > 0.0f ? d / max : 0.0f;
    out.hue = d > 0.0f ? hue_of(rgba.r, rgba.g, rgba.b, max, d) : 0.0f;
    out.alpha = rgba.a;
    return out;
}

glm::vec3 hsv_to_rgb(float hue, float saturation, float value) {
    const float v = value;
    if (saturation <= 0.0f) return {v, v, v};
    const float h6 = 6.0f * hue;
    const float p = v * (1.0f - saturation);
    // A hue of 1 is red again. Without this line i would be 6 and the default case would return
    // magenta.
    if (h6 >= 6.0f) return {v, p, p};
    // Example: hue 0.25 at full saturation and value gives h6 = 1.5, so i = 1, f = 0.5, q = 0.5
    // and the result (0.5, 1, 0).
    const int i = static_cast<int>(h6);
    const float f = h6 - static_cast<float>(i);
    const float q = v * (1.0f - saturation * f);
    const float t = v * (1.0f - saturation * (1.0f - f));
    switch (i) {
        case 0: return {v, t, p};
        case 1: return {q, v, p};
        case 2: return {p, v, t};
        case 3: return {p, q, v};
        case 4: return {t, p, v};
        default: return {v, p, q};
    }
}

glm::vec4 hsva_to_rgba(const Hsva& colour) {
    return glm::vec4(hsv_to_rgb(colour.hue, colour.saturation, colour.value), colour.alpha);
}

Hsl rgb_to_hsl(const glm::vec3& rgb) {
    const float max = std::max({rgb.r, rgb.g, rgb.b});
    const float min = std::min({rgb.r, rgb.g, rgb.b});
    const float d = max - min;
    Hsl out;
    out.lightness = (max + min) / 2.0f;
    // A grey skips this and keeps the defaults of Hsl; dividing by d would fail for it.
    if (d > 0.0f) {
        // Example: (1, 0.5, 0.5) has lightness 0.75 and d = 0.5, so the saturation is 0.5 / (2 -
        // 1.5) = 1.
        out.saturation = out.lightness > 0.5f ? d / (2.0f - max - min) : d / (max + min);
        out.hue = hue_of(rgb.r, rgb.g, rgb.b, max, d);
    }
    return out;
}

glm::vec3 hsl_to_rgb(const Hsl& colour) {
    const float l = colour.lightness;
    const float s = colour.saturation;
    if (s <= 0.0f) return {l, l, l};
    // Lightness 0.75 with saturation 1 gives q = 1 and p = 0.5, the largest and smallest component
    // of the result.
    const float q = l < 0.5f ? l * (1.0f + s) : l + s - l * s;
    const float p = 2.0f * l - q;
    return {hue_channel(p, q, colour.hue + kThird), hue_channel(p, q, colour.hue),
            hue_channel(p, q, colour.hue - kThird)};
}

Hsva edit_channel(const Hsva& colour, ColorMode mode, int channel, float x) {
    if (mode == ColorMode::Rgb) {
        glm::vec4 rgba = hsva_to_rgba(colour);
        // An index outside 0 to 3 changes nothing, though the colour still passes through RGB and
        // back.
        if (channel >= 0 && channel < 4) rgba[channel] = x / 255.0f;
        return rgb_to_hsv(rgba);
    }
    if (mode != ColorMode::Hsl) return colour;
    // Alpha needs no conversion, so hue and saturation stay exactly as they were, even for a grey.
    if (channel == 3) {
        Hsva out = colour;
        out.alpha = x / 255.0f;
        return out;
    }
    Hsl hsl = rgb_to_hsl(hsv_to_rgb(colour.hue, colour.saturation, colour.value));
    switch (channel) {
        case 0:
            if (hsl.saturation > 0.0f) hsl.hue = x / 360.0f;  // a grey has no hue to set
            break;
        // Setting 0 makes a grey, which comes back from with_rgb with hue 0; raising the
        // saturation again starts from red.
        case 1: hsl.saturation = x / 100.0f; break;
        case 2: hsl.lightness = x / 100.0f; break;
        default: return colour;
    }
    return with_rgb(hsl_to_rgb(hsl), colour.alpha);
}

// Uses the same scales that edit_channel divides by. Modes other than Hsl are shown as RGB.
std::array<float, 4> channel_display_values(const Hsva& colour, ColorMode mode) {
    const glm::vec3 rgb = hsv_to_rgb(colour.hue, colour.saturation, colour.value);
    if (mode == ColorMode::Hsl) {
        const Hsl hsl = rgb_to_hsl(rgb);
        return {hsl.hue * 360.0f, hsl.saturation * 100.0f, hsl.lightness * 100.0f, colour.alpha * 255.0f};
    }
    return {rgb.r * 255.0f, rgb.g * 255.0f, rgb.b * 255.0f, colour.alpha * 255.0f};
}

std::string format_hex_rgba(const glm::vec4& rgba) {
    // Needs 10 bytes: the hash, eight digits and the terminator. channel_byte stays within 0 to
    // 255, so no channel takes more than two digits.
    char buffer[16];
    std::snprintf(buffer, sizeof buffer, "#%02X%02X%02X%02X", channel_byte(rgba.r), channel_byte(rgba.g),
                  channel_byte(rgba.b), channel_byte(rgba.a));
    return buffer;
}

int parse_hex_byte(std::string_view text, std::size_t pos) {
    // Testing pos first keeps the unsigned subtraction from wrapping. Returns -1 if two hex digits
    // do not follow.
    if (pos >= text.size() || text.size() - pos < 2) return -1;
    if (!util::is_hex_digit(text[pos]) || !util::is_hex_digit(text[pos + 1])) return -1;
    unsigned value = 0;
    std::from_chars(text.data() + pos, text.data() + pos + 2, value, 16);
    return static_cast<int>(value);
}

// Takes six or eight hex digits with or without the hash and returns them with it, letter case
// unchanged: ff8000 becomes #ff8000.
std::optional<std::string> accept_hex_text(std::string_view text) {
    if (text.empty()) return std::nullopt;
    std::string out;
    if (text.front() != '#') out.push_back('#');
    out.append(text);
    if (out.size() != 7 && out.size() != 9) return std::nullopt;
    for (std::size_t i = 1; i < out.size(); ++i) {
        if (!util::is_hex_digit(out[i])) return std::nullopt;
    }
    return out;
}

std::optional<glm::vec4> parse_hex_text(std::string_view text) {
    const std::optional<std::string> accepted = accept_hex_text(text);
    if (!accepted) return std::nullopt;
    const std::string& hex = *accepted;
    // Alpha stays 1 when the text has only six digits.
    glm::vec4 rgba(1.0f);
    for (int c = 0; c < (hex.size() == 9 ? 4 : 3); ++c) {
        // Channel c starts at character 1 + 2c, so green is read from 3. The digits were checked
        // by accept_hex_text, so -1 cannot occur here.
        rgba[c] = static_cast<float>(parse_hex_byte(hex, 1 + 2 * static_cast<std::size_t>(c))) / 255.0f;
    }
    return rgba;
}

// Compares after rounding to bytes, so 0.5 and 0.501, both 128, count as equal.
bool hex_matches(const glm::vec4& a, const glm::vec4& b) { return format_hex_rgba(a) == format_hex_rgba(b); }

}  // namespace ui2
