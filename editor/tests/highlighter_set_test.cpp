/*
 * Checks how one set picks a highlighter per language and what it keeps between calls. The
 * tree-sitter highlighter and its tree outlive a single choice, while spans, line count and
 * generation are replaced by each refresh.
 */
#include <gtest/gtest.h>

#include "editor/highlighter_set.hpp"

namespace editor {
namespace {

using L = HighlightLanguage;

TEST(HighlighterSet, ChoosesByLanguage) {
    HighlighterSet set;
    // A dynamic_cast on the address yields null for the wrong type, where a cast on the reference
    // would throw.
    EXPECT_NE(dynamic_cast<MermaidHighlighter*>(&set.choose(L::Mermaid)), nullptr);
    EXPECT_NE(dynamic_cast<PlantumlHighlighter*>(&set.choose(L::Plantuml)), nullptr);
    EXPECT_NE(dynamic_cast<PlantumlClassHighlighter*>(&set.choose(L::PlantumlClass)), nullptr);
    EXPECT_NE(dynamic_cast<PlantumlStateHighlighter*>(&set.choose(L::PlantumlState)), nullptr);
    EXPECT_NE(dynamic_cast<PlainTextHighlighter*>(&set.choose(L::PlainText)), nullptr);
    // No grammar: plain text, and no tree-sitter highlighter is cached.
    EXPECT_NE(dynamic_cast<PlainTextHighlighter*>(&set.choose(L::Sql)), nullptr);
    EXPECT_EQ(set.cached_highlighter(), nullptr);

    ISyntaxHighlighter& json = set.choose(L::Json);
    EXPECT_EQ(&json, set.cached_highlighter());
    // Asking again for the same language must hand back the same object, which comparing addresses
    // proves.
    EXPECT_EQ(&set.choose(L::Json), &json);
    // A hand-written choice keeps the cached tree-sitter highlighter.
    set.choose(L::Mermaid);
    EXPECT_EQ(set.cached_highlighter(), &json);
}

TEST(HighlighterSet, NewTreeSitterLanguageClearsTheTree) {
    HighlighterSet set;
    refresh_highlight(set, L::Json, "[1]");
    EXPECT_NE(set.tree_state().tree(), nullptr);
    // Choosing alone drops the Json tree, before any Yaml text is parsed, so a tree from one
    // grammar is never offered to another.
    set.choose(L::Yaml);
    EXPECT_EQ(set.tree_state().tree(), nullptr);
    EXPECT_TRUE(set.tree_state().line_starts().empty());
}

TEST(HighlighterSet, RefreshReplacesSpans) {
    HighlighterSet set;
    EXPECT_EQ(set.generation(), 0);
    // An empty set already counts one line, as empty text does.
    EXPECT_EQ(set.line_count(), 1);
    refresh_highlight(set, L::Mermaid, "A-->B\nC");
    EXPECT_EQ(set.generation(), 1);
    EXPECT_EQ(set.line_count(), 2);
    // The four spans are "A", "-->", "B" and "C"; the newline gets none.
    EXPECT_EQ(set.spans().size(), 4u);
    refresh_highlight(set, L::PlainText, "x\ny\nz");
    EXPECT_EQ(set.generation(), 2);
    EXPECT_EQ(set.line_count(), 3);
    // Plain text yields no spans, so this shows that the four earlier ones were dropped, not kept.
    EXPECT_TRUE(set.spans().empty());
}

}  // namespace
}  // namespace editor
