#pragma once

// JSON elements ("json Config { ... }") and other blocks that run over many
// lines until their braces balance or a closing line comes.

#include "diagram/parser/parse_error.hpp"

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

namespace diagram::parser::plantuml {

// "{" count minus "}" count from start to the end of the text; 0 past the end.
int brace_balance_from(std::string_view text, std::size_t start) noexcept;

// Whether a block opened on a line (rest_of_line) closes before an "@end"
// line or the end: the following lines are read from next_line.
bool json_block_closes(std::string_view rest_of_line, std::size_t end, std::string_view text,
                       std::size_t next_line) noexcept;

struct BraceContinuation {
    std::string text;     // each continuation line led by "\n", the closing one included
    int line_count = 0;   // lines consumed
    bool closed = true;   // false: an "@end" line or the end came before the braces balanced
};

// The lines after first_line up to the one where its braces balance. Reading
// stops before a line beginning with "@end" and at end (the body's end), so
// nothing past them is taken; pos moves past the lines read.
BraceContinuation read_brace_continuation(std::string_view first_line, std::size_t end, std::string_view text,
                                          std::size_t& pos);

// Lines up to and including one that, trimmed, equals closing ("</style>"),
// each led by "\n" and without trailing blanks. Without one, reading stops
// before a line beginning with "@end", or at end.
std::string read_lines_until(std::size_t end, std::string_view text, std::size_t& pos, std::string_view closing,
                             int& line_count);

// "json" in any case followed by a space.
bool is_json_line(std::string_view line) noexcept;
// The trimmed text between "json" and the first "{"; empty for other lines.
std::string_view json_element_name(std::string_view line) noexcept;
// The note "json element is kept, not drawn".
ParseError json_kept_note(std::int32_t line, std::int32_t column);

}  // namespace diagram::parser::plantuml
