/*
 * Reads and writes the arrows that join two elements in PlantUML text. Reading runs from left to
 * right over one position that moves forward: a left end, a run of line characters, optional
 * style, circle and direction, a second run, then a right end. The raw result serves length and
 * whole-text checks, or is condensed into a summary of line kind, arrowheads and cardinalities.
 * Writing goes the other way, from a summary to a short arrow, with the interface circle put in as
 * a separate step. Reading and writing use separate spelling tables, so a new arrowhead has to be
 * entered in both.
 */
#include "diagram/plantuml/link_arrow.hpp"

#include <algorithm>
#include <array>
#include <limits>

#include "diagram/plantuml/arrow_direction.hpp"
#include "diagram/plantuml/cardinality_marker.hpp"

namespace diagram::parser::plantuml {

namespace {

using model::Arrowhead;

struct Spelling {
    std::string_view text;
    Arrowhead code;
};

// Reading order: the first spelling the text starts with wins.
constexpr std::array<Spelling, 16> kLeftEnds{{
    {"<|:", Arrowhead::DottedTriangle}, {"<||", Arrowhead::BarredTriangle}, {"<|", Arrowhead::HollowTriangle},
    {"<<", Arrowhead::Open},            {"<_", Arrowhead::Filled},          {"0)", Arrowhead::BallSocket},
    {"<", Arrowhead::Filled},           {")", Arrowhead::Lollipop},         {"*", Arrowhead::FilledDiamond},
    {"@", Arrowhead::FilledCircle},     {"+", Arrowhead::CircledPlus},      {"#", Arrowhead::Square},
    {"^", Arrowhead::HollowTriangle},   {"0", Arrowhead::Circle},           {"o", Arrowhead::HollowDiamond},
    {"x", Arrowhead::Cross},
}};

// Order matters where one spelling begins another: ">>" stands before ">" and "(0" before "(",
// otherwise the shorter one would match and leave the rest of the end unread.
constexpr std::array<Spelling, 18> kRightEnds{{
    {":|>", Arrowhead::DottedTriangle}, {"||>", Arrowhead::BarredTriangle}, {"|>", Arrowhead::HollowTriangle},
    {">>", Arrowhead::Open},            {"(0", Arrowhead::BallSocket},      {"\\\\", Arrowhead::HalfArrowLeft},
    {"//", Arrowhead::HalfArrowRight},  {"_>", Arrowhead::Filled},          {">", Arrowhead::Filled},
    {"(", Arrowhead::Lollipop},         {"*", Arrowhead::FilledDiamond},    {"@", Arrowhead::FilledCircle},
    {"+", Arrowhead::CircledPlus},      {"#", Arrowhead::Square},           {"^", Arrowhead::HollowTriangle},
    {"0", Arrowhead::Circle},           {"o", Arrowhead::HollowDiamond},    {"x", Arrowhead::Cross},
}};

// Bytes from 128 up count as word bytes, so a multi-byte UTF-8 letter is treated like an ASCII one
// when looking for word edges.
constexpr bool is_word_byte(char c) noexcept {
    return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '_' ||
           static_cast<unsigned char>(c) >= 128;
}

constexpr bool is_blank(char c) noexcept { return c == ' ' || c == '\t'; }

bool body_at(std::string_view text, std::size_t pos) noexcept {
    return pos < text.size() && is_link_body_char(text[pos]);
}

// Length of the run of body characters at pos; notes the line kinds seen.
std::size_t body_run(std::string_view text, std::size_t pos, LinkArrow& arrow) noexcept {
    std::size_t end = pos;
    while (body_at(text, end)) {
        // The flags are set and not cleared, so they add up over both runs of an arrow, and one
        // that mixes characters can have several set; summarize_link_arrow decides which wins.
        arrow.dotted = arrow.dotted || text[end] == '.';
        arrow.double_line = arrow.double_line || text[end] == '=';
        arrow.wavy = arrow.wavy || text[end] == '~';
        ++end;
    }
    return end - pos;
}

// Position of the ']' closing a '[' at pos with something between them and
// no '[' or line break inside; npos when there is none.
std::size_t bracket_close(std::string_view text, std::size_t pos) noexcept {
    if (pos >= text.size() || text[pos] != '[') return std::string_view::npos;
    for (std::size_t i = pos + 1; i < text.size(); ++i) {
        const char c = text[i];
        // An empty pair "[]" is refused; "[a]" at position 0 gives 2.
        if (c == ']') return i > pos + 1 ? i : std::string_view::npos;
        if (c == '[' || c == '\n' || c == '\r') return std::string_view::npos;
    }
    return std::string_view::npos;
}

std::string_view rest_of_line(std::string_view text, std::size_t pos) noexcept {
    if (pos >= text.size()) return {};
    const std::string_view rest = text.substr(pos);
    // When there is no line break, find gives npos and substr keeps the whole rest. The cut keeps
    // a right end from being matched across into the next line.
    return rest.substr(0, rest.find('\n'));
}

// A direction word at pos that a body character or '[' follows.
std::optional<DirectionMatch> direction_in_arrow(std::string_view text, std::size_t pos) noexcept {
    const auto word = match_direction_word(text, pos);
    if (!word) return std::nullopt;
    const std::size_t after = pos + word->length;
    // Without this check, an element name that begins with a direction word right after the line
    // would be taken as part of the arrow.
    if (body_at(text, after) || (after < text.size() && text[after] == '[')) return word;
    return std::nullopt;
}

// A bracketed style at pos that belongs to the arrow; moves pos past it.
bool take_style(std::string_view text, std::size_t& pos, LinkArrow& arrow) {
    const std::size_t close = bracket_close(text, pos);
    if (close == std::string_view::npos) return false;
    const std::size_t after = close + 1;
    // A bracket is a style when more of the arrow follows it: a line character, a circle, a
    // direction word or a right end. Otherwise pos and arrow stay unchanged and the bracket is
    // left for the caller.
    const bool belongs = body_at(text, after) || !match_interface_circle(text, after).empty() ||
                         direction_in_arrow(text, after).has_value() ||
                         !match_right_end(rest_of_line(text, after)).text.empty();
    if (!belongs) return false;
    // In "-[bold]->" with pos 1, close is 6, the style becomes "bold" and pos moves to 7, the
    // second '-'.
    arrow.style = text.substr(pos + 1, close - pos - 1);
    pos = after;
    return true;
}

LinkEnd match_left_end(std::string_view rest) {
    LinkEnd end;
    for (const Spelling& s : kLeftEnds) {
        // The line character after the spelling is required, so an ordinary "o" or "x" that merely
        // begins a word is not taken as an end.
        if (rest.starts_with(s.text) && s.text.size() < rest.size() && is_link_body_char(rest[s.text.size()])) {
            end.text = rest.substr(0, s.text.size());
            end.decoration = s.code;
            break;
        }
    }
    // A crow's foot marker replaces the arrowhead only when it is longer. The end then carries a
    // cardinality and its decoration is None.
    const auto marker = crows_foot_marker(rest, ArrowSide::Left);
    if (marker && marker->length < rest.size() && is_link_body_char(rest[marker->length]) &&
        marker->length > end.text.size()) {
        end = LinkEnd{rest.substr(0, marker->length), Arrowhead::None, marker->code, true};
    }
    return end;
}

// Caps the value before the cast, so a huge length becomes the int32 maximum instead of wrapping
// to a negative number.
std::int32_t clamp_to_int32(std::size_t value) noexcept {
    return static_cast<std::int32_t>(std::min<std::size_t>(value, std::numeric_limits<std::int32_t>::max()));
}

}  // namespace

LinkEnd match_right_end(std::string_view rest) {
    LinkEnd end;
    if (rest.size() == 1) {
        for (const Spelling& s : kRightEnds) {
            if (s.text == rest) {
                end.text = rest;
                end.decoration = s.code;
                break;
            }
        }
    } else {
        for (const Spelling& s : kRightEnds) {
            if (!rest.starts_with(s.text)) continue;
            // In "--order" the "o" is the first letter of a name, not a diamond; "--o Order" still
            // matches because a blank follows.
            if (s.text == "o" && rest.size() > 1 && is_word_byte(rest[1])) continue;
            end.text = rest.substr(0, s.text.size());
            end.decoration = s.code;
            break;
        }
    }
    const auto marker = crows_foot_marker(rest, ArrowSide::Right);
    // On equal length the arrowhead found above stays.
    if (marker && marker->length > end.text.size()) {
        end = LinkEnd{rest.substr(0, marker->length), model::Arrowhead::None, marker->code, true};
    }
    return end;
}

std::string_view match_interface_circle(std::string_view text, std::size_t pos) {
    if (pos >= text.size()) return {};
    const std::string_view rest = text.substr(pos);
    for (const std::string_view circle : {"(0)", "(0", "0)", "0"}) {
        // The circle must sit inside the line. In "-(0-" the "(0" is a circle, but in "--(0" no
        // line character follows, so it is left for match_right_end, which reads it as an
        // arrowhead.
        if (rest.starts_with(circle) && body_at(rest, circle.size())) return rest.substr(0, circle.size());
    }
    return {};
}

// Traced on "<|-[bold]->" from 0: left end 2, first run 1, bracket 6, second run 1, right end 1,
// so length is 11.
LinkArrow parse_link_arrow(std::string_view text, std::size_t pos) {
    LinkArrow arrow;
    if (pos >= text.size()) return arrow;
    arrow.left = match_left_end(text.substr(pos));

    std::size_t at = pos + arrow.left.text.size();
    const std::size_t first_run = body_run(text, at, arrow);
    // Without a line character there is no arrow, so the left end already matched is dropped with
    // the rest.
    if (first_run == 0) return LinkArrow{};
    arrow.line_before = text.substr(at, first_run);
    at += first_run;

    // A style may stand before the circle, after it, or after the direction word, but one is taken
    // at most; styled guards the later tries so that a second bracket cannot overwrite the first.
    bool styled = take_style(text, at, arrow);
    arrow.circle = match_interface_circle(text, at);
    at += arrow.circle.size();
    if (!styled) styled = take_style(text, at, arrow);
    if (const auto word = direction_in_arrow(text, at)) {
        arrow.direction = word->direction;
        at += word->length;
        if (!styled) take_style(text, at, arrow);
    }

    // This run may be empty, as in "-->", where the first run has already taken both characters.
    const std::size_t second_run = body_run(text, at, arrow);
    arrow.line_after = text.substr(at, second_run);
    at += second_run;
    arrow.right = match_right_end(rest_of_line(text, at));
    at += arrow.right.text.size();

    arrow.length = at - pos;
    arrow.found = true;
    return arrow;
}

// Returns 0 when no arrow may start at pos, including a negative pos or one past the end.
std::size_t link_arrow_length_at(std::string_view text, int pos) {
    if (pos < 0 || static_cast<std::size_t>(pos) >= text.size()) return 0;
    const auto p = static_cast<std::size_t>(pos);
    if (is_word_byte(text[p])) {
        // An arrow may not start inside a word, nor as the first word of a line.
        std::size_t i = p;
        while (i > 0 && is_blank(text[i - 1])) --i;
        if (i == 0 || text[i - 1] == '\n' || text[i - 1] == '\r') return 0;
        // With i equal to p no blank was skipped, so the byte before belongs to the same word: the
        // last "o" of "Foo--" starts no arrow, while the lone one in "Foo o-- Bar" does.
        if (i == p && is_word_byte(text[i - 1])) return 0;
    }
    const LinkArrow arrow = parse_link_arrow(text, p);
    if (!arrow.found) return 0;
    const bool bare = arrow.length == 1 && arrow.left.text.empty() && arrow.right.text.empty() &&
                      arrow.circle.empty() && arrow.style.empty() && arrow.direction == EdgeDirectionHint::None;
    // A single line character needs a blank on both sides: "A - B" gives 1, while "a-b" gives 0,
    // as does one at either edge of the text.
    if (bare && !(p > 0 && is_blank(text[p - 1]) && p + 1 < text.size() && is_blank(text[p + 1]))) return 0;
    return arrow.length;
}

bool is_whole_link_arrow(std::string_view text) {
    const LinkArrow arrow = parse_link_arrow(text, 0);
    return arrow.found && arrow.length == text.size();
}

LinkArrowSummary summarize_link_arrow(std::string_view text) {
    LinkArrowSummary summary;
    const LinkArrow arrow = parse_link_arrow(text, 0);
    if (!arrow.found) {
        // Text that does not parse is summarized as a plain filled arrowhead, with the other
        // fields at their defaults.
        summary.head = model::Arrowhead::Filled;
        return summary;
    }
    // Wavy wins over dotted, and dotted over double, when an arrow mixes line characters.
    summary.line_kind = arrow.wavy          ? LinkLineKind::Wavy
                        : arrow.dotted      ? LinkLineKind::Dotted
                        : arrow.double_line ? LinkLineKind::Double
                                            : LinkLineKind::Solid;
    summary.wavy = arrow.wavy;
    // An arrowhead on the left alone is stored as the head with reversed set, so "<--" gives a
    // filled head and leaves tail at its default. "<-->" fills both and is not reversed. A
    // cardinality marker has decoration None and so does not count as an arrowhead here.
    if (arrow.left.decoration != model::Arrowhead::None && arrow.right.decoration == model::Arrowhead::None) {
        summary.head = arrow.left.decoration;
        summary.reversed = true;
    } else {
        summary.tail = arrow.left.decoration;
        summary.head = arrow.right.decoration;
    }
    summary.direction = arrow.direction;
    summary.left_cardinality = arrow.left.cardinality;
    summary.has_left_cardinality = arrow.left.has_cardinality;
    summary.right_cardinality = arrow.right.cardinality;
    summary.has_right_cardinality = arrow.right.has_cardinality;
    summary.style = arrow.style;
    // Counts line characters alone, without ends, style, circle or direction: "<|-[bold]->" gives
    // 2.
    summary.line_length = clamp_to_int32(arrow.line_before.size() + arrow.line_after.size());
    return summary;
}

EdgeMiddleGlyph interface_kind_of_arrow(std::string_view text, bool mirrored) {
    const std::string_view circle = parse_link_arrow(text, 0).circle;
    EdgeMiddleGlyph kind = EdgeMiddleGlyph::None;
    if (circle == "0") kind = EdgeMiddleGlyph::Ball;
    else if (circle == "(0") kind = EdgeMiddleGlyph::BallSocketSource;
    else if (circle == "0)") kind = EdgeMiddleGlyph::BallSocketTarget;
    else if (circle == "(0)") kind = EdgeMiddleGlyph::BallInSockets;
    return mirrored ? diagram::plantuml::mirror_interface_kind(kind) : kind;
}

}  // namespace diagram::parser::plantuml

namespace diagram::plantuml {

namespace {

// Writers' spellings by arrowhead; empty where a side has none.
constexpr std::array<std::string_view, 17> kLeftSpelling = {
    "", "<", "<<", "<|", "x", "0", ")", "@", "o", "*", "#", "+", "<||", "<|:", "0)", "", "",
};
// Indexed by the numeric value of Arrowhead, so the entries must keep the enumerator order, in
// step with kLeftSpelling. The last two, the half arrows, have a spelling on this side only.
constexpr std::array<std::string_view, 17> kRightSpelling = {
    "", ">", ">>", "|>", "x", "0", "(", "@", "o", "*", "#", "+", "||>", ":|>", "(0", "\\\\", "//",
};

std::string_view spelling(const std::array<std::string_view, 17>& table, model::Arrowhead head) noexcept {
    const auto code = static_cast<std::size_t>(head);
    return code < table.size() ? table[code] : std::string_view{};
}

// Inverse of the mapping in interface_kind_of_arrow; the two must agree for a circle to survive
// writing and reading.
std::string_view circle_text(EdgeMiddleGlyph kind) noexcept {
    switch (kind) {
        case EdgeMiddleGlyph::Ball: return "0";
        case EdgeMiddleGlyph::BallSocketSource: return "(0";
        case EdgeMiddleGlyph::BallSocketTarget: return "0)";
        case EdgeMiddleGlyph::BallInSockets: return "(0)";
        default: return {};
    }
}

}  // namespace

// Writes tail, two line characters and head: a hollow triangle tail on a dotted line with no head
// gives "<|..". The reversed flag, direction, style, cardinalities and line_length are not read
// here, so a caller that needs them must handle them itself.
std::string link_arrow_text(const diagram::parser::plantuml::LinkArrowSummary& summary) {
    char body = '-';
    switch (summary.line_kind) {
        case diagram::parser::plantuml::LinkLineKind::Dotted: body = '.'; break;
        case diagram::parser::plantuml::LinkLineKind::Double: body = '='; break;
        case diagram::parser::plantuml::LinkLineKind::Wavy: body = '~'; break;
        default: break;
    }
    std::string out(spelling(kLeftSpelling, summary.tail));
    out.append(2, body);
    out += spelling(kRightSpelling, summary.head);
    return out;
}

std::string insert_interface_circle(std::string arrow, EdgeMiddleGlyph kind) {
    const std::string_view circle = circle_text(kind);
    if (circle.empty()) return arrow;
    const auto first = std::find_if(arrow.begin(), arrow.end(), diagram::parser::plantuml::is_link_body_char);
    if (first == arrow.end()) return arrow;
    // Goes in after the first line character, so "-->" with a ball becomes "-0->", which leaves
    // the line character that match_interface_circle needs behind the circle.
    std::size_t at = static_cast<std::size_t>(first - arrow.begin()) + 1;
    // Steps past a style so the circle does not split the line from its bracket: "-[bold]->"
    // becomes "-[bold]0->".
    if (at < arrow.size() && arrow[at] == '[') {
        const std::size_t close = arrow.find(']', at + 1);
        if (close != std::string::npos) at = close + 1;
    }
    arrow.insert(at, circle);
    return arrow;
}

}  // namespace diagram::plantuml
