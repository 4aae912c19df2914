#pragma once

// A Markdown text with its line index and its top-level blocks, each with the
// source lines it spans and a key that stays while the block is unchanged.

#include <cstdint>
#include <string>
#include <vector>

namespace ui2::md {

struct BlockEntry {
    int32_t first_line = 0;
    int32_t line_count = 1;  // at least 1
    uint64_t key = 0;
};

struct IncrementalDocument {
    // The block whose span holds the line: the last block whose first line is
    // not after it, limited to the blocks there are; -1 without blocks.
    int32_t block_of_line(int32_t line) const noexcept;

    std::string text;
    std::vector<int32_t> line_starts{0};  // offset of each line; never empty
    // Sorted by first line; the spans tile the lines from line 0 on.
    std::vector<BlockEntry> blocks;
};

}  // namespace ui2::md
