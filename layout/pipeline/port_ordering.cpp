#include "layout/pipeline/port_ordering.hpp"

#include <algorithm>
#include <cmath>
#include <unordered_map>
#include <vector>

#include "diagram/graph.hpp"
#include "diagram/layout/route_geometry.hpp"
#include "layout/pipeline/flow_routes.hpp"
#include "layout/routing/node_outline.hpp"
#include "layout/routing/route_ends.hpp"

namespace diagram::layout {

namespace {

constexpr float kTolerance = 1e-4f;
constexpr float kStub = 10.0f;

struct SideEntry {
    std::uint32_t edge_id = 0;
    float far = 0.0f;
    float near = 0.0f;
    bool moved = false;
};

bool before(const SideEntry& a, const SideEntry& b) noexcept {
    if (std::fabs(a.far - b.far) <= kTolerance) return a.edge_id < b.edge_id;
    return a.far < b.far;
}

glm::vec2 centre(const NodeBox& b) noexcept { return {b.x + b.width * 0.5f, b.y + b.height * 0.5f}; }

void reorder_side(const DiagramGraph& graph, LayoutResult& layout, std::uint32_t node_id, BoxSide side,
                  std::vector<SideEntry>& entries) {
    std::sort(entries.begin(), entries.end(), before);
    bool in_order = true;
    for (std::size_t i = 0; i + 1 < entries.size(); ++i) {
        if (entries[i].near > entries[i + 1].near + kTolerance) in_order = false;
    }
    if (in_order) return;
    const NodeBox box = layout.nodes.at(node_id);
    const bool along_x = is_top_or_bottom(side);
    const float start = along_x ? box.x : box.y;
    const float span = along_x ? box.width : box.height;
    const float n = static_cast<float>(entries.size());
    for (std::size_t j = 0; j < entries.size(); ++j) {
        const SideEntry& entry = entries[j];
        const float position = start + static_cast<float>(j + 1) * span / (n + 1.0f);
        if (!entry.moved || std::fabs(position - entry.near) <= kTolerance) continue;
        const DiagramEdge* edge = graph.find_edge(entry.edge_id);
        if (edge == nullptr) continue;
        const bool is_source = edge->from == node_id;
        const std::uint32_t far_id = is_source ? edge->to : edge->from;
        const DiagramNode* far_node = graph.find_node(far_id);
        const auto far_box = layout.nodes.find(far_id);
        if (far_node == nullptr || far_box == layout.nodes.end()) continue;
        glm::vec2 port{};
        glm::vec2 stub{};
        switch (side) {
            case BoxSide::Left: port = {box.x, position}; stub = {box.x - kStub, position}; break;
            case BoxSide::Right:
                port = {box.x + box.width, position};
                stub = {port.x + kStub, position};
                break;
            case BoxSide::Top: port = {position, box.y}; stub = {position, box.y - kStub}; break;
            case BoxSide::Bottom:
                port = {position, box.y + box.height};
                stub = {position, port.y + kStub};
                break;
        }
        const glm::vec2 far = outline_point_toward(*far_node, far_box->second, port);
        layout.edge_routes[entry.edge_id] = is_source ? RoutePoints{port, stub, far} : RoutePoints{far, stub, port};
    }
}

}  // namespace

void order_ports(const DiagramGraph& graph, LayoutResult& layout, const NodeIdSet& moved) {
    NodeIdSet involved;
    for (const DiagramEdge& edge : graph.edges) {
        if (edge.from == edge.to) continue;
        if (!moved.contains(edge.from) && !moved.contains(edge.to)) continue;
        involved.insert(edge.from);
        involved.insert(edge.to);
    }
    std::vector<std::uint32_t> nodes(involved.begin(), involved.end());
    std::sort(nodes.begin(), nodes.end());

    std::unordered_map<std::uint64_t, std::vector<SideEntry>> groups;
    for (const std::uint32_t node_id : nodes) {
        groups.clear();
        const auto node_box = layout.nodes.find(node_id);
        if (node_box == layout.nodes.end()) continue;
        for (const DiagramEdge& edge : graph.edges) {
            if (edge.from == edge.to || (edge.from != node_id && edge.to != node_id)) continue;
            const auto source_box = layout.nodes.find(edge.from);
            const auto target_box = layout.nodes.find(edge.to);
            if (source_box == layout.nodes.end() || target_box == layout.nodes.end()) continue;
            if (is_back_edge(source_box->second, target_box->second, graph.direction)) continue;
            const auto route = layout.edge_routes.find(edge.id);
            if (route == layout.edge_routes.end() || route->second.size() < 2) continue;
            const RoutePoints& points = route->second;
            const bool is_source = edge.from == node_id;
            const glm::vec2 end = is_source ? points.front() : points.back();
            const glm::vec2 next = is_source ? points[1] : points[points.size() - 2];
            const BoxSide side = nearest_box_side(node_box->second, end, next - end);
            const NodeBox& far_box = is_source ? target_box->second : source_box->second;
            const bool along_x = is_top_or_bottom(side);
            const glm::vec2 far_centre = centre(far_box);
            SideEntry entry{edge.id, along_x ? far_centre.x : far_centre.y, along_x ? end.x : end.y,
                            moved.contains(edge.from) || moved.contains(edge.to)};
            groups[std::uint64_t{node_id} * 4 + static_cast<std::uint8_t>(side)].push_back(entry);
        }
        for (auto& [key, entries] : groups) {
            if (entries.size() < 2) continue;
            reorder_side(graph, layout, node_id, static_cast<BoxSide>(key % 4), entries);
        }
    }
}

StepStatus PortOrderingStep::run(RoutingInput& input) {
    if (input.moved_nodes().empty()) return StepStatus::Skipped;
    if (input.graph == nullptr || input.result == nullptr) return StepStatus::Failed;
    order_ports(*input.graph, *input.result, input.moved_nodes());
    return StepStatus::Applied;
}

}  // namespace diagram::layout
