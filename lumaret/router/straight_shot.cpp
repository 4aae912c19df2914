/*
 * Joins two facing ports by one straight line when no other node stands in the way, and offers
 * helpers for finished routes. straight_shot returns two lead tips on that line or a default
 * result, and assemble_polyline puts end points around inner points. The outcome helpers compare
 * RouteKind values by order, so the sequence of the enum matters.
 */
#include "lumaret/router/straight_shot.hpp"

#include <algorithm>
#include <cmath>

namespace lumaret::router {

ShotResult straight_shot(const EdgeRequest& r, std::span<const SceneNode> nodes) {
    const ShotResult none;
    const Point src = r.source_port;
    const Point tgt = r.target_port;
    const float dx = tgt.x - src.x;
    const float dy = tgt.y - src.y;
    const Point ds = side_normal(r.source_side);
    const Point dt = side_normal(r.target_side);
    float s1 = r.source_lead;
    float s2 = r.target_lead;
    // On aligned ports one of dx and dy is near 0, so this admits only gaps that the two leads can
    // cover. The negated form also rejects NaN.
    if (!(s1 + s2 >= std::fabs(dx + dy))) return none;
    if (ds.x != -dt.x || ds.y != -dt.y) return none;
    if (!(ds.x * dx + ds.y * dy > 0.0f)) return none;
    const bool vertical = r.source_side == Side::Top || r.source_side == Side::Bottom;
    if (!((vertical ? std::fabs(dx) : std::fabs(dy)) <= 0.01f)) return none;

    const float xmin = std::min(src.x, tgt.x), xmax = std::max(src.x, tgt.x);
    const float ymin = std::min(src.y, tgt.y), ymax = std::max(src.y, tgt.y);
    // Clearance widens the corridor only sideways; with 8 and a vertical line at x 100, a box
    // starting at x 108 does not block.
    const float ax = vertical ? r.clearance : 0.0f;
    const float ay = vertical ? 0.0f : r.clearance;
    for (const SceneNode& n : nodes) {
        if (n.id == r.source_node || n.id == r.target_node) continue;
        if (n.box.x1 > xmin - ax + 0.01f && n.box.x0 < xmax + ax - 0.01f && n.box.y1 > ymin - ay + 0.01f &&
            n.box.y0 < ymax + ay - 0.01f)
            return none;
    }

    const float gap = vertical ? std::fabs(dy) : std::fabs(dx);
    if (s1 + s2 > gap) {
        // Leads of 30 and 10 over a gap of 20 scale by 0.5 to 15 and 5, so both tips meet.
        const float scale = gap / (s1 + s2);
        s1 *= scale;
        s2 *= scale;
    }
    return {{src.x + ds.x * s1, src.y + ds.y * s1}, {tgt.x - ds.x * s2, tgt.y - ds.y * s2}, true};
}

std::vector<Point> assemble_polyline(std::span<const Point> inner, Point a, Point b) {
    std::vector<Point> out;
    out.reserve(inner.size() + 2);
    out.push_back(a);
    const auto append = [&](Point p) {
        const Point& last = out.back();
        // The end point b is dropped too when it lies this close to the last kept point, so the
        // result can be a single point.
        if (std::fabs(p.x - last.x) <= 0.001f && std::fabs(p.y - last.y) <= 0.001f) return;
        out.push_back(p);
    };
    for (const Point& p : inner) append(p);
    append(b);
    return out;
}

std::string_view route_outcome_name(RouteKind kind) {
    return kind <= RouteKind::rejected ? route_kind_name(kind) : route_kind_name(RouteKind::shot);
}

bool is_routed_outcome(RouteKind kind) { return kind <= RouteKind::astar; }

RouteOutcomeClass route_outcome_class(RouteKind kind) {
    if (is_routed_outcome(kind)) return RouteOutcomeClass::routed;
    return kind == RouteKind::unseated ? RouteOutcomeClass::unseated : RouteOutcomeClass::failed;
}

}  // namespace lumaret::router
