/*
 * Checks the adapter that lets a fixed-position router draw the first routes of a finished layout.
 * Each test builds a small scene, calls route_initial and looks at the returned flag, the routes
 * in the scene's layout and, where it matters, the log.
 */
#include "layout/flowchart/initial_edge_router.hpp"

#include <gtest/gtest.h>

#include "diagram/layout/layout_config.hpp"
#include "layout/engines/fixed_position_router.hpp"
#include "layout/layout_input.hpp"
#include "layout/routing/libavoid_fixed_position_router.hpp"
#include "tests/support/drag_graphs.hpp"
#include "tests/support/log_text.hpp"

namespace {

using diagram::layout::FixedPositionInitialEdgeRouter;
using diagram::layout::LayoutConfig;
using diagram::layout::LibavoidFixedPositionRouter;
using diagram::layout::testing::DragScene;
using diagram::layout::testing::ends_on_its_nodes;

// Claims to be available for route-only requests but returns no output, so the refusal is
// discovered only when a route is asked for.
class DecliningRouter final : public layout::IFixedPositionRouter {
public:
    bool supports_edge_ports() const override { return false; }
    bool route_only_available() const override { return true; }
    std::optional<layout::LayoutOutput> route(const layout::LayoutInput&, const layout::NodePositions&) const override {
        return std::nullopt;
    }
};

// Node c lies halfway between a and b on the same line, so it stands in the way of a straight
// route.
DragScene pair_with_blocker() {
    DragScene s;
    const auto a = s.node("a", 0, 0);
    const auto b = s.node("b", 300, 0);
    s.node("c", 150, 0);
    s.edge(a, b);
    return s;
}

TEST(FixedPositionInitialEdgeRouter, RoutesThroughTheRouterOrInHouseWhenItDeclines) {
    const LibavoidFixedPositionRouter real(20.0f);
    const DecliningRouter declining;
    for (const layout::IFixedPositionRouter* router : {static_cast<const layout::IFixedPositionRouter*>(&real),
                                                        static_cast<const layout::IFixedPositionRouter*>(&declining)}) {
        // Routing writes into the scene's layout, so each router gets a fresh one; otherwise the
        // second could pass on the first one's routes.
        DragScene s = pair_with_blocker();
        const ui2_test::LogCapture captured;
        // True is expected from both routers, because a refusal is made good in-house and only the
        // log shows the difference.
        EXPECT_TRUE(FixedPositionInitialEdgeRouter(router).route_initial(s.graph, s.layout, LayoutConfig{}));
        const std::string log = layout::testing::log_text(captured);
        if (router == &declining) {
            EXPECT_EQ(log, "[route] engine route-only declined (3 nodes, 1 edges) - routed in-house instead\n");
        } else {
            EXPECT_EQ(log, "");
        }
        for (const auto& edge : s.graph.edges) EXPECT_TRUE(ends_on_its_nodes(s, s.layout, edge.id));
    }
}

TEST(FixedPositionInitialEdgeRouter, NothingToRouteIsDoneAndAMissingRouterSendsToTheFallback) {
    const LibavoidFixedPositionRouter real(20.0f);
    DragScene nodes_only;
    nodes_only.node("a", 0, 0);
    // The graph has no edge 7. This entry shows that a call with nothing to route leaves existing
    // routes alone.
    nodes_only.layout.edge_routes[7] = {{1, 1}, {2, 2}};
    const auto kept = nodes_only.layout.edge_routes;
    EXPECT_TRUE(FixedPositionInitialEdgeRouter(&real).route_initial(nodes_only.graph, nodes_only.layout, LayoutConfig{}));
    EXPECT_EQ(nodes_only.layout.edge_routes, kept);

    DragScene s = pair_with_blocker();
    // With no router the call answers false, which tells the caller to route the edges another
    // way.
    EXPECT_FALSE(FixedPositionInitialEdgeRouter(nullptr).route_initial(s.graph, s.layout, LayoutConfig{}));
}

}  // namespace
