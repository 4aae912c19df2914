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

}  // namespace diagram::layout::c4::pending
