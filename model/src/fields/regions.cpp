/*
 * Splits a view into regions, each with its own view type, and builds a separate resolved view for
 * one region at a time. Membership is held by the elements: collect_view_regions groups their ids
 * by the region_id property, and resolve_region_view then filters an already resolved view down to
 * one such group.
 */
#include "model/fields/regions.hpp"

#include <charconv>
#include <unordered_map>

namespace model {

bool is_block_view_type(ViewType type) {
    switch (type) {
        case ViewType::Generic:
        case ViewType::C4Context:
        case ViewType::C4Container:
        case ViewType::C4Component:
        case ViewType::C4Dynamic:
        case ViewType::ClassDiagram:
        case ViewType::ERDiagram:
        case ViewType::StateDiagram:
        case ViewType::C4Deployment:
            return true;
        default:
            return false;
    }
}

std::string block_region_id(ViewType type) {
    switch (type) {
        case ViewType::Generic: return "block_generic";
        case ViewType::C4Context: return "block_c4";
        case ViewType::ClassDiagram: return "block_class";
        case ViewType::ERDiagram: return "block_er";
        case ViewType::StateDiagram: return "block_state";
        default: break;
    }
    // Types without a name above use their enum number, so a type with value 12 gives "block_12".
    // Renumbering ViewType would change these ids; the four characters hold values up to 9999.
    char digits[4];
    const auto end = std::to_chars(digits, digits + sizeof digits, static_cast<unsigned>(type)).ptr;
    return "block_" + std::string(digits, end);
}

std::vector<RegionMembers> collect_view_regions(const View& view, std::span<const Element> elements) {
    std::vector<RegionMembers> regions;
    regions.reserve(view.regions.size());
    std::unordered_map<std::string_view, std::size_t> position;
    for (const ViewRegion& region : view.regions) {
        // The first region with a given id wins. The index is taken before the push, so ids r1,
        // r1, r2 give r1 position 0 and r2 position 1.
        if (!position.emplace(region.id, regions.size()).second) continue;
        regions.push_back({region.id, region.type, {}});
    }
    for (const Element& element : elements) {
        const std::string* region_id = find_property_value(element.properties, "region_id");
        if (region_id == nullptr) continue;
        const auto it = position.find(*region_id);
        if (it != position.end()) regions[it->second].member_ids.push_back(element.id);
    }
    return regions;
}

// The result shares its element and relationship pointers with the whole view, so it depends on
// the same owners staying alive. A relationship is kept only if both ends are members, so one that
// crosses regions appears in neither.
ResolvedView resolve_region_view(const ResolvedView& whole, const RegionMembers& region) {
    const std::unordered_set<std::string_view> members(region.member_ids.begin(), region.member_ids.end());
    const auto is_member = [&](const std::string& id) { return members.count(id) != 0; };
    ResolvedView out;
    out.view_id = whole.view_id;
    out.view_type = region.view_type;
    out.labelled_entries = whole.labelled_entries;
    out.layout = whole.layout;
    out.properties = whole.properties;
    out.trivia = whole.trivia;
    out.raw_directives = whole.raw_directives;
    out.element_aliases = whole.element_aliases;
    for (const Element* element : whole.elements) {
        if (element != nullptr && is_member(element->id)) out.elements.push_back(element);
    }
    for (const Relationship* relationship : whole.relationships) {
        if (relationship != nullptr && is_member(relationship->source) && is_member(relationship->target)) {
            out.relationships.push_back(relationship);
        }
    }
    return out;
}

// The excluded ids let a caller ask the question as if those elements had already left the region.
bool region_has_other_members(std::span<const Element> elements, std::string_view region_id,
                              const std::unordered_set<std::string>& excluded) {
    for (const Element& element : elements) {
        if (excluded.count(element.id) != 0) continue;
        const std::string* value = find_property_value(element.properties, "region_id");
        if (value != nullptr && *value == region_id) return true;
    }
    return false;
}

}  // namespace model
