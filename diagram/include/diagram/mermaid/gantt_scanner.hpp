#pragma once
// Tokens of Mermaid gantt text: keywords, comments, line ends and the end of
// the text, with lines and columns. The scanner state is the cursor itself,
// so tokens and whole-line reads mix freely.

#include "diagram/parser/cursor.hpp"

#include <cstdint>
#include <optional>
#include <string_view>

namespace diagram::parser::gantt {

enum class GanttTokenKind : std::int32_t {
    Keyword = 0,
    Word = 1,
    Date = 2,
    Duration = 3,
    Colon = 4,
    Comma = 5,
    Comment = 6,
    Newline = 7,
    End = 8,
};

struct GanttToken {
    GanttTokenKind kind = GanttTokenKind::End;
    std::string_view text;  // a comment's trimmed body
    std::int32_t line = 1;
    std::int32_t column = 1;
    bool directive = false;    // "{" right after "%%"
    std::string_view keyword;  // canonical spelling of a keyword
};

Cursor open_scanner(std::string_view text) noexcept;
void skip_scanner_lines(Cursor& cursor, int count) noexcept;
std::int32_t scanner_line(const Cursor& cursor) noexcept;
GanttToken next_token(Cursor& cursor);
// Blanks skipped; the text up to the line feed, right-trimmed; stops before it.
std::string_view take_line_rest(Cursor& cursor) noexcept;
std::string_view peek_line_rest(const Cursor& cursor) noexcept;
// The trimmed text between '{' and '}' (across lines); empty when no '{'.
std::string_view take_braced_block(Cursor& cursor) noexcept;
std::optional<std::string_view> lookup_keyword(std::string_view word) noexcept;

}  // namespace diagram::parser::gantt
