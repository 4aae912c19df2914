/*
 * Checks that fenced code blocks are found in a parsed Markdown tree, in document order, each with
 * its language word and the byte range of its content. The helper parses a text with the
 * tree-sitter Markdown grammar and flattens each fence into one string, so that a case can be
 * compared as a plain list.
 */
#include "editor/markdown_tree_fences.hpp"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "editor/highlight_language.hpp"
#include "editor/ts_highlighter.hpp"

namespace editor {
namespace {

// "language:content" per fence, the content cut from the text.
std::vector<std::string> fences_of(std::string_view text) {
    const TSLanguage* markdown = ts_grammar_spec(static_cast<int>(HighlightLanguage::Markdown))->language();
    TSParser* parser = ts_parser_new();
    EXPECT_TRUE(ts_parser_set_language(parser, markdown));
    // The smart pointer owns the tree, which does not depend on the parser and so remains valid
    // after the parser is deleted on the next line.
    TsTreePtr tree(ts_parser_parse_string(parser, nullptr, text.data(), static_cast<std::uint32_t>(text.size())));
    ts_parser_delete(parser);
    std::vector<std::string> out;
    for (const MarkdownFence& f : find_markdown_fences(tree.get(), text)) {
        // The fence holds byte offsets into the same text that was parsed, so content is one
        // unbroken slice of it.
        out.push_back(f.language + ":" + std::string(text.substr(f.content_start, f.content_end - f.content_start)));
    }
    return out;
}

TEST(MarkdownTreeFences, LanguageWordAndContentOfEachFence) {
    struct Case {
        const char* what;
        std::string_view text;
        std::vector<std::string> fences;
    };
    // A fence without content yields no entry at all, whereas one without a language word yields
    // an entry with an empty name. A fence opened with four backticks is not closed by three, so
    // the inner one stays content.
    const Case cases[] = {
        {"language word only, lower-cased", "```Mermaid extra words\ngraph TD\n```\n", {"mermaid:graph TD\n"}},
        {"no info string", "```\nplain\n```\n", {":plain\n"}},
        {"empty fence", "```js\n```\n", {}},
        {"tilde fence", "~~~plantuml\n@startuml\n~~~\n", {"plantuml:@startuml\n"}},
        {"in document order", "```a\n1\n```\n\ntext\n\n```b\n2\n```\n", {"a:1\n", "b:2\n"}},
        // Nested content runs on to the container prefix of the closing line.
        {"inside a list item", "- item\n\n  ```yaml\n  a: 1\n  ```\n", {"yaml:a: 1\n  "}},
        {"inside a block quote", "> ```go\n> x\n> ```\n", {"go:x\n> "}},
        {"a fence inside a fence is content", "````md\n```mermaid\nx\n```\n````\n", {"md:```mermaid\nx\n```\n"}},
        {"no fence", "# Title\n\n    indented code\n", {}},
    };
    for (const Case& c : cases) EXPECT_EQ(fences_of(c.text), c.fences) << c.what;
}

TEST(MarkdownTreeFences, NullTreeGivesNothing) {
    EXPECT_TRUE(find_markdown_fences(nullptr, "```a\nb\n```\n").empty());
    std::vector<MarkdownFence> out;
    // A zeroed TSNode is tree-sitter's null node; the collector must return without adding
    // anything to the output.
    collect_markdown_fences("x", out, TSNode{});
    EXPECT_TRUE(out.empty());
}

}  // namespace
}  // namespace editor
