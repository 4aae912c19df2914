#include "layout/pipeline/route_end_attachment.hpp"

#include <algorithm>
#include <cmath>
#include <limits>

#include "diagram/node_shape.hpp"

namespace diagram::layout {

namespace {

constexpr float kSourceStub = 7.5f;
constexpr float kTargetStub = 20.0f;
constexpr float kSlantedTargetStub = 26.0f;

glm::vec2 normal_of(BoxSide face) noexcept {
    switch (face) {
        case BoxSide::Top: return {0, -1};
        case BoxSide::Bottom: return {0, 1};
        case BoxSide::Left: return {-1, 0};
        case BoxSide::Right: return {1, 0};
    }
    return {0, 1};
}

float tangential(glm::vec2 v, BoxSide face) noexcept { return is_top_or_bottom(face) ? v.x : v.y; }
float normal_part(glm::vec2 v, BoxSide face) noexcept {
    const glm::vec2 n = normal_of(face);
    return v.x * n.x + v.y * n.y;
}

bool strictly_inside(const NodeBox& b, glm::vec2 p) noexcept {
    return p.x > b.x && p.x < b.x + b.width && p.y > b.y && p.y < b.y + b.height;
}

float side_line_distance(const NodeBox& b, glm::vec2 p) noexcept {
    return std::min({std::fabs(p.x - b.x), std::fabs(p.x - (b.x + b.width)), std::fabs(p.y - b.y),
                     std::fabs(p.y - (b.y + b.height))});
}

bool is_slanted(ShapeOutline outline) noexcept {
    return (outline >= ShapeOutline::Diamond && outline <= ShapeOutline::ParallelogramInv) ||
           (outline >= ShapeOutline::Triangle && outline <= ShapeOutline::NotchedPentagon);
}

bool is_curved_or_slanted(ShapeOutline outline) noexcept {
    return outline == ShapeOutline::Circle || outline == ShapeOutline::DoubleCircle || is_slanted(outline);
}

float length_of(glm::vec2 v) noexcept { return std::sqrt(v.x * v.x + v.y * v.y); }

void attach_source(RoutePoints& route, const NodeBox& box, EdgeEnds& ends) {
    while (route.size() >= 2) {
        const glm::vec2 p0 = route[0];
        if (strictly_inside(box, p0) || !(side_line_distance(box, p0) <= 2.0f)) return;
        const glm::vec2 v = route[1] - p0;
        const float length = length_of(v);
        if (length * length < 0.001f) {
            route.erase(route.begin());
            continue;
        }
        const BoxSide face = nearest_box_side(box, p0, v / length);
        if (std::fabs(tangential(v, face)) >= 0.5f && std::fabs(normal_part(v, face)) < 0.5f) {
            route.erase(route.begin());
            continue;
        }
        const float stub = std::min(kSourceStub, 0.4f * length);
        if (stub < 0.5f) return;
        route.insert(route.begin() + 1, p0 + normal_of(face) * stub);
        ends.source_face = face;
        return;
    }
}

void attach_target(RoutePoints& route, const NodeBox& box, model::NodeShape shape, EdgeEnds& ends) {
    const ShapeOutline outline = outline_of_shape(shape);
    const bool curved = is_curved_or_slanted(outline);
    const float target_stub = is_slanted(outline) ? kSlantedTargetStub : kTargetStub;
    while (route.size() >= 2) {
        const glm::vec2 q = route.back();
        const glm::vec2 p = route[route.size() - 2];
        if (curved) {
            const bool touches = q.x >= box.x - 1 && q.x <= box.x + box.width + 1 && q.y >= box.y - 1 &&
                                 q.y <= box.y + box.height + 1;
            if (!touches) return;
        } else {
            if (strictly_inside(box, q)) return;
            if (shape == model::NodeShape::Bar || !(side_line_distance(box, q) <= 2.0f)) return;
        }
        const glm::vec2 s = q - p;
        const float length = length_of(s);
        if (length * length < 0.001f) {
            route.pop_back();
            continue;
        }
        const BoxSide face = nearest_box_side(box, q, (p - q) / length);
        if (std::fabs(tangential(s, face)) < 0.5f) {
            ends.target_face = face;
            return;
        }
        if (std::fabs(normal_part(s, face)) >= 0.5f) {
            if (0.4f * length < 0.5f) return;
            const float stub = std::max(std::min(target_stub, 0.4f * length), kTargetStub);
            route.insert(route.end() - 1, q + normal_of(face) * stub);
            ends.target_face = face;
            return;
        }
        route.pop_back();
    }
}

std::uint32_t nearest_centre(const NodeBoxMap& boxes, glm::vec2 p) noexcept {
    std::uint32_t best_id = 0;
    float best = std::numeric_limits<float>::max();
    for (const auto& [id, b] : boxes) {
        const float dx = b.x + b.width * 0.5f - p.x;
        const float dy = b.y + b.height * 0.5f - p.y;
        const float d = dx * dx + dy * dy;
        if (d < best) {
            best = d;
            best_id = id;
        }
    }
    return best_id;
}

}  // namespace

void attach_route_ends_to_outlines(LayoutResult& layout, const NodeBoxMap& boxes, const EdgeIdSet& skip,
                                   EdgeEndMap* ends, const NodeShapeMap& shapes) {
    EdgeEndMap local;
    if (!ends) {
        for (const auto& [edge_id, route] : layout.edge_routes) {
            if (route.size() < 2) continue;
            local[edge_id] = {nearest_centre(boxes, route.front()), nearest_centre(boxes, route.back()),
                              BoxSide::Bottom, BoxSide::Top};
        }
        ends = &local;
    }
    for (auto& [edge_id, route] : layout.edge_routes) {
        if (skip.contains(edge_id) || route.size() < 2) continue;
        const auto found = ends->find(edge_id);
        if (found == ends->end()) continue;
        EdgeEnds& e = found->second;
        if (e.source == e.target) continue;
        const auto source_box = boxes.find(e.source);
        const auto target_box = boxes.find(e.target);
        if (source_box == boxes.end() || target_box == boxes.end()) continue;
        if (!shapes.contains(e.source)) continue;
        const auto target_shape = shapes.find(e.target);
        if (target_shape == shapes.end()) continue;
        attach_source(route, source_box->second, e);
        attach_target(route, target_box->second, target_shape->second, e);
    }
}

}  // namespace diagram::layout
