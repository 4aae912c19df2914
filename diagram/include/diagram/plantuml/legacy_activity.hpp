#pragma once

// The legacy PlantUML activity syntax ("(*) --> \"A\""): an all-or-nothing
// reader that also cuts the text into a statement map, and the writer that
// prints the text back from that map with the graph's current labels.

#include <string>
#include <string_view>
#include <vector>

#include "diagram/graph.hpp"
#include "diagram/mermaid/parse_result.hpp"
#include "diagram/text/writer_core.hpp"

namespace diagram::parser::plantuml {

struct ActivityParseResult;

// The view property that carries the statement map of a document read in the
// legacy syntax; its presence makes the printer use the legacy writer.
inline constexpr std::string_view kLegacyActivityStatementsKey = "plantuml_legacy_activity_statements";

// Message of the one diagnostic of a failed reading.
inline constexpr std::string_view kLegacyStatementError = "unsupported or incomplete legacy Activity statement";
inline constexpr std::string_view kLegacyUnclosedError = "unclosed legacy Activity document or block";

// What one legacy reading fills; parse_legacy_activity moves it into an
// ActivityParseResult (result, directive_lines, text).
struct LegacyActivityReading {
    ParseResult result;
    std::vector<std::string> directive_lines;  // the "skinparam" statements, trimmed
    std::string statements;                    // the statement map as JSON; empty on failure
};

// Reads the whole text. Either the complete graph, no diagnostic and a
// non-empty statement map, or the graph as far as it was built, exactly one
// error and no map. Never throws for any text (invalid UTF-8 included).
LegacyActivityReading read_legacy_activity(std::string_view text);

// The same, as the activity reader's result: `text` holds the statement map.
ActivityParseResult parse_legacy_activity(std::string_view text);

}  // namespace diagram::parser::plantuml

namespace diagram::plantuml {

inline constexpr std::string_view kLegacyWriteRefused = "legacy Activity statements cannot reproduce this graph";

// The document again from its statement map, each recorded span taken from
// the graph's element. On success the body holds one statement (kind 13)
// with the whole text; on refusal no statement and one WriteRefused note.
// A graph that the map cannot reproduce exactly (an element gone, an edge
// moved, an element added) is refused rather than written without the edit.
text::TextDocument write_legacy_activity_text(const DiagramGraph& graph, std::string_view statements_text);

}  // namespace diagram::plantuml
