/*
 * Checks the geometry of self loops and the pulling of route ends onto pinned ports. A loop's rank
 * among its node's loops sets how far out it is drawn. A plain node loops off the right side of
 * its own box, and a container loops over the top of its subgraph's box. For ports, the tests go
 * from fixing one end of a bare point list to judging a laid-out edge, deciding whether it needs a
 * reroute, and moving its end.
 */
#include "layout/pipeline/self_loops.hpp"

#include <gtest/gtest.h>

#include "diagram/graph.hpp"
#include "diagram/layout/layout_result.hpp"
#include "tests/support/diagram_fixtures.hpp"
#include "tests/support/drag_graphs.hpp"

namespace {

using diagram::layout::RoutePoints;
using diagram::layout::self_loop_index;
using diagram::layout::self_loop_route;
using diagram::layout::self_loop_route_for_node;
using diagram::layout::self_loop_route_top;
using layout::testing::add_edge;
using layout::testing::add_node;
using layout::testing::add_subgraph;

TEST(SelfLoops, IndexCountsTheNodesEarlierLoopsOnly) {
    diagram::DiagramGraph graph;
    const auto a = add_node(graph, "a");
    const auto b = add_node(graph, "b");
    const auto first = add_edge(graph, a, a);
    const auto across = add_edge(graph, a, b);
    const auto other = add_edge(graph, b, b);
    const auto second = add_edge(graph, a, a);
    EXPECT_EQ(self_loop_index(graph, a, first), 0u);
    EXPECT_EQ(self_loop_index(graph, a, second), 1u);
    EXPECT_EQ(self_loop_index(graph, b, other), 0u);
    // An edge that is no loop gets 0 even though one loop of the node comes before it, and so does
    // an id that the graph lacks.
    EXPECT_EQ(self_loop_index(graph, a, across), 0u);
    EXPECT_EQ(self_loop_index(graph, a, 999), 0u);
}

TEST(SelfLoops, LoopsNestOutwardByIndex) {
    // The second loop of a box at (0, 0), 100 by 40, with spacing 20.
    EXPECT_EQ(self_loop_route({0, 0, 100, 40}, 1, 20.0f), (RoutePoints{{100, -20}, {180, -20}, {180, 60}, {100, 60}}));
    // The first loop over the top rises two spacings, from y = 50 to 10. It spans 30 either side
    // of the box's middle x = 60, and a last point brings it back along the top side to that
    // middle.
    EXPECT_EQ(self_loop_route_top({10, 50, 100, 40}, 0, 20.0f),
              (RoutePoints{{30, 50}, {30, 10}, {90, 10}, {90, 50}, {60, 50}}));
}

TEST(SelfLoops, AContainerLoopsOverItsSubgraph) {
    diagram::DiagramGraph graph;
    const auto plain = add_node(graph, "a");
    const auto container = add_node(graph, "g", true);
    const auto no_frame = add_node(graph, "h", true);
    const auto unboxed = add_node(graph, "b");
    const auto frame = add_subgraph(graph, "g", {plain});
    add_subgraph(graph, "h");
    diagram::layout::LayoutResult layout;
    layout.nodes[plain] = {0, 0, 100, 40, 0};
    // The container's own box is put far from the frame at (10, 50), so a route built from the
    // wrong box could not match the expected one.
    layout.nodes[container] = {500, 500, 10, 10, 0};
    layout.nodes[no_frame] = {500, 500, 10, 10, 0};
    layout.subgraph_boxes[frame] = {10, 50, 100, 40};

    EXPECT_EQ(self_loop_route_for_node(plain, graph, layout, 1, 20.0f), self_loop_route({0, 0, 100, 40}, 1, 20.0f));
    EXPECT_EQ(self_loop_route_for_node(container, graph, layout, 0, 20.0f),
              self_loop_route_top({10, 50, 100, 40}, 0, 20.0f));
    // A container whose subgraph has no box gets an empty route. Its own box at (500, 500) is not
    // used as a substitute.
    EXPECT_TRUE(self_loop_route_for_node(no_frame, graph, layout, 0, 20.0f).empty());
    EXPECT_TRUE(self_loop_route_for_node(unboxed, graph, layout, 0, 20.0f).empty());
    EXPECT_TRUE(self_loop_route_for_node(999, graph, layout, 0, 20.0f).empty());
}

using diagram::layout::any_pinned_edge_needs_reroute;
using diagram::layout::apply_pinned_ports;
using diagram::layout::attach_route_start_to_port;
using diagram::layout::route_honours_pinned_ports;
using diagram::layout::testing::DragScene;

// The next point picks which of the axis's two sides to use, and the offset runs from the box's
// left or top edge. In "bottom side" the next point lies below, so the start is (30, 40); the stub
// of 10 is raised to 16 and ends at y = 56, and a corner at (80, 56) joins it to the rest. A stub
// of 24 is kept, ending at x = 124.
TEST(PinnedPorts, StartAttachesWithAStubOfAtLeastSixteen) {
    const diagram::layout::NodeBox box{0, 0, 100, 40, 0};
    struct Case {
        const char* name;
        RoutePoints route;
        diagram::PortAxis axis;
        float offset;
        float stub;
        RoutePoints expect;
    };
    const Case cases[] = {
        {"already on the left port", {{0, 20}, {-50, 20}}, diagram::PortAxis::left_right, 20, 0, {{0, 20}, {-50, 20}}},
        {"left side by the next point", {{50, 20}, {-50, 80}}, diagram::PortAxis::left_right, 10, 0, {{0, 10}, {-16, 10}, {-16, 80}, {-50, 80}}},
        {"right side", {{50, 20}, {150, 80}}, diagram::PortAxis::left_right, 10, 24, {{100, 10}, {124, 10}, {124, 80}, {150, 80}}},
        {"bottom side", {{50, 20}, {80, 200}}, diagram::PortAxis::top_bottom, 30, 10, {{30, 40}, {30, 56}, {80, 56}, {80, 200}}},
        {"too short", {{50, 20}}, diagram::PortAxis::top_bottom, 30, 0, {{50, 20}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        RoutePoints route = c.route;
        attach_route_start_to_port(route, box, c.axis, c.offset, c.stub);
        EXPECT_EQ(route, c.expect);
        // A second call must change nothing. A start already on its port gets no further stub, so
        // the function can be applied repeatedly without the route growing.
        RoutePoints again = route;
        attach_route_start_to_port(again, box, c.axis, c.offset, c.stub);
        EXPECT_EQ(again, route);
    }
}

TEST(PinnedPorts, HonouredPortsAndTheRerouteTest) {
    DragScene s;
    const auto a = s.node("a", 0, 0, 100, 40);
    const auto b = s.node("b", 0, 200, 100, 40);
    const auto e = s.edge(a, b, {{30, 40}, {30, 200}});
    // The offset counts from the left edge of b, so 30 on its top side is (30, 200), which is
    // where the route already ends.
    s.edge_ref(e).target_port = diagram::EdgePortPin{diagram::PortAxis::top_bottom, 30.0f};
    const auto& route = s.layout.edge_routes.at(e);
    EXPECT_TRUE(route_honours_pinned_ports(s.edge_ref(e), s.layout, route.data(), route.size()));
    EXPECT_FALSE(any_pinned_edge_needs_reroute(s.graph, s.layout));
    // Moving the port to x = 60 leaves the stored route ending 30 units away, and that alone asks
    // for a reroute.
    s.edge_ref(e).target_port->offset = 60.0f;
    EXPECT_TRUE(any_pinned_edge_needs_reroute(s.graph, s.layout));
    // An invisible edge is passed over by the reroute test, although its route still misses the
    // port.
    s.edge_ref(e).line_style = model::LineStyle::Invisible;
    EXPECT_FALSE(any_pinned_edge_needs_reroute(s.graph, s.layout));

    // Applying the ports puts the end on the port, entering from above.
    RoutePoints fixed = route;
    // The edge is still invisible here, and its ports are applied all the same. The point before
    // the end is 16 above b's top side, 200 - 16 = 184.
    apply_pinned_ports(s.edge_ref(e), s.layout, fixed);
    EXPECT_EQ(fixed.back(), glm::vec2(60, 200));
    EXPECT_EQ(fixed[fixed.size() - 2], glm::vec2(60, 184));
}

}  // namespace
