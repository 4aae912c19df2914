#pragma once

// The fenced code blocks of a tree-sitter Markdown (block grammar) tree:
// each block's language word and the byte range of its content, so that the
// content can be highlighted in the language the fence names.

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include <tree_sitter/api.h>

namespace editor {

struct MarkdownFence {
    std::string language;  // lower-cased language word; empty when the fence names none
    std::uint32_t content_start = 0;
    std::uint32_t content_end = 0;  // exclusive

    bool operator==(const MarkdownFence&) const = default;
};

// In document order; empty for a null tree.
std::vector<MarkdownFence> find_markdown_fences(const TSTree* tree, std::string_view text);
// Appends the fences at or below node. Fences are not searched inside.
void collect_markdown_fences(std::string_view text, std::vector<MarkdownFence>& out, TSNode node);

}  // namespace editor
