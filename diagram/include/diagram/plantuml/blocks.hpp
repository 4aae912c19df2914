#pragma once

// Blocks of free text that run to a closing "end ..." line: the collection of
// their lines, the closer test, the joining into one text and the warning for
// a block whose closer never comes. A block never runs past an "@start" or
// "@end" line.

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "diagram/parser/parse_error.hpp"

namespace diagram::parser::plantuml {

struct BlockLines {
    std::vector<std::string_view> lines;  // without line ends, untrimmed
    std::string_view closer;              // trimmed
    std::size_t next = 0;                 // just after the closing line
    std::uint32_t consumed = 0;           // lines read, the closer included
    bool found = false;
};

// From start (the first line after the opener) up to "end" + block_name.
BlockLines collect_block_lines(std::size_t text_end, std::string_view text, std::size_t start,
                               std::string_view block_name);
// "end" then the name, directly or after blanks, ignoring ASCII case.
bool is_block_closer(std::string_view line, std::string_view block_name) noexcept;
// The same with a closing line that, trimmed, equals closer byte for byte.
BlockLines collect_lines_until(std::size_t text_end, std::string_view text, std::size_t start,
                               std::string_view closer);

std::string join_trimmed_lines(const std::vector<std::string_view>& lines);
std::string join_and_unescape_lines(const std::vector<std::string_view>& lines);
// Blank lines ending a block's text are no text: a written block cannot end
// in one, so they are dropped as the block is read.
void drop_trailing_line_feeds(std::string& text) noexcept;
std::string join_lines(const std::vector<std::string_view>& lines);

// "no '<closer>' closes the block: <statement>".
diagram::parser::ParseError make_missing_closer_warning(std::int32_t line, std::string_view closer,
                                                        std::string_view statement);
// The same for the closer "end " + block_name.
diagram::parser::ParseError report_unclosed_block(std::int32_t line, std::string_view block_name,
                                                  std::string_view statement);

}  // namespace diagram::parser::plantuml
