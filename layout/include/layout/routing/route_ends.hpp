#pragma once

#include <cstdint>
#include <vector>

#include <glm/vec2.hpp>

#include "diagram/graph.hpp"
#include "diagram/layout/layout_result.hpp"
#include "diagram/node_shape.hpp"

// Fitting the ends of routes onto the drawn outlines of their nodes.
namespace diagram::layout {

struct EndpointBox {
    ui2::Rect box;
    bool found = false;
};

enum class RouteEnd : std::uint8_t { Start, End };

// The node's box, or for a node that stands for a subgraph that subgraph's box.
EndpointBox endpoint_box(std::uint32_t node_id, const DiagramNode& node, const DiagramGraph& graph,
                         const LayoutResult& result);
// Adds the end points to routes that hold only their bend points; an empty
// route becomes the centre line clipped at both outlines.
void attach_route_ends(const DiagramGraph& graph, LayoutResult& result);
// Moves the first and last points of the edge's route onto its end nodes'
// outlines when both end boxes are known.
void end_route_on_contours(const DiagramGraph& graph, const LayoutResult& result, const DiagramEdge& edge,
                           std::vector<glm::vec2>& route);
// Ends every route of two or more points whose end nodes exist on their
// outlines.
void clip_edge_endpoints(const DiagramGraph& graph, LayoutResult& result);
// Drops the route's points inside either end box and ends it on both outlines.
void clip_route_to_outlines(const DiagramNode& source, const ui2::Rect& source_box, const DiagramNode& target,
                            const ui2::Rect& target_box, std::vector<glm::vec2>& route);
// Gives every edge whose route entry exists but holds no points the centre
// line between its end nodes, cut at both outlines. Self-loops stay empty.
void clip_unrouted_edge_endpoints(const DiagramGraph& graph, LayoutResult& result);
// Fits the ends of a route that already holds them.
void fit_edge_route_ends(const DiagramGraph& graph, const LayoutResult& result, const DiagramEdge& edge,
                         std::vector<glm::vec2>& route);
void fit_route_ends(const DiagramNode& source, const ui2::Rect& source_box, const DiagramNode& target,
                    const ui2::Rect& target_box, std::vector<glm::vec2>& route);
// Moves a straight two-point route onto the circle's centre line when the
// opposite box leaves room for it.
void center_on_circle_port(const DiagramNode& circle, const ui2::Rect& opposite_box, std::vector<glm::vec2>& route,
                           const ui2::Rect& circle_box);
// Moves the end segment onto the coordinate (y for a horizontal segment, x
// for a vertical one), shifting the neighbour or adding two bends.
void bend_end_toward(std::vector<glm::vec2>& route, RouteEnd end, bool horizontal, float coordinate);

}  // namespace diagram::layout
