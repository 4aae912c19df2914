#include "layout/pipeline/layout_numbering.hpp"

#include <algorithm>

#include "diagram/geometry/bounds.hpp"

namespace diagram::layout {

std::vector<std::uint32_t> sequential_edge_slots(std::size_t count) {
    std::vector<std::uint32_t> slots;
    slots.reserve(count);
    for (std::size_t i = 0; i < count; ++i) slots.push_back(static_cast<std::uint32_t>(i + 1));
    return slots;
}

std::unordered_map<std::string, std::uint32_t> number_layout_nodes(const ::layout::LayoutInput& input) {
    std::unordered_map<std::string, std::uint32_t> ids;
    ids.reserve(input.nodes.size());
    std::uint32_t next = 1;
    for (const ::layout::LayoutNode& node : input.nodes) ids[node.id] = next++;
    return ids;
}

std::unordered_map<std::uint32_t, std::uint64_t> index_sequential_ids(std::size_t count) {
    std::unordered_map<std::uint32_t, std::uint64_t> index;
    index.reserve(count);
    for (std::size_t k = 0; k < count; ++k) index.emplace(static_cast<std::uint32_t>(k + 1), k);
    return index;
}

glm::vec2 content_extent(const std::unordered_map<std::string, ::layout::NodeBox>& boxes) {
    if (boxes.empty()) return {0.0f, 0.0f};
    geometry::Bounds bounds;
    for (const auto& [name, box] : boxes) bounds.include_rect(box.position, box.size);
    if (bounds.is_empty()) return {0.0f, 0.0f};
    return {bounds.max_x - bounds.min_x, bounds.max_y - bounds.min_y};
}

void reverse_reversed_routes(std::vector<std::vector<glm::vec2>>& routes, const std::vector<CanonicalEdge>& edges) {
    const std::size_t turned = std::min(routes.size(), edges.size());
    for (std::size_t i = 0; i < turned; ++i)
        if (edges[i].reversed != 0) std::reverse(routes[i].begin(), routes[i].end());
}

EdgeEndMap map_edge_ends(const std::vector<CanonicalEdge>& edges, const std::vector<std::uint32_t>& slots,
                         const std::unordered_map<std::string, std::uint32_t>& node_ids) {
    EdgeEndMap ends;
    const std::size_t count = std::min(edges.size(), slots.size());
    for (std::size_t i = 0; i < count; ++i) {
        const auto source = node_ids.find(edges[i].source);
        if (source == node_ids.end()) continue;
        const auto target = node_ids.find(edges[i].target);
        if (target == node_ids.end()) continue;
        ends[slots[i]] = EdgeEnds{source->second, target->second, BoxSide::Bottom, BoxSide::Top};
    }
    return ends;
}

}  // namespace diagram::layout
