#pragma once

// What a reading of Mermaid class-diagram text gives besides the model:
// diagnostics, statement records and the line maps of the reading.

#include "diagram/classdiag/class_model.hpp"
#include "diagram/parser/parse_error.hpp"
#include "diagram/text/trivia.hpp"

#include <cstdint>
#include <map>
#include <string>
#include <vector>

namespace diagram::classdiag {

struct ClassDiagramReading {
    ClassDiagramModel model;
    std::vector<parser::ParseError> diagnostics;
    // One per recognised statement and directive, and the kept parts of the
    // text; sorted by first line. `parent_key` holds the enclosing body's key.
    std::vector<text::StatementSpan> statements;
    std::vector<std::int32_t> body_annotation_lines;
    std::vector<text::TriviaLine> comment_lines;
    // 0-based line to the class declared or first used there.
    std::map<std::int32_t, std::string> line_to_class;
    // 0-based line to from + "->" + to of the relation written there.
    std::map<std::int32_t, std::string> line_to_relation;
    std::vector<std::string> reserved_names;
    std::vector<std::int32_t> included_style_lines;

    // No diagnostic is an error: the model may be adopted.
    bool ok() const noexcept { return !parser::has_error_diagnostic(diagnostics); }
};

}  // namespace diagram::classdiag
