#pragma once

// The promises of the fence walk over a tree-sitter Markdown tree, checked on
// any text. Shared by the fuzz target beside this file and the regression
// test that reads every fixture under tests/data/fuzz/markdown_fences/.

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "editor/highlight_language.hpp"
#include "editor/markdown_tree_fences.hpp"
#include "editor/ts_highlighter.hpp"
#include "fuzz/fuzz_support.hpp"

namespace editor::fuzz {

inline TsTreePtr parse_markdown_tree(std::string_view text) {
    const TsGrammarSpec* grammar = ts_grammar_spec(static_cast<int>(HighlightLanguage::Markdown));
    if (grammar == nullptr) return nullptr;
    TSParser* parser = ts_parser_new();
    TsTreePtr tree;
    if (ts_parser_set_language(parser, grammar->language())) {
        tree.reset(ts_parser_parse_string(parser, nullptr, text.data(), static_cast<std::uint32_t>(text.size())));
    }
    ts_parser_delete(parser);
    return tree;
}

// Fences inside the text, in order and apart, each with a lower-case word;
// the walk from the root finds the same, and so does a second walk.
inline fuzz_support::Findings check_markdown_fences(std::string_view text) {
    fuzz_support::Findings f;
    if (text.size() > UINT32_MAX) return f;
    const TsTreePtr tree = parse_markdown_tree(text);
    if (!tree) {
        f.add("markdown fences: no tree");
        return f;
    }
    const std::vector<MarkdownFence> fences = find_markdown_fences(tree.get(), text);
    std::uint32_t last_end = 0;
    for (const MarkdownFence& fence : fences) {
        f.expect(fence.content_start < fence.content_end, "markdown fences: an empty content range");
        f.expect(fence.content_end <= text.size(), "markdown fences: content past the text");
        f.expect(fence.content_start >= last_end, "markdown fences: out of order or overlapping");
        last_end = fence.content_end;
        for (const char c : fence.language) {
            f.expect(c < 'A' || c > 'Z', "markdown fences: a language word not lower-cased");
        }
        if (!f.empty()) return f;
    }
    std::vector<MarkdownFence> from_root;
    collect_markdown_fences(text, from_root, ts_tree_root_node(tree.get()));
    f.expect(from_root == fences, "markdown fences: the walk from the root finds others");
    f.expect(find_markdown_fences(tree.get(), text) == fences, "markdown fences: a second walk finds others");
    f.expect(find_markdown_fences(nullptr, text).empty(), "markdown fences: fences without a tree");
    return f;
}

}  // namespace editor::fuzz
