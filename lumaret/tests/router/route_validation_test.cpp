/*
 * Checks the validator that compares finished routes with the scene and lists their defects.
 * validate_route takes one route and an obstacle index built from the scene; validate_routes does
 * the same for a set and adds the edges that have no route. The expected lists are compared in
 * order, so they also fix the sequence: an unknown edge, a degenerate route or non-finite points
 * end the checks of that route, otherwise segment defects come first, then the source end, then
 * the target end.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <string>
#include <vector>

#include "lumaret/router/route_validation.hpp"

namespace lumaret::router {
namespace {

using K = RouteIssueKind;

constexpr float kNaN = std::numeric_limits<float>::quiet_NaN();
constexpr float kInf = std::numeric_limits<float>::infinity();

// Source 1 at the left, target 2 at the right, node 3 just below the gap
// between them (its box grown by the clearance of 5 starts at y = 15), and a
// port node 4 above target 5.
Scene fixture_scene() {
    Scene scene;
    scene.nodes = {
        {1, Box{0, 0, 40, 20}},    {2, Box{100, 0, 140, 20}},    {3, Box{60, 20, 80, 40}},
        {4, Box{100, 100, 140, 120}}, {5, Box{90, 200, 130, 220}},
    };
    // A port offset counts from the box's left or top: edge 13 leaves node 4 at x = 100 + 10 =
    // 110, and edge 14 uses y = 10 on both nodes. Edges 11 and 12 differ only in the port, which
    // decides whether a self-loop is tested against its own node.
    scene.edges = {
        {10, 1, 2, 0, 0, std::nullopt, std::nullopt},
        {11, 1, 1, 0, 0, std::nullopt, EndpointPort{PortAxis::X, 20}},  // self-loop, target port only
        {12, 1, 1, 0, 0, std::nullopt, std::nullopt},                   // self-loop, no port
        {13, 4, 5, 0, 0, EndpointPort{PortAxis::X, 10}, std::nullopt},
        {14, 1, 2, 0, 0, EndpointPort{PortAxis::Y, 10}, EndpointPort{PortAxis::Y, 10}},
        {15, 1, 9, 0, 0, std::nullopt, std::nullopt},  // target not in the scene
    };
    return scene;
}

Config fixture_config() {
    Config config;
    // The expected results are worked out from these values. Node 3 grows to 55..85 by 15..45, so
    // a line at y = 15 only touches it while one at y = 16 enters it.
    config.clearance = 5.0f;
    config.attachment_tolerance = 0.5f;
    config.orthogonality_tolerance = 0.5f;
    return config;
}

struct Case {
    std::string name;
    std::uint32_t edge;
    std::vector<Point> points;
    std::vector<RouteIssue> expected;
    // It stands last with a default, so only the port cases need to name a tighter value.
    float attachment_tolerance = 0.5f;
};

// Index is a segment or point position, depending on the kind. The last flag tells whether the
// node field means anything, so a node value of 0 is not mistaken for a node id.
RouteIssue plain(K kind, std::uint32_t edge, std::uint32_t index) { return {kind, edge, index, 0, false}; }
RouteIssue at_node(K kind, std::uint32_t edge, std::uint32_t index, std::uint32_t node) {
    return {kind, edge, index, node, true};
}

TEST(RouteValidationTest, ReportsEachDefectInOrder) {
    const Scene scene = fixture_scene();
    const ObstacleSet set = build_obstacle_set(scene);
    // Some results need tracing. The route through (70, 30) leaves the grown node 3 on its second
    // segment, so segments 0 and 1 both penetrate. With a tolerance of 0.25, x = 110.2 is 0.2 from
    // the port and passes, while 110.5 is 0.5 away and fails. The end at (100, -6) misses its port
    // at y = 10 and also lies 6 above the box, which gives two equal issues at point 3.
    const std::vector<Case> cases = {
        {"clean straight route", 10, {{40, 10}, {100, 10}}, {}},
        {"clean route with bends", 10, {{40, 10}, {50, 10}, {50, -10}, {90, -10}, {90, 10}, {100, 10}}, {}},
        {"one point", 10, {{40, 10}}, {plain(K::DegenerateRoute, 10, 0)}},
        {"no point", 10, {}, {plain(K::DegenerateRoute, 10, 0)}},
        {"non-finite points only, each reported",
         10,
         {{40, 10}, {kNaN, 10}, {50, 10}, {50, 900}, {kInf, 5}, {100, 10}},
         {plain(K::NonFinitePoint, 10, 1), plain(K::NonFinitePoint, 10, 4)}},
        {"repeated point is a zero-length segment and nothing else",
         10,
         {{40, 10}, {40, 10}, {100, 10}},
         {plain(K::ZeroLengthSegment, 10, 0)}},
        {"diagonal through a node is both non-orthogonal and a penetration",
         10,
         {{40, 10}, {70, 30}, {70, 10}, {100, 10}},
         {plain(K::NonOrthogonalSegment, 10, 0), at_node(K::ObstaclePenetration, 10, 0, 3),
          at_node(K::ObstaclePenetration, 10, 1, 3)}},
        {"small diagonal within the tolerance", 10, {{40, 10}, {100, 10.4f}}, {}},
        {"along the grown boundary is no penetration", 10, {{40, 15}, {100, 15}}, {}},
        {"through the clearance band is a penetration",
         10,
         {{40, 16}, {100, 16}},
         {at_node(K::ObstaclePenetration, 10, 0, 3)}},
        {"unported start inside the source is detached, not a penetration",
         10,
         {{30, 10}, {100, 10}},
         {at_node(K::DetachedSourceEndpoint, 10, 0, 1)}},
        {"end short of the target is detached at the last point",
         10,
         {{40, 10}, {70, 10}, {70, 5}, {99, 5}},
         {at_node(K::DetachedTargetEndpoint, 10, 3, 2)}},
        {"self-loop with a target port tests its node's exact box",
         11,
         {{20, 0}, {20, 10}, {40, 10}},
         {at_node(K::ObstaclePenetration, 11, 0, 1), at_node(K::ObstaclePenetration, 11, 1, 1),
          at_node(K::DetachedTargetEndpoint, 11, 2, 1)}},
        {"self-loop without a port never tests its node", 12, {{20, 0}, {20, 10}, {40, 10}}, {}},
        {"port offset just within the tolerance", 13, {{110.2f, 120}, {110.2f, 200}}, {}, 0.25f},
        {"port offset beyond the tolerance",
         13,
         {{110.5f, 120}, {110.5f, 200}},
         {at_node(K::DetachedSourceEndpoint, 13, 0, 4)},
         0.25f},
        {"side port whose leg leaves along the side",
         14,
         {{40, 10}, {40, -30}, {100, -30}, {100, 10}},
         {at_node(K::DetachedSourceEndpoint, 14, 0, 1), at_node(K::DetachedTargetEndpoint, 14, 3, 2)}},
        {"ported end off its port and off the box gives two issues",
         14,
         {{40, 10}, {60, 10}, {60, -6}, {100, -6}},
         {at_node(K::DetachedTargetEndpoint, 14, 3, 2), at_node(K::DetachedTargetEndpoint, 14, 3, 2)}},
        {"an end node missing from the scene is skipped", 15, {{40, 10}, {40, -50}}, {}},
        {"unknown edge only", 99, {{kNaN, 0}}, {plain(K::UnknownEdge, 99, 0)}},
    };
    for (const Case& c : cases) {
        Config config = fixture_config();
        config.attachment_tolerance = c.attachment_tolerance;
        // The obstacle index is built once from the scene and holds for all cases, since they
        // change only the config.
        const auto issues = validate_route(EdgeRoute{c.edge, c.points}, scene, set.index, config);
        EXPECT_EQ(issues, c.expected) << c.name;
    }
}

TEST(RouteValidationTest, RouteSetRevalidatesRepeatsAndReportsMissingEdges) {
    Scene scene;
    scene.nodes = {{1, Box{0, 0, 40, 20}}, {2, Box{100, 0, 140, 20}}};
    scene.edges = {{5, 1, 2, 0, 0, std::nullopt, std::nullopt}, {7, 2, 1, 0, 0, std::nullopt, std::nullopt}};
    // Edge 5 appears twice and each route is judged by itself: the first has a single point, the
    // second stops at x = 90, 10 short of node 2. Edge 8 is not in the scene, and edge 7 has no
    // route.
    const std::vector<EdgeRoute> routes = {
        {5, {{40, 10}}},
        {5, {{40, 10}, {90, 10}}},
        {8, {{0, 0}, {1, 0}}},
    };
    const auto issues = validate_routes(routes, scene, fixture_config());
    // Issues follow the order of the routes; edges without a route come after them.
    const std::vector<RouteIssue> expected = {
        plain(K::DegenerateRoute, 5, 0),
        at_node(K::DetachedTargetEndpoint, 5, 1, 2),
        plain(K::UnknownEdge, 8, 0),
        plain(K::MissingRoute, 7, 0),
    };
    EXPECT_EQ(issues, expected);
}

TEST(RouteValidationTest, HostileConfigurationReportsWithoutCrashing) {
    const Scene scene = fixture_scene();
    const ObstacleSet set = build_obstacle_set(scene);
    Config config = fixture_config();
    // The obstacle set was built without the config, so the NaN clearance first comes into play
    // inside validate_route. The route is clean under the usual config and must stay without
    // issues here.
    config.clearance = kNaN;
    config.orthogonality_tolerance = kInf;
    const auto issues = validate_route(EdgeRoute{10, {{40, 10}, {100, 10}}}, scene, set.index, config);
    EXPECT_TRUE(issues.empty());
}

TEST(RouteValidationTest, IssueKindNames) {
    const std::vector<std::pair<std::uint32_t, std::string>> names = {
        {0, "MissingRoute"},           {1, "UnknownEdge"},
        {2, "DegenerateRoute"},        {3, "NonFinitePoint"},
        {4, "ZeroLengthSegment"},      {5, "NonOrthogonalSegment"},
        {6, "ObstaclePenetration"},    {7, "DetachedSourceEndpoint"},
        {8, "DetachedTargetEndpoint"}, {9, "MissingRoute"},
        {0xffffffffu, "MissingRoute"},
    };
    for (const auto& [value, name] : names) {
        // Values 0 to 8 have names of their own. Anything beyond, such as 9 or 0xffffffff, falls
        // back to the name of value 0, so the name alone does not prove that the kind was valid.
        EXPECT_EQ(route_issue_kind_name(static_cast<RouteIssueKind>(value)), name) << value;
    }
}

}  // namespace
}  // namespace lumaret::router
