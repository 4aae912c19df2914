#pragma once

// What lies under a point of the canvas: nodes by their drawn shape,
// subgraphs by box or title band, edges by distance to their drawn route,
// edge labels, collapse toggles and selection handles. Pure functions over a
// laid-out diagram; screen points go through the viewport first.

#include <array>
#include <cstdint>
#include <functional>
#include <limits>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <unordered_map>

#include <glm/vec2.hpp>
#include <glm/vec4.hpp>

#include "diagram/graph.hpp"
#include "diagram/node_shape.hpp"
#include "diagram/render/viewport.hpp"
#include "diagram/string_hash.hpp"

namespace diagram {
class ActivityStructure;
namespace c4 {
struct C4DiagramModel;
}
namespace layout {
struct LayoutResult;
namespace seqdiag {
struct ParticipantBox;
}
}  // namespace layout
}  // namespace diagram

namespace diagram::interaction {

// (x, y, width, height) by name, canvas units.
using RectMap = std::unordered_map<std::string, glm::vec4>;
// Laid-out subgraph boxes by numeric id.
using SubgraphBoxMap = std::unordered_map<std::uint32_t, ui2::Rect>;
using SubgraphFilter = std::function<bool(const DiagramSubgraph&)>;
// Recorded edge label boxes: (centre x, centre y, half width, half height).
using LabelBoxMap = std::unordered_map<std::uint32_t, glm::vec4>;

// The sizes drawing uses, so that a hit lands where the thing is drawn.
struct HitOptions {
    float edge_width = 0.0f;
    float toggle_size = 0.0f;
    float toggle_inset = 0.0f;
    float title_band_height = 0.0f;
    float label_font_size = 0.0f;
    float label_padding = 0.0f;
};

// The best of a ranked hit so far: deeper, then smaller, then the name first
// in byte order.
struct HitRanking {
    std::string_view name;
    float area = 0.0f;
    std::int32_t depth = 0;
    bool found = false;

    bool offer(std::int32_t depth_, std::string_view name_, float area_) noexcept;
};

enum class Corner : std::uint8_t { top_left = 0, top_right = 1, bottom_right = 2, bottom_left = 3 };
enum class Side : std::uint8_t { top = 0, right = 1, bottom = 2, left = 3 };

struct SideHandleHit {
    Side side = Side::top;
    glm::vec2 anchor{0.0f};
};

glm::vec2 screen_to_canvas(glm::vec2 screen, const render::RenderViewport& viewport) noexcept;

std::optional<std::uint32_t> hit_subgraph(glm::vec2 point, const DiagramGraph& graph, const SubgraphBoxMap& boxes,
                                          const SubgraphFilter& accept);
std::optional<std::uint32_t> hit_subgraph_named(glm::vec2 point, const DiagramGraph& graph, const RectMap& boxes,
                                                const SubgraphFilter& accept);
// As the two above, skipping concurrency lanes.
std::optional<std::uint32_t> hit_container(glm::vec2 point, const DiagramGraph& graph, const SubgraphBoxMap& boxes);
std::optional<std::uint32_t> hit_container_named(glm::vec2 point, const DiagramGraph& graph, const RectMap& boxes);

// A point on a subgraph's collapse toggle is no title hit (given options).
std::optional<std::uint32_t> hit_subgraph_title(glm::vec2 screen, const DiagramGraph& graph,
                                                const layout::LayoutResult& layout,
                                                const render::RenderViewport& viewport,
                                                const std::optional<HitOptions>& options,
                                                float default_title_height);

// The topmost node whose drawn shape holds the point; among equal stacking
// the later node. The activity structure is built when none is given.
const DiagramNode* hit_node_shape(glm::vec2 screen, const DiagramGraph& graph, const layout::LayoutResult& layout,
                                  const render::RenderViewport& viewport,
                                  const ActivityStructure* activity = nullptr);
bool point_in_shape(glm::vec2 point, const NodeShapeGeometry& shape);

// The nearest drawn edge within 3 x edge width + 4 / zoom.
std::optional<std::uint32_t> hit_edge(glm::vec2 screen, const DiagramGraph& graph,
                                      const layout::LayoutResult& layout, const render::RenderViewport& viewport,
                                      const HitOptions& options, const ActivityStructure* activity = nullptr);
// Labels without a recorded box are measured at their anchor on the route.
std::optional<std::uint32_t> hit_edge_label(glm::vec2 point, const DiagramGraph& graph,
                                            const layout::LayoutResult& layout, const LabelBoxMap* recorded,
                                            float font_size, float padding,
                                            const ActivityStructure* activity = nullptr);

std::optional<std::string> hit_node_toggle(glm::vec2 screen, const DiagramGraph& graph,
                                           const layout::LayoutResult& layout,
                                           const render::RenderViewport& viewport, const HitOptions& options);
std::optional<std::string> hit_subgraph_toggle(glm::vec2 screen, const DiagramGraph& graph,
                                               const layout::LayoutResult& layout,
                                               const render::RenderViewport& viewport, const HitOptions& options);
// Boundaries are tried in name order, so overlapping icons always give the same one.
std::optional<std::string> hit_c4_toggle(glm::vec2 point, const layout::LayoutResult& layout,
                                         const std::unordered_map<std::string, std::uint32_t>& subgraph_ids,
                                         const c4::C4DiagramModel& model);

glm::vec2 side_anchor(const glm::vec4& rect, Side side, float distance) noexcept;
// Nearest side anchor within 10; a tie goes to the later side.
std::optional<SideHandleHit> hit_side_handle(glm::vec2 point, const glm::vec4& rect, float distance) noexcept;
// Nearest corner of the grown rectangle strictly within 10; a tie keeps the earlier corner.
std::optional<Corner> hit_corner_handle(glm::vec2 point, const glm::vec4& rect, float margin) noexcept;
// Corners from the top-left clockwise, then the midpoints of the top, right,
// bottom and left sides, of the rectangle grown by the margin.
std::array<glm::vec2, 8> handle_points(const glm::vec4& rect, float margin) noexcept;

struct NodeStacking {
    std::uint32_t id = 0;
    std::int32_t stacking = 0;
};
// (0, 0) for an unknown name; (id, 0) for a node without a layout entry.
NodeStacking node_stacking(const layout::LayoutResult& layout, const NameIndex& ids, std::string_view name);

// Nodes beat titles; among nodes the higher stacking, then the larger id.
class NodeHitAccumulator {
public:
    NodeHitAccumulator(glm::vec2 point, float default_title_height) noexcept;

    void offer_node(std::string_view name, const glm::vec4& rect, std::int32_t stacking, std::uint32_t id);
    // A title height of 0 or less takes the default.
    void offer_title(std::string_view name, const glm::vec4& rect, float title_height);
    std::optional<std::string> result() const;

private:
    glm::vec2 point_;
    float default_title_height_ = 0.0f;
    std::string best_node_;
    bool node_found_ = false;
    std::int32_t best_stacking_ = std::numeric_limits<std::int32_t>::min();
    std::uint32_t best_id_ = 0;
    HitRanking title_ranking_;
    std::string best_title_;
    bool title_found_ = false;
};

std::optional<std::string> hit_title_in_bounds(glm::vec2 point, const RectMap& bounds, float band_height);
std::optional<std::string> hit_topmost_in_bounds(glm::vec2 point, const layout::LayoutResult& layout,
                                                 const NameIndex& ids, const RectMap& bounds);
// For rectangles that do not overlap; where they do, the name first in byte
// order wins.
std::optional<std::string> hit_first_in_bounds(glm::vec2 point, const RectMap& bounds);

// Participants in the given order; the head box or, when there is one, the foot box.
std::optional<std::string> hit_participant(
    glm::vec2 point, std::span<const std::string> order,
    const std::unordered_map<std::string, layout::seqdiag::ParticipantBox, StringHash, std::equal_to<>>&
        participants);

}  // namespace diagram::interaction
