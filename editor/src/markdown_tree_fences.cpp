/*
 * Finds the fenced code blocks of a Markdown parse tree and reports the language word and the byte
 * range of the content. A depth-first walk looks for block nodes, and searches among their named
 * children then pick out the info string and the content. The offsets come from the tree, so text
 * must be the one the tree was parsed from.
 */
#include "editor/markdown_tree_fences.hpp"

#include <cstring>

namespace editor {
namespace {

bool is_type(TSNode node, const char* type) { return std::strcmp(ts_node_type(node), type) == 0; }

// The first named child of the type; a null node when there is none.
TSNode named_child_of_type(TSNode node, const char* type) {
    const std::uint32_t count = ts_node_named_child_count(node);
    for (std::uint32_t i = 0; i < count; ++i) {
        TSNode child = ts_node_named_child(node, i);
        if (!ts_node_is_null(child) && is_type(child, type)) return child;
    }
    // A zero-initialised TSNode has a null id, which is what ts_node_is_null tests.
    return TSNode{};
}

std::string lower_ascii(std::string_view text) {
    std::string out(text);
    for (char& c : out) {
        if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
    }
    return out;
}

// An empty result covers a fence without an info string, one without a language node, and a word
// range that is empty or ends outside text.
std::string fence_language(std::string_view text, TSNode block) {
    TSNode info = named_child_of_type(block, "info_string");
    if (ts_node_is_null(info)) return {};
    TSNode word = named_child_of_type(info, "language");
    if (ts_node_is_null(word)) return {};
    const std::uint32_t start = ts_node_start_byte(word);
    const std::uint32_t end = ts_node_end_byte(word);
    if (start >= end || end > text.size()) return {};
    return lower_ascii(text.substr(start, end - start));
}

}  // namespace

void collect_markdown_fences(std::string_view text, std::vector<MarkdownFence>& out, TSNode node) {
    // An explicit stack: documents nest lists and quotes without bound.
    std::vector<TSNode> pending;
    pending.push_back(node);
    while (!pending.empty()) {
        TSNode current = pending.back();
        pending.pop_back();
        if (ts_node_is_null(current)) continue;
        if (!is_type(current, "fenced_code_block")) {
            const std::uint32_t count = ts_node_named_child_count(current);
            // Pushing the children last to first makes the first one pop next, so fences come out
            // in document order.
            for (std::uint32_t i = count; i > 0; --i) pending.push_back(ts_node_named_child(current, i - 1));
            continue;
        }
        TSNode content = named_child_of_type(current, "code_fence_content");
        // A fence without content gives no entry, rather than one with an empty range.
        if (ts_node_is_null(content)) continue;
        const std::uint32_t start = ts_node_start_byte(content);
        const std::uint32_t end = ts_node_end_byte(content);
        if (start >= end) continue;
        out.push_back(MarkdownFence{fence_language(text, current), start, end});
    }
}

std::vector<MarkdownFence> find_markdown_fences(const TSTree* tree, std::string_view text) {
    std::vector<MarkdownFence> fences;
    if (tree == nullptr) return fences;
    collect_markdown_fences(text, fences, ts_tree_root_node(tree));
    return fences;
}

}  // namespace editor
