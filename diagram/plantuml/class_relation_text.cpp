/*
 * Takes the text of a class relation apart into its two ends, its arrow and what follows them.
 * Bracket groups and direction words can be cut out of the text first, so that the arrow is one
 * unbroken run when it is searched for and classified. The stripping functions return either the
 * input or a view of the caller's buffer, which must therefore outlive the result. The end and
 * tail readers work on a cursor instead and consume names, multiplicities, roles, colours and the
 * label in written order.
 */
#include "diagram/plantuml/class_relation_text.hpp"

#include "diagram/classdiag/class_arrows.hpp"
#include "diagram/plantuml/arrow_direction.hpp"
#include "diagram/plantuml/arrow_patterns.hpp"
#include "diagram/plantuml/statement_tests.hpp"
#include "diagram/plantuml/color_spec.hpp"
#include "diagram/plantuml/inline_style.hpp"
#include "diagram/plantuml/link_style_parse.hpp"
#include "diagram/text/arrow_spelling.hpp"
#include "diagram/text/plantuml_label_text.hpp"
#include "util/text.hpp"

namespace diagram::parser::plantuml {

namespace {

using diagram::plantuml::LinkStyle;

constexpr bool is_blank(char c) noexcept { return c == ' ' || c == '\t'; }

void advance_by(Cursor& cursor, std::size_t n) {
    for (std::size_t i = 0; i < n && !cursor.at_end(); ++i) cursor.advance();
}

// An absent head stays distinct from a head whose code happens to be zero.
std::optional<std::uint8_t> crow_foot_code(bool present, CrowFoot code) {
    if (!present) return std::nullopt;
    return static_cast<std::uint8_t>(code);
}

// The classification of the arrow between start and end.
void classify(RelationArrow& m) {
    const std::string_view arrow = m.arrow();
    // Only the lookup sees the normalised arrow. The length below is counted on the arrow as
    // written, because normalising may change the run.
    const classdiag::ParsedArrow parsed = classdiag::read_plantuml_arrow(normalize_arrow_runs(arrow));
    m.head = parsed.kind;
    m.other_head = parsed.other_end;
    m.reversed = parsed.target_first;
    m.both_ends = parsed.both_ends;
    m.lollipop = parsed.lollipop;
    m.dotted = parsed.dotted;
    m.left_crow_foot = crow_foot_code(parsed.has_left_head != 0, static_cast<CrowFoot>(parsed.left_head));
    m.right_crow_foot = crow_foot_code(parsed.has_right_head != 0, static_cast<CrowFoot>(parsed.right_head));
    // The count restarts because shorten_arrow passes in a copy that was already classified;
    // otherwise the old length would be added to the new one.
    m.dash_count = 0;
    for (char c : arrow)
        if (diagram::is_line_char(c)) ++m.dash_count;
    m.found = true;
}

}  // namespace

// Finds the colon that starts the label. Colons in quotes or brackets do not count, and "::" is
// passed over as a pair because it separates a member. In "A::x --> B : uses" the result is 11,
// not 1.
std::optional<std::size_t> find_label_colon(std::string_view text) noexcept {
    bool quoted = false;
    bool bracketed = false;
    for (std::size_t i = 0; i < text.size(); ++i) {
        const char c = text[i];
        if (c == '"') {
            quoted = !quoted;
            continue;
        }
        if (quoted) continue;
        if (c == '[') bracketed = true;
        else if (c == ']') bracketed = false;
        else if (c == ':' && !bracketed) {
            if (i + 1 < text.size() && text[i + 1] == ':') {
                ++i;
                continue;
            }
            return i;
        }
    }
    return std::nullopt;
}

// The parts that were understood are applied even when the result is false, which reports only
// that something was left over. A dashed line set earlier is not switched off.
bool apply_arrow_style(std::string_view inner, LinkStyle& style) {
    LinkStyle parsed = parse_link_style(inner);
    parsed.color = parse_inline_color_spec(parsed.color);
    if (parsed.dashed) style.dashed = true;
    style.fill_from(parsed);
    return parsed.all_known;
}

// Removes the bracket groups before the label. A group touching other text is arrow style, and one
// standing free is a qualifier: "A -[#red]-> B" becomes "A --> B", while "A [x] --> B" yields the
// qualifier "x" at position 2. The input must not view out, which is cleared and rewritten here.
std::string_view strip_bracket_groups(std::string_view text, std::string& out, LinkStyle& style,
                                      BracketGroups& groups) {
    const std::optional<std::size_t> colon = find_label_colon(text);
    const std::size_t limit = colon.value_or(text.size());
    if (colon == 0u) return text;
    out.clear();
    bool quoted = false;
    bool cut = false;
    std::size_t kept_from = 0;
    for (std::size_t i = 0; i < limit; ++i) {
        const char c = text[i];
        if (c == '"') quoted = !quoted;
        if (quoted || c != '[') continue;
        const std::size_t close = text.find(']', i + 1);
        if (close == std::string_view::npos || close >= limit) break;
        out.append(text.substr(kept_from, i - kept_from));
        const std::string_view inner = util::trim_ascii(text.substr(i + 1, close - i - 1));
        const bool attached =
            (i > 0 && !is_blank(text[i - 1])) || (close + 1 < text.size() && !is_blank(text[close + 1]));
        if (attached) {
            // Only the first attached group is read as style. Later ones are still cut out, since
            // they would break up the arrow.
            if (!groups.style_seen) groups.style_not_fully_read = !apply_arrow_style(inner, style);
            groups.style_seen = true;
        } else if (!inner.empty()) {
            // The position refers to the stripped text, in which the arrow is later searched, and
            // not to the input.
            groups.qualifiers.push_back({diagram::plantuml::unescape_line_text(inner), out.size()});
        }
        cut = true;
        kept_from = close + 1;
        i = close;
    }
    // Without a cut the input is returned and out is not a usable copy of it.
    if (!cut) return text;
    out.append(text.substr(kept_from));
    return out;
}

// Makes the run around pos uniform after a direction word was removed. If either half was dotted,
// the whole run becomes dotted: "A .left-> B" is joined to "A .-> B" and ends as "A ..> B".
void normalize_dash_run(std::string& text, std::size_t pos) {
    if (pos >= text.size() || !diagram::is_line_char(text[pos])) return;
    std::size_t first = pos;
    while (first > 0 && diagram::is_line_char(text[first - 1])) --first;
    std::size_t last = pos;
    while (last + 1 < text.size() && diagram::is_line_char(text[last + 1])) ++last;
    // With no dot in the rest of the text the search gives npos, which is larger than last, so one
    // comparison covers both cases.
    if (text.find('.', first) > last) return;
    for (std::size_t i = first; i <= last; ++i) text[i] = '.';
}

// Cuts out the first direction word with a line character on both sides, so a class merely called
// "left" is not affected. "A -left-> B" becomes "A --> B", and the recorded position 3 is where
// the two halves meet.
std::string_view strip_direction_word(std::string_view text, std::string& out, DirectionWordInfo& info) {
    const std::optional<std::size_t> colon = find_label_colon(text);
    const std::size_t limit = colon.value_or(text.size());
    if (colon == 0u) return text;
    bool quoted = false;
    for (std::size_t i = 0; i < limit; ++i) {
        const char c = text[i];
        if (c == '"') quoted = !quoted;
        if (quoted || !diagram::is_line_char(c)) continue;
        const auto word = match_direction_word(text, i + 1);
        if (!word) continue;
        const std::size_t after = i + 1 + word->length;
        if (after >= limit || !diagram::is_line_char(text[after])) continue;
        out.assign(text.substr(0, i + 1));
        out.append(text.substr(after));
        normalize_dash_run(out, i + 1);
        info = {word->direction, i + 1};
        return out;
    }
    return text;
}

RelationArrow classify_arrow_in(std::string_view text) {
    RelationArrow m;
    m.text = text;
    // Every arrow holds a '-' or a '.': most statements are passed over here.
    if (text.find_first_of("-.") == std::string_view::npos) return m;
    const LinkArrowSpan span = find_link_arrow(text);
    if (!span.found) return m;
    m.start = span.start;
    m.end = span.end;
    classify(m);
    return m;
}

RelationArrow locate_arrow(std::string_view text, std::string& out) {
    DirectionWordInfo info;
    const std::string_view stripped = strip_direction_word(text, out, info);
    if (info.direction != EdgeDirectionHint::None) {
        RelationArrow m = classify_arrow_in(stripped);
        // The joint must lie strictly inside the arrow that was found. Otherwise the word came
        // from elsewhere in the text, and the search is repeated on the original without a
        // direction.
        if (m.found && m.start < info.position && info.position < m.end) {
            m.direction = info.direction;
            return m;
        }
    }
    return classify_arrow_in(text);
}

// Offers a second reading where the last character of the arrow may be the first letter of a name.
// In "A--order" an arrow "--o" ending at 4 becomes "--" ending at 3, leaving "order" whole. There
// is no such reading unless the shorter text is a complete arrow by itself.
std::optional<RelationArrow> shorten_arrow(const RelationArrow& match) {
    const std::string_view arrow = match.arrow();
    if (arrow.size() <= 1) return std::nullopt;
    const char last = arrow.back();
    if (last != 'o' && last != 'x' && last != '0') return std::nullopt;
    const std::string_view shorter = arrow.substr(0, arrow.size() - 1);
    if (arrow_length_strict(shorter, 0) != shorter.size()) return std::nullopt;
    RelationArrow out = match;
    out.end = match.end - 1;
    classify(out);
    return out;
}

// Gives 1 for a circle at the left end, 2 for the right end and 0 for none. The left is tested
// first and wins if both are there.
int lollipop_side(const RelationArrow& match) noexcept {
    const std::string_view arrow = match.arrow();
    if (arrow.size() < 2) return 0;
    if (arrow.starts_with("()")) return 1;
    if (arrow.ends_with("()")) return 2;
    return 0;
}

// The end of the text counts as blank, so callers need no bounds check of their own.
bool is_blank_at(std::string_view text, std::size_t pos) noexcept { return pos >= text.size() || is_blank(text[pos]); }

// On failure the cursor does not move, so the caller can try another reading. The content is
// returned raw.
std::optional<std::string> read_quoted(Cursor& cursor) {
    const std::string_view rest = cursor.rest_of_line();
    if (rest.empty() || rest.front() != '"') return std::nullopt;
    const std::size_t close = rest.find('"', 1);
    if (close == std::string_view::npos) return std::nullopt;
    std::string inner(rest.substr(1, close - 1));
    advance_by(cursor, close + 1);
    return inner;
}

std::string read_until(Cursor& cursor, std::string_view stop_chars) {
    const std::string_view rest = cursor.rest_of_line();
    // If no stop character occurs, the search gives npos and the minimum turns it into the rest of
    // the line. The stop character itself is not consumed.
    const std::size_t stop = std::min(rest.find_first_of(stop_chars), rest.size());
    if (stop == 0) return {};
    std::string out(rest.substr(0, stop));
    advance_by(cursor, stop);
    return out;
}

std::string read_role(Cursor& cursor) {
    if (cursor.peek() != '/') return {};
    cursor.advance();
    if (cursor.peek() == '"') {
        if (const auto quoted = read_quoted(cursor)) return diagram::plantuml::unescape_line_text(*quoted);
        return {};
    }
    return diagram::plantuml::unescape_line_text(read_until(cursor, " \t\""));
}

// A single colon ends an unquoted member, so "::x: uses" gives "x" and leaves the label for
// read_relation_tail. Unlike roles, members are not unescaped.
std::string read_member(Cursor& cursor) {
    if (!cursor.rest_of_line().starts_with("::")) return {};
    advance_by(cursor, 2);
    if (const auto quoted = read_quoted(cursor)) return *quoted;
    return read_until(cursor, " \t:\"");
}

std::string read_end_name(Cursor& cursor) {
    cursor.skip_blanks();
    if (cursor.peek() == '"') return read_quoted(cursor).value_or(std::string());
    const std::size_t start = cursor.pos;
    const std::size_t length = cursor.consume_token(TokenClass::BareValue);
    return std::string(cursor.text().substr(start, length));
}

// Decides whether a quoted text before the target is a multiplicity or the name itself. It is a
// multiplicity only if something else follows: "1" before B is one, but a quoted B followed by a
// colon, a colour or the line end is the name. The cursor is restored either way.
bool is_multiplicity_ahead(Cursor& cursor) {
    const CursorMark mark = cursor.mark();
    cursor.skip_blanks();
    bool ahead = false;
    if (read_quoted(cursor)) {
        cursor.skip_blanks();
        const char next = cursor.peek();
        ahead = !cursor.at_end() && next != '\n' && next != '\r' && next != ':' && next != '#';
    }
    cursor.restore(mark);
    return ahead;
}

RelationEnd read_relation_end(Cursor& cursor, RelationSide side) {
    RelationEnd end;
    auto read_multiplicity_and_role = [&] {
        cursor.skip_blanks();
        if (const auto quoted = read_quoted(cursor)) end.multiplicity = diagram::plantuml::unescape_line_text(*quoted);
        end.role = read_role(cursor);
    };
    // The two sides mirror each other, because multiplicity and role stand next to the arrow. The
    // source has them after its name and member, the target before.
    if (side == RelationSide::target) {
        if (cursor.peek() == '/' || is_multiplicity_ahead(cursor)) read_multiplicity_and_role();
        end.name = read_end_name(cursor);
        end.member = read_member(cursor);
    } else {
        end.name = read_end_name(cursor);
        end.member = read_member(cursor);
        read_multiplicity_and_role();
    }
    cursor.skip_blanks();
    return end;
}

// Reads colour, stereotype and label in that order. Style that is only partly understood is
// flagged and the remainder of the line is still read.
RelationTail read_relation_tail(TokenStream& reader, LinkStyle& style) {
    RelationTail tail;
    Cursor& cursor = reader.scanner().cursor();
    if (const std::optional<InlineStyleSpec> spec = read_color_clause(reader)) {
        if (!apply_to_link_style(*spec, style)) tail.style_not_fully_read = true;
        cursor.skip_blanks();
    }
    if (const std::optional<StereotypeClause> group = read_stereotype_clause(reader)) {
        if (!group->closed || group->stereotypes.size() > 1) tail.style_not_fully_read = true;
        // Only the first stereotype is kept; further ones, or a group without its end, set the
        // flag above.
        if (!group->stereotypes.empty()) style.third_text = group->stereotypes.front();
        if (!reader.has_pending()) cursor.skip_blanks();
    }
    // The clause readers may have looked one token ahead. It must return to the cursor before the
    // raw text is read, or the colon of the label could be missed.
    reader.rewind_pending();
    cursor.skip_blanks();
    const std::string_view rest = util::trim_ascii_right(cursor.rest_of_line());
    if (!rest.empty() && rest.front() == ':') {
        tail.label = diagram::plantuml::unescape_line_text(util::trim_ascii(rest.substr(1)));
        advance_by(cursor, rest.size());
    } else {
        // Text that does not start with a colon is not consumed, only reported, so the caller
        // decides what to do with it.
        tail.unread = !rest.empty();
    }
    return tail;
}

}  // namespace diagram::parser::plantuml
