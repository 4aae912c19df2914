/*
 * Converts between PlantUML colour text and colour values, for single colours and for two-colour
 * gradients. Parsing strips a leading hash and hands the rest to the CSS colour parser; the text
 * functions parse first and then write the result as hex digits, so names and hex forms of one
 * colour end up the same. Functions that cannot read a colour either return nullopt or pass the
 * text on, which lets callers keep what they do not understand.
 */
#include "diagram/plantuml/color_spec.hpp"

#include "diagram/css_color.hpp"
#include "diagram/style/css_values.hpp"

namespace diagram::parser::plantuml {

std::optional<glm::vec4> parse_plantuml_color(std::string_view text) {
    return diagram::parse_css_color(text, diagram::CssColorMode::HexOrName);
}

// Removes one hash at most; the result is a view into the caller's text and must not outlive it.
std::string_view strip_hash(std::string_view text) noexcept {
    if (!text.empty() && text.front() == '#') text.remove_prefix(1);
    return text;
}

ColorFill parse_color_fill(std::string_view text) {
    ColorFill fill;
    const std::string_view bare = strip_hash(text);
    // The whole text is tried as one colour before it is split at a separator.
    if (const auto solid = parse_plantuml_color(bare)) {
        fill.first = *solid;
        fill.valid = true;
        return fill;
    }
    const std::size_t cut = bare.find_first_of("-|/\\");
    if (cut == std::string_view::npos) return fill;
    const auto first = parse_plantuml_color(bare.substr(0, cut));
    // The second half may have its own hash. "#red/#blue" becomes "red/#blue", is cut at 3 and
    // gives red and blue; if either half is unreadable, the fill stays invalid.
    const auto second = parse_plantuml_color(strip_hash(bare.substr(cut + 1)));
    if (!first || !second) return fill;
    fill.first = *first;
    fill.second = *second;
    switch (bare[cut]) {
        case '-': fill.gradient = GradientKind::dash; break;
        case '|': fill.gradient = GradientKind::bar; break;
        case '/': fill.gradient = GradientKind::slash; break;
        // Only four characters can be found by the search above, so this case is the backslash.
        default: fill.gradient = GradientKind::backslash; break;
    }
    fill.valid = true;
    return fill;
}

char gradient_separator(GradientKind kind, char fallback) noexcept {
    switch (kind) {
        case GradientKind::dash: return '-';
        case GradientKind::bar: return '|';
        case GradientKind::slash: return '/';
        case GradientKind::backslash: return '\\';
        default: return fallback;
    }
}

// Gives no leading hash: "#red" and "#blue" with the bar kind make "red|blue". An empty second
// colour leaves the first alone.
std::string gradient_text(std::string_view first, std::string_view second, GradientKind kind, char fallback) {
    std::string out(strip_hash(first));
    if (!second.empty()) {
        out += gradient_separator(kind, fallback);
        out += strip_hash(second);
    }
    return out;
}

std::string color_hex_digits(const glm::vec4& color, bool lower_case) {
    std::string digits = diagram::color_to_hex(color, lower_case).substr(1);
    // Alpha is put into the red channel of a helper colour, whose first two digits are then
    // appended. Opaque red gives six digits, fully transparent red ends in an extra "00".
    if (!(color.a >= 1.0f)) digits += diagram::color_to_hex(glm::vec4(color.a, 0.0f, 0.0f, 1.0f), lower_case).substr(1, 2);
    return digits;
}

std::string color_hex_digits_upper(const glm::vec4& color) { return color_hex_digits(color, false); }

std::optional<std::string> normalize_color_hex(std::string_view text) {
    const auto color = parse_plantuml_color(strip_hash(text));
    if (!color) return std::nullopt;
    return color_hex_digits_upper(*color);
}

std::optional<std::string> normalize_fill_hex(std::string_view text) {
    const ColorFill fill = parse_color_fill(text);
    if (!fill.valid) return std::nullopt;
    // A plain fill gives one group of digits, a gradient two with their separator:
    // "#ff0000-#0000ff" becomes "FF0000-0000FF".
    if (fill.gradient == GradientKind::none) return color_hex_digits_upper(fill.first);
    return gradient_text(color_hex_digits_upper(fill.first), color_hex_digits_upper(fill.second), fill.gradient, '/');
}

std::string canonical_color_lower(std::string_view text) {
    if (text.empty()) return {};
    const auto color = parse_plantuml_color(strip_hash(text));
    // Unreadable text comes back unchanged, with or without its hash.
    if (!color) return std::string(text);
    return "#" + color_hex_digits(*color, true);
}

std::string canonical_fill_text(std::string_view text) {
    const auto digits = normalize_fill_hex(text);
    if (!digits) return std::string(text);
    // A gradient gets one hash at the front and none before its second colour.
    return "#" + *digits;
}

std::string ensure_hash_prefix(std::string_view text) {
    // Empty text stays empty instead of turning into a lone hash.
    if (text.empty() || text.front() == '#') return std::string(text);
    return "#" + std::string(text);
}

// Each part between semicolons is converted on its own, and parts that are no colour are copied:
// "#red;line:blue" becomes "#FF0000;line:blue".
std::string parse_inline_color_spec(std::string_view text) {
    std::string out;
    std::size_t start = 0;
    while (start < text.size()) {
        const std::size_t cut = text.find(';', start);
        const std::string_view part = text.substr(start, cut == std::string_view::npos ? cut : cut - start);
        if (!out.empty()) out += ';';
        if (const auto color = parse_plantuml_color(strip_hash(part))) {
            out += '#';
            out += color_hex_digits_upper(*color);
        } else {
            out += part;
        }
        if (cut == std::string_view::npos) break;
        start = cut + 1;
    }
    return out;
}

}  // namespace diagram::parser::plantuml

namespace diagram::plantuml {

std::string color_hex_or_text(std::string_view text) {
    // Parses in the lenient mode, unlike the functions above, and passes the text with its hash.
    // The result has no hash added in either case.
    if (const auto color = diagram::parse_css_color(text, diagram::CssColorMode::Lenient))
        return parser::plantuml::color_hex_digits_upper(*color);
    return std::string(parser::plantuml::strip_hash(text));
}

}  // namespace diagram::plantuml
