#pragma once

// The PlantUML include lines, as the include expander reads them. Library
// includes in angle brackets and web or file addresses are no include lines
// here: they stay in the text for the grammars.

#include <optional>
#include <string_view>

#include "diagram/parser/include_expansion.hpp"

namespace diagram::parser::plantuml {

// "!include" or "!include_once", a blank, and a file name (quotes dropped).
std::optional<diagram::parser::IncludeDirective> parse_include_directive(std::string_view line);
// "@startuml" or "@enduml" after leading white space, then the end, a space or a tab.
bool is_frame_line(std::string_view line) noexcept;
// "!include" or "!include_once" after leading white space, then the end, a space or a tab.
bool is_include_line(std::string_view line) noexcept;

// The one table of the three routines above, for the include expander.
const diagram::parser::IncludeSyntax& include_handlers() noexcept;

}  // namespace diagram::parser::plantuml
