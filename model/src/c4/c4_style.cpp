/*
 * Validates C4 style values and converts them between stored properties and patches. Capturing
 * compares two property maps and builds a patch; applying checks that patch and writes it to a
 * map. Throughout, a member that is not set means no change, while a set but empty one resets the
 * property. Applying writes as it goes, so a later error leaves earlier values in the map; callers
 * that need all or nothing should pass a copy.
 */
#include "model/c4/c4_style.hpp"

#include <array>
#include <charconv>
#include <cmath>
#include <stdexcept>

namespace model {
namespace {

constexpr std::string_view kColorError = "C4 colors require #RGB, #RRGGBB or #RRGGBBAA; empty resets the override";

bool is_hex_digit(char c) noexcept {
    return (c >= '0' && c <= '9') || (c >= 'a' && c <= 'f') || (c >= 'A' && c <= 'F');
}

struct BorderStyleName {
    std::string_view word;
    std::string_view stored;
};
constexpr std::array<BorderStyleName, 3> kBorderStyles = {{
    {"solid", "SolidLine()"}, {"dashed", "DashedLine()"}, {"dotted", "DottedLine()"},
}};

}  // namespace

bool is_c4_color(std::string_view text) noexcept {
    // Three, six or eight digits after the mark; the four-digit form such as #12AB is refused.
    if (text.size() != 4 && text.size() != 7 && text.size() != 9) return false;
    if (text.front() != '#') return false;
    for (char c : text.substr(1)) {
        if (!is_hex_digit(c)) return false;
    }
    return true;
}

void apply_c4_color_override(PropertyMap& properties, std::string_view key,
                             const std::optional<std::string>& color) {
    if (!color) return;
    // Empty text skips the color check because it is the reset request.
    if (!color->empty() && !is_c4_color(*color)) throw std::runtime_error(std::string(kColorError));
    set_property(properties, key, *color);
}

void apply_c4_relationship_style_patch(PropertyMap& properties, const C4RelationshipStylePatch& patch) {
    if (patch.empty()) throw std::runtime_error("A C4 relationship style patch requires changes");
    apply_c4_color_override(properties, "edge_color", patch.edge_color);
    apply_c4_color_override(properties, "edge_text_color", patch.edge_text_color);
}

std::optional<std::string> format_c4_border_width(double width) {
    std::array<char, 64> buffer{};
    // Without a precision, to_chars writes the shortest text that reads back as the same number
    // and ignores the locale: 2.50 becomes "2.5".
    auto [end, ec] = std::to_chars(buffer.data(), buffer.data() + buffer.size(), width);
    if (ec != std::errc()) return std::nullopt;
    return std::string(buffer.data(), end);
}

std::optional<double> parse_c4_border_width(std::string_view text) noexcept {
    // from_chars takes no leading plus, though one inside an exponent, as in "1e+1", is fine.
    if (text.empty() || text.front() == '+') return std::nullopt;
    // from_chars also reads "inf", "nan" and their variants; only digits,
    // a point, a sign and an exponent mark may appear.
    for (char c : text) {
        bool ok = (c >= '0' && c <= '9') || c == '.' || c == '-' || c == '+' || c == 'e' || c == 'E';
        if (!ok) return std::nullopt;
    }
    double value = 0;
    auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), value);
    // The whole text must be used, so "1-2" fails although it starts with a number, and "1e999"
    // fails as out of range. Zero and negative numbers do pass; the limits are checked when the
    // patch is applied.
    if (ec != std::errc() || end != text.data() + text.size() || !std::isfinite(value)) return std::nullopt;
    return value;
}

void apply_c4_element_style_patch(PropertyMap& properties, const C4ElementStylePatch& patch) {
    if (patch.empty()) throw std::runtime_error("A C4 element style patch requires changes");
    apply_c4_color_override(properties, "fill", patch.fill);
    apply_c4_color_override(properties, "text_color", patch.text_color);
    apply_c4_color_override(properties, "stroke", patch.stroke);
    if (patch.border_style) {
        std::string_view stored;
        if (!patch.border_style->empty()) {
            for (const BorderStyleName& style : kBorderStyles) {
                if (style.word == *patch.border_style) stored = style.stored;
            }
            // No match leaves the text empty, which would otherwise be taken for a reset.
            if (stored.empty()) {
                throw std::runtime_error("C4 border style must be solid, dashed or dotted; empty resets it");
            }
        }
        set_property(properties, "c4_border_style", stored);
    }
    if (patch.border_thickness) {
        if (!*patch.border_thickness) {
            erase_property(properties, "c4_border_thickness");
            // The width is the last member handled. A step added after this block would be skipped
            // whenever the width is reset.
            return;
        }
        double width = **patch.border_thickness;
        // The upper limit is inclusive: 20 is accepted, while 20.5 and 0 are refused.
        if (!std::isfinite(width) || !(width > 0.0) || width > 20.0) {
            throw std::runtime_error("C4 border width must be positive and at most 20");
        }
        std::optional<std::string> text = format_c4_border_width(width);
        if (!text) throw std::runtime_error("Cannot encode C4 border width");
        set_property(properties, "c4_border_thickness", *text);
    }
}

std::optional<std::string> property_change(const PropertyMap& before, const PropertyMap& after,
                                           std::string_view key) {
    std::string_view old_text = find_property(before, key);
    std::string_view new_text = find_property(after, key);
    // Nullopt means unchanged; an empty string in the result means that the text was cleared.
    if (old_text == new_text) return std::nullopt;
    return std::string(new_text);
}

std::optional<C4ElementStylePatch> capture_c4_element_style_patch(const PropertyMap& before,
                                                                  const PropertyMap& after) {
    C4ElementStylePatch patch;
    patch.fill = property_change(before, after, "fill");
    patch.text_color = property_change(before, after, "text_color");
    patch.stroke = property_change(before, after, "stroke");
    // The stored form is turned back into the patch's word, "DashedLine()" into "dashed", since
    // applying the patch accepts only words.
    if (std::optional<std::string> style = property_change(before, after, "c4_border_style")) {
        std::string word;
        if (!style->empty()) {
            for (const BorderStyleName& name : kBorderStyles) {
                if (name.stored == *style) word = name.word;
            }
            if (word.empty()) throw std::runtime_error("Unsupported C4 border style");
        }
        patch.border_style = std::move(word);
    }
    if (std::optional<std::string> width = property_change(before, after, "c4_border_thickness")) {
        if (width->empty()) {
            // Sets the outer optional with an empty inner one, so the reset is kept as a change.
            patch.border_thickness.emplace(std::nullopt);
        } else {
            std::optional<double> number = parse_c4_border_width(*width);
            if (!number) throw std::runtime_error("C4 border width requires a number");
            patch.border_thickness.emplace(*number);
        }
    }
    // An empty patch becomes nullopt, because a style that is set but empty would make applying it
    // throw.
    if (patch.empty()) return std::nullopt;
    return patch;
}

}  // namespace model
