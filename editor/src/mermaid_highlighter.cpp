/*
 * Scans Mermaid source in one forward pass and emits coloured spans, next to small shared pieces
 * such as the line count. The diagram kind detected from the whole text picks the keyword list. At
 * each position the loop tries the token forms in a fixed order; the first that fits emits its
 * spans and moves the position past them, which keeps the spans sorted and disjoint. A Statement
 * records what the current statement has held so far. The keyword rules read it, so a new token
 * branch must update it before the loop goes on.
 */
#include "editor/syntax_highlighter.hpp"

#include <algorithm>

#include "diagram/parser/cursor.hpp"
#include "diagram/text/diagram_kind.hpp"
#include "editor/highlight_palette.hpp"
#include "editor/mermaid_keywords.hpp"

namespace editor {

namespace {

void push(std::vector<ui2::ColoredSpan>& spans, std::size_t start, std::size_t end, std::uint8_t cls) {
    // Dropping empty ranges here lets callers push a label without checking it, as for the empty
    // label of "[]".
    if (end <= start) return;
    spans.push_back({static_cast<std::int32_t>(start), static_cast<std::int32_t>(end), highlight_class_color(cls)});
}
void push(std::vector<ui2::ColoredSpan>& spans, std::size_t start, std::size_t end, TokenKind kind) {
    push(spans, start, end, static_cast<std::uint8_t>(kind));
}

std::size_t line_end(std::string_view text, std::size_t from) noexcept {
    const std::size_t nl = text.find('\n', from);
    return nl == std::string_view::npos ? text.size() : nl;
}

// Reading past the end gives '\0', so lookahead needs no bounds test of its own.
char at(std::string_view text, std::size_t i) noexcept { return i < text.size() ? text[i] : '\0'; }

std::size_t run_of(std::string_view text, std::size_t from, char c) noexcept {
    while (from < text.size() && text[from] == c) ++from;
    return from;
}

// Statement state of the scan.
struct Statement {
    // True until the first token of the statement; blanks leave it set.
    bool at_start = true;
    // The keyword directly before the current token, empty when another kind of token came
    // between.
    std::string_view last_keyword;
    // The keyword that opened the statement. It stays empty when the first token was something
    // else, and end_token leaves it alone.
    std::string_view statement_keyword;

    void reset() noexcept { *this = Statement{}; }
    void end_token() noexcept {
        at_start = false;
        last_keyword = {};
    }
};

bool only_blanks_to_line_end(std::string_view text, std::size_t from) noexcept {
    for (std::size_t i = from; i < text.size() && text[i] != '\n'; ++i) {
        if (text[i] != ' ' && text[i] != '\t' && text[i] != '\r') return false;
    }
    return true;
}

bool passes_rule(const MermaidKeyword& k, const Statement& st, std::string_view text, std::size_t after) noexcept {
    switch (k.rule) {
        case KeywordRule::Anywhere: return true;
        case KeywordRule::StatementStart: return st.at_start;
        case KeywordRule::StatementStartCall:
            // For a row "Person", the text "Person(" passes, and so does a bare "Person" at the
            // line end; "Person x" and "Person (" do not.
            return st.at_start && (at(text, after) == '(' || only_blanks_to_line_end(text, after));
        case KeywordRule::AfterKeyword: return st.last_keyword == k.context_word;
        case KeywordRule::InStatementOf: return !st.at_start && st.statement_keyword == k.context_word;
    }
    return false;
}

const MermaidKeyword* match_keyword(const MermaidKeywordList& list, std::string_view text, std::size_t p,
                                    const Statement& st) noexcept {
    const MermaidKeyword* best = nullptr;
    for (const MermaidKeyword& k : list.rows) {
        // Only a longer row can replace the best so far, so the longest passing row wins and the
        // first of equal length is kept. A long row that fails its rule does not hide a shorter
        // one that passes.
        if (best && k.text.size() <= best->text.size()) continue;
        if (!keyword_at(text, p, k.text, k.case_insensitive != 0)) continue;
        const std::size_t after = p + k.text.size();
        // The word-end test keeps "class" from matching at the front of "classDef".
        if (!word_ends_at(text, after) || !passes_rule(k, st, text, after)) continue;
        best = &k;
    }
    return best;
}

// The first closer of opener on the line, from pos: its start and length.
struct Closer {
    std::size_t start = 0;
    std::size_t length = 0;
};
Closer find_closer(std::string_view opener, std::string_view text, std::size_t from, std::size_t end) noexcept {
    for (std::size_t q = from; q < end; ++q) {
        // Cutting the text at end keeps a closer from running over into the next line.
        const std::size_t len = mermaid_closer_for_opener_at(opener, text.substr(0, end), q);
        if (len > 0) return {q, len};
    }
    return {};
}

// A shape at p: opener, label and closer spans; returns where the scan
// goes on, or p when no opener starts there.
std::size_t scan_shape(std::vector<ui2::ColoredSpan>& spans, std::string_view text, std::size_t p) {
    BracketMatch opener = mermaid_shape_opener_at(text, p);
    if (opener.length == 0) return p;
    const std::size_t eol = line_end(text, p);
    Closer closer = find_closer(opener.text, text, p + opener.length, eol);
    // A longer opener with no closer on the line is retried as its first byte alone; cutting the
    // text to p + 1 lets only a one-byte opener match. Where the table has both "((" and "(", an
    // unclosed "((a)" is read as "(", the label "(a" and the closer ")".
    if (closer.length == 0 && opener.length > 1) {
        const BracketMatch single = mermaid_shape_opener_at(text.substr(0, p + 1), p);
        if (single.length == 0) return p;
        opener = single;
        closer = find_closer(opener.text, text, p + 1, eol);
    }
    const std::size_t label = p + opener.length;
    push(spans, p, label, TokenKind::Bracket);
    // Without a closer the rest of the line becomes the label, and the scan resumes at the
    // newline, which resets the statement.
    if (closer.length == 0) {
        push(spans, label, eol, TokenKind::Label);
        return eol;
    }
    push(spans, label, closer.start, TokenKind::Label);
    push(spans, closer.start, closer.start + closer.length, TokenKind::Bracket);
    return closer.start + closer.length;
}

std::size_t annotation_end(std::string_view text, std::size_t p) noexcept {
    std::size_t q = p + 2;
    for (; q + 1 < text.size(); ++q) {
        // An unclosed annotation stops before the newline, so the main loop still sees it and
        // resets the statement.
        if (text[q] == '\n') return q;
        if (text[q] == '>' && text[q + 1] == '>') return q + 2;
    }
    return std::min(q, text.size());
}

// A backslash does not escape a quote, and an unclosed string ends before the newline.
std::size_t string_end(std::string_view text, std::size_t p) noexcept {
    std::size_t q = p + 1;
    while (q < text.size() && text[q] != '"' && text[q] != '\n') ++q;
    return q < text.size() && text[q] == '"' ? q + 1 : q;
}

}  // namespace

bool ISyntaxHighlighter::apply_edit(std::string_view, std::int32_t, std::int32_t, std::int32_t) { return false; }

std::vector<ui2::ColoredSpan> PlainTextHighlighter::highlight(std::string_view) { return {}; }

int count_lines(std::string_view text) noexcept {
    return 1 + static_cast<int>(std::count(text.begin(), text.end(), '\n'));
}

// The fixed forms are tested before the open-ended runs, which take one closing byte at most:
// "-->>" gives 4 but would give 3 as a run. A run may have any length, so "---->" gives 5 and
// "-.->" gives 4.
std::size_t mermaid_arrow_length(std::string_view text, std::size_t p) noexcept {
    if (p + 1 >= text.size()) return 0;
    const char c = text[p], c1 = text[p + 1], c2 = at(text, p + 2), c3 = at(text, p + 3);
    const std::string_view four = text.substr(p, 4);
    switch (c) {
        case '<':
            if (c1 == '|') return four == "<|--" || four == "<|.." ? 4 : 0;
            if (c1 == '.') return c2 == '.' ? 3 : 0;
            // A left head before a dash is not counted: for "<-->" the result is 0 at the '<' and
            // 3 at the next byte.
            return 0;
        case '.':
            if (c1 != '.') return 0;
            if (four == "..|>") return 4;
            return c2 == '>' ? 3 : 2;
        case '*':
        case 'o': return c1 == '-' && c2 == '-' ? 3 : 0;
        case '-': {
            if (c1 == ')' || c1 == 'x') return 2;
            if (c1 == '>') return c2 == '>' ? 3 : 2;
            if (c1 == '-') {
                if (c2 == '>' && c3 == '>') return 4;
                if (c2 == 'x' || c2 == ')') return 3;
                if (four == "--|>") return 4;
                if (p + 2 == text.size()) return 2;
                if (c2 == '*' || c2 == 'o') return 3;
                std::size_t q = run_of(text, p + 2, '-');
                if (at(text, q) == '>' || at(text, q) == '|') ++q;
                return q - p;
            }
            if (c1 == '.') {
                if (p + 2 == text.size()) return 2;
                std::size_t q = p + 2;
                while (q < text.size() && (text[q] == '-' || text[q] == '.')) ++q;
                if (at(text, q) == '>') ++q;
                return q - p;
            }
            return 0;
        }
        case '=': {
            if (c1 != '=') return 0;
            std::size_t q = run_of(text, p + 2, '=');
            if (at(text, q) == '>') ++q;
            return q - p;
        }
        case '~': return c1 == '~' ? run_of(text, p + 2, '~') - p : 0;
        default: return 0;
    }
}

std::vector<ui2::ColoredSpan> MermaidHighlighter::highlight(std::string_view text) {
    std::vector<ui2::ColoredSpan> spans;
    if (text.empty()) return spans;
    spans.reserve(text.size() / 4);
    const auto kind = static_cast<std::uint8_t>(app::detect_diagram_kind(text));
    const MermaidKeywordList& keywords = mermaid_keywords_for_kind(kind);

    Statement st;
    std::size_t p = 0;
    const std::size_t n = text.size();
    while (p < n) {
        const char c = text[p];
        if (c == '\n') {
            st.reset();
            ++p;
            continue;
        }
        if (c == ' ' || c == '\t' || c == '\r') {
            ++p;
            continue;
        }
        if (c == '%' && at(text, p + 1) == '%') {
            const std::size_t end = line_end(text, p);
            push(spans, p, end, TokenKind::Comment);
            p = end;
            continue;
        }
        if (c == '"') {
            const std::size_t end = string_end(text, p);
            push(spans, p, end, TokenKind::String);
            st.end_token();
            p = end;
            continue;
        }
        if (c == '<' && at(text, p + 1) == '<') {
            const std::size_t end = annotation_end(text, p);
            push(spans, p, end, TokenKind::Annotation);
            st.end_token();
            p = std::max(end, p + 1);
            continue;
        }
        // Arrows are tried before words because some begin with a letter: "o--" would otherwise
        // start an identifier.
        if (const std::size_t len = mermaid_arrow_length(text, p); len > 0) {
            push(spans, p, p + len, TokenKind::Arrow);
            st.end_token();
            p += len;
            continue;
        }
        if (const std::size_t next = scan_shape(spans, text, p); next != p) {
            st.end_token();
            p = next;
            continue;
        }
        // scan_shape has already consumed the closers it paired with an opener; this branch
        // colours the others, such as one that stands on a later line than its opener.
        if (const BracketMatch closer = mermaid_shape_closer_at(text, p); closer.length > 0) {
            push(spans, p, p + closer.length, TokenKind::Bracket);
            st.end_token();
            p += closer.length;
            continue;
        }
        if (c == '|') {
            push(spans, p, p + 1, TokenKind::Punctuation);
            // The label runs to the next bar on the line: "-->|yes|" gives an arrow, a bar, the
            // label "yes" and a bar.
            std::size_t q = p + 1;
            while (q < n && text[q] != '|' && text[q] != '\n') ++q;
            push(spans, p + 1, q, TokenKind::Label);
            if (q < n && text[q] == '|') {
                push(spans, q, q + 1, TokenKind::Punctuation);
                ++q;
            }
            st.end_token();
            p = q;
            continue;
        }
        if (c == ':' || c == ';') {
            push(spans, p, p + 1, TokenKind::Punctuation);
            if (c == ';' && keywords.semicolon_ends_statement) st.reset();
            else st.end_token();
            ++p;
            continue;
        }
        if (!diagram::parser::is_word_char(c)) {
            st.end_token();
            ++p;
            continue;
        }
        if (const MermaidKeyword* k = match_keyword(keywords, text, p, st)) {
            push(spans, p, p + k->text.size(), k->highlight_class);
            // The table's spelling is kept, not the text's, so context words still compare equal
            // after a case-insensitive match.
            st.last_keyword = k->text;
            // This has to read at_start before the next line clears it; later keywords of the
            // statement then leave statement_keyword unchanged.
            if (st.at_start) st.statement_keyword = k->text;
            st.at_start = false;
            p += k->text.size();
            continue;
        }
        // Taking the whole word keeps a keyword from being found in its middle.
        std::size_t q = p;
        while (q < n && diagram::parser::is_word_char(text[q])) ++q;
        push(spans, p, q, TokenKind::Identifier);
        st.end_token();
        p = q;
    }
    return spans;
}

}  // namespace editor
