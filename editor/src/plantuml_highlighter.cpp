/*
 * Turns PlantUML text into coloured spans in one left-to-right pass. A base class holds the loop,
 * and three small subclasses differ in what their constructors hand it: a function that picks the
 * keyword table, an arrow measurer and a list of extra scanners. At each position the loop tries
 * comment, string, punctuation, extra scanner, arrow and keyword in that order, and the first that
 * fits takes the bytes. Spans therefore come out sorted and without overlap, and text that nothing
 * claims gets no span.
 */
#include <array>

#include "diagram/diagram_type.hpp"
#include "diagram/parser/cursor.hpp"
#include "diagram/text/diagram_kind.hpp"
#include "diagram/plantuml/diagram_type.hpp"
#include "editor/highlight_palette.hpp"
#include "editor/mermaid_keywords.hpp"
#include "editor/syntax_highlighter.hpp"

namespace editor {

namespace {

// Offsets are bytes with the end excluded. An empty range is dropped rather than stored.
void push(std::vector<ui2::ColoredSpan>& spans, std::size_t start, std::size_t end, std::uint8_t cls) {
    if (end <= start) return;
    spans.push_back({static_cast<std::int32_t>(start), static_cast<std::int32_t>(end), highlight_class_color(cls)});
}

constexpr auto kKeywordClass = static_cast<std::uint8_t>(TokenKind::Annotation);

// The longest keyword at i; "@" keywords need no word boundary after them.
const PlantumlKeyword* match_keyword(std::span<const PlantumlKeyword> keywords, std::string_view text,
                                     std::size_t i) noexcept {
    const PlantumlKeyword* best = nullptr;
    for (const PlantumlKeyword& k : keywords) {
        // A tie in length keeps the earlier table entry, so table order matters where two entries
        // differ in case handling. An empty keyword would match anywhere and leave the loop
        // standing still.
        if (k.text.empty() || (best && k.text.size() <= best->text.size())) continue;
        if (!keyword_at(text, i, k.text, k.case_insensitive != 0)) continue;
        // With a keyword "end", the text "ending" is refused here.
        if (k.text.front() != '@' && !word_ends_at(text, i + k.text.size())) continue;
        best = &k;
    }
    return best;
}

std::size_t generic_arrow(std::string_view text, std::size_t pos) { return plantuml_arrow_length(text, pos); }
std::size_t class_arrow(std::string_view text, std::size_t pos) { return plantuml_class_arrow_length(text, pos); }

constexpr std::array<PlantumlTokenScanner, 1> kClassScanners{&scan_plantuml_stereotype};
// Order counts: the loop stops at the first scanner that reports a length.
constexpr std::array<PlantumlTokenScanner, 3> kStateScanners{&scan_plantuml_state_marker, &scan_plantuml_stereotype,
                                                             &scan_plantuml_brace};

std::span<const PlantumlKeyword> keywords_of(diagram::DiagramType type) {
    return plantuml_keywords_for_kind(static_cast<std::uint8_t>(type));
}

}  // namespace

std::span<const PlantumlKeyword> plantuml_keywords_for_text(std::string_view text) {
    return keywords_of(diagram::parser::plantuml::detect_diagram_type(text));
}
std::span<const PlantumlKeyword> plantuml_class_keywords(std::string_view) {
    return keywords_of(diagram::DiagramType::PlantumlClass);
}
std::span<const PlantumlKeyword> plantuml_state_keywords(std::string_view) {
    return keywords_of(diagram::DiagramType::PlantumlState);
}

// Returns the bytes taken at pos, or 0 for no match, in which case kind is left untouched.
std::size_t scan_plantuml_state_marker(std::size_t length, const char* text, std::size_t pos,
                                       std::uint8_t& kind) noexcept {
    if (pos >= length || text[pos] != '[') return 0;
    const std::string_view rest(text + pos, length - pos);
    std::size_t len = 0;
    // At "[H*] --> A" the first three bytes are "[H*", so the first test fails and the second
    // gives 4. Near the end of the text substr cuts short, so a lone "[" yields 0.
    if (rest.substr(0, 3) == "[*]" || rest.substr(0, 3) == "[H]") len = 3;
    else if (rest.substr(0, 4) == "[H*]") len = 4;
    if (len > 0) kind = static_cast<std::uint8_t>(TokenKind::Bracket);
    return len;
}

std::size_t scan_plantuml_brace(std::size_t length, const char* text, std::size_t pos, std::uint8_t& kind) noexcept {
    if (pos >= length || (text[pos] != '{' && text[pos] != '}')) return 0;
    kind = static_cast<std::uint8_t>(TokenKind::Bracket);
    return 1;
}

// With a count of 0 the null scanner list is not read.
PlantumlHighlighter::PlantumlHighlighter() noexcept
    : PlantumlHighlighterBase(&plantuml_keywords_for_text, &generic_arrow, nullptr, 0) {}
PlantumlClassHighlighter::PlantumlClassHighlighter() noexcept
    : PlantumlHighlighterBase(&plantuml_class_keywords, &class_arrow, kClassScanners.data(), kClassScanners.size()) {}
PlantumlStateHighlighter::PlantumlStateHighlighter() noexcept
    : PlantumlHighlighterBase(&plantuml_state_keywords, &generic_arrow, kStateScanners.data(), kStateScanners.size()) {}

std::vector<ui2::ColoredSpan> PlantumlHighlighterBase::highlight(std::string_view text) {
    std::vector<ui2::ColoredSpan> spans;
    if (text.empty()) return spans;
    spans.reserve(text.size() / 6);
    // Fetched once per run, since the generic variant detects the diagram type from the whole
    // text.
    const std::span<const PlantumlKeyword> keywords = keywords_(text);
    const std::size_t n = text.size();
    std::size_t i = 0;
    while (i < n) {
        const char c = text[i];
        if (c == ' ' || c == '\t' || c == '\r' || c == '\n') {
            ++i;
            continue;
        }
        if (const std::size_t len = scan_plantuml_comment(n, text.data(), i); len > 0) {
            push(spans, i, i + len, static_cast<std::uint8_t>(TokenKind::Comment));
            i += len;
            continue;
        }
        // An unclosed string stops before the line break, so a stray quote colours no more than
        // its own line. With quotes at 0 and 3, q ends at 4 and the span is [0, 4).
        if (c == '"') {
            std::size_t q = i + 1;
            while (q < n && text[q] != '"' && text[q] != '\n') ++q;
            if (q < n && text[q] == '"') ++q;
            push(spans, i, q, static_cast<std::uint8_t>(TokenKind::String));
            i = q;
            continue;
        }
        if (c == ':' || c == ';') {
            push(spans, i, i + 1, static_cast<std::uint8_t>(TokenKind::Punctuation));
            ++i;
            continue;
        }
        bool scanned = false;
        // These run ahead of the arrows, so a stereotype is claimed whole before the arrow test
        // can see its "<<".
        for (std::size_t s = 0; s < extra_count_ && !scanned; ++s) {
            std::uint8_t kind = 0;
            if (const std::size_t len = extra_scanners_[s](n, text.data(), i, kind); len > 0) {
                push(spans, i, i + len, kind);
                i += len;
                scanned = true;
            }
        }
        if (scanned) continue;
        // Tried before words, so an arrow that begins with a letter is not swallowed as a word.
        if (arrows_) {
            if (const std::size_t len = arrows_(text, i); len > 0) {
                push(spans, i, i + len, static_cast<std::uint8_t>(TokenKind::Arrow));
                i += len;
                continue;
            }
        }
        const bool word = diagram::parser::is_word_char(c);
        if (c == '@' || word) {
            if (const PlantumlKeyword* k = match_keyword(keywords, text, i)) {
                push(spans, i, i + k->text.size(), kKeywordClass);
                i += k->text.size();
                continue;
            }
            // Skips the whole word; stepping by one byte would let "end" match inside "append".
            if (word) {
                while (i < n && diagram::parser::is_word_char(text[i])) ++i;
            } else {
                ++i;
            }
            continue;
        }
        // Each path through the loop moves i by at least one byte, which is what makes it end.
        ++i;
    }
    return spans;
}

}  // namespace editor
