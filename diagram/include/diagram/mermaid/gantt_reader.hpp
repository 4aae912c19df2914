#pragma once
// Reading Mermaid gantt text into chart settings, sections and tasks, with
// the diagnostics, statement keys and kept lines of the reading.

#include "diagram/gantt/gantt_model.hpp"
#include "diagram/gantt/gantt_text.hpp"
#include "diagram/mermaid/gantt_task.hpp"
#include "diagram/mermaid/parse_result.hpp"
#include "diagram/parser/line_utils.hpp"

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace diagram::parser::gantt {

// The chart as a gantt model (Mermaid notation), with the diagnostics,
// statement keys and kept lines of the reading.
struct GanttParseResult {
    diagram::gantt::GanttDiagramModel model;
    std::vector<ParseError> diagnostics;
    text::StatementKeyMap statement_keys;
    std::vector<text::TriviaLine> trivia_lines;

    bool ok() const noexcept { return !has_error_diagnostic(diagnostics); }
};

// front, lines: the text's front matter and lines when the caller has read
// them already.
GanttParseResult parse_gantt(std::string_view text, const FrontMatter* front = nullptr,
                             const LineIndex* lines = nullptr);

}  // namespace diagram::parser::gantt
