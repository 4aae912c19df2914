#pragma once

// Inline runs written back as Markdown that the inline parser reads into the
// same runs. Styles without Markdown syntax, sized images and delimiters
// that would not read back the same are written as inline HTML. Strings are
// UTF-8, handled byte by byte; character classes are those of the C locale.

#include <string>
#include <string_view>
#include <vector>

#include "ui2/md/document.hpp"

namespace ui2::md {

// In a table cell a hard break is "<br>" and every unescaped "|" gets a
// backslash.
std::string inline_runs_to_markdown(const std::vector<InlineRun>& runs, bool in_table_cell);

// `fence_char` repeated once more than its longest run in the text, and at
// least `minimum` times.
std::string make_fence(std::string_view text, char fence_char, std::size_t minimum);

// Backslashes before the bytes that would start inline syntax; "]" too when
// the text goes inside brackets.
std::string escape_markdown_text(std::string_view text, bool in_brackets);
// Blanks, controls, quotes and angle brackets percent-encoded; parentheses
// and backslashes escaped.
std::string escape_link_destination(std::string_view text);
// Safe inside a double-quoted attribute value.
std::string escape_html(std::string_view text);

}  // namespace ui2::md
