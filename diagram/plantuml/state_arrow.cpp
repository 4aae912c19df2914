/*
 * Matches state arrows at a given position and writes them back out as text. An arrow is a run of
 * dashes, an optional middle with styles and a direction, and perhaps more dashes, with its head
 * at the left or the right. The helpers move an offset along as they match, and the matcher sets
 * found and length only once the whole arrow is accepted.
 */
#include "diagram/plantuml/state_arrow.hpp"

#include "diagram/parser/cursor.hpp"
#include "diagram/parser/line_utils.hpp"
#include "diagram/plantuml/arrow_direction.hpp"
#include "diagram/plantuml/arrow_patterns.hpp"

namespace diagram::parser::plantuml {

namespace {

std::int32_t dashes_at(std::string_view text, std::size_t& at) noexcept {
    std::int32_t n = 0;
    while (at < text.size() && text[at] == '-') {
        ++at;
        // The count stops at its maximum, but the offset still passes over every dash.
        if (n < INT32_MAX) ++n;
    }
    return n;
}

// The contents of a closed bracket group at `at`, `at` moved past it.
std::string_view take_bracket_group(std::string_view text, std::size_t& at) noexcept {
    const std::size_t after = skip_bracket_group(text, at);
    if (after == at) return {};
    // The two brackets are left out: for "[#red]" at 0, after is 6 and the inside is 4 characters
    // long.
    const std::string_view inside = text.substr(at + 1, after - at - 2);
    at = after;
    return inside;
}

void take_middle(StateArrow& arrow, const ArrowMiddle& middle) noexcept {
    arrow.direction = middle.direction;
    arrow.style_before = middle.style_before;
    arrow.style_after = middle.style_after;
}

}  // namespace

// Each part is optional and the order is fixed: style, direction word, style. When none is there,
// end equals pos.
ArrowMiddle parse_arrow_middle(std::string_view text, std::size_t pos) noexcept {
    ArrowMiddle middle;
    std::size_t at = pos;
    middle.style_before = take_bracket_group(text, at);
    if (const auto word = match_direction_word(text, at)) {
        middle.direction = word->direction;
        at += word->length;
    }
    middle.style_after = take_bracket_group(text, at);
    middle.end = at;
    return middle;
}

StateArrow match_state_arrow(std::string_view text, std::size_t pos) noexcept {
    StateArrow arrow;
    if (pos >= text.size()) return arrow;
    std::size_t at = pos;
    if (text[at] == '<') {
        ++at;
        const std::int32_t before = dashes_at(text, at);
        const ArrowMiddle middle = parse_arrow_middle(text, at);
        std::size_t end = middle.end;
        const std::int32_t after = dashes_at(text, end);
        if (after > 0) {
            take_middle(arrow, middle);
            arrow.dash_count = before > INT32_MAX - after ? INT32_MAX : before + after;
            // Dashes after the middle confirm that it belongs to the arrow. Without them, in
            // "<-up", the arrow ends after "<-" and the rest is left as text.
            at = end;
        } else if (before > 0) {
            arrow.dash_count = before;
        } else {
            return arrow;
        }
        // Heads at both ends, as in "<-->", are not a state arrow.
        if (at < text.size() && text[at] == '>') return StateArrow{};
        if (at < text.size() && text[at] == 'x') {
            const std::size_t next = skip_blanks_from(text, at + 1);
            // The "x" is an arrow end only if a target follows; in a bare "<--x" it is left for
            // the caller to read.
            if (next < text.size() && (diagram::parser::is_word_char(text[next]) || text[next] == '[' || text[next] == '=')) {
                arrow.cross_end = true;
                ++at;
            }
        }
        arrow.reversed = true;
    } else {
        const std::int32_t before = dashes_at(text, at);
        if (before == 0) return arrow;
        const ArrowMiddle middle = parse_arrow_middle(text, at);
        at = middle.end;
        const std::int32_t after = dashes_at(text, at);
        if (at >= text.size() || text[at] != '>') return arrow;
        ++at;
        // The blank is required so that "->other" keeps its "o" as part of the name.
        if (at + 1 < text.size() && text[at] == 'o' && blank_kind(text[at + 1]).blank) {
            arrow.circle_end = true;
            ++at;
        }
        take_middle(arrow, middle);
        // Comparing before adding avoids signed overflow; "-up->" gives 1 + 1 = 2.
        arrow.dash_count = before > INT32_MAX - after ? INT32_MAX : before + after;
    }
    arrow.length = at - pos;
    arrow.found = true;
    return arrow;
}

}  // namespace diagram::parser::plantuml

namespace diagram::plantuml {

// Writes the arrow in its forward form, so a cross goes in front of the dashes. A blank must
// follow a circle's "o" for match_state_arrow to recognise it again.
std::string state_arrow_text(EdgeDirectionHint direction, std::int32_t link_length, std::string_view style, bool cross,
                             bool circle) {
    std::string out = cross ? "x" : "";
    out += rebuild_arrow("->", dash_count_for_link_length(direction, link_length), direction, style);
    if (circle) out += 'o';
    return out;
}

}  // namespace diagram::plantuml
