/*
 * Tests how earlier edge routes are reused when routing does not run afresh. carry_over_routes
 * copies routes from a snapshot into the current result, moving only the ends at nodes whose box
 * changed and rebuilding self-loops there. RouteCarryOverStep wraps another step: an Applied run
 * is stored in the snapshot, a Throttled or Failed run gets its routes from it, and a Skipped run
 * leaves both results alone. The step writes to the caller's snapshot, so the tests can watch it
 * change.
 */
#include "layout/routing/route_carry_over.hpp"

#include <gtest/gtest.h>

#include <limits>

#include "layout/pipeline/routing_pipeline.hpp"
#include "layout/pipeline/self_loops.hpp"
#include "tests/support/drag_graphs.hpp"

namespace {

using diagram::layout::carry_over_routes;
using diagram::layout::FunctionPipelineStep;
using diagram::layout::LayoutResult;
using diagram::layout::make_function_step;
using diagram::layout::NodeBox;
using diagram::layout::node_box_changed;
using diagram::layout::NodeIdSet;
using diagram::layout::RouteCarryOverStep;
using diagram::layout::RoutePoints;
using diagram::layout::RoutingInput;
using diagram::layout::StepStatus;
using diagram::layout::testing::DragScene;

// a (0,0) -> b (0,200) with one bend pair, and a loop on b.
struct Carry {
    DragScene s;
    std::uint32_t a = 0, b = 0, ab = 0, loop = 0;
    Carry() {
        a = s.node("a", 0, 0, 60, 40);
        b = s.node("b", 0, 200, 60, 40);
        ab = s.edge(a, b, {{30, 40}, {30, 100}, {80, 100}, {80, 150}, {30, 200}});
        loop = s.edge(b, b, {{60, 210}, {80, 210}, {80, 230}, {60, 230}});
    }
};

TEST(RouteCarryOver, BoxChangeIsExactAndNanCounts) {
    LayoutResult snapshot;
    snapshot.nodes[1] = {0, 0, 10, 10, 0};
    const float nan = std::numeric_limits<float>::quiet_NaN();
    EXPECT_FALSE(node_box_changed(snapshot, 1, {0, 0, 10, 10, 0}));
    EXPECT_TRUE(node_box_changed(snapshot, 1, {0, 0, 10, 10.001f, 0}));
    // NaN compares unequal to everything, so a box holding it counts as changed, as does node 2
    // below, which the snapshot lacks.
    EXPECT_TRUE(node_box_changed(snapshot, 1, {nan, 0, 10, 10, 0}));
    EXPECT_TRUE(node_box_changed(snapshot, 2, {0, 0, 10, 10, 0}));
}

TEST(RouteCarryOver, OnlyEndsOnChangedNodesMoveAndLoopsAreRebuilt) {
    Carry c;
    const LayoutResult snapshot = c.s.layout;
    LayoutResult current = c.s.layout;
    current.edge_routes.clear();
    current.nodes[c.b].x = 100;  // b moved right
    carry_over_routes(c.s.graph, snapshot, current, 20.0f);

    const RoutePoints& ab = current.edge_routes.at(c.ab);
    const RoutePoints& old = snapshot.edge_routes.at(c.ab);
    ASSERT_EQ(ab.size(), old.size());
    // The bound i + 1 < size leaves out the last point, the one at b, the only node that moved.
    for (std::size_t i = 0; i + 1 < ab.size(); ++i) EXPECT_EQ(ab[i], old[i]) << i;
    EXPECT_TRUE(diagram::layout::testing::on_border(ab.back(), current.nodes.at(c.b)));
    // The loop must match one made for b's new box at x = 100, with the same 20.0f that was passed
    // to carry_over_routes.
    EXPECT_EQ(current.edge_routes.at(c.loop),
              diagram::layout::self_loop_route({100, 200, 60, 40}, 0, 20.0f));

    // Unchanged nodes: routes come back as they were.
    LayoutResult same = c.s.layout;
    same.edge_routes.clear();
    carry_over_routes(c.s.graph, snapshot, same, 20.0f);
    EXPECT_EQ(same.edge_routes, snapshot.edge_routes);
}

TEST(RouteCarryOver, TheStepRemembersAppliedRunsAndCarriesOverTheRest) {
    Carry c;
    LayoutResult snapshot;
    NodeIdSet moved{c.b};
    StepStatus next = StepStatus::Throttled;
    // The inner step captures next by reference, so the test picks the outcome of each run. It
    // writes a two-point route when Applied and erases the route when Throttled or Failed, which
    // shows that a route found after such a run came from the snapshot.
    auto inner = make_function_step([&next, &c](RoutingInput& input) {
        if (next == StepStatus::Applied) {
            input.result->edge_routes[c.ab] = {{30, 40}, {30, 200}};
        } else if (next != StepStatus::Skipped) {
            input.result->edge_routes.erase(c.ab);
        }
        return next;
    });
    RouteCarryOverStep step(std::move(inner), snapshot);

    LayoutResult current = c.s.layout;
    current.edge_routes.clear();
    RoutingInput input(&c.s.graph, &c.s.layout, &current, &moved, 20.0f);
    // Nothing remembered yet: nothing is carried.
    EXPECT_EQ(step.run(input), StepStatus::Throttled);
    EXPECT_FALSE(current.edge_routes.contains(c.ab));

    next = StepStatus::Applied;
    EXPECT_EQ(step.run(input), StepStatus::Applied);
    EXPECT_EQ(snapshot.edge_routes, current.edge_routes);
    EXPECT_EQ(snapshot.nodes, current.nodes);

    for (const StepStatus status : {StepStatus::Throttled, StepStatus::Failed}) {
        next = status;
        EXPECT_EQ(step.run(input), status);
        EXPECT_EQ(current.edge_routes.at(c.ab), (RoutePoints{{30, 40}, {30, 200}}));
    }

    // Skipped touches neither result.
    next = StepStatus::Skipped;
    // A copy is needed because the step can write to snapshot itself; comparing that with itself
    // would prove nothing.
    const LayoutResult kept_snapshot = snapshot;
    current.edge_routes[c.ab] = {{1, 1}, {2, 2}};
    EXPECT_EQ(step.run(input), StepStatus::Skipped);
    EXPECT_EQ(snapshot.edge_routes, kept_snapshot.edge_routes);
    EXPECT_EQ(current.edge_routes.at(c.ab), (RoutePoints{{1, 1}, {2, 2}}));
}

TEST(RouteCarryOver, AnEmptyInnerStepFailsWithoutThrowing) {
    Carry c;
    LayoutResult snapshot;
    NodeIdSet moved;
    // With no inner step there is nothing to run, and the wrapper reports Failed instead of
    // calling it.
    RouteCarryOverStep step(nullptr, snapshot);
    RoutingInput input(&c.s.graph, &c.s.layout, &c.s.layout, &moved, 20.0f);
    EXPECT_EQ(step.run(input), StepStatus::Failed);
}

}  // namespace
