#pragma once

// Small look-ups shared by the activity edge routing files.

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <vector>

#include <glm/vec2.hpp>

#include "diagram/graph.hpp"
#include "diagram/layout/layout_result.hpp"
#include "layout/activity/activity_tile.hpp"
#include "layout/routing/node_outline.hpp"

namespace diagram::layout::activity_routes {

inline float centre_x(const ui2::Rect& r) noexcept { return r.x + r.width * 0.5f; }
inline float centre_y(const ui2::Rect& r) noexcept { return r.y + r.height * 0.5f; }
inline float right_of(const ui2::Rect& r) noexcept { return r.x + r.width; }
inline float bottom_of(const ui2::Rect& r) noexcept { return r.y + r.height; }

// A graph node together with its box; both present or the look-up fails.
struct PlacedNode {
    const DiagramNode* node = nullptr;
    const NodeBox* box = nullptr;

    explicit operator bool() const noexcept { return node != nullptr && box != nullptr; }
    // Where the line from the centre toward p leaves the drawn outline.
    glm::vec2 toward(glm::vec2 p) const { return outline_point_toward(*node, *box, p); }
};

inline PlacedNode placed(const DiagramGraph& graph, const LayoutResult& result, std::uint32_t id) {
    const DiagramNode* node = graph.find_node(id);
    if (node == nullptr) return {};
    const auto box = result.nodes.find(id);
    if (box == result.nodes.end()) return {};
    return {node, &box->second};
}

inline std::uint64_t pair_key(std::uint32_t source, std::uint32_t target) noexcept {
    return (static_cast<std::uint64_t>(source) << 32) | target;
}

// The y on the upper edges of a diamond box above x.
inline float diamond_top_at(const ui2::Rect& box, float x) noexcept {
    const float half = box.width * 0.5f;
    return box.y + box.height * 0.5f - (1.0f - std::min(half, std::fabs(x - centre_x(box))) / half) * box.height * 0.5f;
}

// Where a route coming down at x meets the top of the box: its top edge, or
// a diamond's upper edges.
inline float top_at(const DiagramNode& node, const ui2::Rect& box, float x) noexcept {
    if (node.shape == ::model::NodeShape::Diamond && box.width > 0.0f) return diamond_top_at(box, x);
    return box.y;
}

// The loop records in block order.
std::vector<const ActivityLoopRecord*> loops_in_block_order(const ActivityLoopIndex& loops);

}  // namespace diagram::layout::activity_routes
