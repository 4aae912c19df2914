/*
 * Parses a link's style list and carries it over to a diagram edge. parse_link_style builds a
 * LinkStyle with two views of the list: settings merged over the whole text, and one copy per
 * group separated by ';'. The activity or component function turns that into an arrow style set,
 * where the first group styles the arrow itself and later ones become extra strokes, and
 * apply_arrow_style_set writes the set to the edge. Throughout, a colour with alpha 0 stands for
 * no colour. A thickness kept in a trailing comment is read separately.
 */
#include "diagram/plantuml/link_style_parse.hpp"

#include "diagram/graph.hpp"
#include "diagram/plantuml/color_spec.hpp"
#include "util/text.hpp"

#include <cmath>

#include <array>

namespace diagram::parser::plantuml {

namespace {

using diagram::plantuml::LinkCopyStyle;
using diagram::plantuml::LinkStyle;

using FlagMember = bool LinkStyle::*;

// line_kind marks the keywords that exclude one another: setting one clears the others.
struct FlagRow {
    std::string_view keyword;
    FlagMember flag;
    bool line_kind;
};

constexpr std::array<FlagRow, 8> kFlags{{
    {"dashed", &LinkStyle::dashed, true},
    {"dotted", &LinkStyle::dotted, true},
    {"bold", &LinkStyle::bold, true},
    {"plain", &LinkStyle::plain, false},
    {"hidden", &LinkStyle::hidden, false},
    {"norank", &LinkStyle::norank, false},
    {"single", &LinkStyle::single, false},
    {"node", &LinkStyle::node, false},
}};

constexpr std::string_view kThickness = "thickness=";

}  // namespace

// Applies one trimmed item and tells whether it was understood. Keywords must match exactly, and
// an item that is not understood leaves the style unchanged.
bool apply_link_style_item(std::string_view item, LinkStyle& style) {
    if (item.empty()) return false;
    for (const auto& row : kFlags) {
        if (item != row.keyword) continue;
        // The last line kind wins, so "dashed,bold" ends up bold only. Flags such as hidden do not
        // touch it.
        if (row.line_kind) style.dashed = style.dotted = style.bold = false;
        style.*row.flag = true;
        return true;
    }
    if (item.front() == '#') {
        // Colours accumulate instead of replacing each other: "#red" and then "#blue" give
        // "#red;#blue".
        if (!style.color.empty()) style.color += ';';
        style.color += item;
        return true;
    }
    if (item.starts_with(kThickness)) {
        auto value = util::parse_float(item.substr(kThickness.size()));
        // `>= 0` also refuses NaN, which would make the record unequal to itself.
        if (!value || !(*value >= 0.0f)) return false;
        style.thickness = *value;
        return true;
    }
    return false;
}

// For "#red,dashed;#blue" the merged style has the colour "#red;#blue" and dashed set, while
// copies holds a red dashed group and a blue one. Empty text yields no copies. An empty item, as
// in "bold,,node", counts as unknown and clears all_known.
LinkStyle parse_link_style(std::string_view text) {
    LinkStyle style;
    LinkCopyStyle group;
    std::size_t pos = 0;
    while (pos < text.size()) {
        std::size_t cut = text.find_first_of(",;", pos);
        std::string_view item = util::trim_ascii(text.substr(pos, cut == std::string_view::npos ? cut : cut - pos));
        bool known = apply_link_style_item(item, style);
        style.all_known = style.all_known && known;
        style.any_known = style.any_known || known;

        // The item is applied again to a fresh style, so the group receives only what this item
        // sets and nothing from earlier groups. Within a group the last colour and line kind win,
        // while hidden stays set.
        LinkStyle alone;
        if (apply_link_style_item(item, alone)) {
            if (!alone.color.empty()) group.color = alone.color;
            if (auto line = alone.edge_line_style()) group.line_style = line;
            group.hidden = group.hidden || alone.hidden;
        }
        if (cut == std::string_view::npos || text[cut] == ';') {
            style.copies.push_back(std::move(group));
            group = LinkCopyStyle{};
        }
        if (cut == std::string_view::npos) break;
        pos = cut + 1;
        // A list ending in "," still closes its last group.
        if (pos == text.size() && text[cut] == ',') style.copies.push_back(std::move(group));
    }
    return style;
}

namespace {

// An empty text reads as no colour; an unreadable one also clears `known`.
glm::vec4 read_group_color(std::string_view text, bool& known) {
    if (text.empty()) return glm::vec4{0.0f};
    if (const auto color = parse_plantuml_color(text)) return *color;
    known = false;
    return glm::vec4{0.0f};
}

EdgeStroke make_stroke(const glm::vec4& color, model::LineStyle line_style, bool has_line_style) {
    EdgeStroke stroke;
    for (int i = 0; i < 4; ++i) stroke.colour[i] = color[i];
    stroke.line_style = line_style;
    stroke.has_line_style = has_line_style;
    return stroke;
}

}  // namespace

// Each group carries its own colour and line style here, and hidden overrides the group's line
// kind.
diagram::plantuml::ArrowStyleSet activity_arrow_style_set(const LinkStyle& style) {
    diagram::plantuml::ArrowStyleSet set;
    for (std::size_t i = 0; i < style.copies.size(); ++i) {
        const LinkCopyStyle& group = style.copies[i];
        const glm::vec4 color = read_group_color(group.color, set.colors_known);
        const std::optional<model::LineStyle> line =
            group.hidden ? std::optional<model::LineStyle>(model::LineStyle::Invisible) : group.line_style;
        if (i == 0) {
            set.color = color;
            set.line_style = line;
        } else {
            // Later groups always get an explicit line style, Solid if they name none, so they do
            // not take over the style of the main arrow when written back.
            set.copies.push_back(make_stroke(color, line.value_or(model::LineStyle::Solid), true));
        }
    }
    return set;
}

diagram::plantuml::ArrowStyleSet component_arrow_style_set(const LinkStyle& style) {
    diagram::plantuml::ArrowStyleSet set;
    // The line style comes from the merged list, not from the first group; copies in this dialect
    // carry a colour only.
    set.line_style = style.hidden ? std::optional<model::LineStyle>(model::LineStyle::Invisible)
                                  : style.edge_line_style();
    for (std::size_t i = 0; i < style.copies.size(); ++i) {
        const std::string& text = style.copies[i].color;
        if (text.empty()) continue;
        bool known = true;
        const glm::vec4 color = read_group_color(text, known);
        if (!known) {
            set.colors_known = false;
            // Unreadable and empty groups are dropped, so there may be fewer strokes than groups.
            // The index still refers to the group, so a later one never moves up to become the
            // main colour.
            continue;
        }
        if (i == 0) {
            set.color = color;
        } else if (color.a > 0.0f) {
            set.copies.push_back(make_stroke(color, model::LineStyle::Solid, false));
        }
    }
    return set;
}

// Changes only what the set defines: without a colour, line style or copies, the edge keeps its
// present values. The copies are moved out of the set.
void apply_arrow_style_set(DiagramEdge& edge, diagram::plantuml::ArrowStyleSet&& set) {
    if (set.color.a > 0.0f) edge.color = set.color;
    if (set.line_style) edge.line_style = *set.line_style;
    if (!set.copies.empty()) edge.ensure_activity_info().strokes = std::move(set.copies);
}

// Reads back what append_arrow_thickness_comment writes. The comment must end the line and
// directly follow a ';'. On success it is cut off together with its leading blank, so "->x;
// /'!korx thickness=2'/" becomes "->x;" and 2 is returned. On failure the line is left as it was.
std::optional<float> take_arrow_thickness_comment(std::string& line) {
    constexpr std::string_view kMarker = " /'!korx thickness=";
    constexpr std::string_view kClose = "'/";
    if (line.size() < kMarker.size() || !std::string_view(line).ends_with(kClose)) return std::nullopt;
    const std::size_t at = std::string_view(line).rfind(kMarker, line.size() - kMarker.size());
    if (at == std::string::npos || at == 0 || line[at - 1] != ';') return std::nullopt;
    const std::size_t value_at = at + kMarker.size();
    // Without this check the length of the value below could wrap to a huge number.
    if (value_at + kClose.size() > line.size()) return std::nullopt;
    const auto value = util::parse_float(std::string_view(line).substr(value_at, line.size() - kClose.size() - value_at));
    if (!value || !std::isfinite(*value) || *value <= 0.0f) return std::nullopt;
    line.resize(at);
    return value;
}

}  // namespace diagram::parser::plantuml

namespace diagram::plantuml {

// Several kinds can be set at once after fill_from, so the order decides: bold, then dotted, then
// dashed.
std::optional<model::LineStyle> LinkStyle::edge_line_style() const noexcept {
    if (bold) return model::LineStyle::Thick;
    if (dotted) return model::LineStyle::Dotted;
    if (dashed) return model::LineStyle::Dashed;
    return std::nullopt;
}

bool LinkStyle::ranks_layout() const noexcept { return !(norank || single || node); }

// Existing values win and the other style only fills gaps. Flags are combined, so one set on
// either side stays set. copies, all_known and any_known are not merged.
void LinkStyle::fill_from(const LinkStyle& other) {
    if (this == &other) return;
    if (color.empty()) color = other.color;
    if (second_text.empty()) second_text = other.second_text;
    if (third_text.empty()) third_text = other.third_text;
    // Written as a negation so that NaN counts as unset, like zero.
    if (!(thickness > 0.0f)) thickness = other.thickness;
    dashed = dashed || other.dashed;
    dotted = dotted || other.dotted;
    bold = bold || other.bold;
    plain = plain || other.plain;
    hidden = hidden || other.hidden;
    norank = norank || other.norank;
    single = single || other.single;
    node = node || other.node;
}

LinkStyle::LinkStyle(const LinkStyle&) = default;
LinkStyle::LinkStyle(LinkStyle&&) noexcept = default;
LinkStyle& LinkStyle::operator=(const LinkStyle&) = default;
LinkStyle& LinkStyle::operator=(LinkStyle&&) noexcept = default;
LinkStyle::~LinkStyle() = default;

}  // namespace diagram::plantuml
