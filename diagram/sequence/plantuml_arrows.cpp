/*
 * Reads a PlantUML sequence arrow at a position in a text, and writes an arrow back as text. One
 * table ties a head to its spelling at either end and to the kinds it gives with one dash or with
 * more, and both directions work from it. The reader consumes slant, marker, head, dashes with an
 * optional bracketed style, head, marker and slant from left to right; the writer puts its pieces
 * out in matching order.
 */
#include "diagram/sequence/plantuml_arrows.hpp"

#include "diagram/plantuml/link_style_text.hpp"
#include "util/text.hpp"

#include <array>

namespace diagram::sequence {

namespace {

using H = PlantumlArrowHead;
using K = ArrowKind;

// row_of indexes this table by the enumerator's value, so the rows must stand in enum order. The
// ends mirror each other: "/" is half_upper on the left but half_lower on the right.
constexpr std::array<PlantumlArrowHeadRow, 7> kHeads{{
    {H::none, "", "", K::solid, K::dashed},
    {H::plain, "<", ">", K::solid, K::dashed},
    {H::double_, "<<", ">>", K::sync, K::return_},
    {H::half_upper, "/", "\\", K::half_upper, K::half_upper_dashed},
    {H::half_upper_thin, "//", "\\\\", K::half_upper_thin, K::half_upper_thin_dashed},
    {H::half_lower, "\\", "/", K::half_lower, K::half_lower_dashed},
    {H::half_lower_thin, "\\\\", "//", K::half_lower_thin, K::half_lower_thin_dashed},
}};

// Two-character pieces first, so that they win over their one-character prefix.
constexpr std::array<H, 6> kTryOrder{H::double_, H::half_upper_thin, H::half_lower_thin,
                                     H::plain,   H::half_upper,      H::half_lower};

const PlantumlArrowHeadRow& row_of(H head) noexcept { return kHeads[static_cast<std::size_t>(head)]; }

bool is_identifier_char(char c) noexcept {
    // Bytes from 0x80 up count as part of a name, which covers UTF-8 letters; the cast is needed
    // because plain char may be signed.
    return util::is_ascii_alnum(c) || c == '_' || static_cast<unsigned char>(c) >= 0x80;
}

ArrowMarker marker_of(char c) noexcept {
    if (c == 'x') return ArrowMarker::cross;
    if (c == 'o') return ArrowMarker::circle;
    return ArrowMarker::none;
}

std::string_view marker_text(ArrowMarker m) noexcept {
    if (m == ArrowMarker::cross) return "x";
    if (m == ArrowMarker::circle) return "o";
    return {};
}

void append_slant(std::string& out, std::int32_t slant) {
    // Negative means that no slant was given; 0 is a value and is written as "(0)".
    if (slant < 0) return;
    out.push_back('(');
    out += util::decimal_text(slant);
    out.push_back(')');
}

}  // namespace

std::span<const PlantumlArrowHeadRow> plantuml_arrow_heads() noexcept { return std::span(kHeads).subspan(1); }

std::pair<ArrowMarker, ArrowMarker> PlantumlArrow::end_markers() const noexcept {
    // The second marker belongs to the end with the head: "x<-o" gives circle, then cross.
    if (head_written_left) return {right_marker, left_marker};
    return {left_marker, right_marker};
}

PlantumlArrowHeadMatch read_plantuml_arrow_head(std::string_view text, std::size_t pos, bool left_end) noexcept {
    if (pos >= text.size()) return {};
    const std::string_view rest = text.substr(pos);
    for (H head : kTryOrder) {
        const std::string_view piece = left_end ? row_of(head).left_text : row_of(head).right_text;
        if (rest.starts_with(piece)) return {head, piece.size()};
    }
    return {};
}

// Returns the number of characters consumed, 4 for "(12)", or 0 when no number in parentheses
// stands at pos. On 0 the value stays untouched, so the second call in read_plantuml_arrow keeps a
// slant that was read in front.
std::size_t read_slant_number(std::string_view text, std::size_t pos, std::int32_t& value) noexcept {
    if (pos >= text.size() || text[pos] != '(') return 0;
    std::size_t end = pos + 1;
    while (end < text.size() && util::is_ascii_digit(text[end])) ++end;
    if (end >= text.size() || text[end] != ')') return 0;
    const std::optional<std::int32_t> number = util::parse_int(text.substr(pos + 1, end - pos - 1));
    if (!number) return 0;
    value = *number;
    return end + 1 - pos;
}

std::optional<PlantumlArrow> read_plantuml_arrow(std::string_view t, std::size_t s) {
    const std::size_t n = t.size();
    if (s >= n) return std::nullopt;
    PlantumlArrow arrow;
    std::int32_t slant = -1;
    std::size_t p = s + read_slant_number(t, s, slant);
    const bool leading_slant = p != s;

    if (p < n && marker_of(t[p]) != ArrowMarker::none) arrow.left_marker = marker_of(t[p++]);
    const PlantumlArrowHeadMatch left = read_plantuml_arrow_head(t, p, true);
    p += left.length;
    if (p >= n) return std::nullopt;

    // Dashes before and after the style add up: "-[#red]>" has one and is solid, "-[#red]->" has
    // two and is dashed.
    std::size_t dashes = 0;
    while (p < n && t[p] == '-') ++p, ++dashes;
    if (dashes == 0) return std::nullopt;
    std::string_view style_text;
    if (p < n && t[p] == '[') {
        const std::size_t close = t.find(']', p + 1);
        if (close == std::string_view::npos) return std::nullopt;
        style_text = t.substr(p + 1, close - p - 1);
        p = close + 1;
        while (p < n && t[p] == '-') ++p, ++dashes;
    }

    const PlantumlArrowHeadMatch right = read_plantuml_arrow_head(t, p, false);
    p += right.length;
    // An "x" or "o" directly before a name character belongs to the name: "->order" has no marker,
    // "->o B" has a circle.
    if (p < n && marker_of(t[p]) != ArrowMarker::none && (p + 1 == n || !is_identifier_char(t[p + 1]))) {
        arrow.right_marker = marker_of(t[p++]);
    }
    p += read_slant_number(t, p, slant);

    const bool more = dashes >= 2;
    auto kind_of = [more](H head) { return more ? row_of(head).more_dashes : row_of(head).one_dash; };
    K kind;
    if (left.head != H::none && right.head != H::none) {
        // Equal heads make the arrow bidirectional, as in "<->". With different heads the right
        // one decides, so "<<->" takes the kind of ">".
        kind = left.head == right.head ? (more ? K::bidir_dashed : K::bidir) : kind_of(right.head);
    } else if (left.head != H::none) {
        kind = kind_of(left.head);
        arrow.head_written_left = true;
    } else if (right.head != H::none) {
        kind = kind_of(right.head);
    } else {
        // A bare "-" is no arrow, but a marker at either end makes it one: "-x" reads as solid.
        if (arrow.left_marker == ArrowMarker::none && arrow.right_marker == ArrowMarker::none) return std::nullopt;
        kind = more ? K::dashed : K::solid;
    }
    // A slant in front is accepted with a lone left head: "(10)<-" is read, "(10)->" is rejected.
    if (leading_slant && !arrow.head_written_left) return std::nullopt;

    StyledArrow styled = make_styled_arrow(kind, style_text);
    arrow.kind = styled.kind;
    arrow.decoration = std::move(styled.style);
    arrow.slant_duration = slant;
    arrow.length = p - s;
    return arrow;
}

bool is_plantuml_arrow_at(std::string_view text, std::size_t pos) { return read_plantuml_arrow(text, pos).has_value(); }

std::string plantuml_arrow_text(const PlantumlArrow& a) {
    const K g = plantuml_written_kind(a.kind);
    const bool bidir = g == K::bidir || g == K::bidir_dashed;
    // Relies on the numbering of ArrowKind: dashed kinds must have odd values.
    const bool dashed = static_cast<std::uint32_t>(g) % 2 == 1;
    const bool left_headed = a.head_written_left && !bidir;
    // Row 0 has empty texts, so a kind found in no other row is written without a head.
    const PlantumlArrowHeadRow* row = &kHeads[0];
    for (const PlantumlArrowHeadRow& r : plantuml_arrow_heads()) {
        if (r.one_dash == g || r.more_dashes == g) row = &r;
    }

    std::string out;
    if (left_headed) append_slant(out, a.slant_duration);
    out += marker_text(a.left_marker);
    if (bidir) {
        out.push_back('<');
    } else if (left_headed) {
        out += row->left_text;
    }
    out.push_back('-');
    const std::string style = plantuml::link_style_text(a.decoration);
    if (!style.empty()) {
        out.push_back('[');
        out += style;
        out.push_back(']');
    }
    if (dashed) out.push_back('-');
    if (bidir) {
        out.push_back('>');
        out += marker_text(a.right_marker);
        append_slant(out, a.slant_duration);
    } else if (left_headed) {
        out += marker_text(a.right_marker);
    } else {
        out += row->right_text;
        out += marker_text(a.right_marker);
        append_slant(out, a.slant_duration);
    }
    return out;
}

}  // namespace diagram::sequence
