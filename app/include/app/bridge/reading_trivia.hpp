#pragma once

// What a reading saw beside its model, turned into the document's kept lines,
// and the lines that nothing in the reading accounts for.

#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "diagram/diagram_type.hpp"
#include "diagram/mermaid/parse_result.hpp"
#include "diagram/parser/line_utils.hpp"
#include "diagram/parser/parse_error.hpp"
#include "diagram/text/dialect.hpp"
#include "diagram/text/settle_trivia.hpp"
#include "diagram/text/trivia.hpp"

namespace app::bridge {

// Views into one reading; the caller owns what they point to.
struct ReadingSource {
    std::string_view text;
    const diagram::parser::LineIndex* lines = nullptr;  // of text; null: found where needed
    // After link ordinals were resolved; may be null.
    const diagram::text::StatementKeyMap* statement_keys = nullptr;
    std::span<const diagram::text::TriviaLine> trivia_lines;
    std::span<const diagram::parser::ParseError> diagnostics;
    // Per line from line 1: the claiming statement, or -1 for none.
    std::span<const int> line_claims;
    diagram::text::Dialect dialect = diagram::text::Dialect::mermaid;
    bool keep_unrecognised_lines = false;
    bool keep_include_lines = false;
    // Prints the adopted document with a candidate trivia; empty for none.
    diagram::text::TriviaWriter print_back;
    diagram::DiagramType diagram_kind = diagram::DiagramType::Unknown;
};

// The reading's line table, or one of its text built into own.
const diagram::parser::LineIndex& lines_of(const ReadingSource& source,
                                           std::optional<diagram::parser::LineIndex>& own);

// Whether a 1-based line is claimed by a statement.
bool is_claimed_line(const ReadingSource& source, int line) noexcept;

diagram::text::Trivia trivia_of_reading(const ReadingSource& source);
// Line n without its leading blanks and one final CR.
std::string line_text_without_indent(const diagram::parser::LineIndex& lines, int line);
// Include lines that no statement and no include setting accounts for, ascending.
std::vector<int> unclaimed_include_lines(const ReadingSource& source);

inline constexpr std::string_view kUnreadLinePrefix = "the reading keeps nothing of this line: '";
inline constexpr std::string_view kAfterDiagramEndMessage = "a line after the end of the diagram is not part of it";

// One warning per non-blank line nothing accounts for (a note after the end
// of the diagram), in line order.
std::vector<diagram::parser::ParseError> unread_line_diagnostics(const ReadingSource& source);

}  // namespace app::bridge
