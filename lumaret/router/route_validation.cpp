/*
 * Checks finished routes against the scene and records every fault as a RouteIssue rather than
 * throwing. A route is tested for its point count and finite coordinates, then segment by segment
 * for length, direction and contact with nodes, and last for how both ends sit on their boxes. The
 * validator appends to an issue list that the caller owns, so a caller that reuses the list must
 * clear it between routes. Single routes are checked against an index passed in; the batch form
 * builds one index and also reports scene edges that no route names.
 */
#include "lumaret/router/route_validation.hpp"

#include <algorithm>
#include <cmath>
#include <unordered_set>

namespace lumaret::router {

namespace {

RouteIssue issue(RouteIssueKind kind, std::uint32_t edge, std::uint32_t index) {
    // The final false marks the node value 0 as unset, since node_issue sets that flag to true.
    return RouteIssue{kind, edge, index, 0, false};
}

RouteIssue node_issue(RouteIssueKind kind, std::uint32_t edge, std::uint32_t index, std::uint32_t node) {
    return RouteIssue{kind, edge, index, node, true};
}

// Whether an end node of the edge is tested for penetration; other nodes
// always are.
bool end_node_tested(const SceneEdge& edge, std::uint32_t node, bool& is_end) {
    // An end without a port is left untested, so a route may run through that box. If both ends
    // are the same node, a port on either end is enough to have it tested.
    if (node == edge.src) {
        is_end = true;
        if (edge.from_port) return true;
        return node == edge.dst && edge.to_port.has_value();
    }
    if (node == edge.dst) {
        is_end = true;
        return edge.to_port.has_value();
    }
    is_end = false;
    return true;
}

// The end point must sit at the port's offset on the port's pair of sides,
// and its leg must leave perpendicular to that side.
bool port_misplaced(const EndpointPort& port, const Box& box, Point p, Point q, float a, float o) {
    // With axis Y, y0 = 10 and offset 5, p.y must lie within a of 15, q.y within o of p.y, and p.x
    // within a of the left or right side. Axis X swaps the roles.
    if (port.axis == PortAxis::Y) {
        return std::fabs(p.y - box.y0 - port.offset) > a || std::fabs(q.y - p.y) > o ||
               std::min(std::fabs(p.x - box.x1), std::fabs(p.x - box.x0)) > a;
    }
    return std::fabs(p.x - box.x0 - port.offset) > a || std::fabs(q.x - p.x) > o ||
           std::min(std::fabs(p.y - box.y1), std::fabs(p.y - box.y0)) > a;
}

}  // namespace

void RouteValidator::check_route(const EdgeRoute& route, const SceneEdge& edge) {
    const std::vector<Point>& pts = route.points;
    const std::uint32_t id = route.edge;
    const std::size_t n = pts.size();
    // The end checks below read pts[1] and pts[n - 2], which exist only from two points on.
    if (n < 2) {
        issues.push_back(issue(RouteIssueKind::DegenerateRoute, id, 0));
        return;
    }

    bool non_finite = false;
    for (std::size_t i = 0; i < n; ++i) {
        if (!pts[i].finite()) {
            issues.push_back(issue(RouteIssueKind::NonFinitePoint, id, static_cast<std::uint32_t>(i)));
            non_finite = true;
        }
    }
    // All bad points have been reported by now. The geometry below would compare against NaN or
    // infinity and give meaningless results.
    if (non_finite) return;

    for (std::size_t i = 0; i + 1 < n; ++i) {
        const Point p = pts[i];
        const Point q = pts[i + 1];
        const auto seg = static_cast<std::uint32_t>(i);
        // Only exactly equal points count as zero length; nearly equal ones go through the
        // remaining tests.
        if (p.x == q.x && p.y == q.y) {
            issues.push_back(issue(RouteIssueKind::ZeroLengthSegment, id, seg));
            continue;
        }
        // The smaller extent measures the slant: from (0, 0) to (10, 0.5) it is 0.5, an issue only
        // if the tolerance is below that.
        if (std::min(std::fabs(q.x - p.x), std::fabs(q.y - p.y)) > config.orthogonality_tolerance) {
            issues.push_back(issue(RouteIssueKind::NonOrthogonalSegment, id, seg));
        }
        const BoxD span{std::min(p.x, q.x), std::min(p.y, q.y), std::max(p.x, q.x), std::max(p.y, q.y)};
        // The query area is padded by the clearance because the exact test below grows other nodes
        // by the same amount. Without padding, a node close to the segment but not touching it
        // could be missed.
        obstacles.query(padded_box(span, config.clearance), candidates);
        for (const std::uint32_t at : candidates) {
            // Candidates are positions in scene.nodes, not node ids, so they are range checked
            // before use.
            if (at >= scene.nodes.size()) continue;
            const SceneNode& node = scene.nodes[at];
            bool is_end = false;
            if (!end_node_tested(edge, node.id, is_end)) continue;
            // A route has to touch its end nodes, so these are tested at their real size while
            // other nodes keep the clearance around them.
            const Box box = is_end ? node.box : node.box.inflated(config.clearance);
            if (box.segment_hits(p, q, 0.0f)) {
                issues.push_back(node_issue(RouteIssueKind::ObstaclePenetration, id, seg, node.id));
            }
        }
    }

    struct End {
        std::uint32_t node;
        Point point;
        Point neighbour;
        RouteIssueKind kind;
        std::uint32_t index;
        // Refers to the optional inside the edge, which outlives this local array.
        const std::optional<EndpointPort>& port;
    };
    const End ends[2] = {
        {edge.src, pts[0], pts[1], RouteIssueKind::DetachedSourceEndpoint, 0, edge.from_port},
        {edge.dst, pts[n - 1], pts[n - 2], RouteIssueKind::DetachedTargetEndpoint,
         static_cast<std::uint32_t>(n - 1), edge.to_port},
    };
    const float a = config.attachment_tolerance;
    const float o = config.orthogonality_tolerance;
    for (const End& end : ends) {
        const SceneNode* node = find_node(scene, end.node);
        if (node == nullptr) continue;
        if (end.port && port_misplaced(*end.port, node->box, end.point, end.neighbour, a, o)) {
            issues.push_back(node_issue(end.kind, id, end.index, end.node));
        }
        // The distance is measured to the border from either side, so a point deep inside the box
        // is reported as well as one too far outside. Together with the port test above, one end
        // can yield two issues of the same kind.
        if (node->box.distance_to(end.point) > a) {
            issues.push_back(node_issue(end.kind, id, end.index, end.node));
        }
    }
}

std::vector<RouteIssue> validate_route(const EdgeRoute& route, const Scene& scene,
                                       const ObstacleIndex& obstacles, const Config& config) {
    std::vector<RouteIssue> issues;
    const SceneEdge* edge = find_edge(scene, route.edge);
    if (edge == nullptr) {
        issues.push_back(issue(RouteIssueKind::UnknownEdge, route.edge, 0));
        return issues;
    }
    RouteValidator validator(scene, obstacles, config, issues);
    validator.check_route(route, *edge);
    return issues;
}

std::vector<RouteIssue> validate_routes(const std::vector<EdgeRoute>& routes, const Scene& scene,
                                        const Config& config) {
    const ObstacleSet set = build_obstacle_set(scene);
    std::unordered_set<std::uint32_t> seen;
    seen.reserve(routes.size());
    std::vector<RouteIssue> issues;
    RouteValidator validator(scene, set.index, config, issues);
    for (const EdgeRoute& route : routes) {
        seen.insert(route.edge);
        const SceneEdge* edge = find_edge(scene, route.edge);
        if (edge == nullptr) {
            issues.push_back(issue(RouteIssueKind::UnknownEdge, route.edge, 0));
            continue;
        }
        validator.check_route(route, *edge);
    }
    // Missing routes are listed last, in scene order. Two routes for one edge are both checked but
    // count as one id here.
    for (const SceneEdge& edge : scene.edges) {
        if (!seen.contains(edge.id)) issues.push_back(issue(RouteIssueKind::MissingRoute, edge.id, 0));
    }
    return issues;
}

}  // namespace lumaret::router
