#include "layout/routing/route_between_boxes.hpp"

#include <algorithm>
#include <cmath>
#include <limits>
#include <vector>

#include "diagram/layout/route_geometry.hpp"

namespace diagram::layout {

namespace {

// Everything below works as if the route left horizontally; a vertical
// route is worked out with x and y swapped and swapped back at the end.
glm::vec2 turn(glm::vec2 p, bool swapped) { return swapped ? glm::vec2{p.y, p.x} : p; }

NodeBox turned_box(const geometry::Bounds& b, bool swapped) {
    const geometry::Bounds o = swapped ? geometry::Bounds{b.min_y, b.min_x, b.max_y, b.max_x} : b;
    return NodeBox{{o.min_x, o.min_y, o.max_x - o.min_x, o.max_y - o.min_y}, 0};
}

bool clear_of(const RoutePoints& route, const std::vector<NodeBox>& boxes) {
    for (std::size_t i = 1; i < route.size(); ++i) {
        for (const NodeBox& box : boxes) {
            if (segment_blocks_box(route[i - 1], route[i], box)) return false;
        }
    }
    return true;
}

bool between(float low, float value, float high) {
    return (low <= value && value <= high) || (high <= value && value <= low);
}

// Repeated points and points inside a straight run are dropped; a run that
// turns back keeps its turning point.
RoutePoints tidied(const RoutePoints& route) {
    RoutePoints out;
    out.reserve(route.size());
    for (const glm::vec2 p : route) {
        if (!out.empty() && out.back() == p) continue;
        if (out.size() >= 2) {
            const glm::vec2 a = out[out.size() - 2];
            const glm::vec2 b = out.back();
            const bool straight = (a.x == b.x && b.x == p.x && between(a.y, b.y, p.y)) ||
                                  (a.y == b.y && b.y == p.y && between(a.x, b.x, p.x));
            if (straight) out.pop_back();
        }
        out.push_back(p);
    }
    return out;
}

// A line to detour along: a vertical one (the middle run moved) or a
// horizontal one (stubs out of both sides and a run between them).
struct DetourLine {
    float distance = 0.0f;  // from the midpoint between the centres
    bool across = false;    // horizontal
    float at = 0.0f;
};

// Not a number sorts last, so that the order stays a strict one.
float distance_between(float a, float b) {
    const float d = std::abs(a - b);
    return std::isnan(d) ? std::numeric_limits<float>::infinity() : d;
}

}  // namespace

RoutePoints route_between_boxes(glm::vec2 a_centre, glm::vec2 a_half, glm::vec2 b_centre, glm::vec2 b_half,
                                std::span<const geometry::Bounds> obstacles) {
    const bool swapped = std::abs(b_centre.x - a_centre.x) < std::abs(b_centre.y - a_centre.y);
    const glm::vec2 ca = turn(a_centre, swapped);
    const glm::vec2 ha = turn(a_half, swapped);
    const glm::vec2 cb = turn(b_centre, swapped);
    const glm::vec2 hb = turn(b_half, swapped);
    const float dir = cb.x >= ca.x ? 1.0f : -1.0f;
    const glm::vec2 start{ca.x + dir * ha.x, ca.y};
    const glm::vec2 end{cb.x - dir * hb.x, cb.y};
    const glm::vec2 middle = (ca + cb) * 0.5f;

    std::vector<NodeBox> boxes;
    boxes.reserve(obstacles.size());
    for (const geometry::Bounds& o : obstacles) boxes.push_back(turned_box(o, swapped));

    const auto along = [&](float x) { return RoutePoints{start, {x, start.y}, {x, end.y}, end}; };
    const auto across = [&](float y) {
        const float out = start.x + dir * kBoxDetourClearance;
        const float in = end.x - dir * kBoxDetourClearance;
        return RoutePoints{start, {out, start.y}, {out, y}, {in, y}, {in, end.y}, end};
    };
    const auto finish = [swapped](const RoutePoints& route) {
        RoutePoints out = tidied(route);
        for (glm::vec2& p : out) p = turn(p, swapped);
        return out;
    };

    const RoutePoints plain = along((start.x + end.x) * 0.5f);
    if (clear_of(plain, boxes)) return finish(plain);

    std::vector<DetourLine> lines;
    lines.reserve(boxes.size() * 4);
    for (const NodeBox& box : boxes) {
        const float left = box.x - kBoxDetourClearance;
        const float right = box.x + box.width + kBoxDetourClearance;
        const float top = box.y - kBoxDetourClearance;
        const float bottom = box.y + box.height + kBoxDetourClearance;
        lines.push_back({distance_between(left, middle.x), false, left});
        lines.push_back({distance_between(right, middle.x), false, right});
        lines.push_back({distance_between(top, middle.y), true, top});
        lines.push_back({distance_between(bottom, middle.y), true, bottom});
    }
    std::stable_sort(lines.begin(), lines.end(),
                     [](const DetourLine& l, const DetourLine& r) { return l.distance < r.distance; });
    for (const DetourLine& line : lines) {
        RoutePoints route = line.across ? across(line.at) : along(line.at);
        if (clear_of(route, boxes)) return finish(route);
    }
    return finish(plain);
}

}  // namespace diagram::layout
