#pragma once

// The small preprocessor of PlantUML activity text: "!if" blocks with the
// constant conditions 0 and 1, simple "!define" lines, the record of which
// defines each statement sees, and their substitution in a rebuilt view.

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include <nlohmann/json_fwd.hpp>

#include "diagram/graph.hpp"
#include "diagram/mermaid/parse_result.hpp"
#include "diagram/text/trivia.hpp"

namespace diagram::parser::plantuml {

struct ConditionalBlocksResult {
    // As many line ends as the input; each line as written or empty.
    std::string text;
    // The emptied lines that held text, kept verbatim.
    std::vector<text::TriviaLine> kept_lines;
};

// None when the text has no "!if" block, or uses one the pass cannot
// resolve (a test of a definition, a loop, a procedure, a long define, a
// condition other than 0 or 1, an unbalanced block).
std::optional<ConditionalBlocksResult> resolve_conditional_blocks(std::string_view text);

struct SimpleDefine {
    std::string_view name;   // into the line
    std::string_view value;  // into the line
};

// "!define NAME words": a word name and a value of words and spaces.
std::optional<SimpleDefine> parse_simple_define(std::string_view line);

// Compact JSON of statement key -> number of simple defines before the
// statement, for element statements and the title before the last define;
// empty when there is nothing to record.
std::string build_definition_scopes(const text::StatementKeyMap& keys, const std::vector<std::string>& directive_lines);

// What every label of one rebuild is substituted with.
struct DefineSubstitution {
    const std::vector<SimpleDefine>& defines;  // in text order
    const nlohmann::json& scopes;              // not an object: every label sees every define
};

// Replaces defined names in the labels and the title of a rebuilt graph;
// scopes is the text build_definition_scopes gave (possibly empty).
void apply_simple_defines(DiagramGraph& graph, const std::vector<std::string>& directive_lines,
                          std::string_view scopes);
void substitute_defines(const DefineSubstitution& substitution, std::string& label, const std::string& key);

}  // namespace diagram::parser::plantuml
