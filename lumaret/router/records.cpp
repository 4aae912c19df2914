/*
 * Holds the small helpers that the router's records share: edge selection, names for enum values,
 * issue counting, lookup by id and polyline clean-up. A request's edge list is normalized once and
 * then answers membership by binary search. Lookups return pointers into the scene, so they hold
 * only while its node and edge vectors stay in place.
 */
#include "lumaret/router/records.hpp"

#include <algorithm>
#include <array>
#include <cmath>

namespace lumaret::router {

// An absent selection admits every edge, while a present but empty one admits none. The binary
// search relies on ids being sorted, which normalize_selection ensures.
bool EdgeSelection::admits(std::uint32_t edge_id) const {
    return !present || std::binary_search(ids.begin(), ids.end(), edge_id);
}

// Sorts and removes duplicates, so a request for 7, 3, 7 becomes 3, 7 and the size of ids is the
// number of distinct edges asked for.
EdgeSelection normalize_selection(const RouteRequest& request) {
    EdgeSelection selection;
    if (!request.selection) return selection;
    selection.present = true;
    selection.ids = *request.selection;
    std::sort(selection.ids.begin(), selection.ids.end());
    selection.ids.erase(std::unique(selection.ids.begin(), selection.ids.end()), selection.ids.end());
    return selection;
}

std::string_view route_status_name(RouteStatus status) {
    switch (status) {
        case RouteStatus::Incomplete: return "Incomplete";
        case RouteStatus::InvalidScene: return "InvalidScene";
        case RouteStatus::InvalidRequest: return "InvalidRequest";
        case RouteStatus::InvalidConfig: return "InvalidConfig";
        default: return "Succeeded";
    }
}

namespace {

// Indexed by the numeric value of SceneIssueCode, so the order here must follow the enum: value 4
// yields "InvalidNodeBox".
constexpr std::array<std::string_view, 21> kIssueNames = {
    "DuplicateNodeId",
    "DuplicateEdgeId",
    "DanglingEdgeSource",
    "DanglingEdgeTarget",
    "InvalidNodeBox",
    "InvalidEndpointPort",
    "InvalidEdgeArrow",
    "InvalidEdgeMarker",
    "UnsupportedSchemaVersion",
    "UndeclaredRankDomain",
    "UndeclaredRankComponent",
    "RankDomainParentCycle",
    "StructureOutOfOrder",
    "DuplicateBandOrChannel",
    "ChannelNotBetweenAdjacentBands",
    "BandsInForeignAxisDomain",
    "EdgeAcrossComponents",
    "DuplicateRankOrColumns",
    "RankOrColumnsOfUnknownElement",
    "InvalidStructureGeometry",
    "InvalidEdgeColumns",
};

constexpr std::array<std::string_view, 9> kKindNames = {
    "shot", "ladder", "astar", "unseated", "no_tips", "tips_coincide", "astar_no_route", "search_capped", "rejected",
};

constexpr std::array<std::string_view, 9> kRouteIssueNames = {
    "MissingRoute",         "UnknownEdge",         "DegenerateRoute",        "NonFinitePoint",
    "ZeroLengthSegment",    "NonOrthogonalSegment", "ObstaclePenetration",   "DetachedSourceEndpoint",
    "DetachedTargetEndpoint",
};

}  // namespace

// Codes without a case of their own, including newly added ones, count as Invalid.
SceneIssueCategory category_of(SceneIssueCode code) {
    switch (code) {
        case SceneIssueCode::DuplicateNodeId:
        case SceneIssueCode::DuplicateEdgeId: return SceneIssueCategory::Duplicate;
        case SceneIssueCode::DanglingEdgeSource:
        case SceneIssueCode::DanglingEdgeTarget: return SceneIssueCategory::Dangling;
        default: return SceneIssueCategory::Invalid;
    }
}

// The range check covers negative values as well, and a code outside the table gets a fixed
// fallback name rather than reading past the array.
std::string_view scene_issue_code_name(SceneIssueCode code) {
    const auto i = static_cast<std::int32_t>(code);
    if (i < 0 || i >= static_cast<std::int32_t>(kIssueNames.size())) return "InvalidNodeBox";
    return kIssueNames[static_cast<std::size_t>(i)];
}

std::string_view scene_issue_category_name(SceneIssueCategory category) {
    switch (category) {
        case SceneIssueCategory::Duplicate: return "Duplicate";
        case SceneIssueCategory::Dangling: return "Dangling";
        default: return "Invalid";
    }
}

// Keeps the three counters in step with the list, so issues should be added through here. The code
// is read before the issue is moved from.
void SceneValidation::add(SceneIssue issue) {
    switch (category_of(issue.code)) {
        case SceneIssueCategory::Duplicate: ++duplicate_count; break;
        case SceneIssueCategory::Dangling: ++dangling_count; break;
        default: ++invalid_count; break;
    }
    issues.push_back(std::move(issue));
}

std::string_view route_kind_name(RouteKind kind) {
    // A negative value would turn into a huge unsigned one here, so the single upper bound check
    // rejects it too.
    const auto i = static_cast<std::size_t>(kind);
    return i < kKindNames.size() ? kKindNames[i] : "unseated";
}

std::string_view route_issue_kind_name(RouteIssueKind kind) {
    const auto i = static_cast<std::size_t>(kind);
    return i < kRouteIssueNames.size() ? kRouteIssueNames[i] : kRouteIssueNames[0];
}

const Box* NodeIndex::find(std::uint32_t id) const {
    const SceneNode* found = node(id);
    return found ? &found->box : nullptr;
}

const SceneNode* NodeIndex::node(std::uint32_t id) const {
    const auto it = nodes.find(id);
    return it == nodes.end() ? nullptr : it->second;
}

// emplace leaves an existing entry alone, so with duplicate ids the first node wins, which matches
// what find_node returns.
NodeIndex build_node_index(const Scene& scene) {
    NodeIndex index;
    index.nodes.reserve(scene.nodes.size());
    for (const SceneNode& node : scene.nodes) index.nodes.emplace(node.id, &node);
    return index;
}

const SceneNode* find_node(const Scene& scene, std::uint32_t id) {
    for (const SceneNode& node : scene.nodes)
        if (node.id == id) return &node;
    return nullptr;
}

const SceneEdge* find_edge(const Scene& scene, std::uint32_t id) {
    for (const SceneEdge& edge : scene.edges)
        if (edge.id == id) return &edge;
    return nullptr;
}

// Drops interior points that lie on a straight horizontal or vertical run, and always keeps both
// ends. For (0,0), (0,5), (0,9), (4,9) the point (0,5) goes, because x stays the same on both
// sides, and (0,9) stays as the corner.
void simplify_polyline(std::vector<Point>& points) {
    if (points.size() < 3) return;
    constexpr float kTolerance = 0.001f;
    std::vector<Point> kept;
    kept.reserve(points.size());
    kept.push_back(points.front());
    for (std::size_t i = 1; i + 1 < points.size(); ++i) {
        // Comparing with the last kept point, not the previous input point, stops tiny shifts from
        // adding up: after x = 0 and a dropped 0.0008, a point at 0.0016 is measured from 0 and
        // exceeds the tolerance.
        const Point& a = kept.back();
        const Point& p = points[i];
        const Point& b = points[i + 1];
        const bool same_x = std::fabs(p.x - a.x) < kTolerance && std::fabs(b.x - p.x) < kTolerance;
        const bool same_y = std::fabs(p.y - a.y) < kTolerance && std::fabs(b.y - p.y) < kTolerance;
        if (!same_x && !same_y) kept.push_back(p);
    }
    kept.push_back(points.back());
    points = std::move(kept);
}

}  // namespace lumaret::router
