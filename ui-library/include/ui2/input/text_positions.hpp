#pragma once

// Caret offsets in UTF-8 text whose lines end in LF, CR or CR LF: offsets
// stand on character starts and never between the CR and LF of a pair.
// Word boundaries and the character limit of inserted text.

#include <cstdint>
#include <string>
#include <string_view>

namespace ui2 {

// pos floored to a character start, then moved before the CR of a pair it split.
int32_t snap_text_position(std::string_view text, int32_t pos);
// 2 for a CR LF pair ending at pos, 1 for a lone LF or CR, else 0.
int32_t line_break_length_before(std::string_view text, int32_t pos);
// One caret step left or right; a line break is one step.
int32_t previous_caret_position(std::string_view text, int32_t pos);
int32_t next_caret_position(std::string_view text, int32_t pos);
// The first line break of the text (a view into it), or "\n" when it has none.
std::string_view first_line_ending(std::string_view text);

// Start of the line holding pos.
int32_t line_start_at(std::string_view text, int32_t pos);
// Offset just after the break that ends pos's line, or the length.
int32_t next_line_start(std::string_view text, int32_t pos);

struct LineSpan {
    int32_t start = 0;  // first line's start
    int32_t end = 0;    // after the last line's break
    friend bool operator==(const LineSpan&, const LineSpan&) = default;
};
// The whole lines of [from, to); a range ending at a line start leaves that line out.
LineSpan line_span(std::string_view text, int32_t from, int32_t to);

// Leading bytes one outdent removes: up to limit spaces, or the spaces before a tab and the tab.
int32_t leading_indent_to_remove(std::string_view text, int32_t limit);
// The text with every line break replaced by eol.
std::string normalize_line_endings(std::string_view text, std::string_view eol);

struct MovedLine {
    std::string text;
    int32_t offset = 0;  // where a begins in text
};
// b followed by a; when only a ends in a line break, the break moves between them.
MovedLine join_moved_line(std::string_view a, std::string_view b);

// Ctrl+Right: past the run of the character at pos, then past whitespace.
int32_t next_word_boundary(std::string_view text, int32_t pos);
// Ctrl+Left: back over whitespace, then to the start of the run before.
int32_t prev_word_boundary(std::string_view text, int32_t pos);
// End of the run starting at pos, without trailing whitespace.
int32_t word_end_boundary(std::string_view text, int32_t pos);

struct WordSpan {
    int32_t start = 0;
    int32_t end = 0;
    friend bool operator==(const WordSpan&, const WordSpan&) = default;
};
// What a double click at pos selects: the word (or punctuation run) of the
// character after pos, from any of its bytes; from whitespace or the end of
// the text, the run before; {pos, pos} when there is none.
WordSpan word_at(std::string_view text, int32_t pos);

// Cuts insert so that text stays within limit characters. Returns the room
// left before the cut (0: insert nothing), or -1 when limit is below 1.
int32_t truncate_to_max_chars(std::string& insert, int32_t limit, std::string_view text);

}  // namespace ui2
