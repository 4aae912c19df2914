#pragma once

// Tree-sitter highlighting: the grammars of the general-purpose languages,
// their compiled highlight queries, the parse tree kept between runs of one
// text, and the highlight run itself.

#include <cstdint>
#include <memory>
#include <string_view>
#include <unordered_map>
#include <utility>
#include <vector>

#include <tree_sitter/api.h>

#include "editor/syntax_highlighter.hpp"

namespace editor {

void delete_ts_tree(TSTree* tree) noexcept;

class TsGrammar;

struct TsTreeDeleter {
    void operator()(TSTree* tree) const noexcept { delete_ts_tree(tree); }
};
using TsTreePtr = std::unique_ptr<TSTree, TsTreeDeleter>;

// The parse tree of one text, with the byte offset of each line start. While
// a tree is held, the index describes exactly the text it was parsed from
// (or edited to).
class TsTreeState {
public:
    void clear() noexcept;
    TsTreePtr take_tree() noexcept { return std::move(tree_); }
    const TSTree* tree() const noexcept { return tree_.get(); }
    // Keeps a freshly parsed tree of text; a null tree, or a text of 2^32
    // bytes or more, empties the state (and the tree stays the caller's).
    void reset(TsTreePtr& tree, std::string_view text);
    // Row and column of a byte of the kept text.
    TSPoint point_at(std::uint32_t byte) const noexcept;

    const std::vector<std::uint32_t>& line_starts() const noexcept { return line_starts_; }
    std::uint32_t length() const noexcept { return length_; }

private:
    friend class TsHighlighter;
    friend std::vector<ui2::ColoredSpan> run_ts_highlight(TsGrammar&, std::string_view, TsTreeState&);
    TsTreePtr tree_;
    std::vector<std::uint32_t> line_starts_;
    std::uint32_t length_ = 0;
    // The spans of the last run over the kept text, and the edits applied to
    // the tree since: one known edit lets the next run query only its surroundings.
    std::vector<ui2::ColoredSpan> spans_;
    bool spans_valid_ = false;
    int edits_ = 0;
    TSInputEdit last_edit_{};
};

// One row of the grammar table.
struct TsGrammarSpec {
    const TSLanguage* (*language)() = nullptr;
    const char* query = nullptr;
};

// The row of a language number; null for the hand-written languages, for
// numbers without a grammar (SQL) and for unknown numbers.
const TsGrammarSpec* ts_grammar_spec(int language);

// A condition of a query pattern ("#eq?", "#match?" and their negations),
// evaluated against the text of the captured nodes.
struct TsPredicate;

// A parser set to a language, with its compiled highlight query.
class TsGrammar {
public:
    TsGrammar(TSParser* parser, TSQuery* query);
    ~TsGrammar();
    TsGrammar(const TsGrammar&) = delete;
    TsGrammar& operator=(const TsGrammar&) = delete;

    TSParser* parser() const noexcept { return parser_; }
    const TSQuery* query() const noexcept { return query_; }
    // Colour of a capture id, null when the palette has none.
    const glm::vec4* capture_color(std::uint32_t capture) const noexcept {
        return capture < capture_colors_.size() ? capture_colors_[capture] : nullptr;
    }
    // The match's pattern conditions hold for its captured nodes in text.
    bool match_passes(const TSQueryMatch& match, std::string_view text) const;

private:
    TSParser* parser_;
    TSQuery* query_;
    std::vector<const glm::vec4*> capture_colors_;
    std::vector<std::vector<TsPredicate>> predicates_;  // per pattern
};

// Null when an argument is null, the parser refuses the language, the text
// is empty or the query does not compile (reported on standard error).
std::unique_ptr<TsGrammar> compile_ts_query(const TSLanguage* language, const char* query_text);

// Compiled grammars by language number; a null entry remembers a failed
// compilation. Belongs to one thread.
class TsGrammarCache {
public:
    TsGrammar* get(int language);

private:
    std::unordered_map<int, std::unique_ptr<TsGrammar>> grammars_;
};

// Spans of text, sorted by start and never overlapping; reparses with the
// tree kept in state and keeps the new one there.
std::vector<ui2::ColoredSpan> run_ts_highlight(TsGrammar& grammar, std::string_view text, TsTreeState& state);

class TsHighlighter final : public ISyntaxHighlighter {
public:
    TsHighlighter(TsGrammar* grammar, TsTreeState* state) noexcept : grammar_(grammar), state_(state) {}
    std::vector<ui2::ColoredSpan> highlight(std::string_view text) override;
    bool apply_edit(std::string_view text, std::int32_t start, std::int32_t old_end, std::int32_t new_end) override;

    // Applies the edit [start, old_end) -> [start, new_end) of new_text to
    // the kept tree and patches the line index; a notice that does not fit
    // the kept text empties the state. True when the tree took it.
    static bool edit_tree(TsTreeState& state, std::string_view new_text, std::int32_t start, std::int32_t old_end,
                          std::int32_t new_end);

private:
    TsGrammar* grammar_;
    TsTreeState* state_;
};

}  // namespace editor
