/*
 * Exercises the steps that re-route edges after nodes have been dragged, first on their own and
 * then as assembled pipelines. A DragRoutingContext chooses the mode, the routers and the optional
 * extras; build_routing_pipeline turns it into a list of steps, and apply_overrides_and_reroute
 * moves the nodes and runs that list on the result. Steps report a StepStatus, and the tests check
 * that status, the routes left behind, or both. Missing routers, empty functions, null input and
 * broken geometry must not end in a crash.
 */
#include "layout/pipeline/routing_pipeline.hpp"

#include <gtest/gtest.h>

#include <limits>
#include <typeinfo>

#include "diagram/layout/layout_config.hpp"
#include "layout/pipeline/bar_struts.hpp"
#include "layout/pipeline/flow_routes.hpp"
#include "layout/pipeline/node_avoidance.hpp"
#include "layout/pipeline/port_ordering.hpp"
#include "layout/pipeline/terminal_spread_step.hpp"
#include "layout/routing/default_edge_router_provider.hpp"
#include "layout/routing/edge_router.hpp"
#include "layout/routing/libavoid_edge_router.hpp"
#include "layout/routing/libavoid_fixed_position_router.hpp"
#include "layout/routing/apply_overrides_and_reroute.hpp"
#include "layout/routing/route_carry_over.hpp"
#include "layout/routing/routes_by_endpoints.hpp"
#include "layout/routing/step_status.hpp"
#include "tests/support/drag_graphs.hpp"

namespace {

using namespace diagram::layout;
using diagram::layout::testing::DragScene;
using diagram::layout::testing::ends_on_its_nodes;

// A router that always declines.
class DecliningRouter final : public IEdgeRouter {
public:
    void route_all(const diagram::DiagramGraph&, const LayoutResult&, const LayoutConfig&) override {}
    bool reroute_edges(const diagram::DiagramGraph&, LayoutResult&, const std::unordered_set<std::uint32_t>&, bool,
                       bool) override {
        // Counted so that a test can tell a router that was asked and refused from one that was
        // not asked.
        ++calls;
        return false;
    }
    bool has_session() const override { return false; }
    bool write_routes(const diagram::DiagramGraph&, LayoutResult&) override { return false; }
    int calls = 0;
};

// a -> b -> c down a column, and d -> e beside them.
struct Column {
    DragScene s;
    std::uint32_t a, b, c, d, e, ab, bc, de;
    Column() {
        a = s.node("a", 0, 0);
        b = s.node("b", 0, 150);
        c = s.node("c", 0, 300);
        d = s.node("d", 300, 0);
        e = s.node("e", 300, 150);
        // The stored routes are straight vertical lines of two points. Dragging b touches ab and
        // bc, while de shares no node with them and serves as the control.
        ab = s.edge(a, b, {{30, 40}, {30, 150}});
        bc = s.edge(b, c, {{30, 190}, {30, 300}});
        de = s.edge(d, e, {{330, 40}, {330, 150}});
    }
};

TEST(RoutingPipeline, RateLimitThrottlesWithinTheInterval) {
    // The clock starts at 1 s and the last run at 0, so the first call is already past the 0.25 s
    // interval.
    std::int64_t now = 1'000'000'000;
    std::int64_t last = 0;
    int runs = 0;
    StepStatus inner_status = StepStatus::Applied;
    // The inner step reads inner_status by reference and the clock is a lambda over now, so the
    // loop below drives both the result and the time without waiting.
    RateLimitedRoutingStep step(make_function_step([&](RoutingInput&) {
                                    ++runs;
                                    return inner_status;
                                }),
                                &last, 0.25f, [&now] { return now; });
    DragScene s;
    NodeIdSet moved{1};
    RoutingInput input(&s.graph, &s.layout, &s.layout, &moved, 20.0f);

    struct Case {
        std::int64_t after_ns;
        StepStatus inner;
        StepStatus expect;
        int runs;
    };
    // A failed run must not store its time. Had the run at 0.3 s done so, the call at 0.31 s would
    // come only 0.01 s later and be throttled; measured from the first run it comes 0.31 s later
    // and goes through.
    const Case cases[] = {
        {0, StepStatus::Applied, StepStatus::Applied, 1},            // first call runs
        {100'000'000, StepStatus::Applied, StepStatus::Throttled, 1},  // 0.1 s later
        {300'000'000, StepStatus::Failed, StepStatus::Failed, 2},      // 0.3 s: runs, fails, keeps the time
        {310'000'000, StepStatus::Applied, StepStatus::Applied, 3},    // so the next runs at once
    };
    const std::int64_t start = now;
    for (const Case& c : cases) {
        now = start + c.after_ns;
        inner_status = c.inner;
        EXPECT_EQ(step.run(input), c.expect) << c.after_ns;
        EXPECT_EQ(runs, c.runs) << c.after_ns;
    }
    EXPECT_EQ(last, start + 310'000'000);
}

TEST(RoutingPipeline, StatusesMergeByPrecedence) {
    // Folds the statuses from the left, starting at Skipped, which must not hide a later one.
    // Throttled has to survive a Failed that follows it, and Failed has to replace an Applied
    // before it.
    const auto merged = [](std::initializer_list<StepStatus> statuses) {
        StepStatus so_far = StepStatus::Skipped;
        for (const StepStatus s : statuses) so_far = combine_step_status(so_far, s);
        return so_far;
    };
    EXPECT_EQ(merged({StepStatus::Applied, StepStatus::Throttled, StepStatus::Failed}), StepStatus::Throttled);
    EXPECT_EQ(merged({StepStatus::Applied, StepStatus::Failed}), StepStatus::Failed);
    EXPECT_EQ(merged({StepStatus::Skipped}), StepStatus::Skipped);
}

TEST(RoutingPipeline, EmptyFunctionsAndMissingRoutersFailInsteadOfThrowing) {
    DragScene s;
    NodeIdSet moved{1};
    RoutingInput input(&s.graph, &s.layout, &s.layout, &moved, 20.0f);
    // A missing callee is an ordinary failure of the step. Calling the empty std::function would
    // throw, and the two null routers must not be dereferenced.
    EXPECT_EQ(make_function_step({})->run(input), StepStatus::Failed);
    EXPECT_EQ(InjectedRouterStep(nullptr, 0, 0).run(input), StepStatus::Failed);
    EXPECT_EQ(FixedPositionRoutingStep(nullptr, 1, nullptr).run(input), StepStatus::Failed);

    // With nothing moved, router steps do not call their routers.
    NodeIdSet none;
    // Graph and layout are the same as above and only the set of moved nodes is empty, so Skipped
    // cannot come from missing data.
    RoutingInput idle(&s.graph, &s.layout, &s.layout, &none, 20.0f);
    DecliningRouter router;
    EXPECT_EQ(InjectedRouterStep(&router, 0, 0).run(idle), StepStatus::Skipped);
    EXPECT_EQ(router.calls, 0);
    for (const auto& step : build_step_list_pipeline(LayoutConfig{})) {
        // typeid on the dereferenced pointer names the concrete step in the failure message.
        EXPECT_EQ(step->run(idle), StepStatus::Skipped) << typeid(*step).name();
    }
    // Null pointers in the input give no crash either.
    RoutingInput empty(nullptr, nullptr, nullptr, nullptr, 20.0f);
    // The statuses are not checked here; getting through the loop is the test.
    for (const auto& step : build_step_list_pipeline(LayoutConfig{})) step->run(empty);
}

TEST(RoutingPipeline, OddGeometryFinishesWithoutCrashing) {
    const float nan = std::numeric_limits<float>::quiet_NaN();
    DragScene s;
    const auto a = s.node("a", 0, 0);
    // Every ordered comparison with NaN is false, so a step that compares this x takes the else
    // branch whichever way round it asks.
    const auto b = s.node("b", nan, 100);
    // A box of zero width and height has sides without length; it also carries a self-loop below.
    const auto c = s.node("c", 0, 200, 0, 0);
    s.edge(a, b, {{30, 40}, {nan, 100}, {30, 100}});
    s.edge(a, c, {{30, 40}});
    // No node 999 was made, yet it is the end of an edge and, below, a member of the moved set.
    s.edge(a, 999);
    s.edge(c, c);
    // Three equal points make segments of length zero, which have no direction.
    s.edge(b, a, {{1, 1}, {1, 1}, {1, 1}});
    // Copied so that the layout from before the drag keeps its values while the steps write to
    // s.layout.
    const LayoutResult previous = s.layout;
    NodeIdSet moved{a, b, c, 999};
    RoutingInput input(&s.graph, &previous, &s.layout, &moved, 20.0f);
    for (const auto& step : build_step_list_pipeline(LayoutConfig{})) step->run(input);
    DragRoutingContext context;
    context.use_node_reroute = true;
    // This runs on the layout the first loop has already worked on, and here each step has to
    // report Applied.
    for (const auto& step : build_routing_pipeline(context)) EXPECT_EQ(step->run(input), StepStatus::Applied);
}

TEST(RoutingPipeline, AssemblyFollowsTheContext) {
    LibavoidFixedPositionRouter fixed(20.0f);
    std::int64_t last = 0;
    LayoutResult store;
    DragRoutingContext context;
    context.mode = DragRoutingMode::Steps;
    // The interval and the carry-over store are set as well, yet Steps mode yields five bare steps
    // with no wrapper among them.
    context.last_routed_at = &last;
    context.min_interval_s = 0.25f;
    context.carry_over = &store;
    RoutingPipeline steps = build_routing_pipeline(context);
    ASSERT_EQ(steps.size(), 5u);
    // Comparing typeid pins the exact class at each position, so reordering the steps fails here
    // just as adding a wrapper does.
    EXPECT_EQ(typeid(*steps[0]), typeid(LegacyRerouteStep));
    EXPECT_EQ(typeid(*steps[1]), typeid(TerminalSpreadStep));
    EXPECT_EQ(typeid(*steps[2]), typeid(PortOrderingStep));
    EXPECT_EQ(typeid(*steps[3]), typeid(NodeAvoidanceStep));
    EXPECT_EQ(typeid(*steps[4]), typeid(BarEdgeStrutStep));

    context.mode = DragRoutingMode::FixedPosition;
    context.fixed_router = &fixed;
    RoutingPipeline wrapped = build_routing_pipeline(context);
    ASSERT_EQ(wrapped.size(), 1u);
    // With a store set, FixedPosition mode gives a single entry whose outermost step is the
    // carry-over.
    EXPECT_EQ(typeid(*wrapped[0]), typeid(RouteCarryOverStep));

    // A prebuilt pipeline is returned as is.
    RoutingPipeline storage;
    context.pipeline = &wrapped;
    // Compares addresses: the given pipeline itself must come back, with storage left untouched.
    // Without one, storage is filled from the context, which is still in FixedPosition mode and so
    // gives one step.
    EXPECT_EQ(&context.resolve_pipeline(storage), &wrapped);
    EXPECT_TRUE(storage.empty());
    context.pipeline = nullptr;
    EXPECT_EQ(&context.resolve_pipeline(storage), &storage);
    EXPECT_EQ(storage.size(), 1u);
}

TEST(RoutingPipeline, AFailingInjectedRouterFallsBackToTheStoredRoutes) {
    Column col;
    DecliningRouter router;
    // Copied before the drag, so the store holds the routes for the old position of b.
    LayoutResult store = col.s.layout;
    DragRoutingContext context;
    context.mode = DragRoutingMode::Injected;
    context.router = &router;
    context.carry_over = &store;
    LayoutOverrides overrides;
    overrides.set_position(col.b, {40, 150});
    LayoutResult out;
    // The status stays Failed although usable routes are written: b moves from x 0 to 40, and both
    // of its edges still have to end on their nodes.
    EXPECT_EQ(apply_overrides_and_reroute(out, col.s.layout, overrides, col.s.graph, LayoutConfig{},
                               build_routing_pipeline(context)),
              StepStatus::Failed);
    EXPECT_EQ(router.calls, 1);
    EXPECT_TRUE(ends_on_its_nodes(col.s, out, col.ab));
    EXPECT_TRUE(ends_on_its_nodes(col.s, out, col.bc));
}

// Dragging b re-routes the edges of b only; d -> e stays bit for bit.
TEST(RoutingPipeline, ADragReroutesOnlyEdgesOfMovedNodes) {
    LibavoidEdgeRouter injected(RouterSelection{});
    struct Mode {
        const char* name;
        DragRoutingMode mode;
        bool node_reroute;
    };
    const Mode modes[] = {
        {"injected", DragRoutingMode::Injected, false},
        {"steps", DragRoutingMode::Steps, false},
        {"node reroute", DragRoutingMode::Steps, true},
    };
    for (const Mode& m : modes) {
        SCOPED_TRACE(m.name);
        Column col;
        // The router is shared by the three modes, so it first routes this iteration's undragged
        // scene. The layout is passed as const, so the stored routes compared below are not
        // altered.
        injected.route_all(col.s.graph, col.s.layout, LayoutConfig{});
        DragRoutingContext context;
        context.mode = m.mode;
        context.router = &injected;
        context.use_node_reroute = m.node_reroute;
        LayoutOverrides overrides;
        overrides.set_position(col.b, {120, 150});
        LayoutResult out;
        const StepStatus status = apply_overrides_and_reroute(out, col.s.layout, overrides, col.s.graph, LayoutConfig{},
                                                   build_routing_pipeline(context));
        EXPECT_EQ(status, StepStatus::Applied);
        // Compared without tolerance, so even a tiny shift in an edge away from the dragged node
        // fails.
        EXPECT_EQ(out.edge_routes.at(col.de), col.s.layout.edge_routes.at(col.de));
        EXPECT_NE(out.edge_routes.at(col.ab), col.s.layout.edge_routes.at(col.ab));
        EXPECT_TRUE(ends_on_its_nodes(col.s, out, col.ab));
        EXPECT_TRUE(ends_on_its_nodes(col.s, out, col.bc));
    }
}

TEST(RoutingPipeline, FixedPositionModeStoresTheRawOutcome) {
    Column col;
    LibavoidFixedPositionRouter fixed(20.0f);
    // Set beforehand so that a pipeline which does not write the outcome is noticed by the check
    // below.
    std::uint8_t raw = 99;
    DragRoutingContext context;
    context.mode = DragRoutingMode::FixedPosition;
    context.fixed_router = &fixed;
    context.router_option = 1;  // quiet
    context.fixed_status_out = &raw;
    LayoutOverrides overrides;
    overrides.set_position(col.b, {120, 150});
    LayoutResult out;
    EXPECT_EQ(apply_overrides_and_reroute(out, col.s.layout, overrides, col.s.graph, LayoutConfig{},
                               build_routing_pipeline(context)),
              StepStatus::Applied);
    EXPECT_EQ(raw, static_cast<std::uint8_t>(FixedRouteOutcome::ByRouter));
    // de is checked for its ends only; unlike in the test above, it is not compared with its
    // stored route.
    for (const auto id : {col.ab, col.bc, col.de}) EXPECT_TRUE(ends_on_its_nodes(col.s, out, id));
}

}  // namespace
