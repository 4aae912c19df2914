#pragma once

// Reading PlantUML sequence text into a sequence model, with the diagnostics,
// statement spans, kept comments and verbatim statements of the reading.

#include "diagram/parser/parse_error.hpp"
#include "diagram/sequence/sequence_model.hpp"
#include "diagram/text/trivia.hpp"

#include <span>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

namespace diagram::parser::plantuml::sequence_grammar {

struct SequenceParseResult {
    diagram::sequence::SequenceModel state;
    std::vector<ParseError> diagnostics;
    // 0-based line -> the participant first introduced on it.
    std::unordered_map<int, std::string> line_participants;
    std::vector<text::StatementSpan> statement_spans;  // sorted by first line, stably
    // 1-based lines after the first of a statement or comment that spans several.
    std::vector<int> continuation_lines;
    std::vector<text::TriviaLine> trivia_lines;
    // Statements kept verbatim ("skinparam ...", "newpage", ...), in text order.
    std::vector<std::string> directives;

    bool usable() const noexcept { return !has_error_diagnostic(diagnostics); }
};

// Never throws for bad input: every problem becomes a diagnostic.
SequenceParseResult parse_sequence_document(std::string_view text);

// The words the scanner marks as keywords (statement keywords, participant
// kinds, "newpage", "mainframe", "as", "over"); built once.
std::span<const std::string_view> sequence_scanner_keywords();
// "stop", "resume", "inc".
std::span<const std::string_view> autonumber_keywords() noexcept;

}  // namespace diagram::parser::plantuml::sequence_grammar
