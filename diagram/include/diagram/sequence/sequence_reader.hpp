#pragma once

// Reading Mermaid sequence text into a sequence model, with the diagnostics,
// statement keys, kept comment lines and introduction lines of the reading.

#include "diagram/mermaid/parse_result.hpp"
#include "diagram/parser/parse_error.hpp"
#include "diagram/sequence/sequence_model.hpp"
#include "diagram/text/front_matter_read.hpp"
#include "diagram/text/trivia.hpp"

#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

namespace diagram::parser::sequence {

struct SequenceParseResult {
    diagram::sequence::SequenceModel model;
    std::vector<ParseError> diagnostics;
    // 0-based line -> the first participant a statement on it introduced.
    std::unordered_map<int, std::string> introductions;
    text::StatementKeyMap statement_keys;
    std::vector<text::TriviaLine> trivia;
    // The directives not merged into the front matter, as read.
    std::vector<DirectiveRecord> directives;

    bool ok() const noexcept { return !has_error_diagnostic(diagnostics); }
};

}  // namespace diagram::parser::sequence

namespace diagram::parser {

// skip_lines: leading lines that are not part of the diagram (a front matter
// block); fallback_title: used when no title statement gives one.
sequence::SequenceParseResult parse_mermaid_sequence(std::string_view text, int skip_lines,
                                                     std::string_view fallback_title);

}  // namespace diagram::parser
