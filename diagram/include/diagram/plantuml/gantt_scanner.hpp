#pragma once

// The scanner of the PlantUML gantt grammar: words, "[...]" and "{...}"
// groups, comments and line ends; no keywords. Tokens point into the text,
// which must outlive them.

#include <cstddef>
#include <cstdint>
#include <string_view>

#include "diagram/parser/cursor.hpp"

namespace diagram::parser::plantuml {

enum class GanttTokenKind : std::uint8_t {
    bracket_group = 0,
    brace_group = 1,
    word = 2,
    comment = 3,
    line_end = 4,
    end_of_text = 5,
};

enum class GanttCommentKind : std::uint8_t { none = 0, line = 1, block = 2, unclosed_block = 3 };

struct GanttToken {
    GanttToken(GanttTokenKind token_kind, std::string_view token_text, int at_line, int at_column) noexcept
        : kind(token_kind), text(token_text), line(at_line), column(at_column) {}

    GanttTokenKind kind;
    std::string_view text;
    int line;
    int column;
    GanttCommentKind comment_kind = GanttCommentKind::none;
};

// Blank, tab, CR, LF, NUL, "[" and "{".
bool is_word_delimiter(char c) noexcept;

class GanttScanner {
public:
    explicit GanttScanner(std::string_view text) noexcept : cursor_(text) {}

    // Every call consumes at least one byte unless the text is at its end.
    GanttToken next_token();
    // The rest of the line, trimmed; the line end stays.
    std::string_view rest_of_line();
    // The same, with the line end (CR, LF or both) consumed.
    std::string_view take_line();
    bool at_end() const noexcept { return cursor_.at_end(); }
    std::size_t position() const noexcept { return cursor_.pos; }
    bool at_line_start() const noexcept { return at_line_start_; }

private:
    GanttToken read_group(char close, GanttTokenKind kind);
    GanttToken read_line_comment();
    GanttToken read_block_comment();
    GanttToken read_word();

    diagram::parser::Cursor cursor_;
    bool at_line_start_ = true;
};

}  // namespace diagram::parser::plantuml
