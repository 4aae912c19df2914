/*
 * Checks when a layout context keeps its edge router, rebuilds its session, or gets a new router.
 * A counting provider shows how many routers were asked for and a counting router how often it was
 * built, and the two counts together tell a kept session from a rebuilt or replaced one. Further
 * tests cover handing in a finished router and the drag state that goes stale with it. The last
 * test routes a real edge through the default provider.
 */
#include "app/pipeline/layout_context.hpp"

#include <gtest/gtest.h>

#include "diagram/graph.hpp"
#include "diagram/layout/layout_config.hpp"
#include "diagram/layout/layout_result.hpp"
#include "layout/routing/default_edge_router_provider.hpp"

namespace app::pipeline {
namespace {

using diagram::layout::IEdgeRouter;
using diagram::layout::LayoutConfig;
using diagram::layout::LayoutResult;
using diagram::layout::RouterSelection;
using layout::LayoutEngineKind;

// Counts the calls the context makes; its session is live once built until
// the test drops it.
struct CountingRouter final : IEdgeRouter {
    int builds = 0;
    bool live = false;

    void route_all(const diagram::DiagramGraph&, const LayoutResult&, const LayoutConfig&) override {
        // Counting and going live belong together: has_session reads the same flag, so a build
        // that left it false would look lost at the next request and be repeated.
        ++builds;
        live = true;
    }
    bool reroute_edges(const diagram::DiagramGraph&, LayoutResult&, const std::unordered_set<std::uint32_t>&, bool,
                       bool) override {
        return live;
    }
    bool has_session() const override { return live; }
    bool write_routes(const diagram::DiagramGraph&, LayoutResult&) override { return live; }
};

struct CountingProvider final : diagram::layout::IEdgeRouterProvider {
    // Mutable because router_for is const in the interface yet has to count.
    mutable int asked = 0;
    bool give_none = false;

    std::unique_ptr<IEdgeRouter> router_for(const RouterSelection&) const override {
        // Counted before the refusal, so a request that yields no router still shows.
        ++asked;
        if (give_none) return nullptr;
        return std::make_unique<CountingRouter>();
    }
};

struct ContextFixture : ::testing::Test {
    diagram::DiagramGraph graph;
    LayoutResult result;
    LayoutConfig config;
    CountingProvider provider;
    // Holds a pointer to the provider, so it is declared after it and destroyed before it.
    LayoutContext context{&provider};

    CountingRouter* route(const RouterSelection& selection = {}) {
        // The cast is valid because the routers that reach this context, from the provider or by
        // adoption, are CountingRouters. A null result stays null.
        return static_cast<CountingRouter*>(context.ensure_router_session(graph, result, config, selection));
    }
};

TEST_F(ContextFixture, KeepsALiveSessionAndRebuildsALostOne) {
    CountingRouter* first = route();
    ASSERT_NE(first, nullptr);
    EXPECT_EQ(first->builds, 1);
    EXPECT_EQ(route(), first);
    EXPECT_EQ(first->builds, 1);
    EXPECT_EQ(provider.asked, 1);

    first->live = false;  // a failed re-solve
    // The router object outlives its session: builds goes from 1 to 2 while the provider's count
    // stays at 1.
    EXPECT_EQ(route(), first);
    EXPECT_EQ(first->builds, 2);
    EXPECT_EQ(provider.asked, 1);
}

TEST_F(ContextFixture, AnotherSelectionGetsAnotherRouter) {
    route();
    CountingRouter* nested = route(RouterSelection{LayoutEngineKind::dagre, 0.0f, true});
    EXPECT_EQ(provider.asked, 2);
    EXPECT_EQ(nested->builds, 1);
    // Differs from the selection before it in the engine kind alone, which is enough to call for a
    // third router.
    CountingRouter* other_kind = route(RouterSelection{LayoutEngineKind::graphviz, 0.0f, true});
    EXPECT_EQ(provider.asked, 3);
    EXPECT_EQ(other_kind->builds, 1);
}

TEST_F(ContextFixture, NoRouterForTheSelection) {
    provider.give_none = true;
    EXPECT_EQ(route(), nullptr);
    EXPECT_EQ(context.router(), nullptr);
}

TEST_F(ContextFixture, AdoptsOnlyARouterWithALiveSession) {
    CountingRouter* held = route();
    // A freshly made CountingRouter has live set to false, so it is refused just like a null one,
    // and the held router stays in place.
    EXPECT_FALSE(context.adopt_router(std::make_unique<CountingRouter>(), {}));
    EXPECT_FALSE(context.adopt_router(nullptr, {}));
    EXPECT_EQ(context.router(), held);

    auto finished = std::make_unique<CountingRouter>();
    // Set before the router is offered, since adoption depends on a live session.
    finished->live = true;
    CountingRouter* adopted = finished.get();
    EXPECT_TRUE(context.adopt_router(std::move(finished), {}));
    // The selection given at adoption matches the default one used here, so the router is reused
    // as it came: no build, and the provider's count is still 1 from the first route.
    EXPECT_EQ(route(), adopted);
    EXPECT_EQ(adopted->builds, 0);
    EXPECT_EQ(provider.asked, 1);
}

TEST_F(ContextFixture, ResetsForgetWhatDragRoutingCarried) {
    // True if one or more of the three pieces is left over: a nonzero route time, remembered
    // nodes, or a carry-over not marked invalid. A reset must therefore clear them all to pass.
    const auto carried = [&] {
        return *context.last_live_route_ns() != 0 || !context.carry_over()->nodes.empty() ||
               !*context.carry_over_invalidated();
    };
    // Writes through the context's own pointers and dirties all three pieces, so each reset below
    // starts from a full carry-over.
    const auto drag = [&] {
        *context.last_live_route_ns() = 42;
        context.carry_over()->nodes[1] = {0, 0, 10, 10};
        *context.carry_over_invalidated() = false;
    };
    EXPECT_FALSE(carried());  // a new context starts invalidated

    CountingRouter* held = route();
    drag();
    // Drops the drag state but not the router, unlike reset_router further down.
    context.clear_carry_over();
    EXPECT_FALSE(carried());
    EXPECT_EQ(context.router(), held);

    drag();
    auto finished = std::make_unique<CountingRouter>();
    finished->live = true;
    EXPECT_TRUE(context.adopt_router(std::move(finished), {}));
    EXPECT_FALSE(carried());

    drag();
    context.reset_router();
    EXPECT_FALSE(carried());
    EXPECT_EQ(context.router(), nullptr);
    CountingRouter* fresh = route(RouterSelection{LayoutEngineKind::dagre_self_route, 0.0f, false});
    ASSERT_NE(fresh, nullptr);
    EXPECT_EQ(fresh->builds, 1);
    // One ask for the router held at the start and one for this one; the adopted router in between
    // came from outside and added none.
    EXPECT_EQ(provider.asked, 2);

    // Builds again although the session is live, so builds goes from 1 to 2. ensure_router_session
    // would have kept it.
    context.route_with_session(graph, result, config);
    EXPECT_EQ(fresh->builds, 2);
    context.reset_router();
    context.route_with_session(graph, result, config);  // no router: nothing to route
    EXPECT_EQ(provider.asked, 2);
}

TEST(LayoutContext, RoutesThroughTheDefaultProvider) {
    diagram::DiagramGraph graph;
    diagram::DiagramNode a;
    a.name = "a";
    diagram::DiagramNode b;
    b.name = "b";
    const std::uint32_t ia = graph.add_node(std::move(a));
    const std::uint32_t ib = graph.add_node(std::move(b));
    diagram::DiagramEdge edge;
    edge.from = ia;
    edge.to = ib;
    const std::uint32_t e = graph.add_edge(std::move(edge));
    LayoutResult result;
    // Node a covers y from 0 to 40 and node b from 200 to 240, so a route from a's lower side to
    // b's upper side starts at 40 and ends at 200, as checked below.
    result.nodes[ia] = {0, 0, 60, 40};
    result.nodes[ib] = {0, 200, 60, 40};

    const diagram::layout::DefaultEdgeRouterProvider provider(std::make_unique<layout::DagreColumnRefitter>());
    LayoutContext context{&provider};
    IEdgeRouter* router = context.ensure_router_session(graph, result, LayoutConfig{}, {});
    ASSERT_NE(router, nullptr);
    EXPECT_TRUE(router->has_session());
    // The route reaches the result here, so this must succeed before the edge is looked up with
    // at().
    ASSERT_TRUE(router->write_routes(graph, result));
    ASSERT_GE(result.edge_routes.at(e).size(), 2u);
    EXPECT_FLOAT_EQ(result.edge_routes.at(e).front().y, 40.0f);
    EXPECT_FLOAT_EQ(result.edge_routes.at(e).back().y, 200.0f);
}

}  // namespace
}  // namespace app::pipeline
