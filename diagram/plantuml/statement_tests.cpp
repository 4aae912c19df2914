/*
 * Decides whether a PlantUML statement links two names with an arrow, and finds where that arrow
 * stands. The tests keep no state: they step over whatever precedes the arrow (a name or quoted
 * text, blanks, perhaps a second quoted text) and ask the arrow matchers about the one offset they
 * reach. find_link_arrow instead scans the whole line and uses that offset only to accept arrows
 * glued to their neighbours. Offsets are byte positions in the view passed in.
 */
#include "diagram/plantuml/statement_tests.hpp"

#include <algorithm>

#include "diagram/parser/cursor.hpp"
#include "diagram/parser/line_utils.hpp"
#include "diagram/plantuml/arrow_patterns.hpp"
#include "diagram/plantuml/link_arrow.hpp"
#include "diagram/sequence/plantuml_arrows.hpp"
#include "diagram/plantuml/state_arrow.hpp"

namespace diagram::parser::plantuml {
namespace {

std::size_t skip_blanks(std::string_view text, std::size_t at) noexcept {
    while (at < text.size() && (text[at] == ' ' || text[at] == '\t')) ++at;
    return at;
}

// Past a double-quoted text at `at`; `at` itself when none starts there.
std::size_t skip_quoted(std::string_view text, std::size_t at) noexcept {
    // An unclosed quote also gives `at`, so a caller can compare the result with `at` to learn
    // whether anything was skipped.
    if (at >= text.size() || text[at] != '"') return at;
    const std::size_t close = text.find('"', at + 1);
    return close == std::string_view::npos ? at : close + 1;
}

constexpr bool is_blank(char c) noexcept { return blank_kind(c).blank; }

// Past a quoted text at `at` that closes, else `at`.
std::size_t skip_closed_quote(std::string_view text, std::size_t at) noexcept { return skip_quoted(text, at); }

// What follows a relation arrow: nothing, no name, one character, or a name
// that ends at a blank or the line end.
bool tail_after_arrow_fits(std::string_view rest) noexcept {
    // A name of one character, or no name, is accepted without looking further. A longer one must
    // run to a blank or the end: "Foo bar" fits, "Foo(x" does not.
    if (rest.empty() || !is_ident_start(rest.front()) || rest.size() == 1) return true;
    std::size_t i = 1;
    while (i < rest.size() && is_word_char(rest[i])) ++i;
    return i == rest.size() || is_blank(rest[i]);
}

}  // namespace

int leading_name_end(std::string_view line) noexcept {
    if (line.empty() || !is_ident_start(line.front())) return -1;
    for (std::size_t i = 1; i < line.size(); ++i) {
        if (is_blank(line[i])) return static_cast<int>(i);
        // Other characters end the name only where an arrow starts. Otherwise the scan goes on, so
        // punctuation can be part of a name.
        if (!is_word_char(line[i]) && has_arrow_at(line, i)) return static_cast<int>(i);
    }
    // A lone name with no blank or arrow after it also counts as no match.
    return -1;
}

int link_arrow_position(std::string_view line) noexcept {
    if (line.empty()) return -1;
    std::size_t at = 0;
    if (line.front() == '"') {
        const std::size_t close = line.find('"', 1);
        if (close == std::string_view::npos) return -1;
        at = close + 1;
    } else {
        const int end = leading_name_end(line);
        if (end < 0) return -1;
        at = static_cast<std::size_t>(end);
    }
    // In `A "1" --> B` the name ends at 1, the quoted text covers 2 to 4 and the result is 6.
    // Nothing here checks that an arrow starts there, and the result can equal the line's size.
    at = skip_blanks(line, at);
    at = skip_blanks(line, skip_closed_quote(line, at));
    return static_cast<int>(at);
}

LinkArrowSpan find_link_arrow(std::string_view line) noexcept {
    const int arrow_position = link_arrow_position(line);
    std::size_t p = 0;
    while (p < line.size()) {
        // Direction arrows are jumped over whole, so no relation arrow is matched inside one.
        if (const std::size_t skip = direction_arrow_length(line, p)) {
            p += skip;
            continue;
        }
        // An arrow inside closed quotes is label text. An unclosed quote is handled as an ordinary
        // character.
        if (line[p] == '"') {
            const std::size_t after = skip_closed_quote(line, p);
            if (after != p) {
                p = after;
                continue;
            }
        }
        const bool left_bounded = p == 0 || line[p - 1] == ' ' || line[p - 1] == '"';
        const bool at_position = arrow_position >= 0 && p == static_cast<std::size_t>(arrow_position);
        // Only an arrow at the relation's own position may stand glued to
        // the text before it: elsewhere no match is needed.
        if (!left_bounded && !at_position) {
            ++p;
            continue;
        }
        const std::size_t f = arrow_length_loose(line, p);
        if (f > 0) {
            std::size_t length = f;
            bool took_extra = false;
            bool position_ok = false;
            if (arrow_length_strict(line, p) == f) {
                position_ok = at_position && tail_after_arrow_fits(line.substr(p + f));
                const std::size_t next = p + f;
                // An 'o' or 'x' right after the arrow may be its end mark or the first letter of a
                // name. Cutting the line after that letter keeps later characters out of the
                // strict match. The letter joins the arrow only if the match grows by exactly one
                // and the tail still fits: with f = 2 at offset 1 in "A--o B", length becomes 3.
                if (next + 1 < line.size() && (line[next] == 'o' || line[next] == 'x') &&
                    arrow_length_strict(line.substr(0, next + 1), p) == f + 1 && at_position &&
                    tail_after_arrow_fits(line.substr(next + 1))) {
                    length = f + 1;
                    took_extra = true;
                    position_ok = true;
                }
            }
            const std::size_t end = p + length;
            const bool right_bounded = end == line.size() || line[end] == ' ' || line[end] == '"';
            bool reported = false;
            // With bounds on both sides a loose match is enough. If the right side is glued, the
            // arrow must not end in a word character unless it is the mark taken above, since that
            // letter could belong to the name.
            if (left_bounded && right_bounded) {
                reported = true;
            } else if (right_bounded) {
                reported = position_ok;
            } else {
                reported = position_ok && (took_extra || !is_word_char(line[end - 1]));
            }
            if (reported) return {line.substr(p, length), p, end, true};
        }
        // A rejected match advances by one byte, not by its length, so a start inside it is still
        // tried.
        ++p;
    }
    return {};
}

bool is_link_line(std::string_view line) {
    const int name_end = leading_name_end(line);
    if (name_end < 0) return false;
    const std::size_t rest = skip_blanks(line, static_cast<std::size_t>(name_end));
    // Only this test looks past a quoted text; the next two ask at the first non-blank after the
    // name.
    if (has_arrow_at(line, skip_blanks(line, skip_closed_quote(line, rest)))) return true;
    if (rest < line.size() && diagram::sequence::is_plantuml_arrow_at(line, rest)) return true;
    return match_state_arrow(line, rest).found;
}

bool line_has_link(std::string_view rest, LinkArrowKind kind) {
    const std::size_t first = skip_blanks(rest, 0);
    switch (kind) {
        case LinkArrowKind::sequence:
            return first < rest.size() && diagram::sequence::is_plantuml_arrow_at(rest, first);
        case LinkArrowKind::state:
            return match_state_arrow(rest, first).found;
        default: break;
    }
    // For the remaining kinds a quoted text may stand before the arrow.
    const std::size_t at = skip_blanks(rest, skip_closed_quote(rest, first));
    if (kind == LinkArrowKind::relation) return has_arrow_at(rest, at);
    return link_arrow_length_at(rest, static_cast<int>(at)) > 0;
}

}  // namespace diagram::parser::plantuml

namespace diagram::plantuml {

std::size_t link_arrow_length(std::string_view text, std::size_t pos) noexcept {
    if (pos >= text.size()) return 0;
    // The two matchers may disagree, so the longer match wins and 0 means that neither matched.
    return std::max(parser::plantuml::arrow_length_strict(text, pos),
                    parser::plantuml::link_arrow_length_at(text, static_cast<int>(pos)));
}

bool is_sequence_message(std::string_view statement) {
    std::size_t at = 0;
    if (!statement.empty() && statement.front() == '"') {
        const std::size_t close = statement.find('"', 1);
        // close == 1 is the empty name "", refused like an unquoted name of no characters.
        if (close == std::string_view::npos || close == 1) return false;
        at = close + 1;
    } else {
        while (at < statement.size() && parser::is_word_char(statement[at])) ++at;
        if (at == 0) return false;
    }
    const auto blanks = [&](std::size_t i) {
        while (i < statement.size() && (statement[i] == ' ' || statement[i] == '\t')) ++i;
        return i;
    };
    at = blanks(at);
    if (at < statement.size() && statement[at] == '"') {
        const std::size_t close = statement.find('"', at + 1);
        // `"A B" "1" -> C` reaches the arrow at offset 10. An unclosed second quote leaves `at` on
        // the quote, and the arrow test is made there.
        if (close != std::string_view::npos) at = blanks(close + 1);
    }
    return at < statement.size() && sequence::is_plantuml_arrow_at(statement, at);
}

}  // namespace diagram::plantuml
