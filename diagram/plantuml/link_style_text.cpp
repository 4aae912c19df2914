#include "diagram/plantuml/link_style_text.hpp"

#include <array>
#include <locale>
#include <sstream>
#include <string_view>

namespace diagram::plantuml {

namespace {

void append_item(std::string& text, std::string_view item) {
    if (!text.empty()) text += ',';
    text += item;
}

}  // namespace

std::string link_style_text(const LinkStyle& style) {
    std::string text = style.color;
    const std::array<std::pair<bool, std::string_view>, 8> flags{{
        {style.dashed, "dashed"},
        {style.dotted, "dotted"},
        {style.bold, "bold"},
        {style.plain, "plain"},
        {style.hidden, "hidden"},
        {style.norank, "norank"},
        {style.single, "single"},
        {style.node, "node"},
    }};
    for (const auto& [set, keyword] : flags)
        if (set) append_item(text, keyword);
    if (style.thickness > 0.0f) {
        // The classic default stream form (six significant digits); the
        // classic locale keeps the user's decimal separator out.
        std::ostringstream out;
        out.imbue(std::locale::classic());
        out << static_cast<double>(style.thickness);
        append_item(text, "thickness=" + out.str());
    }
    return text;
}

}  // namespace diagram::plantuml
