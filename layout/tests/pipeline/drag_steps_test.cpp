/*
 * Checks the steps that mend edge routes after nodes have been dragged. Each test builds a small
 * scene of boxes and routes, then calls a function directly or wraps the scene in a RoutingInput
 * and runs a step on it. That input takes pointers to the graph, the previous layout, the current
 * layout and the set of moved nodes, and the step writes its routes into the current layout, which
 * the checks then read. Applied means the step ran, even if no route changed; a graph without bars
 * gives Skipped.
 */
#include <gtest/gtest.h>

#include "diagram/graph.hpp"
#include "diagram/layout/route_geometry.hpp"
#include "layout/pipeline/bar_struts.hpp"
#include "layout/pipeline/flow_routes.hpp"
#include "layout/pipeline/moved_node_routes.hpp"
#include "layout/pipeline/node_avoidance.hpp"
#include "layout/pipeline/port_ordering.hpp"
#include "layout/pipeline/self_loops.hpp"
#include "layout/pipeline/terminal_spread_step.hpp"
#include "tests/support/drag_graphs.hpp"

namespace {

using namespace diagram::layout;
using diagram::layout::testing::DragScene;
using diagram::layout::testing::on_border;

// a above b, a bent route between them, and a loop on b.
struct Bent {
    DragScene s;
    std::uint32_t a, b, ab, loop;
    Bent() {
        // Boxes are 60 by 40 unless a size is given, so the route starts at the middle of a's
        // bottom side, (30, 40), and ends at the middle of b's top side, (30, 200).
        a = s.node("a", 0, 0);
        b = s.node("b", 0, 200);
        ab = s.edge(a, b, {{30, 40}, {30, 100}, {100, 100}, {100, 150}, {30, 150}, {30, 200}});
        loop = s.edge(b, b);
    }
};

TEST(MovedNodeRoutes, RoutesFollowTheirNodes) {
    {
        SCOPED_TRACE("both ends moved together");
        Bent t;
        // The copy must be taken before the boxes move: the update needs the old positions and
        // routes to compare with.
        const LayoutResult previous = t.s.layout;
        for (const auto id : {t.a, t.b}) {
            t.s.layout.nodes[id].x += 30;
            t.s.layout.nodes[id].y += 10;
        }
        update_routes_of_moved_nodes(t.s.graph, previous, t.s.layout, {t.a, t.b}, 20.0f);
        const RoutePoints& route = t.s.layout.edge_routes.at(t.ab);
        // When both ends move by the same amount the whole route is shifted, bends included: (100,
        // 100) becomes (130, 110).
        for (std::size_t i = 0; i < route.size(); ++i) {
            EXPECT_EQ(route[i], previous.edge_routes.at(t.ab)[i] + glm::vec2(30, 10)) << i;
        }
        // The loop had no route in the scene. It is built from b's box after the move, (0 + 30,
        // 200 + 10).
        EXPECT_EQ(t.s.layout.edge_routes.at(t.loop), self_loop_route({30, 210, 60, 40}, 0, 20.0f));
    }
    {
        SCOPED_TRACE("only the target moved");
        Bent t;
        const LayoutResult previous = t.s.layout;
        t.s.layout.nodes[t.b].x += 50;
        update_routes_of_moved_nodes(t.s.graph, previous, t.s.layout, {t.b}, 20.0f);
        const RoutePoints& route = t.s.layout.edge_routes.at(t.ab);
        const RoutePoints& old = previous.edge_routes.at(t.ab);
        // The last point is left out because it alone may change. b now covers x from 50 to 110,
        // so the old end at x 30 no longer touches it.
        for (std::size_t i = 0; i + 1 < route.size(); ++i) EXPECT_EQ(route[i], old[i]) << i;
        EXPECT_TRUE(on_border(route.back(), t.s.layout.nodes.at(t.b)));
    }
    {
        SCOPED_TRACE("no route, one end moved");
        DragScene s;
        const auto a = s.node("a", 0, 0);
        const auto b = s.node("b", 0, 200);
        const auto e = s.edge(a, b);
        // The layout serves as both previous and current, so b counts as moved only because it is
        // in the set. The edge has no route and gets a straight one: it starts at a's centre, (30,
        // 20), and only the end at the moved node is put on a border, (30, 200).
        update_routes_of_moved_nodes(s.graph, s.layout, s.layout, {b}, 20.0f);
        EXPECT_EQ(s.layout.edge_routes.at(e), (RoutePoints{{30, 20}, {30, 200}}));
    }
}

TEST(LegacyReroute, FlowRoutesAndBendsKeptOnADrag) {
    {
        SCOPED_TRACE("target dragged above its source: detour 15 beyond");
        DragScene s;
        const auto a = s.node("a", 0, 200);
        const auto b = s.node("b", 10, 0);
        // The flow runs downwards, but the target at y 0 lies above the source at y 200, which
        // makes this a back edge.
        EXPECT_TRUE(is_back_edge(s.layout.nodes[a], s.layout.nodes[b], diagram::Direction::top_bottom));
        const RoutePoints route = flow_route(s.graph.nodes[0], s.layout.nodes[a], s.graph.nodes[1],
                                             s.layout.nodes[b], diagram::Direction::top_bottom);
        ASSERT_EQ(route.size(), 4u);
        // The right sides are at 0 + 60 = 60 and 10 + 60 = 70; the detour runs 15 beyond the
        // larger one, at 85.
        EXPECT_EQ(route[1].x, 70.0f + 15.0f);
        EXPECT_TRUE(on_border(route.front(), s.layout.nodes[a]));
        EXPECT_TRUE(on_border(route.back(), s.layout.nodes[b]));
    }
    // A forward edge with bends keeps them when its source is dragged away
    // from the target, in every flow direction.
    struct Case {
        diagram::Direction direction;
        glm::vec2 source, target, drag;
        RoutePoints route;
    };
    // Each drag moves the source 5 units away from the target along the flow. In the first case
    // a's bottom side goes from y 40 to 35, so the old start no longer lies on the border and must
    // be moved.
    const Case cases[] = {
        {diagram::Direction::top_bottom, {0, 0}, {100, 200}, {0, -5}, {{30, 40}, {30, 120}, {130, 120}, {130, 200}}},
        {diagram::Direction::left_right, {0, 0}, {200, 100}, {-5, 0}, {{60, 20}, {130, 20}, {130, 120}, {200, 120}}},
        {diagram::Direction::bottom_top, {0, 200}, {100, 0}, {0, 5}, {{30, 200}, {30, 120}, {130, 120}, {130, 40}}},
        {diagram::Direction::right_left, {200, 0}, {0, 100}, {5, 0}, {{200, 20}, {130, 20}, {130, 120}, {60, 120}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(static_cast<int>(c.direction));
        DragScene s;
        s.graph.direction = c.direction;
        const auto a = s.node("a", c.source.x, c.source.y);
        const auto b = s.node("b", c.target.x, c.target.y);
        const auto e = s.edge(a, b, c.route);
        const LayoutResult previous = s.layout;
        s.layout.nodes[a].x += c.drag.x;
        s.layout.nodes[a].y += c.drag.y;
        LegacyRerouteStep step(20.0f);
        NodeIdSet moved{a};
        RoutingInput input(&s.graph, &previous, &s.layout, &moved, 20.0f);
        EXPECT_EQ(step.run(input), StepStatus::Applied);
        const RoutePoints& route = s.layout.edge_routes.at(e);
        // An equal number of points shows that the bends survived. The target stayed in place, so
        // the last point must be exactly the old one.
        ASSERT_EQ(route.size(), c.route.size());
        EXPECT_TRUE(on_border(route.front(), s.layout.nodes.at(a)));
        EXPECT_EQ(route.back(), c.route.back());
    }
}

TEST(BarStruts, StrutsAndFitting) {
    DragScene s;
    // The bar covers x from 150 to 230, so the centre of the left node, 130, lies outside it until
    // the bar is fitted further down.
    const auto bar = s.node("bar", 150, 100, 80, 6, model::NodeShape::Bar);
    const auto left = s.node("l", 100, 200, 60, 40);
    const auto right = s.node("r", 240, 200, 60, 40);
    const auto alone = s.node("alone", 500, 0, 80, 6, model::NodeShape::Bar);
    const auto e = s.edge(bar, left, {{190, 106}, {190, 150}, {130, 150}, {130, 200}});
    s.edge(bar, right, {{190, 106}, {270, 200}});
    const auto plain = s.edge(left, right, {{160, 220}, {200, 260}, {240, 220}});
    const RoutePoints plain_route = s.layout.edge_routes.at(plain);

    EXPECT_TRUE(strut_bar_edges(s.graph, s.layout));
    // The bent route becomes a vertical strut at the neighbour's centre, x = 100 + 30 = 130, from
    // the bar's bottom at 100 + 6 = 106 to the neighbour's top at 200. The edge between two
    // ordinary nodes keeps its route.
    EXPECT_EQ(s.layout.edge_routes.at(e), (RoutePoints{{130, 106}, {130, 200}}));
    EXPECT_EQ(s.layout.edge_routes.at(plain), plain_route);

    fit_bars_to_neighbours(s.graph, s.layout.nodes);
    // The neighbours reach from x 100 to x 300. With 20 more on either side the bar runs from 80
    // to 320, a width of 240, and now covers the strut at 130. The bar without neighbours keeps
    // its own width.
    EXPECT_EQ(s.layout.nodes.at(bar).x, 80.0f);
    EXPECT_EQ(s.layout.nodes.at(bar).width, 240.0f);
    EXPECT_EQ(s.layout.nodes.at(alone).width, 80.0f);

    DragScene no_bars;
    const auto x = no_bars.node("x", 0, 0);
    const auto y = no_bars.node("y", 0, 100);
    no_bars.edge(x, y, {{30, 40}, {30, 100}});
    NodeIdSet moved;
    RoutingInput input(&no_bars.graph, &no_bars.layout, &no_bars.layout, &moved, 20.0f);
    EXPECT_EQ(BarEdgeStrutStep{}.run(input), StepStatus::Skipped);
}

TEST(NodeAvoidance, RoutesThroughOtherBoxesAreReplaced) {
    DragScene s;
    const auto a = s.node("a", 0, 0);
    const auto b = s.node("b", 300, 200);
    s.node("block", 120, 0, 60, 240);  // across the whole span
    // The vertical part at x 150 runs inside the block, which covers x from 120 to 180. The
    // replacement has to go round it while keeping both end points.
    const auto e = s.edge(a, b, {{60, 20}, {150, 20}, {150, 220}, {300, 220}});
    const auto loop = s.edge(a, a, {{60, 10}, {80, 10}, {80, 30}, {60, 30}});
    const RoutePoints loop_route = s.layout.edge_routes.at(loop);
    NodeIdSet moved{a};
    RoutingInput input(&s.graph, &s.layout, &s.layout, &moved, 20.0f);
    EXPECT_EQ(NodeAvoidanceStep{}.run(input), StepStatus::Applied);
    const RoutePoints& route = s.layout.edge_routes.at(e);
    EXPECT_EQ(route.front(), glm::vec2(60, 20));
    EXPECT_EQ(route.back(), glm::vec2(300, 220));
    EXPECT_TRUE(route_clears_boxes(route, a, b, s.layout.nodes));
    EXPECT_EQ(s.layout.edge_routes.at(loop), loop_route);

    // A clear route keeps its bends.
    const RoutePoints clear = route;
    EXPECT_EQ(NodeAvoidanceStep{}.run(input), StepStatus::Applied);
    EXPECT_EQ(s.layout.edge_routes.at(e), clear);
}

TEST(PortOrdering, CrossedEndsOnASideAreSwapped) {
    DragScene s;
    const auto n = s.node("n", 0, 0, 40, 20);
    const auto far_right = s.node("r", 280, 200, 40, 20);  // centre x 300
    const auto far_left = s.node("l", 80, 200, 40, 20);    // centre x 100
    // The ends are crossed: the edge to the right-hand node leaves at x 10 and the one to the
    // left-hand node at x 30.
    const auto a = s.edge(n, far_right, {{10, 20}, {10, 100}, {300, 100}, {300, 200}});
    const auto b = s.edge(n, far_left, {{30, 20}, {30, 100}, {100, 100}, {100, 200}});
    order_ports(s.graph, s.layout, {n});
    const RoutePoints& ra = s.layout.edge_routes.at(a);
    const RoutePoints& rb = s.layout.edge_routes.at(b);
    ASSERT_EQ(ra.size(), 3u);
    ASSERT_EQ(rb.size(), 3u);
    // Two ends divide the side of width 40 into thirds, 13.33 and 26.67, and the target further
    // left gets the smaller x. Each route is reduced to its port, a point 10 units straight out
    // from it and the end on the target's border.
    EXPECT_NEAR(rb[0].x, 13.33f, 0.01f);
    EXPECT_NEAR(ra[0].x, 26.67f, 0.01f);
    EXPECT_EQ(ra[1], ra[0] + glm::vec2(0, 10));
    EXPECT_TRUE(on_border(ra[2], s.layout.nodes.at(far_right)));

    // Already in order: nothing moves, however uneven.
    const auto before = s.layout.edge_routes;
    order_ports(s.graph, s.layout, {n});
    EXPECT_EQ(s.layout.edge_routes, before);
}

TEST(TerminalSpread, SharedEndsAreSpreadAlongTheSide) {
    DragScene s;
    const auto n = s.node("n", 0, 0, 60, 40);
    const auto p = s.node("p", -100, 200);
    const auto q = s.node("q", 100, 200);
    const auto lone = s.node("lone", 400, 0);
    // Both edges leave n at the same point, (30, 40); spreading must separate them.
    const auto e1 = s.edge(n, p, {{30, 40}, {30, 120}, {-70, 120}, {-70, 200}});
    const auto e2 = s.edge(n, q, {{30, 40}, {30, 120}, {130, 120}, {130, 200}});
    NodeIdSet moved{n};
    RoutingInput input(&s.graph, &s.layout, &s.layout, &moved, 20.0f);
    EXPECT_EQ(TerminalSpreadStep(0).run(input), StepStatus::Applied);
    EXPECT_NE(s.layout.edge_routes.at(e1).front(), s.layout.edge_routes.at(e2).front());

    const auto before = s.layout.edge_routes;
    // No edge touches this node, so the step still reports Applied but must leave the routes as
    // they are.
    NodeIdSet untouched{lone};
    RoutingInput idle(&s.graph, &s.layout, &s.layout, &untouched, 20.0f);
    EXPECT_EQ(TerminalSpreadStep(0).run(idle), StepStatus::Applied);
    EXPECT_EQ(s.layout.edge_routes, before);
}

}  // namespace
