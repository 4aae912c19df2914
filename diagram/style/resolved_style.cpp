/*
 * Collects CSS-like property text into a ResolvedStyle whose fields are optional, so an unset
 * field can be told from a set one. apply parses one declaration, or a list in order, and overlay
 * lays another style on top field by field. In both, later values win; a value that cannot be
 * parsed leaves the earlier one in place.
 */
#include "diagram/style/resolved_style.hpp"

#include <cmath>

#include "diagram/css_color.hpp"
#include "diagram/parser/line_utils.hpp"
#include "diagram/style/css_values.hpp"
#include "util/text.hpp"

namespace diagram {

namespace {

// Accepts a bare number or one with a px suffix: "2px" gives 2, while negative, infinite and NaN
// widths give nullopt.
std::optional<float> read_stroke_width(std::string_view value) noexcept {
    value = util::trim_ascii(value);
    if (value.size() >= 2 && value.substr(value.size() - 2) == "px") value.remove_suffix(2);
    auto number = util::parse_float(value);
    if (!number || !std::isfinite(*number) || *number < 0.0f) return std::nullopt;
    return number;
}

}  // namespace

float parse_stroke_width(std::string_view value) noexcept {
    // Here a bad width becomes 0, whereas ResolvedStyle::apply keeps the previous width.
    return read_stroke_width(value).value_or(0.0f);
}

void ResolvedStyle::apply(const StyleDeclarations& declarations) {
    for (const auto& [property, value] : declarations) apply(property, value);
}

void ResolvedStyle::apply(std::string_view p, std::string_view v) {
    // Switching on length first avoids comparing with every name. A new property must go under the
    // case for its exact length, or it will not be reached: "font-size" sits under 9.
    switch (p.size()) {
        case 7:
            if (p == "opacity") {
                if (auto o = parse_opacity(v)) opacity = o;
                return;
            }
            break;
        case 9:
            if (p == "font-size") {
                if (auto s = parse_font_size_px(v)) font.size = s;
                return;
            }
            break;
        case 10:
            if (p == "font-style") {
                if (auto s = parse_font_style(v)) font.style = s;
                return;
            }
            break;
        case 11:
            if (p == "font-family") {
                if (auto f = parse_font_family(v)) font.family = f;
                return;
            }
            if (p == "font-weight") {
                if (auto w = parse_font_weight(v)) font.weight = w;
                return;
            }
            break;
        case 12:
            if (p == "fill-opacity") {
                if (auto o = parse_opacity(v)) fill_opacity = o;
                return;
            }
            if (p == "stroke-width") {
                if (auto w = read_stroke_width(v)) stroke_width = w;
                return;
            }
            break;
        case 14:
            if (p == "stroke-opacity") {
                if (auto o = parse_opacity(v)) stroke_opacity = o;
                return;
            }
            break;
        case 16:
            if (p == "stroke-dasharray") {
                if (auto d = parse_dash_array(v)) stroke_dasharray = std::move(d);
                return;
            }
            break;
        default:
            break;
    }

    // fill, stroke and color share this path; their lengths of 4, 6 and 5 fall to the default case
    // above.
    std::optional<glm::vec4>* target = nullptr;
    if (p == "fill") {
        target = &fill;
    } else if (p == "stroke") {
        target = &stroke;
    } else if (p == "color") {
        target = &color;
    }
    if (target == nullptr) return;  // read and dropped: nothing to set
    const std::string_view trimmed = util::trim_ascii(v);
    std::optional<glm::vec4> parsed;
    // Both words set a fully transparent colour, which still counts as set: in overlay it replaces
    // the colour underneath, as an unset field would not.
    if (parser::iequals_ascii(trimmed, "none") || parser::iequals_ascii(trimmed, "transparent")) {
        parsed = glm::vec4(0.0f);
    } else {
        parsed = parse_css_color(trimmed, CssColorMode::Css);
    }
    if (parsed) *target = parsed;
}

void ResolvedStyle::overlay(const ResolvedStyle& other) {
    // Copying a style onto itself would change nothing, so it is skipped.
    if (&other == this) return;
    if (other.fill) fill = other.fill;
    if (other.stroke) stroke = other.stroke;
    if (other.color) color = other.color;
    if (other.stroke_width) stroke_width = other.stroke_width;
    if (other.stroke_dasharray) stroke_dasharray = other.stroke_dasharray;
    if (other.fill_opacity) fill_opacity = other.fill_opacity;
    if (other.stroke_opacity) stroke_opacity = other.stroke_opacity;
    if (other.opacity) opacity = other.opacity;
    font.overlay(other.font);
}

}  // namespace diagram
