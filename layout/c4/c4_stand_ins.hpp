#pragma once

// Model queries the C4 layout reads, until the model's own versions land.

#include <optional>
#include <string>
#include <utility>

#include <unordered_map>

#include "diagram/c4/c4_drawing.hpp"
#include "diagram/graph.hpp"
#include "diagram/c4/c4_model.hpp"
#include "diagram/text/c4_kind_groups.hpp"

namespace diagram::layout::c4::pending {

using namespace diagram::c4;

inline bool is_note_link(const C4DiagramModel& model, const C4Relationship& rel) {
    return note_link_of(model, rel).has_value();
}

inline std::string parent_of_alias(const C4DiagramModel& model, std::string_view alias) {
    if (const C4Element* e = model.find_element(alias)) return e->parent;
    if (const C4Boundary* b = model.find_boundary(alias)) return b->parent;
    return {};
}

inline std::string note_group(const C4DiagramModel& model, const C4Note& note) {
    if (!note.target.empty()) return parent_of_alias(model, note.target);
    if (!note.alias.empty()) {
        for (const C4Relationship& rel : model.relationships) {
            const auto link = note_link_of(model, rel);
            if (link && link->note->alias == note.alias) return parent_of_alias(model, link->other);
        }
    }
    return {};
}

inline bool kind_is_external(structure::C4ElementKind kind) {
    using enum structure::C4ElementKind;
    switch (kind) {
        case PersonExt: case SystemExt: case SystemDbExt: case SystemQueueExt: case ContainerExt:
        case ContainerDbExt: case ContainerQueueExt: case ComponentExt: case ComponentDbExt:
        case ComponentQueueExt: case InfrastructureNodeExt: return true;
        default: return false;
    }
}

// (reversed, link length) of a layout-direction code.
inline std::pair<bool, std::int32_t> direction_link_hint(int code) {
    switch (code) {
        case 1: return {false, 2};
        case 2: return {true, 2};
        case 3: return {true, 0};
        case 4: return {false, 0};
        default: return {false, 1};
    }
}

inline std::optional<bool> landscape_rotation(const C4DiagramModel& model) {
    if (!model.plantuml || model.plantuml->page_layout != C4PageLayout::landscape) return std::nullopt;
    for (const C4HeaderEntry& entry : model.header_entries) {
        if (bang_flag_is_one(entry.text, "NO_LAY_ROTATE")) return false;
    }
    return true;
}

inline bool is_empty_boundary(const C4DiagramModel& model, const C4Boundary& boundary) {
    if (model.notation != C4Notation::PlantUml) return false;
    for (const C4Element& e : model.elements) if (e.parent == boundary.alias) return false;
    for (const C4Boundary& b : model.boundaries) if (b.parent == boundary.alias) return false;
    return true;
}

// Edge id to relationship index: the relationship edges come first in the
// graph, in relationship order, one per relationship whose ends are nodes.
inline std::unordered_map<std::uint32_t, std::size_t> edge_relationship_index(const DiagramGraph& graph,
                                                                             const C4DiagramModel& model) {
    std::unordered_map<std::uint32_t, std::size_t> index;
    std::size_t k = 0;
    for (std::size_t i = 0; i < model.relationships.size() && k < graph.edges.size(); ++i) {
        const C4Relationship& rel = model.relationships[i];
        if (!graph.find_node_by_name(rel.from) || !graph.find_node_by_name(rel.to) || is_note_link(model, rel)) continue;
        index[graph.edges[k++].id] = i;
    }
    return index;
}

inline float boundary_header_height(const C4LayoutConfig&) { return 0.0f; }

}  // namespace diagram::layout::c4::pending
