/*
 * Checks an authored style value and returns its normalized text, or throws std::invalid_argument
 * with a message. normalize_style_value first settles whether the property suits a node or an
 * edge, then passes the value to the colour parser, width_value or canonical_line_style. No state
 * is kept between calls.
 */
#include "model/command/authored_style.hpp"

#include <array>
#include <charconv>
#include <cmath>
#include <stdexcept>

#include "diagram/css_color.hpp"

namespace model::command {
namespace {

// The views point at string literals, so a name returned by canonical_line_style stays valid for
// the whole run.
constexpr std::array<std::string_view, 5> kLineStyles{"Solid", "Dashed", "Dotted", "Thick", "Invisible"};

bool equals_ignoring_ascii_case(std::string_view a, std::string_view b) noexcept {
    if (a.size() != b.size()) return false;
    for (std::size_t i = 0; i < a.size(); ++i) {
        const auto lower = [](char c) { return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c; };
        if (lower(a[i]) != lower(b[i])) return false;
    }
    return true;
}

enum class Rule { Colour, Width, LineStyle };

[[noreturn]] void refuse(std::string message) { throw std::invalid_argument(std::move(message)); }

// Returns the number's text without a lower-case "px", not reformatted: "1.50px" gives "1.50".
std::string width_value(std::string_view text) {
    if (text.size() >= 2 && text.substr(text.size() - 2) == "px") text.remove_suffix(2);
    float number = 0.0F;
    const char* end = text.data() + text.size();
    const auto [stop, error] = std::from_chars(text.data(), end, number, std::chars_format::general);
    // from_chars skips no leading blanks, and stop must reach the end, so " 2" and "2 px" are
    // refused. A bare "px" leaves empty text. NaN passes both range comparisons, hence the
    // isfinite test.
    if (text.empty() || error != std::errc() || stop != end || !std::isfinite(number) || number <= 0.0F ||
        number > 100.0F) {
        refuse("strokeWidth must be greater than 0 and at most 100 pixels (e.g. 1.5 or 1.5px)");
    }
    return std::string(text);
}

}  // namespace

std::optional<std::string_view> canonical_line_style(std::string_view text) noexcept {
    for (std::string_view name : kLineStyles) {
        if (equals_ignoring_ascii_case(name, text)) return name;
    }
    return std::nullopt;
}

std::optional<std::string> normalize_style_value(std::string_view property, const std::optional<std::string>& value,
                                                 bool edge) {
    Rule rule;
    if ((property == "fill" && !edge) || property == "stroke" || property == "text") {
        rule = Rule::Colour;
    } else if (property == "strokeWidth") {
        rule = Rule::Width;
    } else if (property == "lineStyle" && edge) {
        rule = Rule::LineStyle;
    } else {
        // An unsupported property throws even when there is no value, because this runs before the
        // empty-value return below.
        refuse("Unsupported style property for this target: " + std::string(property));
    }
    if (!value) return std::nullopt;
    switch (rule) {
        case Rule::Colour:
            if (!diagram::parse_css_color(*value, diagram::CssColorMode::Lenient)) {
                refuse("Invalid authored color for " + std::string(property));
            }
            // The parser only validates here; the colour keeps its authored spelling.
            return value;
        case Rule::Width:
            return width_value(*value);
        case Rule::LineStyle:
            // The stored spelling comes from the table, so "dASHED" becomes "Dashed".
            if (const auto name = canonical_line_style(*value)) return std::string(*name);
            refuse("Unknown edge line style; use Solid, Dashed, Dotted, Thick or Invisible");
    }
    return value;
}

}  // namespace model::command
