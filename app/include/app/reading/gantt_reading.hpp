#pragma once

// Reading a gantt chart from Mermaid or PlantUML text into its chart model,
// with the text's kept lines, and the questions asked around a reading.

#include <string>
#include <string_view>

#include "app/reading/text_reading.hpp"
#include "diagram/parser/line_utils.hpp"
#include "diagram/text/dialect.hpp"
#include "diagram/text/front_matter_read.hpp"

namespace app {

// PlantUML for Dialect::plantuml, Mermaid for every other value. The model
// keeps the text's comments and blank lines as its trivia; lines the reading
// keeps nothing of are reported after the parser's diagnostics.
// front, lines: the text's front matter and lines when read already.
GanttReading read_gantt_text(std::string_view text, diagram::text::Dialect dialect,
                             const diagram::parser::FrontMatter* front = nullptr,
                             const diagram::parser::LineIndex* lines = nullptr);

// No diagnostic of the reading is an error.
bool gantt_reading_is_usable(const GanttReading& reading) noexcept;

// The path alone chooses the detection: a PlantUML extension asks for a
// "@startgantt" chart, any other path for the Mermaid "gantt" keyword.
bool is_gantt_source(std::string_view text, const std::string& path);

}  // namespace app
