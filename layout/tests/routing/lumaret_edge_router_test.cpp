/*
 * Drives the edge router through its session on a small laid-out flowchart and checks the routes
 * it writes into the layout result. route_all must come first: it opens the session for the graph
 * without routing anything. write_routes then computes all the routes, and reroute_edges updates
 * them after a node has moved. Both return false when they decline, and last_pass_statistics tells
 * what the latest pass did. The geometry helpers judge the written routes independently of those
 * statistics.
 */
#include "layout/routing/lumaret_edge_router.hpp"

#include <cmath>

#include <gtest/gtest.h>

#include "layout/pipeline/router_scene.hpp"
#include "tests/pipeline/layered_fixture.hpp"

namespace {

using namespace diagram;
using namespace diagram::layout;
using diagram::layout::testing::LaidOutFlowchart;

// Lives at file scope so that the pointer make_router passes on stays valid for as long as any
// router in these tests.
const ::layout::DagreColumnRefitter refitter;

LumaretEdgeRouter make_router() {
    return LumaretEdgeRouter(10000, true, RouterSelection{.engine_kind = ::layout::LayoutEngineKind::dagre_self_route},
                             &refitter);
}

// Six nodes and eight edges, with branches at a and c, joins at d and e, and a long edge from a to
// e. Node f has just two edges, c-f and f-e, which the drag test relies on. Each call builds a new
// chart, so tests may change theirs freely.
LaidOutFlowchart flowchart(diagram::Direction direction = diagram::Direction::top_bottom) {
    return LaidOutFlowchart(
        {{"a", "b"}, {"a", "c"}, {"b", "d"}, {"c", "d"}, {"d", "e"}, {"a", "e"}, {"c", "f"}, {"f", "e"}}, direction);
}

// A point must be near the line of one side and also within the box's span on the other axis. The
// second half matters: a point at x = b.x but far below the box is on the side's line, yet not on
// the border. Corners pass either way.
bool on_border(glm::vec2 p, const NodeBox& b) {
    constexpr float tol = 0.51f;
    const bool inside_x = p.x >= b.x - tol && p.x <= b.x + b.width + tol;
    const bool inside_y = p.y >= b.y - tol && p.y <= b.y + b.height + tol;
    const bool on_x = std::abs(p.x - b.x) <= tol || std::abs(p.x - (b.x + b.width)) <= tol;
    const bool on_y = std::abs(p.y - b.y) <= tol || std::abs(p.y - (b.y + b.height)) <= tol;
    return (on_x && inside_y) || (on_y && inside_x);
}

// The segment runs a positive length through the box's inside.
bool crosses(glm::vec2 a, glm::vec2 b, const NodeBox& box) {
    // Box takes two opposite corners where NodeBox holds a corner and a size, hence the sums.
    const lumaret::router::Box inside{box.x, box.y, box.x + box.width, box.y + box.height};
    return inside.segment_hits({a.x, a.y}, {b.x, b.y}, 0.5f);
}

// Expects a route for every edge in the graph. A failed ASSERT here leaves only this helper, so
// the remaining edges go unchecked while the calling test carries on.
void expect_clean_routes(const LaidOutFlowchart& f, const LayoutResult& result) {
    for (const DiagramEdge& edge : f.graph.edges) {
        SCOPED_TRACE(edge.id);
        ASSERT_TRUE(result.edge_routes.contains(edge.id));
        const std::vector<glm::vec2>& route = result.edge_routes.at(edge.id);
        ASSERT_GE(route.size(), 2u);
        for (std::size_t i = 1; i < route.size(); ++i) {
            EXPECT_TRUE(route[i].x == route[i - 1].x || route[i].y == route[i - 1].y) << "segment " << i;
        }
        EXPECT_TRUE(on_border(route.front(), result.nodes.at(edge.from)));
        EXPECT_TRUE(on_border(route.back(), result.nodes.at(edge.to)));
        for (const auto& [id, box] : result.nodes) {
            // A route has to meet the boxes of its own two nodes, so only the others must stay
            // clear.
            if (id == edge.from || id == edge.to) continue;
            for (std::size_t i = 1; i < route.size(); ++i) {
                EXPECT_FALSE(crosses(route[i - 1], route[i], box)) << "node " << id << " segment " << i;
            }
        }
    }
}

TEST(LumaretEdgeRouter, RouteAllOpensASessionWithoutRouting) {
    const LaidOutFlowchart f = flowchart();
    LumaretEdgeRouter router = make_router();
    EXPECT_FALSE(router.has_session());
    // f is const, so this call cannot be storing routes in the result; the zero count below shows
    // that no edge was requested either.
    router.route_all(f.graph, f.result, LayoutConfig{});
    EXPECT_TRUE(router.has_session());
    EXPECT_EQ(router.last_pass_statistics().requested_edges, 0u);
}

TEST(LumaretEdgeRouter, LaidOutFlowchartGetsOrthogonalRoutesBetweenItsOwnNodesClearOfOthers) {
    for (const diagram::Direction direction : {diagram::Direction::top_bottom, diagram::Direction::left_right}) {
        SCOPED_TRACE(static_cast<int>(direction));
        LaidOutFlowchart f = flowchart(direction);
        ASSERT_TRUE(f.result.layered.has_value());
        LumaretEdgeRouter router = make_router();
        router.route_all(f.graph, f.result, LayoutConfig{});
        ASSERT_TRUE(router.write_routes(f.graph, f.result));
        const LumaretPassStatistics& stats = router.last_pass_statistics();
        EXPECT_EQ(stats.status, lumaret::router::RouteStatus::Succeeded);
        EXPECT_EQ(stats.requested_edges, f.graph.edges.size());
        EXPECT_EQ(stats.fallbacks, 0u);
        expect_clean_routes(f, f.result);

        // A second full pass computes every route again, to the same result.
        const auto first = f.result.edge_routes;
        ASSERT_TRUE(router.write_routes(f.graph, f.result));
        EXPECT_EQ(router.last_pass_statistics().requested_edges, f.graph.edges.size());
        EXPECT_EQ(f.result.edge_routes, first);
    }
}

TEST(LumaretEdgeRouter, ADragReroutesOnlyTheEdgesOfTheMovedNode) {
    LaidOutFlowchart f = flowchart();
    LumaretEdgeRouter router = make_router();
    router.route_all(f.graph, f.result, LayoutConfig{});
    ASSERT_TRUE(router.write_routes(f.graph, f.result));
    const auto before = f.result.edge_routes;

    const std::uint32_t moved = f.id("f");
    // reroute_edges is told only the node's id, so the new place must already be in the result
    // when it is called.
    f.result.nodes.at(moved).x += 40.0f;
    ASSERT_TRUE(router.reroute_edges(f.graph, f.result, {moved}, false, true));
    const LumaretPassStatistics& stats = router.last_pass_statistics();
    EXPECT_TRUE(stats.incremental);
    // At least c-f and f-e must be routed again. Edges near f's new place may join them, but never
    // all eight.
    EXPECT_GE(stats.requested_edges, 2u);
    EXPECT_LT(stats.requested_edges, f.graph.edges.size());
    // Edges that neither touch the moved node nor passed near its new place keep their routes.
    const NodeBox& now = f.result.nodes.at(moved);
    // The moved box grown by the clearance: an old route through this area may have to give way
    // even though its edge does not touch f.
    const lumaret::router::Box near = lumaret::router::Box{now.x, now.y, now.x + now.width, now.y + now.height}.inflated(
        router.config().clearance);
    std::size_t kept = 0;
    for (const DiagramEdge& edge : f.graph.edges) {
        SCOPED_TRACE(edge.id);
        const auto& old_route = before.at(edge.id);
        if (edge.from == moved || edge.to == moved) {
            EXPECT_NE(f.result.edge_routes.at(edge.id), old_route);
            continue;
        }
        bool passed_near = false;
        for (std::size_t i = 1; i < old_route.size(); ++i) {
            passed_near |= near.segment_hits({old_route[i - 1].x, old_route[i - 1].y}, {old_route[i].x, old_route[i].y}, 0);
        }
        // An edge that did pass near may keep its route or get a new one, so nothing is demanded
        // of it here.
        if (!passed_near) {
            EXPECT_EQ(f.result.edge_routes.at(edge.id), old_route);
            ++kept;
        }
    }
    // Without this the loop could succeed without having compared a single unchanged route.
    EXPECT_GT(kept, 0u);
    expect_clean_routes(f, f.result);
}

TEST(LumaretEdgeRouter, DeclinesAChangedGraphABarGraphAndNoSession) {
    LaidOutFlowchart f = flowchart();
    LumaretEdgeRouter router = make_router();
    EXPECT_FALSE(router.write_routes(f.graph, f.result));
    EXPECT_FALSE(router.reroute_edges(f.graph, f.result, {}, true, false));

    router.route_all(f.graph, f.result, LayoutConfig{});
    // An empty set of moved nodes is accepted once a session is open, so the refusals above come
    // from the lack of one.
    EXPECT_TRUE(router.reroute_edges(f.graph, f.result, {}, true, false));
    // The session was opened for the graph without this edge, so it no longer matches.
    diagram::layout::testing::add_edge(f.graph, f.id("b"), f.id("c"));
    EXPECT_FALSE(router.matches(f.graph));
    EXPECT_FALSE(router.reroute_edges(f.graph, f.result, {}, true, true));

    f.graph.add_node(diagram::layout::testing::make_node("bar", model::NodeShape::Bar));
    // Opening a new session rules out the stale one as the cause. A graph with a bar still gets a
    // session; the refusal comes only when routes are asked for.
    router.route_all(f.graph, f.result, LayoutConfig{});
    EXPECT_TRUE(router.has_session());
    EXPECT_FALSE(router.write_routes(f.graph, f.result));
    EXPECT_FALSE(router.reroute_edges(f.graph, f.result, {}, true, false));
}

TEST(LumaretEdgeRouter, EdgesTheRouterLeavesOutGetGeometricRoutes) {
    LaidOutFlowchart f = flowchart();
    const std::uint32_t a = f.id("a");
    const std::uint32_t loop = diagram::layout::testing::add_edge(f.graph, a, a);
    const std::uint32_t group_node = f.graph.add_node(diagram::layout::testing::proxy_node("grp"));
    diagram::layout::testing::add_subgraph(f.graph, "grp", {f.id("e")});
    const NodeBox& e = f.result.nodes.at(f.id("e"));
    // The group's frame leaves 10 on each side of e, so width and height grow by 20. The proxy
    // node gets no box of its own in the result; this frame is the only geometry added for the
    // group.
    f.result.subgraph_boxes[f.graph.subgraphs.back().id] = {e.x - 10, e.y - 10, e.width + 20, e.height + 20};
    const std::uint32_t into_group = diagram::layout::testing::add_edge(f.graph, a, group_node);

    LumaretEdgeRouter router = make_router();
    // Called after the loop, the group and its edge are in place, since a later change to the
    // graph would leave the session unmatched.
    router.route_all(f.graph, f.result, LayoutConfig{});
    ASSERT_TRUE(router.write_routes(f.graph, f.result));
    EXPECT_EQ(router.last_pass_statistics().loops, 1u);
    EXPECT_EQ(router.last_pass_statistics().frame_edges, 1u);
    ASSERT_TRUE(f.result.edge_routes.contains(loop));
    // Leaving one side, running along it and coming back takes three segments, so four points.
    EXPECT_GE(f.result.edge_routes.at(loop).size(), 4u);
    ASSERT_TRUE(f.result.edge_routes.contains(into_group));
    EXPECT_TRUE(route_is_usable(f.result.edge_routes.at(into_group)));
}

TEST(LumaretEdgeRouter, UsableRoutesHaveTwoDistinctPoints) {
    EXPECT_FALSE(route_is_usable({}));
    EXPECT_FALSE(route_is_usable({{1, 1}}));
    EXPECT_FALSE(route_is_usable({{1, 1}, {1, 1}, {1, 1}}));
    // Repeated points do no harm as long as one differs; the case above shows that a count of
    // three alone is not enough.
    EXPECT_TRUE(route_is_usable({{1, 1}, {1, 1}, {1, 2}}));
}

}  // namespace
