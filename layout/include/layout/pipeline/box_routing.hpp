#pragma once

#include <cstdint>

#include "layout/pipeline/port_face_strategy.hpp"
#include "layout/pipeline/route_end_attachment.hpp"

// Routing every edge as a connection between two boxes, for layouts whose
// router failed or is missing.
namespace diagram::layout {

// Faces, fan-out of parallel edges, ends on facing sides, orthogonal tidying,
// spread terminals, ends on the outlines and a last repair of crossing
// routes. routes_given: the routes hold the engine's polylines, else they
// are empty slots to seed from port to port. Without shapes every node
// counts as a rectangle.
void route_box_to_box(LayoutResult& layout, EdgeEndMap& ends, bool routes_given, Direction direction,
                      const IPortFaceStrategy& strategy, const NodeShapeMap* shapes);

// The faces of every edge whose boxes are known; routes are not touched.
void assign_port_faces(EdgeEndMap& ends, const LayoutResult& layout, Direction direction,
                       const IPortFaceStrategy& strategy);
// The faces, and a port point at the middle of each face added before the
// route's first and after its last point.
void seed_port_routes(LayoutResult& layout, EdgeEndMap& ends, const IPortFaceStrategy& strategy,
                      Direction direction);
// Two-point routes between the same two boxes bend through points 24 apart
// across the line between the box centres.
void fan_out_parallel_edges(LayoutResult& layout, const EdgeEndMap& ends);
// Ends that lie off their box's border move to the middle of the side
// facing the other box, unless the boxes overlap across the flow.
void anchor_ends_to_facing_sides(LayoutResult& layout, const EdgeEndMap& ends, Direction direction);

// The point lies on the box's border, within 4.
bool on_box_border(glm::vec2 point, const NodeBox& box) noexcept;

// The middle of that side of the box.
glm::vec2 port_point(const NodeBox& box, BoxSide face) noexcept;

}  // namespace diagram::layout
