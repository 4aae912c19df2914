#pragma once

#include <cstdint>
#include <string_view>

// A finding of the route check: what is wrong with one route, and where.
namespace lumaret::router {

enum class RouteIssueKind : std::uint32_t {
    MissingRoute = 0,
    UnknownEdge = 1,
    DegenerateRoute = 2,
    NonFinitePoint = 3,        // index: the point
    ZeroLengthSegment = 4,     // index: the segment
    NonOrthogonalSegment = 5,  // index: the segment
    ObstaclePenetration = 6,   // index: the segment; node: the penetrated node
    DetachedSourceEndpoint = 7,
    DetachedTargetEndpoint = 8,
};

struct RouteIssue {
    RouteIssueKind kind = RouteIssueKind::MissingRoute;
    std::uint32_t edge_id = 0;
    std::uint32_t index = 0;  // segment i runs from point i to point i + 1
    std::uint32_t node_id = 0;
    bool has_node = false;

    bool operator==(const RouteIssue&) const = default;
};

// Any value above 8 prints "MissingRoute".
std::string_view route_issue_kind_name(RouteIssueKind kind);

}  // namespace lumaret::router
