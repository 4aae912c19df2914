#include "layout/pipeline/self_loops.hpp"

#include "diagram/graph.hpp"
#include "diagram/layout/layout_result.hpp"

namespace diagram::layout {

std::uint32_t self_loop_index(const DiagramGraph& graph, std::uint32_t node_id, std::uint32_t edge_id) {
    std::uint32_t before = 0;
    for (const DiagramEdge& edge : graph.edges) {
        if (edge.from != node_id || edge.to != node_id) continue;
        if (edge.id == edge_id) return before;
        ++before;
    }
    return 0;
}

RoutePoints self_loop_route(glm::vec4 box, std::uint32_t index, float spacing) {
    const float d = static_cast<float>(index + 1) * spacing;
    const float cy = box.y + box.w / 2.0f;
    const float right = box.x + box.z;
    return {{right, cy - d}, {right + 2.0f * d, cy - d}, {right + 2.0f * d, cy + d}, {right, cy + d}};
}

RoutePoints self_loop_route_top(glm::vec4 box, std::uint32_t index, float spacing) {
    const float d = static_cast<float>(index + 1) * spacing;
    const float left = box.x;
    const float top = box.y;
    const float right = box.x + box.z;
    return {{left + d, top}, {left + d, top - 2.0f * d}, {right - d, top - 2.0f * d}, {right - d, top},
            {left + box.z / 2.0f, top}};
}

RoutePoints self_loop_route_for_node(std::uint32_t node_id, const DiagramGraph& graph, const LayoutResult& layout,
                                     std::uint32_t index, float spacing) {
    const DiagramNode* node = graph.find_node(node_id);
    if (node != nullptr && node->container != 0) {
        const DiagramSubgraph* subgraph = graph.find_subgraph_by_name(node->name);
        if (subgraph == nullptr) return {};
        const auto frame = layout.subgraph_boxes.find(subgraph->id);
        if (frame == layout.subgraph_boxes.end()) return {};
        const SubgraphBox& b = frame->second;
        return self_loop_route_top({b.x, b.y, b.width, b.height}, index, spacing);
    }
    const auto found = layout.nodes.find(node_id);
    if (found == layout.nodes.end()) return {};
    const NodeBox& b = found->second;
    return self_loop_route({b.x, b.y, b.width, b.height}, index, spacing);
}

}  // namespace diagram::layout
