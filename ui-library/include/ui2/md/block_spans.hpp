#pragma once

// Cutting the lines of a Markdown text into spans, one per top-level block.
// A span is known by its first line, its line count and the packed scanner
// state at its start, so any span can be built again on its own.

#include <cstdint>
#include <span>
#include <string_view>
#include <vector>

#include "ui2/md/line_scanner.hpp"

namespace ui2::md {

struct BlockSpan {
    int32_t first_line = 0;
    int32_t line_count = 0;    // build_blocks reads -1 as all remaining lines
    uint32_t start_state = 0;  // packed state at the span's first non-blank line
    bool valid = false;        // false when no span was left

    bool operator==(const BlockSpan&) const = default;
};

// Spans tile the lines: blank lines before the first block belong to the
// first span, those after a block to its span, so every later span starts
// at a non-blank line. Lines of blanks only give no span.
struct BlockSpanIterator {
    BlockSpanIterator(std::span<const std::string_view> lines, int32_t start_line, ScanState state);

    // The next span; afterwards current_line is the first line of the one
    // after it (or line_count) and state the scanner state there.
    BlockSpan next();

    const std::string_view* lines = nullptr;
    int32_t line_count = 0;
    int32_t current_line = 0;
    ScanState state;

private:
    // The scan of the line after the last span, which the next span starts
    // with: used when the walk still stands there in the same state.
    LineScan scan_at(int32_t line, ScanState& after);
    int32_t peeked_line_ = -1;
    const std::string_view* peeked_lines_ = nullptr;
    ScanState peeked_before_;
    ScanState peeked_after_;
    LineScan peeked_scan_;
};

// Every span of the lines, walked from line 0.
std::vector<BlockSpan> collect_block_spans(std::span<const std::string_view> lines, ScanState state);

}  // namespace ui2::md
