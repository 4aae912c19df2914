/*
 * Converts between style text in CSS notation and typed values: colours, dash patterns, font
 * settings and opacity. The parsers signal refused text with an empty optional, so a caller can
 * tell "not valid" from a real value such as 0. Numeric parsing runs through scan_number, which
 * measures a number, and parse_css_number, which demands that it fill the whole text; callers trim
 * and strip units first. Colour output goes through channel_byte, so the hex and rgb forms round
 * alike. No state is kept between calls.
 */
#include "diagram/style/css_values.hpp"

#include <algorithm>
#include <charconv>
#include <cmath>

#include "diagram/css_color.hpp"
#include "diagram/parser/line_utils.hpp"
#include "util/hex_digit.hpp"
#include "util/text.hpp"

namespace diagram {

namespace {

constexpr char kLowerHex[] = "0123456789abcdef";
constexpr char kUpperHex[] = "0123456789ABCDEF";

bool is_digit(char c) noexcept { return c >= '0' && c <= '9'; }

// Clamped channel as a byte; NaN counts as 0.
int channel_byte(float c) noexcept {
    // The test is negated so that NaN, which fails any comparison, is caught here before the
    // integer cast.
    if (!(c > 0.0f)) return 0;
    if (c > 1.0f) return 255;
    return static_cast<int>(std::round(c * 255.0f));
}

// Writes two digits, high nibble first: 51 is 0x33 and gives "33". The masks keep the index inside
// the digit table.
void append_hex_byte(std::string& out, int byte, bool lower_case) {
    const char* digits = lower_case ? kLowerHex : kUpperHex;
    out.push_back(digits[(byte >> 4) & 0xF]);
    out.push_back(digits[byte & 0xF]);
}

void append_int(std::string& out, int value) {
    char buf[16];
    // to_chars writes no terminator, so the append must stop at res.ptr.
    auto res = std::to_chars(buf, buf + sizeof buf, value);
    out.append(buf, res.ptr);
}

void append_general(std::string& out, double value, int precision) {
    char buf[64];
    auto res = std::to_chars(buf, buf + sizeof buf, value, std::chars_format::general, precision);
    out.append(buf, res.ptr);
}

bool ends_with_ci(std::string_view text, std::string_view suffix) noexcept {
    return text.size() >= suffix.size() &&
           parser::iequals_ascii(text.substr(text.size() - suffix.size()), suffix);
}

// Length of the longest number at the start of the text (optional "-", digits,
// fraction, exponent); 0 when none starts there.
std::size_t scan_number(std::string_view text) noexcept {
    std::size_t i = 0;
    if (i < text.size() && text[i] == '-') ++i;
    std::size_t digits = 0;
    while (i < text.size() && is_digit(text[i])) ++i, ++digits;
    // The point is taken if digits stand on either side, so "5." and ".5" both count in full,
    // while a lone "." ends in length 0.
    if (i < text.size() && text[i] == '.') {
        std::size_t j = i + 1;
        std::size_t frac = 0;
        while (j < text.size() && is_digit(text[j])) ++j, ++frac;
        if (digits + frac > 0) {
            i = j;
            digits += frac;
        }
    }
    if (digits == 0) return 0;
    if (i < text.size() && (text[i] == 'e' || text[i] == 'E')) {
        std::size_t j = i + 1;
        if (j < text.size() && (text[j] == '+' || text[j] == '-')) ++j;
        std::size_t exp = 0;
        while (j < text.size() && is_digit(text[j])) ++j, ++exp;
        // An "e" without digits after it is left out of the number: "1em" scans as length 1, which
        // leaves "em" for the caller to judge.
        if (exp > 0) i = j;
    }
    return i;
}

}  // namespace

std::string color_to_hex(const glm::vec4& color, bool lower_case) {
    std::string out;
    out.reserve(7);
    out.push_back('#');
    append_hex_byte(out, channel_byte(color.r), lower_case);
    append_hex_byte(out, channel_byte(color.g), lower_case);
    append_hex_byte(out, channel_byte(color.b), lower_case);
    return out;
}

std::string color_to_rgba_text(const glm::vec4& color) {
    std::string out = "rgba(";
    append_int(out, channel_byte(color.r));
    out += ", ";
    append_int(out, channel_byte(color.g));
    out += ", ";
    append_int(out, channel_byte(color.b));
    out += ", ";
    // Six significant digits hide the float's widening error: 0.3f becomes 0.300000012 as a double
    // but prints as "0.3".
    append_general(out, static_cast<double>(color.a), 6);
    out += ')';
    return out;
}

std::string color_to_rgb_text(const glm::vec4& color) {
    if (!(color.a >= 1.0f)) return color_to_rgba_text(color);
    std::string out = "rgb(";
    append_int(out, channel_byte(color.r));
    out += ", ";
    append_int(out, channel_byte(color.g));
    out += ", ";
    append_int(out, channel_byte(color.b));
    out += ')';
    return out;
}

std::string color_to_style_text(const glm::vec4& color) {
    const float a = color.a;
    std::string out = color_to_hex(color, true);
    if (a >= 1.0f) return out;
    if (a < 0.0f) {
        out += "00";
        return out;
    }
    const float scaled = 255.0f * a;
    const float nearest = std::round(scaled);
    // The tolerance absorbs float error in the product, so an alpha that came from a byte finds
    // that byte again.
    if (a >= 0.0f && std::fabs(scaled - nearest) <= 0.001f) {
        append_hex_byte(out, static_cast<int>(nearest), true);
        return out;
    }
    return color_to_rgba_text(color);
}

// Parses a colour and writes it back through color_to_style_text, so different spellings of the
// same parsed colour end as the same text. Text starting with "#" must have only hex digits after
// it before it reaches the colour parser.
std::optional<std::string> normalize_color_text(std::string_view text) {
    text = util::trim_ascii(text);
    if (!text.empty() && text.front() == '#') {
        if (!std::all_of(text.begin() + 1, text.end(), util::is_hex_digit)) return std::nullopt;
    }
    auto color = parse_css_color(text, CssColorMode::Css);
    if (!color) return std::nullopt;
    return color_to_style_text(*color);
}

// Accepts one leading "+", which scan_number does not know. It does no trimming, so surrounding
// blanks or a unit cause refusal: "5px" scans as 1 of 3 characters.
std::optional<float> parse_css_number(std::string_view text) noexcept {
    if (!text.empty() && text.front() == '+') text.remove_prefix(1);
    if (text.empty() || scan_number(text) != text.size()) return std::nullopt;
    auto value = util::parse_float(text);
    if (!value || !std::isfinite(*value)) return std::nullopt;
    return value;
}

// Reads lengths separated by blanks, a comma or both, each with an optional "px". "none" gives an
// empty vector, meaning a valid value without dashes, whereas blank text, negative lengths and
// other units give nullopt. "5, 3px 2" yields 5, 3, 2.
std::optional<std::vector<float>> parse_dash_array(std::string_view text) {
    std::string_view rest = util::trim_ascii(text);
    if (rest.empty()) return std::nullopt;
    if (parser::iequals_ascii(rest, "none")) return std::vector<float>{};
    std::vector<float> out;
    bool positive = false;
    for (;;) {
        std::string_view body = rest;
        if (!body.empty() && body.front() == '+') body.remove_prefix(1);
        const std::size_t n = scan_number(body);
        if (n == 0) return std::nullopt;
        auto value = parse_css_number(body.substr(0, n));
        if (!value || *value < 0.0f) return std::nullopt;
        out.push_back(*value);
        positive = positive || *value > 0.0f;
        rest = body.substr(n);
        if (rest.size() >= 2 && parser::iequals_ascii(rest.substr(0, 2), "px")) rest.remove_prefix(2);
        const std::string_view trimmed = util::trim_ascii(rest);
        if (trimmed.empty()) break;
        // Remembers whether trimming removed blanks, since these alone may separate two lengths.
        const bool blank_before = trimmed.size() != rest.size();
        rest = trimmed;
        // An escaped comma counts as a plain one: dropping the backslash leaves the comma for the
        // next test.
        if (rest.size() >= 2 && rest[0] == '\\' && rest[1] == ',') rest.remove_prefix(1);
        if (rest.front() == ',') {
            rest = util::trim_ascii(rest.substr(1));
            // A trailing comma is refused here; a doubled one fails on the next pass, where no
            // number starts at the second comma.
            if (rest.empty()) return std::nullopt;
            continue;
        }
        // Neither blank nor comma came after the length, so "5px3" and "5em" are refused.
        if (!blank_before) return std::nullopt;
    }
    // A pattern of zeros alone is reduced to the same empty result as "none".
    if (!positive) out.clear();
    return out;
}

std::optional<std::int32_t> parse_font_size_px(std::string_view text) {
    text = util::trim_ascii(text);
    if (text.size() > 1 && ends_with_ci(text, "px")) {
        text = util::trim_ascii(text.substr(0, text.size() - 2));
    }
    auto value = parse_css_number(text);
    // As a float, 2147483647 becomes 2147483648, so that value still gets past this bound.
    if (!value || !(*value > 0.0f) || *value > 2147483647.0f) return std::nullopt;
    const double rounded = std::round(static_cast<double>(*value));
    // Catches 2147483648 before the cast, where it would overflow int32.
    if (rounded >= 2147483647.0) return 2147483647;
    // Small positive sizes round up to at least one pixel: 0.3 rounds to 0 and is returned as 1.
    return std::max<std::int32_t>(1, static_cast<std::int32_t>(rounded));
}

std::optional<ui2::text::FontRole> parse_font_family(std::string_view text) {
    std::string families;
    families.reserve(text.size());
    for (std::size_t i = 0; i < text.size(); ++i) {
        // Only the backslash is skipped; the comma is copied on the next pass, so an escaped list
        // is looked up as an ordinary one.
        if (text[i] == '\\' && i + 1 < text.size() && text[i + 1] == ',') continue;
        families.push_back(text[i]);
    }
    const auto* spec = ui2::text::find_spec_by_family(ui2::text::builtin_font_specs(),
                                                      util::trim_ascii(families));
    if (spec == nullptr) return std::nullopt;
    return spec->role;
}

std::optional<ui2::text::FontWeight> parse_font_weight(std::string_view text) {
    using ui2::text::FontWeight;
    text = util::trim_ascii(text);
    if (parser::iequals_ascii(text, "normal")) return FontWeight::Regular;
    if (parser::iequals_ascii(text, "bold")) return FontWeight::Bold;
    auto value = parse_css_number(text);
    if (!value || *value < 1.0f || *value > 1000.0f) return std::nullopt;
    // Numeric weights fall into three bands: 1 to 500 is Regular, above 500 up to 600 is SemiBold,
    // the rest up to 1000 is Bold. So 550 gives SemiBold.
    if (*value <= 500.0f) return FontWeight::Regular;
    if (*value <= 600.0f) return FontWeight::SemiBold;
    return FontWeight::Bold;
}

std::optional<ui2::text::FontSlant> parse_font_style(std::string_view text) {
    text = util::trim_ascii(text);
    if (parser::iequals_ascii(text, "normal")) return ui2::text::FontSlant::Upright;
    if (parser::iequals_ascii(text, "italic") || parser::iequals_ascii(text, "oblique")) {
        return ui2::text::FontSlant::Italic;
    }
    return std::nullopt;
}

std::optional<float> parse_opacity(std::string_view text) {
    text = util::trim_ascii(text);
    bool percent = false;
    if (!text.empty() && text.back() == '%') {
        percent = true;
        text = util::trim_ascii(text.substr(0, text.size() - 1));
    }
    auto value = parse_css_number(text);
    if (!value) return std::nullopt;
    float v = percent ? *value / 100.0f : *value;
    // Out-of-range numbers are clamped, not refused: "150%" becomes 1.5 and then 1.
    return std::clamp(v, 0.0f, 1.0f);
}

glm::vec4 with_opacity(std::optional<float> opacity, const glm::vec4& color) noexcept {
    if (!opacity) return color;
    return {color.r, color.g, color.b, color.a * *opacity};
}

std::optional<glm::vec4> flatten_over_background(std::optional<glm::vec4> color,
                                                 std::optional<float> opacity,
                                                 const glm::vec4& background) noexcept {
    if (!color || !opacity) return color;
    const float e = *opacity * color->a;
    return glm::vec4{e * color->r + (1.0f - e) * background.r, e * color->g + (1.0f - e) * background.g,
                     e * color->b + (1.0f - e) * background.b, 1.0f};
}

}  // namespace diagram
