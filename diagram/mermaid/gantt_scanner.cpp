/*
 * Splits gantt text into tokens as it moves a Cursor passed in by reference. The cursor carries
 * the position, line and column, so the functions here keep no state between calls. next_token is
 * meant to be called repeatedly until it gives an End token. take_line_rest and take_braced_block
 * move the same cursor when text should be taken raw, so what they consume is not seen by the next
 * next_token call.
 */
#include "diagram/mermaid/gantt_scanner.hpp"

#include "diagram/parser/line_utils.hpp"
#include "util/text.hpp"

#include <array>

namespace diagram::parser::gantt {
namespace {

constexpr std::array<std::string_view, 18> kKeywords{
    "gantt",   "title",   "dateFormat",        "axisFormat", "excludes", "includes", "section",  "tickInterval", "todayMarker",
    "weekday", "weekend", "inclusiveEndDates", "topAxis",    "accTitle", "accDescr", "click",    "call",         "href"};

constexpr std::array<std::string_view, 8> kTaskWords{"after", "until", "done", "active", "crit", "milestone", "vert", "weekends"};

constexpr bool is_digit(char c) noexcept { return c >= '0' && c <= '9'; }

GanttToken token_at(const Cursor& c, GanttTokenKind kind, std::size_t start, std::int32_t line, std::int32_t column) {
    GanttToken t;
    t.kind = kind;
    t.text = c.text().substr(start, c.pos - start);
    t.line = line;
    t.column = column;
    return t;
}

}  // namespace

Cursor open_scanner(std::string_view text) noexcept { return Cursor(text); }

void skip_scanner_lines(Cursor& cursor, int count) noexcept { cursor.skip_lines(count); }

std::int32_t scanner_line(const Cursor& cursor) noexcept { return cursor.line; }

// The second list is compared exactly, so "done" matches there but "Done" does not. The view
// returned for a task word points into the static table, not into the argument.
std::optional<std::string_view> lookup_keyword(std::string_view word) noexcept {
    if (auto k = find_keyword_ci(kKeywords.data(), kKeywords.size(), word)) return k;
    for (std::string_view w : kTaskWords) {
        if (w == word) return w;
    }
    return std::nullopt;
}

GanttToken next_token(Cursor& c) {
    while (true) {
        c.skip_blanks_and_cr();
        const std::size_t start = c.pos;
        const std::int32_t line = c.line;
        const std::int32_t column = c.column;
        if (c.at_end()) return token_at(c, GanttTokenKind::End, start, line, column);
        const char ch = c.peek();
        if (ch == '%' && c.peek_next() == '%') {
            const MarkedText body = c.take_until_any("\r\n");
            GanttToken t = token_at(c, GanttTokenKind::Comment, start, line, column);
            t.text = body.text;
            t.directive = body.brace;
            return t;
        }
        if (ch == '\n') {
            c.advance();
            return token_at(c, GanttTokenKind::Newline, start, line, column);
        }
        if (ch == ':' || ch == ',') {
            c.advance();
            return token_at(c, ch == ':' ? GanttTokenKind::Colon : GanttTokenKind::Comma, start, line, column);
        }
        // "2024-01-05" reads 2024, then "-01" and "-05" in the two passes below, and becomes one
        // Date. The separator must repeat, so "2024-01/05" stops before the slash, and "2024-01"
        // is already a Date. "30d" is a Duration, while "30m" gives the Word "30" and leaves the
        // "m" for the next call.
        if (is_digit(ch)) {
            while (is_digit(c.peek())) c.advance();
            GanttTokenKind kind = GanttTokenKind::Word;
            const char next = c.peek();
            if (next == '-' || next == '/') {
                for (int k = 0; k < 2 && c.peek() == next; ++k) {
                    c.advance();
                    while (is_digit(c.peek())) c.advance();
                }
                kind = GanttTokenKind::Date;
            } else if (next == 'd' || next == 'w' || next == 'h') {
                c.advance();
                kind = GanttTokenKind::Duration;
            }
            return token_at(c, kind, start, line, column);
        }
        if (is_ident_start(ch)) {
            while (!c.at_end() && (is_word_char(c.peek()) || c.peek() == '-')) c.advance();
            GanttToken t = token_at(c, GanttTokenKind::Word, start, line, column);
            if (auto k = lookup_keyword(t.text)) {
                t.kind = GanttTokenKind::Keyword;
                t.keyword = *k;
            }
            return t;
        }
        // Any other character becomes a one-character Word only when it is the first text on its
        // line; elsewhere it is skipped and the loop starts again with a fresh start position. The
        // test needs the position before the advance.
        const bool first_on_line = !has_text_before_on_line(c.text(), c.pos);
        c.advance();
        if (first_on_line) return token_at(c, GanttTokenKind::Word, start, line, column);
    }
}

std::string_view take_line_rest(Cursor& c) noexcept {
    c.skip_blanks();
    const std::size_t start = c.pos;
    c.skip_to_line_end();
    return util::trim_ascii_right(c.text().substr(start, c.pos - start));
}

std::string_view peek_line_rest(const Cursor& c) noexcept { return c.rest_of_line(); }

// The block ends at the first '}', so "{a {b} c}" yields "a {b". Without a closing brace
// everything up to the end of the text is taken. An empty result means either no '{' or an empty
// block, and in both cases the cursor may have moved.
std::string_view take_braced_block(Cursor& c) noexcept {
    c.skip_blanks_and_cr();
    if (c.peek() != '{') return {};
    c.advance();
    const std::size_t start = c.pos;
    while (!c.at_end() && c.peek() != '}') c.advance();
    const std::string_view inner = c.text().substr(start, c.pos - start);
    if (!c.at_end()) c.advance();
    return util::trim_ascii(inner);
}

}  // namespace diagram::parser::gantt
