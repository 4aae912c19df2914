#pragma once

// What one reading of diagram text hands to the adoption: the graph, the
// diagnostics, line maps, kept comments and the statement spans by line.

#include "diagram/graph.hpp"
#include "diagram/parser/parse_error.hpp"
#include "diagram/text/front_matter_read.hpp"
#include "diagram/text/trivia.hpp"

#include <string>
#include <unordered_map>
#include <vector>

namespace diagram::text {

struct StatementKeyMap {
    std::vector<StatementSpan> spans;   // stable-sorted by first line
    std::vector<int> repeated_lines;    // lines of statements without a span of their own
};

}  // namespace diagram::text

namespace diagram::parser {

struct CommentRecord {
    int line = 0;
    std::string text;
    bool trailing = false;
};

struct ParseResult {
    DiagramGraph graph;
    std::vector<ParseError> diagnostics;
    std::unordered_map<int, std::string> element_lines;       // 0-based line
    std::unordered_map<int, std::string> relationship_lines;  // 0-based line
    std::vector<text::TriviaLine> trivia_lines;
    text::StatementKeyMap statement_keys;
    std::vector<CommentRecord> comments;
    std::vector<DirectiveRecord> directives;
    std::string front_matter;
};

}  // namespace diagram::parser
