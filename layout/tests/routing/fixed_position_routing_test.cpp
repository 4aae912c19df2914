/*
 * Checks route_with_fixed_positions, which draws edges while the nodes stay where they are. It
 * offers the work to a fixed-position router and falls back to in-house routing when that router
 * declines, throws or cannot honour ports; the returned FixedRouteOutcome tells which way was
 * taken. Some tests run the real libavoid router, others use the two stubs below to force a given
 * answer. Routes are written into the scene's own layout, so the tests inspect that after the
 * call.
 */
#include "layout/routing/fixed_position_routing.hpp"

#include <gtest/gtest.h>

#include <stdexcept>

#include "layout/engines/fixed_position_router.hpp"
#include "layout/layout_input.hpp"
#include "layout/routing/libavoid_fixed_position_router.hpp"
#include "tests/support/drag_graphs.hpp"
#include "tests/support/log_text.hpp"

namespace {

using diagram::layout::FixedRouteOutcome;
using diagram::layout::LibavoidFixedPositionRouter;
using diagram::layout::RoutePoints;
using diagram::layout::route_with_fixed_positions;
using diagram::layout::testing::DragScene;
using diagram::layout::testing::ends_on_its_nodes;

// A router that declines or throws, counting its calls.
class FailingRouter final : public layout::IFixedPositionRouter {
public:
    // With ports set the stub claims to support edge ports, which decides whether a graph with
    // ports is offered to it at all.
    explicit FailingRouter(bool throws, bool ports = false) : throws_(throws), ports_(ports) {}
    bool supports_edge_ports() const override { return ports_; }
    bool route_only_available() const override { return true; }
    std::optional<layout::LayoutOutput> route(const layout::LayoutInput& input,
                                              const layout::NodePositions&) const override {
        // Counted before the throw, so a throwing call is recorded as well.
        ++calls;
        last_edges = input.edges.size();
        if (throws_) throw std::runtime_error("solver gave up");
        return std::nullopt;
    }
    // Mutable because route is const in the interface, yet the tests need to see that it was
    // called and with how many edges.
    mutable int calls = 0;
    mutable std::size_t last_edges = 0;

private:
    bool throws_;
    bool ports_;
};

// A router that answers without routing anything.
class RoutelessRouter final : public layout::IFixedPositionRouter {
public:
    bool supports_edge_ports() const override { return true; }
    bool route_only_available() const override { return true; }
    std::optional<layout::LayoutOutput> route(const layout::LayoutInput& input,
                                              const layout::NodePositions&) const override {
        layout::LayoutOutput out;
        // One empty route per edge: the answer counts as a success, but leaves the caller to find
        // a path for the edges.
        out.edge_routes.resize(input.edges.size());
        return out;
    }
};

// a -> b with c in between, and d below a.
DragScene three_in_a_row() {
    // Boxes are 60 by 40, so c covers x 150..210 on the straight line from a to b. The first edge
    // gets id 1 and the second id 2; tests below look routes up by these ids.
    DragScene s;
    const auto a = s.node("a", 0, 0);
    const auto b = s.node("b", 300, 0);
    s.node("c", 150, 0);
    const auto d = s.node("d", 0, 200);
    s.edge(a, b);
    s.edge(a, d);
    return s;
}

TEST(RouteWithFixedRouter, TheRealRouterRoutesEveryEdgeOntoItsNodes) {
    DragScene s = three_in_a_row();
    // Copied before the call to show that routing leaves the node boxes alone.
    const auto before = s.layout.nodes;
    const LibavoidFixedPositionRouter router(20.0f);
    EXPECT_EQ(route_with_fixed_positions(s.graph, s.layout, router, true, 20.0f), FixedRouteOutcome::ByRouter);
    EXPECT_EQ(s.layout.nodes, before);
    for (const auto& edge : s.graph.edges) EXPECT_TRUE(ends_on_its_nodes(s, s.layout, edge.id));
    // The route from a to b goes round c.
    for (const auto p : s.layout.edge_routes.at(1)) EXPECT_FALSE(p.x > 150.5f && p.x < 209.5f && p.y > 0.5f && p.y < 39.5f);
}

TEST(RouteWithFixedRouter, NothingToRouteLeavesTheResult) {
    const LibavoidFixedPositionRouter router(20.0f);
    DragScene nodes_only;
    nodes_only.node("a", 0, 0);
    // No edge has id 7. The entry shows that with nothing to route the old routes are neither
    // cleared nor replaced.
    nodes_only.layout.edge_routes[7] = {{1, 1}, {2, 2}};
    const auto kept = nodes_only.layout.edge_routes;
    EXPECT_EQ(route_with_fixed_positions(nodes_only.graph, nodes_only.layout, router, true, 20.0f),
              FixedRouteOutcome::NothingToRoute);
    EXPECT_EQ(nodes_only.layout.edge_routes, kept);
}

TEST(RouteWithFixedRouter, AnEdgeTouchingOnlyUnboxedNodesIsNotRoutedAndNotLogged) {
    DragScene s;
    const auto a = s.node("a", 0, 0);
    const auto b = s.node("b", 200, 0);
    // The node stays in the graph but loses its box, so the edge has one end without a position.
    s.layout.nodes.erase(b);
    s.edge(a, b, {{5, 5}, {6, 6}});
    FailingRouter router(false);
    const ui2_test::LogCapture captured;
    EXPECT_EQ(route_with_fixed_positions(s.graph, s.layout, router, false, 20.0f), FixedRouteOutcome::NotRouted);
    EXPECT_EQ(layout::testing::log_text(captured), "");
    EXPECT_EQ(router.calls, 1);
    // The router is still called, but the edge was filtered out beforehand. Its refusal then
    // counts as NotRouted rather than as a decline, and nothing is logged although the call is not
    // quiet.
    EXPECT_EQ(router.last_edges, 0u);
    EXPECT_EQ(s.layout.edge_routes.at(1), (RoutePoints{{5, 5}, {6, 6}}));
}

TEST(RouteWithFixedRouter, ADecliningOrThrowingRouterFallsBackInHouse) {
    // An exception from the router must not escape; it is handled like an empty answer, with the
    // same outcome and the same log line.
    for (const bool throws : {false, true}) {
        SCOPED_TRACE(throws ? "throws" : "declines");
        DragScene s = three_in_a_row();
        FailingRouter router(throws);
        const ui2_test::LogCapture captured;
        EXPECT_EQ(route_with_fixed_positions(s.graph, s.layout, router, false, 20.0f),
                  FixedRouteOutcome::InHouseAfterDecline);
        EXPECT_EQ(layout::testing::log_text(captured),
                  "[route] engine route-only declined (4 nodes, 2 edges) - routed in-house instead\n");
        for (const auto& edge : s.graph.edges) EXPECT_TRUE(ends_on_its_nodes(s, s.layout, edge.id));
    }
    DragScene quiet = three_in_a_row();
    FailingRouter router(false);
    const ui2_test::LogCapture captured_again;
    // With the fourth argument true the fallback works the same way but writes no log line.
    EXPECT_EQ(route_with_fixed_positions(quiet.graph, quiet.layout, router, true, 20.0f),
              FixedRouteOutcome::InHouseAfterDecline);
    EXPECT_EQ(layout::testing::log_text(captured_again), "");
}

TEST(RouteWithFixedRouter, PortsGoInHouseWhenTheRouterCannotHonourThem) {
    DragScene s = three_in_a_row();
    // Edge 2 runs from a to d. The pin lies 10 to the right of the left side of d, on its top or
    // bottom.
    s.edge_ref(2).target_port = diagram::EdgePortPin{diagram::PortAxis::top_bottom, 10.0f};
    FailingRouter portless(false, false);
    EXPECT_EQ(route_with_fixed_positions(s.graph, s.layout, portless, true, 20.0f), FixedRouteOutcome::InHouseUpFront);
    // The router must not even be tried: the decision falls before the call, unlike in the decline
    // case above.
    EXPECT_EQ(portless.calls, 0);
    // The route enters d on its top side at the port.
    EXPECT_EQ(s.layout.edge_routes.at(2).back(), glm::vec2(10.0f, 200.0f));

    DragScene plain = three_in_a_row();
    FailingRouter with_ports(false, true);
    route_with_fixed_positions(plain.graph, plain.layout, with_ports, true, 20.0f);
    // A router that supports ports is asked as usual, even though this stub then declines.
    EXPECT_EQ(with_ports.calls, 1);
}

TEST(RouteWithFixedRouter, ParallelEdgesTakeTheirRoutesInGraphOrderAndLoopsGetOne) {
    DragScene s;
    const auto a = s.node("a", 0, 0);
    const auto b = s.node("b", 0, 200);
    const auto first = s.edge(a, b);
    const auto second = s.edge(a, b);
    const auto loop = s.edge(a, a);
    const LibavoidFixedPositionRouter router(20.0f);
    EXPECT_EQ(route_with_fixed_positions(s.graph, s.layout, router, true, 20.0f), FixedRouteOutcome::ByRouter);
    EXPECT_TRUE(ends_on_its_nodes(s, s.layout, first));
    EXPECT_TRUE(ends_on_its_nodes(s, s.layout, second));
    // A self-loop has no second node to end on, so the check just asks for a drawable line.
    EXPECT_GE(s.layout.edge_routes.at(loop).size(), 2u);
}

TEST(RouteWithFixedRouter, EdgesNoRouterReachedEndOnTheOutlines) {
    DragScene s = three_in_a_row();
    const RoutelessRouter router;
    // The outcome names the router because it answered, even though the routes themselves had to
    // be supplied afterwards.
    EXPECT_EQ(route_with_fixed_positions(s.graph, s.layout, router, true, 20.0f), FixedRouteOutcome::ByRouter);
    for (const auto& edge : s.graph.edges) EXPECT_TRUE(ends_on_its_nodes(s, s.layout, edge.id));
}

// G frames c; a routes to it, the frame routes to d, and the router is
// never asked about either.
TEST(RouteWithFixedRouter, EdgesToSubgraphsEndOnTheFrame) {
    for (const bool engine_route : {false, true}) {
        SCOPED_TRACE(engine_route ? "with the engine's route" : "without a route");
        DragScene s;
        const auto a = s.node("a", 0, 0);
        const auto c = s.node("c", 20, 120);
        const auto d = s.node("d", 0, 400);
        diagram::DiagramNode proxy;
        proxy.name = "G";
        // The hidden node shares the name G with the subgraph and stands in for it as an edge end.
        // It has no box of its own; the frame's box takes that role.
        proxy.hidden = 1;
        const auto g = s.graph.add_node(std::move(proxy));
        diagram::DiagramSubgraph frame;
        frame.name = "G";
        frame.members = {c};
        s.layout.subgraph_boxes[s.graph.add_subgraph(std::move(frame))] = {0, 100, 100, 100};
        // The engine's route ends at y = 150, inside the frame, which covers y 100..200. It has to
        // be cut back to the frame's top at y = 100 while x stays at 30.
        const auto into = s.edge(a, g, engine_route ? RoutePoints{{30, 40}, {30, 150}} : RoutePoints{});
        const auto out_of = s.edge(g, d);
        const LibavoidFixedPositionRouter router(20.0f);
        route_with_fixed_positions(s.graph, s.layout, router, true, 20.0f);
        const RoutePoints& in_route = s.layout.edge_routes.at(into);
        const RoutePoints& out_route = s.layout.edge_routes.at(out_of);
        ASSERT_GE(in_route.size(), 2u);
        ASSERT_GE(out_route.size(), 2u);
        EXPECT_NEAR(in_route.front().y, 40.0f, 0.5f);
        EXPECT_NEAR(in_route.back().y, 100.0f, 0.5f) << "ends on the frame's top";
        EXPECT_NEAR(out_route.front().y, 200.0f, 0.5f) << "starts on the frame's bottom";
        EXPECT_NEAR(out_route.back().y, 400.0f, 0.5f);
        if (engine_route) {
            EXPECT_NEAR(in_route.back().x, 30.0f, 1e-3f) << "the engine's route is kept";
        }
        // Routing must not leave a box behind for the hidden node, or it would count as a placed
        // node later.
        EXPECT_FALSE(s.layout.nodes.contains(g));
    }
}

}  // namespace
