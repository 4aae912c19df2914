/*
 * Checks how routes computed for a layout input are handed back to the edges of a diagram. A route
 * belongs to the input edge at the same index, and that edge's end names are matched to diagram
 * nodes, direction included. apply_routes_by_endpoints writes the matching routes into the result
 * and returns the ids of the edges it served. The last test maps outcome numbers to step statuses.
 */
#include "layout/routing/routes_by_endpoints.hpp"

#include <gtest/gtest.h>

#include "diagram/graph.hpp"
#include "diagram/layout/layout_result.hpp"
#include "layout/engines/layout_engine.hpp"
#include "layout/layout_input.hpp"
#include "tests/support/diagram_fixtures.hpp"
#include "tests/support/engine_fixtures.hpp"

namespace {

using diagram::layout::apply_routes_by_endpoints;
using diagram::layout::FixedRouteOutcome;
using diagram::layout::fixed_route_step_status;
using diagram::layout::StepStatus;
using Route = std::vector<glm::vec2>;

// The tag is the x of both points, so a comparison shows which route an edge received.
Route route_of(float tag) { return {{tag, 0}, {tag, 10}}; }

struct Scene {
    diagram::DiagramGraph graph;
    std::uint32_t a = 0, b = 0;
    layout::LayoutInput input;
    layout::LayoutOutput routed;

    Scene() {
        a = layout::testing::add_node(graph, "A");
        b = layout::testing::add_node(graph, "B");
    }
    // Edge and route are appended together because they are paired by index.
    void route(const char* from, const char* to, Route points) {
        input.edges.push_back(layout::testing::edge(from, to));
        routed.edge_routes.push_back(std::move(points));
    }
};

TEST(RoutesByEndpoints, ParallelEdgesTakeTheRoutesInOrder) {
    Scene s;
    const auto first = layout::testing::add_edge(s.graph, s.a, s.b);
    const auto back = layout::testing::add_edge(s.graph, s.b, s.a);
    const auto second = layout::testing::add_edge(s.graph, s.a, s.b);
    // The diagram's edge order is A to B, B to A, A to B, unlike the input's, so matching by
    // position alone would hand out the wrong routes.
    s.route("A", "B", route_of(1));
    s.route("A", "B", route_of(2));
    s.route("B", "A", route_of(3));
    diagram::layout::LayoutResult result;
    const auto served = apply_routes_by_endpoints(result, s.routed, s.input, s.graph);
    EXPECT_EQ(served, (std::unordered_set<std::uint32_t>{first, second, back}));
    EXPECT_EQ(result.edge_routes.at(first), route_of(1));
    EXPECT_EQ(result.edge_routes.at(second), route_of(2));
    EXPECT_EQ(result.edge_routes.at(back), route_of(3));
}

TEST(RoutesByEndpoints, UnusableRoutesLeaveTheEdgesAlone) {
    Scene s;
    const auto kept = layout::testing::add_edge(s.graph, s.a, s.b);
    const auto flagged = layout::testing::add_edge(s.graph, s.a, s.b);
    s.graph.find_edge_mut(flagged)->unrouted = 1;
    s.route("A", "B", {{1, 1}});            // one point: ignored
    s.route("B", "A", route_of(2));         // no edge runs that way
    s.route("A", "Missing", route_of(3));   // an end the diagram lacks
    s.route("A", "B", route_of(4));         // the flagged edge never takes it
    s.route("A", "B", route_of(5));
    s.routed.edge_routes.push_back(route_of(6));  // beyond the input's edges

    diagram::layout::LayoutResult result;
    // The old route shows two things: a usable route replaces it here, and it stays when nothing
    // can be served further down.
    result.edge_routes[kept] = route_of(9);
    auto served = apply_routes_by_endpoints(result, s.routed, s.input, s.graph);
    EXPECT_EQ(served, (std::unordered_set<std::uint32_t>{kept}));
    EXPECT_EQ(result.edge_routes.at(kept), route_of(4));
    EXPECT_EQ(result.edge_routes.count(flagged), 0u);

    // Only the first edge remains, the one with the one-point route; the usable routes now lie
    // beyond the input's edges and must not be applied.
    s.input.edges.resize(1);
    result.edge_routes[kept] = route_of(9);
    served = apply_routes_by_endpoints(result, s.routed, s.input, s.graph);
    EXPECT_TRUE(served.empty());
    EXPECT_EQ(result.edge_routes.at(kept), route_of(9));
}

TEST(RoutesByEndpoints, OutcomesBecomeStepStatuses) {
    // Outcomes are listed as integers so that a number as odd as 200 can be tried too; it ends as
    // Failed.
    const std::pair<int, StepStatus> cases[] = {
        {0, StepStatus::Applied}, {1, StepStatus::Skipped}, {2, StepStatus::Applied},
        {3, StepStatus::Applied}, {4, StepStatus::Failed},  {200, StepStatus::Failed},
    };
    for (const auto& [outcome, status] : cases)
        EXPECT_EQ(fixed_route_step_status(static_cast<FixedRouteOutcome>(outcome)), status) << outcome;
}

}  // namespace
