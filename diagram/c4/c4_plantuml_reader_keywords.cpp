// The words of the C4 grammar, for the highlighter.

#include <array>
#include <vector>

#include "diagram/c4/c4_plantuml_reader.hpp"
#include "util/text.hpp"

namespace diagram::parser::plantuml {

namespace {

// The size is written out and must follow the list: a word too many does not compile, while a word
// too few leaves an empty view at the end.
constexpr std::array<std::string_view, 50> kWords{
    "skinparam", "hide", "show", "!theme", "!pragma", "!option", "allowmixing", "sprite", "!include",
    "header", "footer", "caption", "legend",
    "title",
    "note", "of", "as", "end", "endnote",
    "left", "right", "top", "bottom",
    "UpdateBoundaryStyle", "UpdateElementStyle", "UpdateRelStyle", "UpdateLayoutConfig", "Lay_Distance",
    "Lay_D", "Lay_U", "Lay_L", "Lay_R",
    "AddPersonTag", "AddSystemTag", "AddContainerTag", "AddComponentTag", "AddElementTag", "AddRelTag",
    "AddBoundaryTag",
    "SHOW_PERSON_PORTRAIT", "HIDE_PERSON_PORTRAIT", "SHOW_LEGEND", "HIDE_LEGEND", "SHOW_STEREOTYPE",
    "HIDE_STEREOTYPE",
    "LAYOUT_TOP_DOWN", "LAYOUT_LEFT_RIGHT", "LAYOUT_LANDSCAPE",
    "LAYOUT_WITH_LEGEND", "LAYOUT_AS_SKETCH",
};

}  // namespace

std::span<const std::string_view> c4_plantuml_keywords() {
    // Built on the first call and kept until the program ends, so the returned span stays valid
    // for callers. The views point at string literals, which live as long.
    static const std::vector<std::string_view> words = util::unique_string_views(kWords);
    return words;
}

}  // namespace diagram::parser::plantuml
