#pragma once
// Reading PlantUML gantt text ("@startgantt" ... "@endgantt", or gantt
// statements inside "@startuml") into a gantt model, with the diagnostics,
// statement keys and kept lines of the reading.

#include "diagram/gantt/gantt_model.hpp"
#include "diagram/parser/parse_error.hpp"
#include "diagram/text/trivia.hpp"

#include <string_view>
#include <vector>

namespace diagram::parser::plantuml {

struct PumlGanttParseResult {
    diagram::gantt::GanttDiagramModel model;
    // In the order they were made; the preprocessor's come last.
    std::vector<diagram::parser::ParseError> diagnostics;
    diagram::text::StatementKeyMap keys;
    std::vector<diagram::text::TriviaLine> kept_lines;

    bool succeeded() const noexcept { return !has_error_diagnostic(diagnostics); }
};

// The keyword lists of the gantt highlighting: the grammar's words, and
// "print", "project", "separator", "today".
const std::vector<std::string_view>& gantt_keywords();
const std::vector<std::string_view>& gantt_statement_keywords();

// skip_lines: whole lines passed over before reading begins.
PumlGanttParseResult parse_plantuml_gantt(std::string_view text, int skip_lines = 0);

}  // namespace diagram::parser::plantuml
