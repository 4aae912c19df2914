#include "diagram/c4/c4_model.hpp"

#include "diagram/c4/c4_writing_order.hpp"

#include <unordered_map>

#include "diagram/string_hash.hpp"
#include "diagram/text/c4_kind_groups.hpp"

namespace diagram::c4 {

bool C4ElementStyle::empty() const noexcept {
    return bg_color.empty() && font_color.empty() && border_color.empty() && shadowing.empty() &&
           shape_override.empty() && legend_text.empty() && legend_sprite.empty() && border_style.empty() &&
           border_thickness.empty();
}

bool C4RelStyle::empty() const noexcept {
    return line_style.empty() && line_color.empty() && text_color.empty() && line_thickness.empty();
}

bool C4RelAppearance::empty() const noexcept {
    return text_color.empty() && line_color.empty() && !has_offset_x && !has_offset_y;
}

namespace {

template <typename Record>
Record* find_by_alias(std::vector<Record>& records, std::string_view alias) {
    for (Record& record : records) {
        if (record.alias == alias) return &record;
    }
    return nullptr;
}

}  // namespace

const C4Element* C4DiagramModel::find_element(std::string_view alias) const {
    return const_cast<C4DiagramModel*>(this)->find_element_mut(alias);
}
C4Element* C4DiagramModel::find_element_mut(std::string_view alias) { return find_by_alias(elements, alias); }
const C4Boundary* C4DiagramModel::find_boundary(std::string_view alias) const {
    return const_cast<C4DiagramModel*>(this)->find_boundary_mut(alias);
}
C4Boundary* C4DiagramModel::find_boundary_mut(std::string_view alias) { return find_by_alias(boundaries, alias); }

bool has_layout_direction(const C4Relationship& relationship) noexcept {
    return !relationship.arrow.has_value() && relationship.direction != structure::C4LayoutDirection::None;
}

std::string note_key(const C4Note& note, std::size_t index) {
    if (!note.alias.empty()) return note.alias;
    return "__c4_note_" + std::to_string(index);
}

C4BoxStyle box_style_from_lines(std::span<const std::string> lines) {
    bool rounded = false;
    for (const std::string& line : lines) {
        if (diagram::bang_flag_is_one(line, "NEW_C4_STYLE")) return C4BoxStyle::NewStyle;
        if (diagram::bang_flag_is_one(line, "ROUNDED_STYLE")) rounded = true;
    }
    return rounded ? C4BoxStyle::Rounded : C4BoxStyle::Default;
}

std::vector<C4WritingItem> c4_items_in_writing_order(const C4DiagramModel& model) {
    using AliasMap = std::unordered_map<std::string, std::string, diagram::StringHash, std::equal_to<>>;
    AliasMap parent_of;
    for (const C4Boundary& boundary : model.boundaries) parent_of.try_emplace(boundary.alias, boundary.parent);

    const std::size_t element_count = model.elements.size();
    std::unordered_map<std::string, std::size_t, diagram::StringHash, std::equal_to<>> anchor_of;
    for (std::size_t i = 0; i < element_count; ++i) {
        std::string_view alias = model.elements[i].parent;
        for (std::size_t steps = 0; !alias.empty() && steps <= model.boundaries.size(); ++steps) {
            const auto found = parent_of.find(alias);
            if (found == parent_of.end()) break;
            anchor_of.try_emplace(found->first, i);
            alias = found->second;
        }
    }

    std::vector<std::size_t> boundary_anchor(model.boundaries.size(), element_count);
    std::size_t last = element_count;
    for (std::size_t j = model.boundaries.size(); j-- > 0;) {
        const auto found = anchor_of.find(model.boundaries[j].alias);
        if (found != anchor_of.end()) last = found->second;
        boundary_anchor[j] = last;
    }

    std::vector<std::vector<std::size_t>> boundaries_at(element_count + 1);
    for (std::size_t j = 0; j < model.boundaries.size(); ++j) boundaries_at[boundary_anchor[j]].push_back(j);

    std::vector<C4WritingItem> order;
    order.reserve(element_count + model.boundaries.size());
    for (std::size_t a = 0; a <= element_count; ++a) {
        for (std::size_t j : boundaries_at[a]) order.push_back({C4WritingItemKind::Boundary, j});
        if (a < element_count) order.push_back({C4WritingItemKind::Element, a});
    }
    return order;
}

C4Element::C4Element(const C4Element&) = default;
C4Element::C4Element(C4Element&&) noexcept = default;
C4Element& C4Element::operator=(const C4Element&) = default;
C4Element& C4Element::operator=(C4Element&&) noexcept = default;
C4Element::~C4Element() = default;

C4Relationship::C4Relationship(const C4Relationship&) = default;
C4Relationship::C4Relationship(C4Relationship&&) noexcept = default;
C4Relationship& C4Relationship::operator=(const C4Relationship&) = default;
C4Relationship& C4Relationship::operator=(C4Relationship&&) noexcept = default;
C4Relationship::~C4Relationship() = default;

}  // namespace diagram::c4
