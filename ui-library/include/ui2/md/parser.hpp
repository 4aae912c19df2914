#pragma once

// Entry points of the Markdown parser: whole documents, the task boxes of a
// text, and the blocks of given lines or of one span. Link definitions of
// the whole text are collected first; no input is an error.

#include <span>
#include <string_view>
#include <vector>

#include "ui2/md/block_builders.hpp"
#include "ui2/md/block_spans.hpp"
#include "ui2/md/document.hpp"
#include "ui2/md/line_scanner.hpp"
#include "ui2/md/link_syntax.hpp"

namespace ui2::md {

// The definitions of the lines, also those inside quotes, lists and details.
ReferenceMap collect_definitions(Lines lines, ScanState state);
// The same from the lines' spans, cut already.
ReferenceMap collect_span_definitions(Lines lines, std::span<const BlockSpan> spans);

MarkdownDocument parse_document(std::string_view text);

// The task boxes of a text in source order, each at the byte between its
// brackets.
std::vector<TaskMarker> collect_task_markers(std::string_view text);

// Without definitions in `ctx` (or without `ctx`), those of the given lines
// are collected first; the other members of `ctx` are used as they are.
std::vector<Block> parse_lines(Lines lines, ScanState state, const ParseContext* ctx);
Block parse_block_span(Lines lines, ScanState state, const ParseContext* ctx);

}  // namespace ui2::md
