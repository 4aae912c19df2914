#pragma once

// The Mermaid include line: a comment "%%", the keyword "@include" and a
// path, optionally in double quotes. Mermaid itself reads it as a comment.

#include <optional>
#include <string_view>

#include "diagram/parser/include_expansion.hpp"

namespace diagram::parser::mermaid {

// "%%", blanks, "@include", then the end of the line, a space or a tab;
// true also when no path follows.
bool is_include_line(std::string_view line) noexcept;
// The path of an include line, one pair of enclosing double quotes dropped;
// nothing when the line is no include line or names no path. The path
// points into the line.
std::optional<IncludeDirective> parse_include_line(std::string_view line) noexcept;

// The one constant table of the routines above for the include expander,
// the same object on every call (as the PlantUML one).
const IncludeSyntax& include_handlers() noexcept;

}  // namespace diagram::parser::mermaid
