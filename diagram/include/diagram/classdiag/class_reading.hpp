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

// One recognised statement or kept part of the text, by 1-based lines.
struct ClassStatementRecord {
    std::int32_t first_line = 0;
    std::int32_t last_line = 0;
    std::string key;
    std::string key_copy;
    std::string text;
    // The closing "}" of a body or namespace, or a statement inside a body.
    bool closes_block = false;
};

struct ClassDiagramReading {
    ClassDiagramModel model;
    std::vector<parser::ParseError> diagnostics;
    std::vector<ClassStatementRecord> statements;
    std::vector<std::int32_t> body_annotation_lines;
    std::vector<text::TriviaLine> comment_lines;
    // 0-based line to the class declared or first used there.
    std::map<std::int32_t, std::string> line_to_class;
    // 0-based line to from + "->" + to of the relation written there.
    std::map<std::int32_t, std::string> line_to_relation;
    std::vector<std::string> reserved_names;
    std::vector<std::int32_t> included_style_lines;
};

}  // namespace diagram::classdiag
