#include "diagram/plantuml/color_spec.hpp"

#include "diagram/css_color.hpp"
#include "diagram/style/css_values.hpp"

namespace diagram::parser::plantuml {

std::optional<glm::vec4> parse_plantuml_color(std::string_view text) {
    return diagram::parse_css_color(text, diagram::CssColorMode::HexOrName);
}

std::string color_hex_digits(const glm::vec4& color, bool lower_case) {
    std::string digits = diagram::color_to_hex(color, lower_case).substr(1);
    if (!(color.a >= 1.0f)) digits += diagram::color_to_hex(glm::vec4(color.a, 0.0f, 0.0f, 1.0f), lower_case).substr(1, 2);
    return digits;
}

std::string parse_inline_color_spec(std::string_view text) {
    std::string out;
    std::size_t start = 0;
    while (start < text.size()) {
        const std::size_t cut = text.find(';', start);
        const std::string_view part = text.substr(start, cut == std::string_view::npos ? cut : cut - start);
        if (!out.empty()) out += ';';
        const std::string_view bare = part.starts_with('#') ? part.substr(1) : part;
        if (const auto color = parse_plantuml_color(bare)) {
            out += '#';
            out += color_hex_digits(*color, false);
        } else {
            out += part;
        }
        if (cut == std::string_view::npos) break;
        start = cut + 1;
    }
    return out;
}

}  // namespace diagram::parser::plantuml
