#pragma once

// The editor's highlighters, the spans of its text and the tree-sitter state
// kept between runs. Belongs to the UI thread.

#include <memory>
#include <string_view>
#include <vector>

#include "editor/highlight_language.hpp"
#include "editor/syntax_highlighter.hpp"
#include "editor/ts_highlighter.hpp"

namespace editor {

class HighlighterSet {
public:
    // The highlighter of a language: a hand-written one for 0-3 and 19, the
    // tree-sitter one of a language with a grammar, else plain text.
    ISyntaxHighlighter& choose(HighlightLanguage language);
    // Replaces the spans with the highlighter's result on text.
    void refresh(ISyntaxHighlighter& highlighter, std::string_view text);

    const std::vector<ui2::ColoredSpan>& spans() const noexcept { return spans_; }
    int line_count() const noexcept { return line_count_; }
    // Grows with every refresh.
    int generation() const noexcept { return generation_; }
    TsTreeState& tree_state() noexcept { return tree_state_; }
    // The cached tree-sitter highlighter, which keeps receiving edit notices
    // while a hand-written one is chosen; null when none.
    TsHighlighter* cached_highlighter() noexcept { return cached_.get(); }

private:
    std::vector<ui2::ColoredSpan> spans_;
    int line_count_ = 1;
    int generation_ = 0;
    MermaidHighlighter mermaid_;
    PlantumlHighlighter plantuml_;
    PlantumlClassHighlighter plantuml_class_;
    PlantumlStateHighlighter plantuml_state_;
    PlainTextHighlighter plain_;
    TsGrammarCache grammars_;
    TsTreeState tree_state_;
    std::unique_ptr<TsHighlighter> cached_;
    HighlightLanguage cached_language_ = HighlightLanguage::PlainText;
};

void refresh_highlight(HighlighterSet& set, HighlightLanguage language, std::string_view text);

}  // namespace editor
