/*
 * Runs the highlighters and scanners on arbitrary text and collects broken promises as findings.
 * Highlighter results go through check_spans, and same_spans compares two runs over one text; the
 * tree-sitter check also compares the trees, to tell a real mismatch from a permitted one.
 * kReaderChecks gathers the checks, with the Markdown fence one, under one signature so that a
 * caller can loop over them.
 */
#pragma once

// The promises of the highlighters, checked on any text. Shared by the fuzz
// targets beside this file and the regression test that reads every fixture
// under tests/data/fuzz/<highlighter>/.

#include <array>
#include <memory>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "editor/highlight_language.hpp"
#include "editor/plantuml_keywords.hpp"
#include "editor/syntax_highlighter.hpp"
#include "editor/ts_highlighter.hpp"
#include "fuzz/fuzz_support.hpp"
#include "fuzz/markdown_fences_checks.hpp"

namespace editor::fuzz {

using fuzz_support::Findings;

// Spans must be non-empty, sorted, apart and inside the text: [0,3) then [3,5) passes, [0,3) then
// [2,5) does not. A call adds its first fault and stops.
inline void check_spans(Findings& f, std::string_view what, std::string_view text,
                        const std::vector<ui2::ColoredSpan>& spans) {
    std::int64_t last_end = 0;
    for (const ui2::ColoredSpan& s : spans) {
        if (s.end <= s.start) return f.add(std::string(what) + ": an empty span");
        if (s.start < last_end) return f.add(std::string(what) + ": spans out of order or overlapping");
        // By now end is above start, and start is at least last_end, which begins at 0, so casting
        // end to an unsigned type cannot wrap.
        if (s.start < 0 || static_cast<std::size_t>(s.end) > text.size()) {
            return f.add(std::string(what) + ": a span outside the text");
        }
        last_end = s.end;
    }
}

inline bool same_spans(const std::vector<ui2::ColoredSpan>& a, const std::vector<ui2::ColoredSpan>& b) {
    if (a.size() != b.size()) return false;
    for (std::size_t i = 0; i < a.size(); ++i) {
        if (a[i].start != b[i].start || a[i].end != b[i].end || a[i].color != b[i].color) return false;
    }
    return true;
}

inline Findings check_mermaid_highlighter(std::string_view text) {
    Findings f;
    MermaidHighlighter h;
    const auto spans = h.highlight(text);
    check_spans(f, "mermaid", text, spans);
    // The same highlighter object runs again, so state left over from the first run would show as
    // a difference.
    f.expect(same_spans(spans, h.highlight(text)), "mermaid: a second run differs");
    return f;
}

inline Findings check_plantuml_highlighter(std::string_view text) {
    Findings f;
    PlantumlHighlighter generic;
    PlantumlClassHighlighter class_diagram;
    PlantumlStateHighlighter state_diagram;
    check_spans(f, "plantuml", text, generic.highlight(text));
    check_spans(f, "plantuml class", text, class_diagram.highlight(text));
    check_spans(f, "plantuml state", text, state_diagram.highlight(text));
    return f;
}

// What is wrong with the comment and stereotype found at pos, or "".
inline std::string_view plantuml_scanner_fault(std::string_view text, std::size_t pos) {
    const std::size_t n = text.size();
    if (const std::size_t len = scan_plantuml_comment(n, text.data(), pos); len > 0) {
        // pos is tested before n - pos, which would wrap for a pos past the end.
        if (pos >= n || len > n - pos) return "comment: past the end of the text";
        const std::string_view body = text.substr(pos, len);
        if (!body.starts_with('\'') && !body.starts_with("/'")) return "comment: no comment marker";
        // Only a comment that opens with a single quote is held to one line; one that opens with
        // "/'" may cross line ends.
        if (body.starts_with('\'') && body.find('\n') != std::string_view::npos) {
            return "comment: a line comment crosses a line end";
        }
    }
    std::uint8_t kind = 0;
    const std::size_t len = scan_plantuml_stereotype(n, text.data(), pos, kind);
    // kind starts at 0 and must be 5 exactly when a stereotype was found, so a scanner that
    // returns no length must not leave it at 5.
    if ((len > 0) != (kind == 5)) return "stereotype: kind and length disagree";
    if (len == 0) return "";
    if (pos >= n || len > n - pos) return "stereotype: past the end of the text";
    const std::string_view body = text.substr(pos, len);
    if (!body.starts_with("<<")) return "stereotype: no opening marks";
    // An unclosed stereotype may run to the end of the text, so "<<a" passes as the last three
    // bytes; one that stops earlier must end in ">>".
    if (pos + len < n && !body.ends_with(">>")) return "stereotype: ends before the text does";
    return "";
}

// The scanners at every position, and just past the end.
inline Findings check_plantuml_scanners(std::string_view text) {
    Findings f;
    // For a two-byte text this tries 0 to 3, so the scanners also meet a pos beyond the end.
    for (std::size_t pos = 0; pos <= text.size() + 1; ++pos) {
        if (const std::string_view fault = plantuml_scanner_fault(text, pos); !fault.empty()) {
            f.add(fault);
            break;
        }
    }
    return f;
}

// The tree-sitter languages, picked by the first byte of an input.
inline constexpr std::array<HighlightLanguage, 14> kTsLanguages{
    HighlightLanguage::Json,   HighlightLanguage::Yaml,   HighlightLanguage::Cpp,  HighlightLanguage::Python,
    HighlightLanguage::JavaScript, HighlightLanguage::TypeScript, HighlightLanguage::Bash, HighlightLanguage::Rust,
    HighlightLanguage::Go,     HighlightLanguage::Java,   HighlightLanguage::Toml, HighlightLanguage::Css,
    HighlightLanguage::Html,   HighlightLanguage::Markdown,
};

// Same node kinds over the same bytes, walked without recursion.
inline bool same_trees(const TSTree* a, const TSTree* b) {
    if (a == nullptr || b == nullptr) return a == b;
    std::vector<std::pair<TSNode, TSNode>> todo{{ts_tree_root_node(a), ts_tree_root_node(b)}};
    while (!todo.empty()) {
        const auto [x, y] = todo.back();
        todo.pop_back();
        const std::uint32_t count = ts_node_child_count(x);
        if (ts_node_symbol(x) != ts_node_symbol(y) || ts_node_start_byte(x) != ts_node_start_byte(y) ||
            ts_node_end_byte(x) != ts_node_end_byte(y) || count != ts_node_child_count(y)) {
            return false;
        }
        for (std::uint32_t i = 0; i < count; ++i) todo.emplace_back(ts_node_child(x, i), ts_node_child(y, i));
    }
    return true;
}

// The first byte picks the grammar, the rest is the text. The text is also
// reached by an edit of its first half, which must highlight as a fresh
// parse does wherever the runtime's reparse gives the fresh tree (its
// error recovery may settle on another tree).
inline Findings check_ts_highlighter(std::string_view input) {
    Findings f;
    if (input.empty()) return f;
    static TsGrammarCache cache;
    // Byte 65 gives 65 % 14 = 9, which is Java. Adding or reordering languages changes what stored
    // inputs select.
    const HighlightLanguage language = kTsLanguages[static_cast<unsigned char>(input[0]) % kTsLanguages.size()];
    TsGrammar* grammar = cache.get(static_cast<int>(language));
    if (!grammar) {
        f.add("tree-sitter: no grammar");
        return f;
    }
    const std::string_view text = input.substr(1);
    TsTreeState fresh_state;
    const auto fresh = run_ts_highlight(*grammar, text, fresh_state);
    check_spans(f, "tree-sitter", text, fresh);

    const std::size_t half = text.size() / 2;
    TsTreeState state;
    TsHighlighter highlighter(grammar, &state);
    highlighter.highlight(text.substr(0, half));
    const auto end = static_cast<std::int32_t>(half);
    // Reports the second half as inserted at the end of the first: 7 bytes of text give 3, 3, 7.
    // It must follow the first highlight, which leaves the tree being edited.
    const bool kept = highlighter.apply_edit(text, end, end, static_cast<std::int32_t>(text.size()));
    // A text of 0 or 1 bytes has an empty first half, and there a refusal is allowed.
    f.expect(kept || half == 0, "tree-sitter: the kept tree refused a fitting edit");
    const auto incremental = highlighter.highlight(text);
    f.expect(same_spans(fresh, incremental) || !same_trees(fresh_state.tree(), state.tree()),
             "tree-sitter: an incremental reparse differs from a fresh one");
    f.expect(state.line_starts() == fresh_state.line_starts(), "tree-sitter: the patched line index differs");
    return f;
}

// The function gets the whole input, which for ts_highlighter includes the leading language byte.
struct ReaderCheck {
    std::string_view name;
    Findings (*check)(std::string_view text);
};

// The count is fixed by hand: an extra row fails to compile, and a count larger than the rows
// leaves entries with a null check.
inline constexpr std::array<ReaderCheck, 5> kReaderChecks{{
    {"mermaid_highlighter", &check_mermaid_highlighter},
    {"plantuml_highlighter", &check_plantuml_highlighter},
    {"plantuml_scanners", &check_plantuml_scanners},
    {"ts_highlighter", &check_ts_highlighter},
    {"markdown_fences", &check_markdown_fences},
}};

}  // namespace editor::fuzz
