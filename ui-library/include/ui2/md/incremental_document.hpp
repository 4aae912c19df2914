#pragma once

// A Markdown text with its line index and its top-level blocks, each with the
// source lines it spans and a key that stays while the block is unchanged.
// An edit reparses only a window of blocks around it.

#include <cstdint>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "ui2/md/document.hpp"
#include "ui2/md/link_syntax.hpp"

namespace ui2::md {

// FNV-1a over little-endian 8-byte words, then over the remaining bytes.
uint64_t word_fnv64(std::string_view bytes) noexcept;

struct BlockEntry {
    int32_t first_line = 0;
    int32_t line_count = 1;    // at least 1
    uint32_t start_state = 0;  // packed scanner state at first_line
    uint64_t content_hash = 0; // word_fnv64 of the span's lines with their breaks
    int32_t ordinal = 0;       // tells apart blocks of equal content
    uint64_t key = 0;
    Block block;
    // Normalised labels the parse looked up, each once, found or not.
    std::vector<std::string> reference_labels;
};

// The blocks an update replaced: old_count blocks from first_block on gave
// way to new_count blocks, parsed_count of which were parsed (the others
// were reused). Blocks after the range only moved and keep their keys.
struct BlockChange {
    int32_t first_block = 0;
    int32_t old_count = 0;
    int32_t new_count = 0;
    int32_t parsed_count = 0;

    bool operator==(const BlockChange&) const = default;
};

struct IncrementalDocument {
    // Replaces the whole text and parses all of it.
    BlockChange set_text(std::string_view new_text);
    // new_text is the whole text after replacing the old bytes
    // [edit_start, old_edit_end) by the new bytes [edit_start, new_edit_end);
    // offsets out of range are clamped.
    BlockChange apply_edit(std::string_view new_text, int32_t edit_start, int32_t old_edit_end,
                           int32_t new_edit_end);

    // The line holding the offset; past the end, the last line.
    int32_t line_of_offset(int32_t offset) const noexcept;
    // The block whose span holds the line: the last block whose first line is
    // not after it, limited to the blocks there are; -1 without blocks.
    int32_t block_of_line(int32_t line) const noexcept;
    // The index must be a block's; any other is a programming error that aborts.
    const BlockEntry& block_at(int32_t index) const;
    std::string block_plain_text(int32_t index) const;
    // The block's lines without the line breaks at their end.
    std::string block_source(int32_t index) const;
    // word_fnv64 of a run of lines with their breaks.
    uint64_t line_range_hash(int32_t first_line, int32_t line_count) const noexcept;

    std::string text;
    std::vector<int32_t> line_starts{0};  // offset of each line; never empty
    // Sorted by first line; the spans tile the lines from line 0 on.
    std::vector<BlockEntry> blocks;
    ReferenceMap references;                // definitions as of the last update
    std::vector<std::string_view> line_views;  // into text, without breaks; stale once text changes
    std::unordered_map<uint64_t, int32_t> ordinal_scratch;  // key assignment only
};

}  // namespace ui2::md
