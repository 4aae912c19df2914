/*
 * Writes an edge's arrow styling back as the style list that parse_link_style reads: the main
 * arrow first, then each extra stroke after a ';'. The activity and component dialects can express
 * different things, so each has its own function, which clears spelled when a copy cannot be
 * written faithfully. note_unspelled_arrow_copies turns that flag into a note for the affected
 * edge.
 */
#include "diagram/plantuml/link_style_text.hpp"

#include "diagram/graph.hpp"
#include "diagram/plantuml/color_spec.hpp"
#include "diagram/text/statement_keys.hpp"
#include "diagram/text/write_result.hpp"

#include <array>
#include <charconv>
#include <cmath>
#include <string_view>

namespace diagram::plantuml {

namespace {

void append_item(std::string& text, std::string_view item) {
    if (!text.empty()) text += ',';
    text += item;
}

std::string hex_color(const glm::vec4& color) {
    if (color.a <= 0.0f) return {};
    return "#" + diagram::parser::plantuml::color_hex_digits_upper(color);
}

glm::vec4 stroke_color(const EdgeStroke& stroke) {
    return {stroke.colour[0], stroke.colour[1], stroke.colour[2], stroke.colour[3]};
}

// The flags of a line style as the activity arrows spell it.
void set_line_flags(LinkStyle& style, model::LineStyle line) {
    // Each flag is assigned, so at most one remains set. A solid line sets none and adds no
    // keyword.
    style.dashed = line == model::LineStyle::Dashed;
    style.bold = line == model::LineStyle::Thick;
    style.hidden = line == model::LineStyle::Invisible;
    style.dotted = line == model::LineStyle::Dotted;
}

// The shortest text that reads back to the same float, with a "." whatever
// the user's locale: a "," would split the style list.
std::string shortest_float_text(float value) {
    char digits[32];
    const auto written = std::to_chars(digits, digits + sizeof digits, value);
    return std::string(digits, written.ptr);
}

constexpr std::string_view kUnspelledCopy = "a copy of the arrow has no spelling in this dialect";

}  // namespace

// A style with nothing set gives an empty string, which the functions below test for.
std::string link_style_text(const LinkStyle& style) {
    std::string text = style.color;
    const std::array<std::pair<bool, std::string_view>, 8> flags{{
        {style.dashed, "dashed"},
        {style.dotted, "dotted"},
        {style.bold, "bold"},
        {style.plain, "plain"},
        {style.hidden, "hidden"},
        {style.norank, "norank"},
        {style.single, "single"},
        {style.node, "node"},
    }};
    for (const auto& [set, keyword] : flags)
        if (set) append_item(text, keyword);
    if (style.thickness > 0.0f) append_item(text, "thickness=" + shortest_float_text(style.thickness));
    return text;
}

ArrowStyleText activity_arrow_style_text(const DiagramEdge& edge) {
    LinkStyle style;
    style.color = hex_color(edge.color);
    set_line_flags(style, edge.line_style);
    ArrowStyleText out{link_style_text(style), true};
    const std::span<const EdgeStroke> copies = edge.strokes();
    if (copies.empty()) return out;
    const bool thick = edge.width > 0.0f;
    // Without text or thickness for the main arrow there is no first group, and the first copy
    // would be read as the arrow itself.
    out.spelled = !out.text.empty() || thick;
    for (const EdgeStroke& copy : copies) {
        LinkStyle one;
        one.color = hex_color(stroke_color(copy));
        // A copy without a line style of its own is written with the edge's.
        set_line_flags(one, copy.has_line_style ? copy.line_style : edge.line_style);
        const std::string spelling = link_style_text(one);
        if (spelling.empty()) {
            out.spelled = false;
            continue;
        }
        // With a thick arrow and empty text the list starts with ';'. Reading that back gives an
        // empty first group, so the copy stays a copy.
        if (!out.text.empty() || thick) out.text += ';';
        out.text += spelling;
    }
    return out;
}

ArrowStyleText component_arrow_style_text(const DiagramEdge& edge) {
    LinkStyle style;
    style.color = hex_color(edge.color);
    style.bold = edge.line_style == model::LineStyle::Thick;
    style.dotted = edge.line_style == model::LineStyle::Dotted;
    style.hidden = edge.line_style == model::LineStyle::Invisible;
    style.thickness = edge.width;
    ArrowStyleText out{link_style_text(style), true};
    const std::span<const EdgeStroke> copies = edge.strokes();
    if (copies.empty()) return out;
    // "plain" fills the first group when the arrow has no style of its own; otherwise the first
    // copy's colour would become the main colour.
    if (out.text.empty()) out.text = "plain";
    for (const EdgeStroke& copy : copies) {
        // This dialect spells a copy as a colour only. One with its own line style, or without a
        // visible colour, is left out and reported, while the remaining copies are still written.
        if (copy.has_line_style || copy.colour[3] <= 0.0f) {
            out.spelled = false;
            continue;
        }
        out.text += ';';
        out.text += hex_color(stroke_color(copy));
    }
    return out;
}

// spell must be the function of the dialect being written, since it decides what counts as lost.
void note_unspelled_arrow_copies(const DiagramGraph& graph, ArrowStyleText (*spell)(const DiagramEdge&),
                                 std::vector<text::WriteNote>& notes) {
    for (std::size_t i = 0; i < graph.edges.size(); ++i) {
        const DiagramEdge& edge = graph.edges[i];
        if (edge.strokes().empty() || spell(edge).spelled) continue;
        // An edge without a name is identified by its index in the graph.
        const std::string name = edge.name.empty() ? std::to_string(i) : edge.name;
        text::WriteNote note = text::make_write_note(text::relation_key(name), kUnspelledCopy.data(), kUnspelledCopy.size());
        note.code = text::WriteNoteCode::NotationLoss;
        notes.push_back(std::move(note));
    }
}

// The text must already end in ';', and the marker and closing characters must match those in
// take_arrow_thickness_comment, or the value is not read back. Zero, negative and non-finite
// values add nothing, just as the reader refuses them.
void append_arrow_thickness_comment(std::string& text, float thickness) {
    if (!(thickness > 0.0f) || !std::isfinite(thickness)) return;
    text += " /'!korx thickness=";
    text += shortest_float_text(thickness);
    text += "'/";
}

}  // namespace diagram::plantuml
