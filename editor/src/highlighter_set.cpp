/*
 * Chooses the highlighter for a language and keeps the result of the last refresh: spans, line
 * count and a growing generation number. The hand-written highlighters are members, while a
 * Tree-sitter one is built on demand and reused until another grammar is chosen. One tree state
 * serves whichever Tree-sitter highlighter is current.
 */
#include "editor/highlighter_set.hpp"

namespace editor {

ISyntaxHighlighter& HighlighterSet::choose(HighlightLanguage language) {
    using L = HighlightLanguage;
    switch (language) {
        case L::Mermaid: return mermaid_;
        case L::Plantuml: return plantuml_;
        case L::PlantumlClass: return plantuml_class_;
        case L::PlantumlState: return plantuml_state_;
        case L::PlainText: return plain_;
        default: break;
    }
    if (cached_ && language == cached_language_) return *cached_;
    TsGrammar* grammar = grammars_.get(static_cast<int>(language));
    if (!grammar) return plain_;
    // The kept tree came from the previous grammar, so it must go before a highlighter for another
    // one uses the state.
    tree_state_.clear();
    cached_ = std::make_unique<TsHighlighter>(grammar, &tree_state_);
    cached_language_ = language;
    return *cached_;
}

void HighlighterSet::refresh(ISyntaxHighlighter& highlighter, std::string_view text) {
    spans_ = highlighter.highlight(text);
    ++generation_;
    line_count_ = count_lines(text);
}

void refresh_highlight(HighlighterSet& set, HighlightLanguage language, std::string_view text) {
    set.refresh(set.choose(language), text);
}

}  // namespace editor
