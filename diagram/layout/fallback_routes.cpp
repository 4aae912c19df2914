/*
 * Gives edges that a layout left without a route a simple path of horizontal and vertical
 * segments. fill_missing_edge_routes turns the laid-out nodes into a sorted list of obstacles and
 * calls route_around_boxes for an edge with the boxes of its own two ends removed. That function
 * tries a direct route first, then channels running just outside the obstacles, nearest to the
 * middle first. Candidates pass through simplify_polyline and are tested by route_clear_of_boxes;
 * if none is clear, the direct route is used although it crosses a box.
 */
#include "diagram/layout/fallback_routes.hpp"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <tuple>

#include "diagram/graph.hpp"

namespace diagram::layout {

namespace {

constexpr float kSamePointTolerance = 0.001f;
// Distance of a channel from the obstacle side it follows. It must stay above minus
// kObstacleInset, or a channel would run through the very box it was made to avoid.
constexpr float kChannelGap = 12.0f;
// Obstacles are shrunk by this much on each side in the clearance test, so a route that runs along
// a border or grazes it does not count as blocked.
constexpr float kObstacleInset = 0.5f;

bool near(float a, float b) noexcept { return std::fabs(a - b) < kSamePointTolerance; }

// A NaN fails the comparison too and becomes zero, so the route then starts at the centre.
float non_negative(float half) noexcept { return half > 0.0f ? half : 0.0f; }

// A laid-out node of positive size, as the obstacle it is to other edges.
struct LaidOutBox {
    std::uint32_t id = 0;
    ObstacleBox box;
};

// A straight line to route along, with its distance from the midpoint between the two centres as
// the cost.
struct ChannelCandidate {
    float cost = 0.0f;
    float coordinate = 0.0f;  // y of a horizontal channel, x of a vertical one
    bool horizontal = false;
};

// The sort makes the obstacle order independent of the order in which result.nodes is iterated.
// Channels of equal cost are tried in obstacle order, so the chosen route depends on this.
std::vector<LaidOutBox> sorted_node_boxes(const LayoutResult& result) {
    std::vector<LaidOutBox> boxes;
    boxes.reserve(result.nodes.size());
    for (const auto& [id, rect] : result.nodes) {
        if (!(rect.width > 0.0f) || !(rect.height > 0.0f)) continue;
        // A box with a coordinate that is not finite blocks nothing and
        // would break the ordering below.
        if (!std::isfinite(rect.x) || !std::isfinite(rect.y) || !std::isfinite(rect.width) ||
            !std::isfinite(rect.height)) {
            continue;
        }
        boxes.push_back({id, {rect.x, rect.y, rect.x + rect.width, rect.y + rect.height}});
    }
    // Equal boxes are equal obstacles, so ties need no further key.
    std::sort(boxes.begin(), boxes.end(), [](const LaidOutBox& a, const LaidOutBox& b) {
        return std::tie(a.box.left, a.box.top, a.box.right, a.box.bottom) <
               std::tie(b.box.left, b.box.top, b.box.right, b.box.bottom);
    });
    return boxes;
}

// Self loops, invisible edges, edges marked as unrouted and edges tied to a port get no fallback
// route.
bool skips_fallback(const DiagramEdge& edge) noexcept {
    return edge.from == edge.to || edge.line_style == model::LineStyle::Invisible || edge.unrouted != 0 ||
           edge.source_port.has_value() || edge.target_port.has_value();
}

// Leaves and enters through the sides that face each other along the longer axis, with the bend
// halfway between those sides. For centres (0,0) and (100,40) and half sizes of 10, dx is larger,
// the sides are at x 10 and 90, and the route is (10,0), (50,0), (50,40), (90,40). Equal distances
// count as horizontal.
std::vector<glm::vec2> primary_route(glm::vec2 a, glm::vec2 a_half, glm::vec2 b, glm::vec2 b_half) {
    const float dx = b.x - a.x;
    const float dy = b.y - a.y;
    if (std::fabs(dx) >= std::fabs(dy)) {
        const float s = dx >= 0.0f ? 1.0f : -1.0f;
        const float sx = a.x + s * a_half.x;
        const float tx = b.x - s * b_half.x;
        const float m = (sx + tx) / 2.0f;
        return {{sx, a.y}, {m, a.y}, {m, b.y}, {tx, b.y}};
    }
    const float s = dy >= 0.0f ? 1.0f : -1.0f;
    const float sy = a.y + s * a_half.y;
    const float ty = b.y - s * b_half.y;
    const float m = (sy + ty) / 2.0f;
    return {{a.x, sy}, {a.x, m}, {b.x, m}, {b.x, ty}};
}

// An obstacle offers four channels, one beyond each side. Their cost looks at the distance from
// the middle alone, not at the length of the resulting route.
std::vector<ChannelCandidate> channel_candidates(std::span<const ObstacleBox> obstacles, glm::vec2 middle) {
    std::vector<ChannelCandidate> candidates;
    candidates.reserve(obstacles.size() * 4);
    for (const ObstacleBox& o : obstacles) {
        const float above = o.top - kChannelGap;
        const float below = o.bottom + kChannelGap;
        const float left = o.left - kChannelGap;
        const float right = o.right + kChannelGap;
        candidates.push_back({std::fabs(above - middle.y), above, true});
        candidates.push_back({std::fabs(below - middle.y), below, true});
        candidates.push_back({std::fabs(left - middle.x), left, false});
        candidates.push_back({std::fabs(right - middle.x), right, false});
    }
    // Stability matters: channels of equal cost stay in obstacle order, and within one obstacle in
    // the order above, below, left, right.
    std::stable_sort(candidates.begin(), candidates.end(),
                     [](const ChannelCandidate& a, const ChannelCandidate& b) { return a.cost < b.cost; });
    return candidates;
}

// Out of each box through the side that faces the channel, along it, and in.
std::vector<glm::vec2> channel_route(const ChannelCandidate& c, glm::vec2 a, glm::vec2 a_half, glm::vec2 b,
                                     glm::vec2 b_half) {
    // A channel at y -12 between centres (0,50) and (100,50) with half heights of 10 gives (0,40),
    // (0,-12), (100,-12), (100,40). The two ends choose their side separately, so a channel lying
    // between the boxes leaves one downwards and enters the other upwards.
    if (c.horizontal) {
        const float sy = c.coordinate >= a.y ? a.y + a_half.y : a.y - a_half.y;
        const float ty = c.coordinate >= b.y ? b.y + b_half.y : b.y - b_half.y;
        return {{a.x, sy}, {a.x, c.coordinate}, {b.x, c.coordinate}, {b.x, ty}};
    }
    const float sx = c.coordinate >= a.x ? a.x + a_half.x : a.x - a_half.x;
    const float tx = c.coordinate >= b.x ? b.x + b_half.x : b.x - b_half.x;
    return {{sx, a.y}, {c.coordinate, a.y}, {c.coordinate, b.y}, {tx, b.y}};
}

}  // namespace

// Drops repeated points and the middle one of three points on the same horizontal or vertical
// line. From (0,0), (5,0), (5,0), (10,0) the second (5,0) is skipped as a repeat, then (5,0)
// itself is removed when (10,0) arrives, leaving (0,0), (10,0). Slanted runs are kept as they are.
std::vector<glm::vec2> simplify_polyline(std::span<const glm::vec2> points) {
    std::vector<glm::vec2> out;
    out.reserve(points.size());
    for (const glm::vec2 p : points) {
        if (!out.empty() && near(out.back().x, p.x) && near(out.back().y, p.y)) continue;
        // Removing a point makes a new pair of last points, which may line up with p as well,
        // hence the loop.
        while (out.size() >= 2) {
            const glm::vec2 q = out[out.size() - 2];
            const glm::vec2 r = out.back();
            const bool horizontal_run = near(q.y, r.y) && near(r.y, p.y);
            const bool drop = near(q.x, r.x) ? (near(r.x, p.x) || horizontal_run) : horizontal_run;
            if (!drop) break;
            out.pop_back();
        }
        out.push_back(p);
    }
    return out;
}

bool route_clear_of_boxes(std::span<const glm::vec2> points, std::span<const ObstacleBox> obstacles) {
    // A route that collapsed to a single point, or to nothing, counts as blocked, so the caller
    // goes on looking for a channel.
    if (points.size() < 2) return false;
    for (std::size_t i = 1; i < points.size(); ++i) {
        const glm::vec2 p0 = points[i - 1];
        const glm::vec2 p1 = points[i];
        const float x_low = std::min(p0.x, p1.x);
        const float x_high = std::max(p0.x, p1.x);
        const float y_low = std::min(p0.y, p1.y);
        const float y_high = std::max(p0.y, p1.y);
        for (const ObstacleBox& o : obstacles) {
            // The segment is tested by its x and y ranges, which is exact for horizontal and
            // vertical segments. For a slanted one it would test the whole rectangle around it.
            if (open_ranges_overlap(x_low, x_high, o.left + kObstacleInset, o.right - kObstacleInset) &&
                open_ranges_overlap(y_low, y_high, o.top + kObstacleInset, o.bottom - kObstacleInset)) {
                return false;
            }
        }
    }
    return true;
}

// The obstacles must not include the source or target box, since a channel is not tested for
// running through those.
std::vector<glm::vec2> route_around_boxes(glm::vec2 source_centre, glm::vec2 source_half_size,
                                          glm::vec2 target_centre, glm::vec2 target_half_size,
                                          std::span<const ObstacleBox> obstacles) {
    const glm::vec2 a_half{non_negative(source_half_size.x), non_negative(source_half_size.y)};
    const glm::vec2 b_half{non_negative(target_half_size.x), non_negative(target_half_size.y)};
    const std::vector<glm::vec2> primary =
        simplify_polyline(primary_route(source_centre, a_half, target_centre, b_half));
    if (obstacles.empty() || route_clear_of_boxes(primary, obstacles)) return primary;

    const glm::vec2 middle = (source_centre + target_centre) / 2.0f;
    for (const ChannelCandidate& c : channel_candidates(obstacles, middle)) {
        std::vector<glm::vec2> route =
            simplify_polyline(channel_route(c, source_centre, a_half, target_centre, b_half));
        if (route_clear_of_boxes(route, obstacles)) return route;
    }
    return primary;
}

// Routes already present are left alone. Of several edges sharing an id, the first that can be
// routed supplies the route.
void fill_missing_edge_routes(LayoutResult& result, const DiagramGraph& graph) {
    const std::vector<LaidOutBox> boxes = sorted_node_boxes(result);
    std::vector<ObstacleBox> obstacles;
    obstacles.reserve(boxes.size());
    for (const DiagramEdge& edge : graph.edges) {
        if (skips_fallback(edge) || result.edge_routes.contains(edge.id)) continue;
        const auto source = result.nodes.find(edge.from);
        const auto target = result.nodes.find(edge.to);
        if (source == result.nodes.end() || target == result.nodes.end()) continue;

        obstacles.clear();
        for (const LaidOutBox& b : boxes) {
            // The ends are excluded by id and not by position, so another node at the same place
            // still blocks.
            if (b.id != edge.from && b.id != edge.to) obstacles.push_back(b.box);
        }
        const NodeBox& s = source->second;
        const NodeBox& t = target->second;
        const glm::vec2 s_half{s.width / 2.0f, s.height / 2.0f};
        const glm::vec2 t_half{t.width / 2.0f, t.height / 2.0f};
        std::vector<glm::vec2> route =
            route_around_boxes({s.x + s_half.x, s.y + s_half.y}, s_half, {t.x + t_half.x, t.y + t_half.y}, t_half,
                               obstacles);
        result.edge_routes.emplace(edge.id, std::move(route));
    }
}

}  // namespace diagram::layout
