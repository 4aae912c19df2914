#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace model {

// One fenced block of a Markdown text, with byte offsets into that text.
struct MarkdownFence {
    std::size_t open_start = 0;
    std::size_t body_start = 0;
    std::size_t close_start = 0;  // text length when not closed
    std::size_t close_end = 0;    // end of the closing fence line, before its break
    std::int32_t indent = 0;      // columns of the opening fence (tab = 4)
    std::int32_t line = 1;        // 1-based line of the opening fence
    std::string info;             // first word after the fence characters
    bool closed = false;

    bool operator==(const MarkdownFence&) const = default;
};

std::vector<MarkdownFence> scan_markdown_fences(std::string_view text);

// The block's body with up to indent leading spaces removed from each line.
// Throws std::out_of_range for a fence that does not belong to text.
std::string fenced_block_body(std::string_view text, const MarkdownFence& fence);

// A new body indented for the fence; blank lines stay empty.
std::string indent_fenced_body(std::string_view body, const MarkdownFence& fence);

// True for a name longer than 3 bytes ending in ".md" (exact case).
bool has_markdown_extension(std::string_view path);

}  // namespace model
