/*
 * Converts between PlantUML arrow text and the arrow of a C4 relationship. read_plantuml_arrow
 * stores heads, style, length and direction, and the reversed flag records that the text ran the
 * other way. plantuml_arrow_text uses that flag to turn heads, direction and circle round before
 * it rebuilds the text, so a change to one function must be matched in the other.
 */
#include "diagram/c4/c4_arrow.hpp"

#include <utility>

#include "diagram/plantuml/arrow_direction.hpp"
#include "diagram/plantuml/color_spec.hpp"
#include "diagram/plantuml/link_arrow.hpp"
#include "diagram/plantuml/link_style_parse.hpp"
#include "diagram/plantuml/link_style_text.hpp"

namespace diagram::c4 {

namespace {

namespace pp = diagram::parser::plantuml;
namespace pu = diagram::plantuml;

using structure::C4LayoutDirection;

constexpr C4LayoutDirection layout_direction_of(EdgeDirectionHint direction) noexcept {
    switch (direction) {
        case EdgeDirectionHint::Up: return C4LayoutDirection::Up;
        case EdgeDirectionHint::Down: return C4LayoutDirection::Down;
        case EdgeDirectionHint::Left: return C4LayoutDirection::Left;
        case EdgeDirectionHint::Right: return C4LayoutDirection::Right;
        default: return C4LayoutDirection::None;
    }
}

// Inverse of layout_direction_of; both turn any other value into None.
constexpr EdgeDirectionHint arrow_direction_of(C4LayoutDirection direction) noexcept {
    switch (direction) {
        case C4LayoutDirection::Up: return EdgeDirectionHint::Up;
        case C4LayoutDirection::Down: return EdgeDirectionHint::Down;
        case C4LayoutDirection::Left: return EdgeDirectionHint::Left;
        case C4LayoutDirection::Right: return EdgeDirectionHint::Right;
        default: return EdgeDirectionHint::None;
    }
}

// The style item that a dotted, double or wavy body stands for.
std::string_view body_style_item(pp::LinkLineKind line_kind) noexcept {
    switch (line_kind) {
        case pp::LinkLineKind::Dotted: return "dotted";
        case pp::LinkLineKind::Double: return "bold";
        case pp::LinkLineKind::Wavy: return "dashed";
        // An empty result tells arrow_style that there is nothing to add.
        default: return {};
    }
}

// The bracket text with the body's line style as one more item, so that
// "..>" and "-[dotted]->" give the same record.
pu::LinkStyle arrow_style(const pp::LinkArrowSummary& summary) {
    std::string items(summary.style);
    if (const std::string_view body = body_style_item(summary.line_kind); !body.empty()) {
        // A bracket style of bold with a dotted body becomes bold,dotted before parsing.
        if (!items.empty()) items += ',';
        items += body;
    }
    pu::LinkStyle style = pp::parse_link_style(items);
    // Colours go through the inline colour parser only after the items are split, in the style and
    // in each of its copies alike.
    style.color = pp::parse_inline_color_spec(style.color);
    for (pu::LinkCopyStyle& copy : style.copies) copy.color = pp::parse_inline_color_spec(copy.color);
    return style;
}

}  // namespace

bool read_plantuml_arrow(C4Relationship& relationship, std::string_view text) {
    // Nothing is written before this test, so a refused text leaves the relationship untouched.
    if (!pp::is_whole_link_arrow(text)) return false;
    const pp::LinkArrowSummary summary = pp::summarize_link_arrow(text);

    C4RelArrow arrow;
    arrow.head_start = summary.tail;
    arrow.head_end = summary.head;
    arrow.style = arrow_style(summary);
    // Uses the direction as written, before it is turned round below.
    arrow.link_length = pp::link_length_of_arrow(summary.direction, summary.line_length);
    arrow.reversed = summary.reversed;
    arrow.circle_decoration = pp::interface_kind_of_arrow(text, summary.reversed);

    EdgeDirectionHint direction = summary.direction;
    // A reversed arrow written with left is stored as right, so the stored direction does not
    // depend on which way the text ran.
    if (summary.reversed) direction = diagram::opposite_direction(direction);
    relationship.direction = layout_direction_of(direction);
    relationship.arrow = std::move(arrow);
    return true;
}

std::string plantuml_arrow_text(const C4Relationship& relationship) {
    if (!relationship.arrow) return {};
    const C4RelArrow& arrow = *relationship.arrow;
    // Copies, since the steps below swap and clear them while the relationship stays unchanged.
    pu::LinkStyle style = arrow.style;
    model::Arrowhead start = arrow.head_start;
    model::Arrowhead end = arrow.head_end;
    EdgeMiddleGlyph decoration = arrow.circle_decoration;
    EdgeDirectionHint direction = arrow_direction_of(relationship.direction);
    if (arrow.reversed) {
        std::swap(start, end);
        direction = diagram::opposite_direction(direction);
        // The circle must change sides together with the heads.
        decoration = pu::mirror_interface_kind(decoration);
    }
    // A circle and a direction word cannot both stand in one arrow; the
    // circle is kept so that the text still reads as the same arrow.
    if (decoration != EdgeMiddleGlyph::None) direction = EdgeDirectionHint::None;

    // A dotted line is spelled in the body, as it is usually written.
    pp::LinkArrowSummary heads;
    heads.tail = start;
    heads.head = end;
    if (style.dotted) {
        heads.line_kind = pp::LinkLineKind::Dotted;
        // Cleared so that the bracket does not name dotted a second time.
        style.dotted = false;
    }
    // Comes after the circle may have cleared the direction, so the dash count fits the direction
    // word that is really written.
    const std::int32_t dashes = pu::dash_count_for_link_length(direction, arrow.link_length);
    std::string text = pu::rebuild_arrow(pu::link_arrow_text(heads), dashes, direction, pu::link_style_text(style));
    // The circle goes in last, into the finished text, because rebuild_arrow is not given it.
    return pu::insert_interface_circle(std::move(text), decoration);
}

// Label and direction are not tested, so a labelled arrow still counts as plain. One other filled
// field, a set index or a property row makes the result false.
bool is_plain_arrow_relationship(const C4Relationship& relationship) noexcept {
    return relationship.arrow.has_value() && relationship.techn.empty() && relationship.descr.empty() &&
           relationship.sprite.empty() && relationship.link.empty() && relationship.tags.empty() &&
           relationship.index == 0 && relationship.variant == structure::C4RelationDirection::Forward &&
           !relationship.bidirectional && relationship.properties.has_no_rows();
}

}  // namespace diagram::c4
