#include "diagram/render/node_settling.hpp"

#include <algorithm>
#include <cmath>
#include <map>
#include <optional>
#include <utility>

#include "diagram/layout/layout_overrides.hpp"

namespace diagram::common {

namespace {

constexpr float kParallelSpacing = 24.0f;

glm::vec2 centre_of(const layout::NodeBox& b) noexcept { return {b.x + b.width / 2.0f, b.y + b.height / 2.0f}; }

MovedPositions push_apart(std::vector<BoxEntry>& boxes, const std::vector<bool>& pinned, bool skip_pinned_pairs,
                          int passes, float gap) {
    MovedPositions moved;
    if (passes <= 0) return moved;
    std::vector<bool> pushed(boxes.size(), false);
    for (int pass = 0; pass < passes; ++pass) {
        bool any = false;
        for (std::size_t i = 0; i < boxes.size(); ++i) {
            for (std::size_t j = i + 1; j < boxes.size(); ++j) {
                layout::NodeBox& a = boxes[i].box;
                layout::NodeBox& b = boxes[j].box;
                const float ox = std::min(a.x + a.width, b.x + b.width) - std::max(a.x, b.x);
                const float oy = std::min(a.y + a.height, b.y + b.height) - std::max(a.y, b.y);
                if (!(ox > 0.0f && oy > 0.0f)) continue;
                if (skip_pinned_pairs && pinned[i] && pinned[j]) continue;
                const std::size_t m = pinned[j] ? i : j;
                layout::NodeBox& mover = boxes[m].box;
                const layout::NodeBox& other = m == j ? a : b;
                const glm::vec2 cm = centre_of(mover);
                const glm::vec2 co = centre_of(other);
                if (ox < oy) {
                    mover.x += (cm.x >= co.x ? 1.0f : -1.0f) * (ox + gap);
                } else {
                    mover.y += (cm.y >= co.y ? 1.0f : -1.0f) * (oy + gap);
                }
                pushed[m] = true;
                any = true;
            }
        }
        if (!any) break;
    }
    for (std::size_t i = 0; i < boxes.size(); ++i) {
        if (pushed[i]) moved[boxes[i].id] = {boxes[i].box.x, boxes[i].box.y};
    }
    return moved;
}

}  // namespace

glm::vec2 box_edge_point_towards(const layout::NodeBox& box, glm::vec2 target) noexcept {
    const glm::vec2 c = centre_of(box);
    const glm::vec2 d = target - c;
    if (std::abs(d.x) < 0.001f && std::abs(d.y) < 0.001f) return c;
    const float t = std::min((box.width / 2.0f) / std::max(std::abs(d.x), 0.001f),
                             (box.height / 2.0f) / std::max(std::abs(d.y), 0.001f));
    return c + t * d;
}

MovedPositions push_apart_overlaps(std::vector<BoxEntry>& boxes, std::uint32_t pinned, int passes, float gap) {
    std::vector<bool> marks(boxes.size());
    for (std::size_t i = 0; i < boxes.size(); ++i) marks[i] = boxes[i].id == pinned;
    return push_apart(boxes, marks, false, passes, gap);
}

MovedPositions push_apart_overlaps_pinned(std::vector<BoxEntry>& boxes, const std::unordered_set<std::uint32_t>& pinned,
                                          int passes, float gap) {
    std::vector<bool> marks(boxes.size());
    for (std::size_t i = 0; i < boxes.size(); ++i) marks[i] = pinned.count(boxes[i].id) != 0;
    return push_apart(boxes, marks, true, passes, gap);
}

}  // namespace diagram::common

namespace diagram::layout {

std::vector<std::uint32_t> reroute_node_edges_straight(LayoutResult& layout, std::uint32_t moved,
                                                       const NodeBoxMap& bounds, const EdgeIndexMap& edge_map,
                                                       std::span<const EdgeEnds> edges, bool with_midpoint) {
    std::unordered_map<std::size_t, std::vector<glm::vec2>> routes;
    std::map<std::pair<std::uint32_t, std::uint32_t>, std::vector<std::size_t>> groups;
    for (std::size_t k = 0; k < edges.size(); ++k) {
        const EdgeEnds& e = edges[k];
        if (e.source != moved && e.target != moved) continue;
        groups[{std::min(e.source, e.target), std::max(e.source, e.target)}].push_back(k);
        const auto s = bounds.find(e.source);
        const auto t = bounds.find(e.target);
        if (s == bounds.end() || t == bounds.end()) continue;
        const glm::vec2 a = common::box_edge_point_towards(s->second, common::centre_of(t->second));
        const glm::vec2 b = common::box_edge_point_towards(t->second, common::centre_of(s->second));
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
    return changed;
}

common::MovedPositions settle_moved_node(LayoutResult& layout, std::uint32_t moved, const EdgeIndexMap& edge_map,
                                         LayoutOverrides& overrides, float gap, std::span<const EdgeEnds> edges) {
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
    for (const auto& [id, position] : positions) {
        reroute_node_edges_straight(layout, id, bounds, edge_map, edges, false);
    }
    return positions;
}

}  // namespace diagram::layout
