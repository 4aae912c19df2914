#pragma once

// From route points to the path an edge is stroked along: ends pulled back
// for the markers, corners rounded or the route sampled as a curve; anchors
// on a path, end directions and distances for hit testing. Diagram units.

#include <cstddef>
#include <string_view>
#include <vector>

#include <glm/vec2.hpp>

#include "diagram/geometry/bounds.hpp"

namespace diagram::render {

struct PathStyle {
    std::string_view curve;  // "linear", "basis", ...; unknown names are linear
    float corner_radius = 0.0f;
    float start_trim = 0.0f;
    float end_trim = 0.0f;
};

struct PathAnchor {
    glm::vec2 point{0.0f, 0.0f};
    glm::vec2 direction{1.0f, 0.0f};
    float length_before = 0.0f;  // within the segment holding the anchor
    float length_after = 0.0f;
};

// Reused between calls so that a steady frame does not allocate.
struct EdgePathScratch {
    std::vector<glm::vec2> work;
    std::vector<glm::vec2> path;
};

enum class AnchorPlacement : int { Middle = 0, NearStart = 1, NearEnd = 2 };

void build_edge_path(const glm::vec2* route, std::size_t count, const PathStyle& style, std::vector<glm::vec2>& out,
                     std::vector<glm::vec2>& work);
void render_edge_path(const glm::vec2* route, std::size_t count, const PathStyle& style,
                      std::vector<glm::vec2>& out);
// Each corner becomes nine samples of a quadratic curve through it.
void round_polyline_corners(const glm::vec2* points, std::size_t count, std::vector<glm::vec2>& out, float radius);

PathAnchor path_midpoint_anchor(const glm::vec2* points, std::size_t count, float start_margin, float end_margin);
glm::vec2 path_midpoint(const glm::vec2* points, std::size_t count, float start_margin, float end_margin);
PathAnchor segment_start_anchor(glm::vec2 first, glm::vec2 second, float margin);
PathAnchor path_anchor(const glm::vec2* points, std::size_t count, AnchorPlacement placement, float start_margin,
                       float end_margin);
// A four-point self-loop is labelled above its first segment.
glm::vec2 path_label_point(const glm::vec2* points, std::size_t count, bool self_loop, AnchorPlacement placement,
                           float start_margin, float end_margin);

// Unit direction into the last point, and out of the first point backwards;
// (0, 1) when every point is within 0.5 of the end.
glm::vec2 end_direction(const glm::vec2* points, std::size_t count);
glm::vec2 start_direction(const glm::vec2* points, std::size_t count);
constexpr glm::vec2 perpendicular(glm::vec2 v) noexcept { return {-v.y, v.x}; }
// All zero for no points.
geometry::Bounds points_bounds(const glm::vec2* points, std::size_t count) noexcept;

// Distance to the stroked path; infinity for an empty route.
float distance_to_edge_path(glm::vec2 point, const glm::vec2* route, std::size_t count, const PathStyle& style,
                            EdgePathScratch& scratch);
float distance_to_edge(glm::vec2 point, const glm::vec2* route, std::size_t count, const PathStyle& style);
// A cheap lower bound for linear routes: the distance to their bounding box;
// 0 for curves and empty routes.
float distance_to_points_box(glm::vec2 point, const glm::vec2* route, std::size_t count, const PathStyle& style);

}  // namespace diagram::render
