/*
 * Turns float colours and numbers into text, and reads them from text with fallbacks.
 * css_color_text picks hex when each channel survives the trip through a byte exactly, and
 * otherwise writes rgba() with enough digits to keep the difference. append_g does the number
 * formatting both for that and for format_number_g.
 */
#include "diagram/style/model_text.hpp"

#include <charconv>
#include <cmath>

#include "diagram/css_color.hpp"
#include "util/text.hpp"

namespace diagram {

namespace {

bool is_byte_step(float c) noexcept {
    // Written as a negated range test so that NaN is rejected too.
    if (!(c >= 0.0f && c <= 1.0f)) return false;
    // 1.0 maps to 255 and back unchanged, but 0.5 becomes 128/255, about 0.502, so a colour
    // containing it is written as rgba().
    return std::round(c * 255.0f) / 255.0f == c;
}

void append_g(std::string& out, double value, int precision) {
    char buf[64];
    auto res = std::to_chars(buf, buf + sizeof buf, value, std::chars_format::general, precision);
    out.append(buf, res.ptr);
}

}  // namespace

std::string hex_byte_text(float channel) {
    static constexpr char kDigits[] = "0123456789ABCDEF";
    const float scaled = std::round(channel * 255.0f);
    // Clamps before the value is used as a table index: NaN and negatives give 00, values above 1
    // give FF.
    const int byte = scaled > 0.0f ? (scaled < 255.0f ? static_cast<int>(scaled) : 255) : 0;
    return {kDigits[byte >> 4], kDigits[byte & 0xF]};
}

std::string css_color_text(const glm::vec4& color) {
    if (is_byte_step(color.r) && is_byte_step(color.g) && is_byte_step(color.b) && is_byte_step(color.a)) {
        std::string out;
        out.reserve(9);
        out.push_back('#');
        out.append(hex_byte_text(color.r));
        out.append(hex_byte_text(color.g));
        out.append(hex_byte_text(color.b));
        // Opaque colours take the short six-digit form.
        if (color.a < 1.0f) out.append(hex_byte_text(color.a));
        return out;
    }
    std::string out = "rgba(";
    append_g(out, static_cast<double>(color.r) * 255.0, 9);
    out += ", ";
    append_g(out, static_cast<double>(color.g) * 255.0, 9);
    out += ", ";
    append_g(out, static_cast<double>(color.b) * 255.0, 9);
    out += ", ";
    append_g(out, static_cast<double>(color.a), 9);
    out += ')';
    return out;
}

std::string format_number_g(float value) {
    std::string out;
    append_g(out, static_cast<double>(value), 6);
    return out;
}

glm::vec4 parse_color_or_transparent(std::string_view text) {
    return parse_css_color(text, CssColorMode::Lenient).value_or(glm::vec4(0.0f));
}

float parse_float_or(std::string_view text, float fallback) noexcept {
    auto value = util::parse_float(text);
    if (!value || !std::isfinite(*value)) return fallback;
    return *value;
}

}  // namespace diagram
