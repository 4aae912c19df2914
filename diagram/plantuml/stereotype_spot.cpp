/*
 * Picks a colour for a stereotype spot and writes spot and label back as text.
 */
#include "diagram/plantuml/stereotype_spot.hpp"

#include "diagram/css_color.hpp"

namespace diagram {

// Gives fully transparent black when neither text parses as a colour.
glm::vec4 StereotypeSpot::color_or(std::string_view fallback) const {
    if (const std::optional<glm::vec4> c = parse_css_color(colour, CssColorMode::Lenient)) return *c;
    if (const std::optional<glm::vec4> c = parse_css_color(fallback, CssColorMode::Lenient)) return *c;
    return glm::vec4(0.0f);
}

// Letter C, colour red and label Entity give "(C,red) Entity".
void append_stereotype_with_spot(std::string& out, const std::optional<StereotypeSpot>& spot, std::string_view label) {
    if (spot) {
        out.push_back('(');
        out += spot->letter;
        if (!spot->colour.empty()) {
            out.push_back(',');
            out += spot->colour;
        }
        out.push_back(')');
        if (!label.empty()) out.push_back(' ');
    }
    out += label;
}

}  // namespace diagram
