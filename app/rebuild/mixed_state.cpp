/*
 * Lookup helpers that tie element ids to parts, nodes and boxes of a mixed view.
 */
#include "app/rebuild/mixed_state.hpp"

#include <variant>

namespace app::detail {

std::vector<ElementNodeMap> element_node_maps(const MixedState& mixed) {
    std::vector<ElementNodeMap> maps;
    maps.reserve(mixed.parts.size());
    for (const MixedPart& part : mixed.parts) {
        const FlowchartState* state = graph_state_part_or_throw(part.state);
        // A part without a graph still gets an empty map, because callers use the same index for
        // maps and parts.
        maps.push_back(state == nullptr ? ElementNodeMap{}
                                        : node_ids_by_element(state->node_elements, state->node_index));
    }
    return maps;
}

ElementPartIndex element_part_index(const std::vector<ElementNodeMap>& maps) {
    ElementPartIndex index;
    for (std::size_t part = 0; part < maps.size(); ++part) {
        // An element present in several parts is assigned to the first of them.
        for (const auto& [element, node] : maps[part]) index.try_emplace(element, part);
    }
    return index;
}

// The maps must come from this same state. An index out of range, an unknown element or a missing
// box gives nullopt instead of throwing.
std::optional<ui2::Rect> find_element_box(const MixedState& mixed, const std::vector<ElementNodeMap>& maps,
                                          std::size_t part, std::string_view element_id) {
    if (part >= maps.size() || part >= mixed.parts.size()) return std::nullopt;
    const auto node = maps[part].find(element_id);
    if (node == maps[part].end()) return std::nullopt;
    const FlowchartState* state = graph_state_part(mixed.parts[part].state);
    if (state == nullptr) return std::nullopt;
    const auto box = state->layout.nodes.find(node->second);
    if (box == state->layout.nodes.end()) return std::nullopt;
    // Returns only the rectangle portion of the node box, as a copy.
    return static_cast<const ui2::Rect&>(box->second);
}

}  // namespace app::detail
