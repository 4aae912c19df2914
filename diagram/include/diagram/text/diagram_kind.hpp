#pragma once

// Telling a Mermaid text's kind and a path's notation.

#include <string_view>

#include "diagram/diagram_type.hpp"
#include "diagram/parser/line_utils.hpp"
#include "diagram/text/dialect.hpp"
#include "diagram/text/front_matter_read.hpp"

namespace app {

// True when line begins with keyword and ends right after it or goes on
// with a blank, a tab or "-".
bool starts_with_keyword(std::string_view line, std::string_view keyword) noexcept;

// The kind of a Mermaid (or other non-PlantUML) text from its first
// keyword line; Unknown when none matches.
diagram::DiagramType detect_diagram_kind(std::string_view text);
// The same over the text's lines, with its front matter read already.
diagram::DiagramType detect_diagram_kind(const diagram::parser::LineIndex& lines,
                                         const diagram::parser::FrontMatter& front);

// PlantUML for the PlantUML file extensions, Mermaid otherwise.
diagram::text::Dialect dialect_for_path(std::string_view path) noexcept;

}  // namespace app
