/*
 * Checks how user overrides are laid over a finished layout and which nodes the routing steps are
 * then told have moved. The function under test fills the output layout from the source layout and
 * the overrides, collects the moved set, and runs the given pipeline on it. Most cases pass a
 * pipeline whose single step copies out that set, which makes it visible to the test. Where an
 * empty pipeline is passed, no step touches the routes afterwards, so the output shows the
 * overrides' own effect.
 */
#include "layout/routing/apply_overrides_and_reroute.hpp"

#include <gtest/gtest.h>

#include <limits>

#include "diagram/layout/layout_config.hpp"
#include "layout/pipeline/routing_pipeline.hpp"
#include "layout/routing/step_status.hpp"
#include "tests/support/drag_graphs.hpp"
#include "tests/support/diagram_fixtures.hpp"

namespace {

using diagram::layout::combine_step_status;
using diagram::layout::LayoutConfig;
using diagram::layout::LayoutOverrides;
using diagram::layout::LayoutResult;
using diagram::layout::make_function_step;
using diagram::layout::NodeIdSet;
using diagram::layout::apply_overrides_and_reroute;
using diagram::layout::RoutePoints;
using diagram::layout::RoutingInput;
using diagram::layout::RoutingPipeline;
using diagram::layout::StepStatus;
using diagram::layout::testing::DragScene;

// A pipeline of one step that records the moved set it saw.
RoutingPipeline recording(NodeIdSet& seen, StepStatus status = StepStatus::Applied) {
    RoutingPipeline pipeline;
    // The step holds a reference to the caller's set, so that set must outlive the pipeline. The
    // status is copied, because the parameter is gone by the time the step runs.
    pipeline.push_back(make_function_step([&seen, status](RoutingInput& input) {
        seen = input.moved_nodes();
        return status;
    }));
    return pipeline;
}

struct Pair {
    DragScene s;
    std::uint32_t a = 0, b = 0, ab = 0;
    // Both boxes are 60 by 40, with b 200 below a. The edge drops straight from a's bottom side to
    // b's top side at x = 30.
    Pair() {
        a = s.node("a", 0, 0);
        b = s.node("b", 0, 200);
        ab = s.edge(a, b, {{30, 40}, {30, 200}});
    }
};

TEST(RouteAfterDrag, MovedNodesAreThoseMovedMoreThanHalfAUnitOrResized) {
    struct Case {
        const char* name;
        glm::vec2 position;
        bool resize;
        bool moved;
    };
    // The first case shifts the node by 0.3 on both axes, about 0.42 in a straight line, and stays
    // under the limit.
    const Case cases[] = {
        {"within 0.5", {0.3f, 0.3f}, false, false},
        {"0.6 away", {0.6f, 0.0f}, false, true},
        {"same size set", {0.0f, 0.0f}, true, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Pair p;
        LayoutOverrides overrides;
        overrides.set_position(p.a, c.position);
        // Setting a size marks the node even when the size equals the one it already has.
        if (c.resize) overrides.set_size(p.a, {60, 40});
        overrides.set_position(999, {50, 50});  // no box: ignored
        NodeIdSet seen;
        LayoutResult out;
        apply_overrides_and_reroute(out, p.s.layout, overrides, p.s.graph, LayoutConfig{}, recording(seen));
        // The new position is written to the output in each case, also when the shift is too small
        // to count as a move.
        EXPECT_EQ(out.nodes.at(p.a).x, c.position.x);
        EXPECT_EQ(seen.contains(p.a), c.moved);
        EXPECT_FALSE(seen.contains(999));
    }
}

TEST(RouteAfterDrag, PortedEdgesThatMissTheirPortsMarkBothEnds) {
    struct Case {
        const char* name;
        RoutePoints route;
        model::LineStyle style;
        bool marked;
    };
    // The port is on b's top side at x = 30.
    const Case cases[] = {
        {"meets the port", {{30, 40}, {30, 200}}, model::LineStyle::Solid, false},
        {"misses it", {{30, 40}, {10, 200}}, model::LineStyle::Solid, true},
        {"invisible", {{30, 40}, {10, 200}}, model::LineStyle::Invisible, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Pair p;
        p.s.edge_ref(p.ab).target_port = diagram::EdgePortPin{diagram::PortAxis::top_bottom, 30.0f};
        p.s.edge_ref(p.ab).line_style = c.style;
        p.s.layout.edge_routes[p.ab] = c.route;
        NodeIdSet seen;
        LayoutResult out;
        // There are no overrides here, so a mark can come only from the port check.
        apply_overrides_and_reroute(out, p.s.layout, LayoutOverrides{}, p.s.graph, LayoutConfig{}, recording(seen));
        EXPECT_EQ(seen.contains(p.a) && seen.contains(p.b), c.marked);
    }
}

// A usable waypoint list replaces the route, with its ends clipped to the node boxes. A list with
// a single point, a list with a non-finite coordinate, or a list for a self loop is dropped, and
// the edge keeps the route it had.
TEST(RouteAfterDrag, WaypointOverridesAreFittedOrDropped) {
    const float inf = std::numeric_limits<float>::infinity();
    struct Case {
        const char* name;
        bool loop;
        RoutePoints points;
        bool laid;
    };
    const Case cases[] = {
        {"bent", false, {{30, 20}, {100, 20}, {100, 220}, {30, 220}}, true},
        {"one point", false, {{100, 100}}, false},
        {"infinite", false, {{30, 20}, {inf, 20}, {30, 220}}, false},
        {"on a loop", true, {{60, 10}, {90, 10}, {90, 30}, {60, 30}}, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Pair p;
        // The loop is added in each case but overridden only in the last. The points offered there
        // reach x = 90 instead of 80, so taking them by mistake would show.
        const auto loop = p.s.edge(p.a, p.a, {{60, 10}, {80, 10}, {80, 30}, {60, 30}});
        const auto target = c.loop ? loop : p.ab;
        LayoutOverrides overrides;
        overrides.set_edge_waypoints(target, c.points);
        LayoutResult out;
        apply_overrides_and_reroute(out, p.s.layout, overrides, p.s.graph, LayoutConfig{}, RoutingPipeline{});
        const RoutePoints& route = out.edge_routes.at(target);
        if (!c.laid) {
            EXPECT_EQ(route, p.s.layout.edge_routes.at(target));
            continue;
        }
        // Inner points as given, ends moved onto the outlines.
        ASSERT_EQ(route.size(), c.points.size());
        EXPECT_EQ(route[1], c.points[1]);
        EXPECT_EQ(route[2], c.points[2]);
        // The first waypoint is a's centre (30, 20) and the next lies to its right, so the route
        // starts on a's right side at x = 60. The end at b is clipped in the same way.
        EXPECT_EQ(route.front(), glm::vec2(60, 20));
        EXPECT_EQ(route.back(), glm::vec2(60, 220));
    }
}

TEST(RouteAfterDrag, StatusesCombineAndContainersFollowTheirSubgraphs) {
    // A failure outranks what was combined before it, while a throttled status outranks a failure.
    EXPECT_EQ(combine_step_status(combine_step_status(StepStatus::Skipped, StepStatus::Applied), StepStatus::Failed),
              StepStatus::Failed);
    EXPECT_EQ(combine_step_status(StepStatus::Throttled, StepStatus::Failed), StepStatus::Throttled);

    Pair p;
    LayoutResult out;
    // With no steps to run, the result stays at Skipped.
    EXPECT_EQ(apply_overrides_and_reroute(out, p.s.layout, LayoutOverrides{}, p.s.graph, LayoutConfig{}, RoutingPipeline{}),
              StepStatus::Skipped);

    // A container whose subgraph gets no box still gets one and is marked.
    const auto container = layout::testing::add_node(p.s.graph, "g", true);
    layout::testing::add_subgraph(p.s.graph, "g");
    NodeIdSet seen;
    LayoutResult same = p.s.layout;
    // The same object is both source and output, so updating a layout in place has to work. The
    // step reports a failure, and the container's new box is still kept.
    apply_overrides_and_reroute(same, same, LayoutOverrides{}, p.s.graph, LayoutConfig{}, recording(seen, StepStatus::Failed));
    EXPECT_TRUE(same.nodes.contains(container));
    EXPECT_TRUE(seen.contains(container));
}

}  // namespace
