#include "layout/pipeline/node_settling.hpp"

#include <algorithm>
#include <cmath>
#include <map>
#include <utility>

#include "layout/pipeline/box_route_tidying.hpp"
#include "layout/pipeline/box_routing.hpp"
#include "layout/pipeline/port_face_strategy.hpp"
#include "layout/pipeline/route_end_attachment.hpp"

namespace diagram::layout {

namespace {

glm::vec2 centre_of(const NodeBox& b) noexcept { return {b.x + b.width / 2.0f, b.y + b.height / 2.0f}; }

using RouteByIndex = std::unordered_map<std::size_t, std::vector<glm::vec2>>;

RouteByIndex straight_routes(std::uint32_t moved, const NodeBoxMap& bounds, std::span<const EdgeEnds> edges,
                             bool with_midpoint) {
    RouteByIndex routes;
    std::map<std::pair<std::uint32_t, std::uint32_t>, std::vector<std::size_t>> groups;
    for (std::size_t k = 0; k < edges.size(); ++k) {
        const EdgeEnds& e = edges[k];
        if (e.source != moved && e.target != moved) continue;
        groups[{std::min(e.source, e.target), std::max(e.source, e.target)}].push_back(k);
        const auto s = bounds.find(e.source);
        const auto t = bounds.find(e.target);
        if (s == bounds.end() || t == bounds.end()) continue;
        const glm::vec2 a = common::box_edge_point_towards(s->second, centre_of(t->second));
        const glm::vec2 b = common::box_edge_point_towards(t->second, centre_of(s->second));
        routes[k] = with_midpoint ? std::vector<glm::vec2>{a, (a + b) / 2.0f, b} : std::vector<glm::vec2>{a, b};
    }
    for (auto& [key, members] : groups) {
        if (members.size() < 2) continue;
        const auto first = routes.find(members.front());
        if (first == routes.end() || first->second.size() < 2) continue;
        const glm::vec2 d = first->second.back() - first->second.front();
        const float len = std::sqrt(d.x * d.x + d.y * d.y);
        if (len < 0.001f) continue;
        const glm::vec2 n{-d.y / len, d.x / len};
        const float middle = (static_cast<float>(members.size()) - 1.0f) / 2.0f;
        for (std::size_t i = 0; i < members.size(); ++i) {
            const auto r = routes.find(members[i]);
            if (r == routes.end()) continue;
            const glm::vec2 shift = n * ((static_cast<float>(i) - middle) * common::kParallelSpacing);
            for (glm::vec2& p : r->second) p += shift;
        }
    }
    return routes;
}

// The faces of every listed edge whose two ends have boxes.
EdgeEndMap faces_of(const LayoutResult& layout, const EdgeIndexMap& edge_map, std::span<const EdgeEnds> edges) {
    EdgeEndMap faces;
    const IPortFaceStrategy& strategy = default_port_face_strategy();
    for (const auto& [id, index] : edge_map) {
        if (index >= edges.size()) continue;
        const EdgeEnds& e = edges[index];
        const auto s = layout.nodes.find(e.source);
        const auto t = layout.nodes.find(e.target);
        if (s == layout.nodes.end() || t == layout.nodes.end()) continue;
        faces[id] = EdgeEnds{e.source, e.target, strategy.exit_face(s->second, t->second),
                             strategy.entry_face(s->second, t->second)};
    }
    return faces;
}

}  // namespace

std::vector<std::uint32_t> reroute_node_edges_straight(LayoutResult& layout, std::uint32_t moved,
                                                       const NodeBoxMap& bounds, const EdgeIndexMap& edge_map,
                                                       Direction direction, std::span<const EdgeEnds> edges,
                                                       bool with_midpoint) {
    const RouteByIndex routes = straight_routes(moved, bounds, edges, with_midpoint);
    std::vector<std::uint32_t> changed;
    for (const auto& [id, index] : edge_map) {
        const auto r = routes.find(index);
        if (r == routes.end()) continue;
        const auto existing = layout.edge_routes.find(id);
        if (existing == layout.edge_routes.end()) continue;  // no route to replace: left alone
        existing->second = r->second;
        changed.push_back(id);
    }
    std::sort(changed.begin(), changed.end());
    if (changed.empty()) return changed;

    // Ends on the faces the strategy picks, then orthogonal and on the outlines.
    EdgeEndMap faces = faces_of(layout, edge_map, edges);
    for (const std::uint32_t id : changed) {
        const auto f = faces.find(id);
        auto& route = layout.edge_routes.at(id);
        if (f == faces.end() || route.size() < 2) continue;
        route.front() = port_point(layout.nodes.at(f->second.source), f->second.source_face);
        route.back() = port_point(layout.nodes.at(f->second.target), f->second.target_face);
    }
    // Only the changed edges are tidied and fitted.
    EdgeEndMap touched;
    for (const std::uint32_t id : changed)
        if (const auto f = faces.find(id); f != faces.end()) touched.emplace(id, f->second);
    tidy_box_routes(layout, touched, direction);
    NodeShapeMap rectangles;
    rectangles.reserve(layout.nodes.size());
    for (const auto& [id, box] : layout.nodes) rectangles.emplace(id, model::NodeShape::Rect);
    attach_route_ends_to_outlines(layout, layout.nodes, {}, &touched, rectangles);
    return changed;
}

common::MovedPositions settle_moved_node(LayoutResult& layout, std::uint32_t moved, const EdgeIndexMap& edge_map,
                                         LayoutOverrides& overrides, Direction direction, float gap,
                                         std::span<const EdgeEnds> edges) {
    std::vector<common::BoxEntry> entries;
    entries.reserve(layout.nodes.size());
    for (const auto& [id, box] : layout.nodes) entries.push_back({id, box});
    std::sort(entries.begin(), entries.end(), [](const auto& a, const auto& b) { return a.id < b.id; });
    common::MovedPositions positions = common::push_apart_overlaps(entries, moved, 10, gap);
    for (const auto& [id, position] : positions) {
        overrides.set_position(id, position);
        NodeBox& box = layout.nodes[id];
        box.x = position.x;
        box.y = position.y;
    }
    const NodeBoxMap bounds = layout.nodes;
    std::vector<std::uint32_t> pushed;
    for (const auto& [id, position] : positions) pushed.push_back(id);
    std::sort(pushed.begin(), pushed.end());
    for (const std::uint32_t id : pushed) reroute_node_edges_straight(layout, id, bounds, edge_map, direction, edges, false);
    return positions;
}

}  // namespace diagram::layout
