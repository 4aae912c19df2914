#pragma once

#include <cstdint>
#include <span>
#include <vector>

#include <glm/vec2.hpp>

#include "diagram/graph.hpp"
#include "diagram/layout/layout_result.hpp"

// Short orthogonal routes for edges the main router left without one: a
// straight segment through the free channel between the two ends, clear of
// the routes already there.
namespace diagram::layout {

// Which segments of the lanes count: vertical ones cross a band above or
// below a box, horizontal ones a band left or right of it.
enum class LaneOrientation : std::uint8_t { Horizontal = 0, Vertical = 1 };

// A band between an inner box's side and the outer box's side on the same side.
struct ChannelBand {
    LaneOrientation crossing = LaneOrientation::Vertical;  // of the segment that crosses it
    float inner = 0.0f;
    float outer = 0.0f;
};

struct PlannedRoute {
    std::vector<glm::vec2> points;
    bool found = false;
};

// An existing route whose axis-parallel segments the new one keeps clear of.
using Lane = std::span<const glm::vec2>;

// Lanes are kept this far apart where there is room.
inline constexpr float kLaneGap = 20.0f;

// Fills every route entry that is still empty.
void route_unrouted_edges(const DiagramGraph& graph, LayoutResult& result);
// False when an end has no node or no box; nothing is written then.
bool route_edge_fallback(const DiagramGraph& graph, LayoutResult& result, const DiagramEdge& edge);
// Routes an edge with an end that stands for a subgraph, which box-to-box
// routing and the fixed-position routers leave out: a route the engine gave
// is cut and ended at the frame, an empty one gets a channel route, a loop
// runs over the frame. False, writing nothing, when neither end stands for a
// subgraph or an end has no box.
bool route_subgraph_edge(const DiagramGraph& graph, LayoutResult& result, const DiagramEdge& edge, float loop_size);

PlannedRoute plan_channel_route(const geometry::Bounds& source, const geometry::Bounds& target,
                                std::span<const Lane> lanes, float gap, glm::vec2 label_clearance,
                                std::span<const geometry::Bounds> obstacles);
// From the inner box to the outer box, through one of the bands between them.
PlannedRoute plan_nested_route(const geometry::Bounds& outer, const geometry::Bounds& inner,
                               std::span<const Lane> lanes, float gap, glm::vec2 label_clearance,
                               std::span<const geometry::Bounds> obstacles);
std::vector<glm::vec2> band_route(const ChannelBand& band, const geometry::Bounds& inner, std::span<const Lane> lanes,
                                  float gap);
// The constant coordinate of every lane segment of the orientation whose
// extent overlaps the open interval (lo, hi), in lane order.
std::vector<float> lane_coordinates(std::span<const Lane> lanes, LaneOrientation orientation, float lo, float hi);
// A coordinate in [lo, hi] at least gap from every taken one and nearest the
// middle, else the one farthest from them.
float pick_lane(std::span<const float> taken, float lo, float hi, float gap);
// The other nodes' boxes, then the subgraph boxes, except what the two ends stand for.
std::vector<geometry::Bounds> channel_obstacles(const DiagramGraph& graph, const LayoutResult& result,
                                                std::uint32_t source_id, std::uint32_t target_id);
// The edge label's measured size plus 6 each way; (0, 0) without a label.
glm::vec2 edge_label_clearance(const DiagramGraph& graph, const DiagramEdge& edge);
// The line between the box centres, clipped at both boxes.
std::vector<glm::vec2> box_center_connector(const geometry::Bounds& source, const geometry::Bounds& target);

}  // namespace diagram::layout
