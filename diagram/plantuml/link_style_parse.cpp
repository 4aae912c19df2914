#include "diagram/plantuml/link_style_parse.hpp"

#include "util/text.hpp"

#include <array>

namespace diagram::parser::plantuml {

namespace {

using diagram::plantuml::LinkCopyStyle;
using diagram::plantuml::LinkStyle;

using FlagMember = bool LinkStyle::*;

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

bool apply_link_style_item(std::string_view item, LinkStyle& style) {
    if (item.empty()) return false;
    for (const auto& row : kFlags) {
        if (item != row.keyword) continue;
        if (row.line_kind) style.dashed = style.dotted = style.bold = false;
        style.*row.flag = true;
        return true;
    }
    if (item.front() == '#') {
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

        LinkStyle alone;
        if (apply_link_style_item(item, alone)) {
            if (!alone.color.empty()) group.color = alone.color;
            if (auto line = diagram::plantuml::edge_line_style(alone)) group.line_style = line;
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

}  // namespace diagram::parser::plantuml

namespace diagram::plantuml {

std::optional<model::LineStyle> edge_line_style(const LinkStyle& style) noexcept {
    if (style.bold) return model::LineStyle::Thick;
    if (style.dotted) return model::LineStyle::Dotted;
    if (style.dashed) return model::LineStyle::Dashed;
    return std::nullopt;
}

bool ranks_layout(const LinkStyle& style) noexcept { return !(style.norank || style.single || style.node); }

void fill_from(LinkStyle& style, const LinkStyle& other) {
    if (&style == &other) return;
    if (style.color.empty()) style.color = other.color;
    if (style.second_text.empty()) style.second_text = other.second_text;
    if (style.third_text.empty()) style.third_text = other.third_text;
    if (!(style.thickness > 0.0f)) style.thickness = other.thickness;
    style.dashed = style.dashed || other.dashed;
    style.dotted = style.dotted || other.dotted;
    style.bold = style.bold || other.bold;
    style.plain = style.plain || other.plain;
    style.hidden = style.hidden || other.hidden;
    style.norank = style.norank || other.norank;
    style.single = style.single || other.single;
    style.node = style.node || other.node;
}

LinkStyle::LinkStyle(const LinkStyle&) = default;
LinkStyle::LinkStyle(LinkStyle&&) noexcept = default;
LinkStyle& LinkStyle::operator=(const LinkStyle&) = default;
LinkStyle& LinkStyle::operator=(LinkStyle&&) noexcept = default;
LinkStyle::~LinkStyle() = default;

}  // namespace diagram::plantuml
