#pragma once

// Building blocks from the lines of block spans. Lists, quotes and details
// are built again as documents of their own from their content lines; text
// goes through the inline parser with the parse context.

#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "ui2/md/document.hpp"
#include "ui2/md/line_scanner.hpp"
#include "ui2/md/link_syntax.hpp"

namespace ui2::md {

using Lines = std::span<const std::string_view>;

// One block from the lines of one span, from the state at its start.
Block build_block(Lines lines, ScanState state, const ParseContext* ctx);
// One block per span of the lines, in order, walked from line 0.
std::vector<Block> build_blocks(Lines lines, ScanState state, const ParseContext* ctx);

// A paragraph, or an underlined heading when the last of two or more lines
// is an underline.
Block build_paragraph(Lines lines, const ParseContext* ctx);
// An HTML "pre" block, with the language of a "language-" class on "code".
CodeBlock build_pre_block(Lines lines);
// A "details" element opened on the first line; `state` is the span's start.
DetailsBlock build_details_block(Lines lines, ScanState state, const ParseContext* ctx);

// Lines without their leading blanks, joined by "\n", without blanks at the end.
std::string join_paragraph_lines(Lines lines);
// The lines up to and including the last one that is not only blanks.
Lines trim_trailing_blank_lines(Lines lines);
// A table cell's text with "\|" read as "|", parsed inline.
std::vector<InlineRun> parse_table_cell(std::string_view cell, const ParseContext* ctx);

}  // namespace ui2::md
