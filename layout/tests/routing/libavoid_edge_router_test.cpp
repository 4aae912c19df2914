/*
 * Checks the libavoid edge router as a session. route_all builds the session from a graph and its
 * boxes, write_routes copies the routes into a layout result, and reroute_edges updates a result
 * after nodes have moved. Both later steps return false, and leave the routes alone, when there is
 * no session or the graph no longer fits it. The tests keep the scene's result as it was and write
 * into a copy; sound_route then judges a route by its geometry instead of by fixed points.
 */
#include "layout/routing/libavoid_edge_router.hpp"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include "diagram/layout/layout_config.hpp"
#include "diagram/layout/layout_result.hpp"
#include "layout/pipeline/self_loops.hpp"
#include "routing_graphs.hpp"

namespace {

using namespace diagram;
using namespace diagram::layout;
using namespace diagram::layout::testing;

constexpr float kBuffer = 20.0f;  // the routers' shape buffer

struct Scene {
    DiagramGraph graph;
    LayoutResult result;

    // Adds the graph node and its box together, so a test cannot forget the position. Nodes meant
    // to have no box are added to the graph directly.
    std::uint32_t node(const std::string& name, float x, float y, float w = 60.0f, float h = 40.0f) {
        const std::uint32_t id = graph.add_node(make_node(name));
        result.nodes[id] = NodeBox{x, y, w, h};
        return id;
    }
    std::uint32_t edge(std::uint32_t from, std::uint32_t to) { return add_edge(graph, from, to); }
    DiagramEdge& edge_ref(std::uint32_t id) { return *graph.find_edge_mut(id); }
};

// The point must lie within half a pixel of one side and also within the box's extent; without the
// second condition a point on a side's extension would pass.
bool on_border(glm::vec2 p, const NodeBox& b) {
    constexpr float e = 0.5f;
    const bool inside = p.x >= b.x - e && p.x <= b.x + b.width + e && p.y >= b.y - e && p.y <= b.y + b.height + e;
    const bool at_side = std::abs(p.x - b.x) <= e || std::abs(p.x - (b.x + b.width)) <= e ||
                         std::abs(p.y - b.y) <= e || std::abs(p.y - (b.y + b.height)) <= e;
    return inside && at_side;
}

// Whether the axis-parallel segment runs through the open box.
bool segment_enters(glm::vec2 a, glm::vec2 b, float x0, float y0, float x1, float y1) {
    // Comparing the segment's bounding box is exact only because the segment is horizontal or
    // vertical; a slanted one could be reported without touching the box. The strict comparisons
    // let a segment run along the border.
    const float lx = std::min(a.x, b.x), hx = std::max(a.x, b.x);
    const float ly = std::min(a.y, b.y), hy = std::max(a.y, b.y);
    return lx < x1 && hx > x0 && ly < y1 && hy > y0;
}

std::string describe(const std::vector<glm::vec2>& route) {
    std::ostringstream out;
    for (glm::vec2 p : route) out << '(' << p.x << ", " << p.y << ") ";
    return out.str();
}

// Orthogonal, no zero-length segment, from the source's border to the
// target's, and clear of every other node grown by the buffer (less a pixel
// for rounding).
::testing::AssertionResult sound_route(const Scene& s, const LayoutResult& result, std::uint32_t edge_id) {
    // The edge must exist in the scene's graph. Boxes come from the result argument, not from the
    // scene, so a layout with moved nodes can be checked against the same graph.
    const DiagramEdge& edge = *s.graph.find_edge(edge_id);
    auto it = result.edge_routes.find(edge_id);
    // Checked first, because front, back and the segment loops below need at least two points.
    if (it == result.edge_routes.end() || it->second.size() < 2) {
        return ::testing::AssertionFailure() << "edge " << edge_id << " has no route";
    }
    const std::vector<glm::vec2>& route = it->second;
    for (std::size_t i = 1; i < route.size(); ++i) {
        const glm::vec2 a = route[i - 1], b = route[i];
        if (a == b) return ::testing::AssertionFailure() << "zero-length segment in " << describe(route);
        if (a.x != b.x && a.y != b.y) return ::testing::AssertionFailure() << "slanted segment in " << describe(route);
    }
    if (!on_border(route.front(), result.nodes.at(edge.from))) {
        return ::testing::AssertionFailure() << "starts off its source: " << describe(route);
    }
    if (!on_border(route.back(), result.nodes.at(edge.to))) {
        return ::testing::AssertionFailure() << "ends off its target: " << describe(route);
    }
    // One pixel less than the buffer: a 60 by 40 box at (200, 0) forbids 181..279 across and
    // -19..59 down.
    const float grow = kBuffer - 1.0f;
    for (const auto& [id, b] : result.nodes) {
        // The edge's own nodes are left out, as its route has to cross their buffer to reach the
        // border.
        if (id == edge.from || id == edge.to) continue;
        for (std::size_t i = 1; i < route.size(); ++i) {
            if (segment_enters(route[i - 1], route[i], b.x - grow, b.y - grow, b.x + b.width + grow,
                               b.y + b.height + grow)) {
                return ::testing::AssertionFailure() << "passes near node " << id << ": " << describe(route);
            }
        }
    }
    return ::testing::AssertionSuccess();
}

// Three rows of three nodes with edges along rows, down columns and across
// the middle node, so that routes must go round it.
struct Grid {
    Scene s;
    std::uint32_t n[3][3]{};
    std::vector<std::uint32_t> edges;

    Grid() {
        for (int r = 0; r < 3; ++r) {
            for (int c = 0; c < 3; ++c) {
                // Boxes of 60 by 40 leave gaps of 140 across and 120 down. With a buffer of 20 on
                // either side, channels of 100 and 80 remain free for routes.
                n[r][c] = s.node("n" + std::to_string(r) + std::to_string(c), 200.0f * c, 160.0f * r);
            }
        }
        // The straight lines from n[1][0] to n[1][2] and from n[0][1] to n[2][1] run through the
        // middle node, as do both diagonals. These four routes need a detour.
        edges = {s.edge(n[0][0], n[0][1]), s.edge(n[0][0], n[2][2]), s.edge(n[1][0], n[1][2]),
                 s.edge(n[0][1], n[2][1]), s.edge(n[2][0], n[0][2]), s.edge(n[1][1], n[2][2])};
    }
};

// Returns the router after route_all without checking for a session, since some tests expect there
// to be none. The scene is const, so the routes show up only after write_routes.
std::unique_ptr<LibavoidEdgeRouter> routed(const Scene& s, const RouterSelection& selection = {}) {
    auto router = std::make_unique<LibavoidEdgeRouter>(selection);
    router->route_all(s.graph, s.result, LayoutConfig{});
    return router;
}

TEST(LibavoidEdgeRouter, RoutesAreOrthogonalOnTheirNodesAndClearOfOthers) {
    Grid g;
    auto router = std::make_unique<LibavoidEdgeRouter>(RouterSelection{});
    router->route_all(g.s.graph, g.s.result, LayoutConfig{});
    ASSERT_TRUE(router->has_session());
    LayoutResult out = g.s.result;
    ASSERT_TRUE(router->write_routes(g.s.graph, out));
    for (std::uint32_t e : g.edges) EXPECT_TRUE(sound_route(g.s, out, e)) << "edge " << e;
}

TEST(LibavoidEdgeRouter, EmptyGraphIsALiveSessionThatWritesNothing) {
    Scene s;
    auto router = std::make_unique<LibavoidEdgeRouter>(RouterSelection{});
    router->route_all(s.graph, s.result, LayoutConfig{});
    // Nothing to route is not a failure: a session exists and both operations report success,
    // unlike the refused scenes further down.
    EXPECT_TRUE(router->has_session());
    LayoutResult out;
    EXPECT_TRUE(router->write_routes(s.graph, out));
    EXPECT_TRUE(out.edge_routes.empty());
    EXPECT_TRUE(router->reroute_edges(s.graph, out, {}, true, false));
}

TEST(LibavoidEdgeRouter, EdgesLibavoidDoesNotTake) {
    Scene s;
    const std::uint32_t a = s.node("a", 0, 0);
    const std::uint32_t b = s.node("b", 200, 0);
    // Two loops on one node, so the second has to be drawn with index 1 and does not cover the
    // first.
    const std::uint32_t loop0 = s.edge(a, a);
    const std::uint32_t loop1 = s.edge(a, a);
    const std::uint32_t invisible = s.edge(a, b);
    s.edge_ref(invisible).line_style = model::LineStyle::Invisible;
    const std::uint32_t unrouted = s.edge(a, b);
    s.edge_ref(unrouted).unrouted = 1;
    const std::vector<glm::vec2> kept{{1, 2}, {3, 4}};
    LayoutResult out = s.result;
    // Routes placed beforehand, to show that a full write passes over the invisible and the
    // unrouted edge instead of erasing their entries.
    out.edge_routes[invisible] = kept;
    out.edge_routes[unrouted] = kept;

    LayoutConfig config;
    // write_routes takes no config, so a loop size other than the default shows that the router
    // keeps the value it got in route_all.
    config.loop_size = 15.0f;
    auto router = std::make_unique<LibavoidEdgeRouter>(RouterSelection{});
    router->route_all(s.graph, s.result, config);
    ASSERT_TRUE(router->write_routes(s.graph, out));
    const ui2::Rect box{0, 0, 60, 40};
    EXPECT_EQ(out.edge_routes.at(loop0), self_loop_route(box, 0, 15.0f));
    EXPECT_EQ(out.edge_routes.at(loop1), self_loop_route(box, 1, 15.0f));
    EXPECT_EQ(out.edge_routes.at(invisible), kept);
    EXPECT_EQ(out.edge_routes.at(unrouted), kept);
}

TEST(LibavoidEdgeRouter, EqualPortsShareAPinAndOtherPortsGetTheirOwn) {
    Scene s;
    const std::uint32_t a = s.node("a", 200, 0, 120, 40);
    const std::uint32_t b = s.node("b", 0, 200);
    const std::uint32_t c = s.node("c", 400, 200);
    const std::uint32_t d = s.node("d", 200, 300);
    const std::uint32_t ab = s.edge(a, b);
    const std::uint32_t ac = s.edge(a, c);
    const std::uint32_t ad = s.edge(a, d);
    // Offsets count from the left side of a at x = 200: 20 gives 220 for the first two edges and
    // 90 gives 290 for the third.
    s.edge_ref(ab).source_port = EdgePortPin{PortAxis::top_bottom, 20.0f};
    s.edge_ref(ac).source_port = EdgePortPin{PortAxis::top_bottom, 20.0f};
    s.edge_ref(ad).source_port = EdgePortPin{PortAxis::top_bottom, 90.0f};
    auto router = routed(s);
    LayoutResult out = s.result;
    ASSERT_TRUE(router->write_routes(s.graph, out));
    for (std::uint32_t e : {ab, ac, ad}) ASSERT_TRUE(sound_route(s, out, e)) << "edge " << e;
    EXPECT_FLOAT_EQ(out.edge_routes.at(ab).front().x, 220.0f);
    EXPECT_FLOAT_EQ(out.edge_routes.at(ac).front().x, 220.0f);
    EXPECT_FLOAT_EQ(out.edge_routes.at(ad).front().x, 290.0f);
}

TEST(LibavoidEdgeRouter, PortedSelfLoopRunsFromAnchorToAnchor) {
    Scene s;
    const std::uint32_t a = s.node("a", 0, 0, 100, 60);
    s.node("b", 300, 0);
    const std::uint32_t loop = s.edge(a, a);
    s.edge_ref(loop).source_port = EdgePortPin{PortAxis::left_right, 20.0f};
    s.edge_ref(loop).target_port = EdgePortPin{PortAxis::left_right, 40.0f};
    auto router = routed(s);
    LayoutResult out = s.result;
    ASSERT_TRUE(router->write_routes(s.graph, out));
    ASSERT_TRUE(sound_route(s, out, loop));
    // A loop with ports is not drawn by self_loop_route. It starts and ends at its pins, 20 and 40
    // below the top of the node at y = 0.
    const std::vector<glm::vec2>& route = out.edge_routes.at(loop);
    EXPECT_FLOAT_EQ(route.front().y, 20.0f);
    EXPECT_FLOAT_EQ(route.back().y, 40.0f);
}

// Container "g" holds a and b; c lies outside.
struct Nested {
    Scene s;
    std::uint32_t a = 0, b = 0, c = 0, group = 0, container = 0;
    std::uint32_t inner = 0, outer = 0, to_member = 0;

    Nested() {
        a = s.node("a", 40, 60);
        b = s.node("b", 40, 200);
        c = s.node("c", 400, 100);
        // The container node has no box in the result; the subgraph box of the same name gives its
        // place.
        container = s.graph.add_node(proxy_node("g"));
        group = add_subgraph(s.graph, "g", {a, b});
        // The frame covers 0..140 across and 20..320 down, so a and b lie well inside it and c at
        // x = 400 lies outside.
        s.result.subgraph_boxes[group] = ui2::Rect{0, 20, 140, 300};
        inner = s.edge(a, b);
        outer = s.edge(a, c);
        to_member = s.edge(container, a);
    }
};

TEST(LibavoidEdgeRouter, NestedRoutingKeepsInnerEdgesInsideTheirContainer) {
    Nested n;
    auto router = routed(n.s, RouterSelection{.nested_routing = true});
    LayoutResult out = n.s.result;
    ASSERT_TRUE(router->write_routes(n.s.graph, out));
    ASSERT_TRUE(sound_route(n.s, out, n.inner));
    ASSERT_TRUE(sound_route(n.s, out, n.outer));
    // Corners inside the frame are enough: sound_route has already shown the segments to be
    // horizontal or vertical, and such a segment between two points of a rectangle stays in it.
    const ui2::Rect& frame = n.s.result.subgraph_boxes.at(n.group);
    for (glm::vec2 p : out.edge_routes.at(n.inner)) {
        EXPECT_TRUE(p.x >= frame.x && p.x <= frame.x + frame.width && p.y >= frame.y &&
                    p.y <= frame.y + frame.height)
            << describe(out.edge_routes.at(n.inner));
    }
    // The container's edge to its own member gets a direct route.
    ASSERT_TRUE(out.edge_routes.contains(n.to_member));
    EXPECT_GE(out.edge_routes.at(n.to_member).size(), 2u);
}

TEST(LibavoidEdgeRouter, ContainerEdgesWithoutNestedRoutingGetDirectRoutes) {
    Nested n;
    const std::uint32_t from_container = n.s.edge(n.container, n.c);
    auto router = routed(n.s);
    LayoutResult out = n.s.result;
    ASSERT_TRUE(router->write_routes(n.s.graph, out));
    // sound_route does not fit here, as it looks up a node box for both ends and the container has
    // none.
    for (std::uint32_t e : {n.to_member, from_container}) {
        ASSERT_TRUE(out.edge_routes.contains(e)) << "edge " << e;
        EXPECT_GE(out.edge_routes.at(e).size(), 2u);
    }
    EXPECT_TRUE(on_border(out.edge_routes.at(from_container).back(), n.s.result.nodes.at(n.c)));
}

TEST(LibavoidEdgeRouter, RerouteRewritesOnlyTheEdgesOfMovedNodes) {
    Grid g;
    // Added last, so that edges.back() finds it again at the end of the test.
    g.s.edge(g.n[0][0], g.n[0][0]);  // a plain self-loop on the node that moves
    auto router = routed(g.s);
    LayoutResult out = g.s.result;
    ASSERT_TRUE(router->write_routes(g.s.graph, out));
    const LayoutResult before = out;

    const std::uint32_t moved = g.n[0][0];
    // The result must hold the new position before reroute_edges is called; the set of ids just
    // says which nodes to look at.
    out.nodes[moved].x -= 70.0f;
    out.nodes[moved].y += 30.0f;
    ASSERT_TRUE(router->reroute_edges(g.s.graph, out, {moved}, false, true));
    Scene after = g.s;
    after.result = out;
    for (const DiagramEdge& edge : g.s.graph.edges) {
        SCOPED_TRACE("edge " + std::to_string(edge.id));
        if (edge.from == moved || edge.to == moved) {
            // Both the routed edges and the plain loop at the moved node have to follow it.
            EXPECT_NE(out.edge_routes.at(edge.id), before.edge_routes.at(edge.id));
            if (edge.from != edge.to) {
                EXPECT_TRUE(sound_route(after, out, edge.id));
            }
        } else {
            // Exact equality: routes between nodes that stayed must not shift by even a rounding
            // error.
            EXPECT_EQ(out.edge_routes.at(edge.id), before.edge_routes.at(edge.id));
        }
    }

    // A full write after the drag draws at the nodes' current places.
    LayoutResult rewritten = out;
    ASSERT_TRUE(router->write_routes(g.s.graph, rewritten));
    for (const DiagramEdge& edge : g.s.graph.edges) {
        SCOPED_TRACE("edge " + std::to_string(edge.id));
        if (edge.from != edge.to) {
            EXPECT_TRUE(sound_route(after, rewritten, edge.id));
        }
    }
    const std::uint32_t loop = g.s.graph.edges.back().id;
    // The index is 0 because it is the node's only loop, and 20 is the loop size of the default
    // config that routed passes.
    EXPECT_EQ(rewritten.edge_routes.at(loop), self_loop_route(out.nodes.at(moved), 0, 20.0f));
}

TEST(LibavoidEdgeRouter, RerouteWithNothingMovedRewritesNothing) {
    Grid g;
    auto router = routed(g.s);
    LayoutResult out = g.s.result;
    ASSERT_TRUE(router->write_routes(g.s.graph, out));
    const LayoutResult before = out;
    // An empty set of moved nodes is a valid request and succeeds without touching a route.
    EXPECT_TRUE(router->reroute_edges(g.s.graph, out, {}, false, true));
    EXPECT_EQ(out.edge_routes, before.edge_routes);
}

TEST(LibavoidEdgeRouter, RerouteDeclinesAGraphThatNoLongerMatches) {
    struct Case {
        const char* name;
        // Lambdas without captures convert to plain function pointers; the scene to change is
        // passed in.
        void (*change)(Nested&);
    } cases[] = {
        {"node added", [](Nested& n) { n.s.graph.add_node(make_node("new")); }},
        {"edge added", [](Nested& n) { n.s.edge(n.b, n.c); }},
        {"port changed", [](Nested& n) { n.s.edge_ref(n.outer).target_port = EdgePortPin{PortAxis::top_bottom, 5.0f}; }},
        {"member moved out", [](Nested& n) { n.s.graph.find_subgraph_mut(n.group)->members = {n.a}; }},
        // Listing c twice must not cancel out in the fingerprint.
        {"member added twice", [](Nested& n) { n.s.graph.find_subgraph_mut(n.group)->members = {n.a, n.b, n.c, n.c}; }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Nested n;
        auto router = routed(n.s);
        // The change comes after routing, so the session still describes the earlier graph. The
        // cases cover the nodes, the edges, the ports and the group membership.
        c.change(n);
        LayoutResult out = n.s.result;
        // A real move, so that declining is not mistaken for having nothing to do.
        out.nodes[n.a].x += 10.0f;
        const LayoutResult before = out;
        EXPECT_FALSE(router->reroute_edges(n.s.graph, out, {n.a}, true, true));
        EXPECT_EQ(out.edge_routes, before.edge_routes);
    }
}

TEST(SubgraphMembershipHash, IgnoresOrderAndNeverCancelsRepeats) {
    DiagramGraph graph;
    const std::uint32_t a = graph.add_node(make_node("a"));
    const std::uint32_t b = graph.add_node(make_node("b"));
    const std::uint32_t s = add_subgraph(graph, "s", {a, b});
    const std::uint32_t t = add_subgraph(graph, "t", {});
    const std::uint64_t base = subgraph_membership_hash(graph);
    // Sets both member lists in full, so that a call does not depend on the one before. That also
    // makes it harmless that a comparison below calls it twice in no fixed order.
    auto with = [&](std::vector<std::uint32_t> s_members, std::vector<std::uint32_t> t_members) {
        graph.find_subgraph_mut(s)->members = std::move(s_members);
        graph.find_subgraph_mut(t)->members = std::move(t_members);
        return subgraph_membership_hash(graph);
    };
    EXPECT_EQ(with({b, a}, {}), base);
    EXPECT_NE(with({a, b, b}, {}), base);
    // An XOR over the members would drop one pair of b and make these two equal.
    EXPECT_NE(with({a, b, b, b}, {}), with({a, b}, {}));
    // The pair sits in a subgraph that was empty, where cancelling would make it look empty still.
    EXPECT_NE(with({a, b}, {b, b}), base);
    // The same two members in total, split over two subgraphs: the hash has to depend on which
    // group a member belongs to.
    EXPECT_NE(with({a}, {b}), base);
    EXPECT_NE(with({}, {}), base);
}

TEST(LibavoidEdgeRouter, BarNodeMakesBothOperationsDecline) {
    Scene s;
    const std::uint32_t a = s.node("a", 0, 0);
    const std::uint32_t bar = s.graph.add_node(make_node("bar", model::NodeShape::Bar));
    s.result.nodes[bar] = NodeBox{200, 0, 10, 80};
    s.edge(a, bar);
    auto router = routed(s);
    LayoutResult out = s.result;
    // A single bar node makes the router decline the whole graph, so no edge gets a partial
    // result.
    EXPECT_FALSE(router->write_routes(s.graph, out));
    EXPECT_FALSE(router->reroute_edges(s.graph, out, {a}, true, true));
    EXPECT_TRUE(out.edge_routes.empty());
}

// Scenes ext/avoid refuses: more grid lines than it routes over, and a
// non-finite box.
TEST(LibavoidEdgeRouter, RefusedSceneLeavesNoSession) {
    struct Case {
        const char* name;
        void (*fill)(Scene&);
    } cases[] = {
        {"too large",
         [](Scene& s) {
             std::uint32_t previous = 0;
             for (int k = 0; k < 2100; ++k) {
                 // Boxes of 5 at steps of 10 along the diagonal share no coordinate, so 2100 of
                 // them bring 4200 different side positions on either axis.
                 const std::uint32_t id = s.node("n" + std::to_string(k), k * 10.0f, k * 10.0f, 5.0f, 5.0f);
                 // Here 0 means there is no previous node yet, which relies on node ids not
                 // starting at 0.
                 if (previous != 0) s.edge(previous, id);
                 previous = id;
             }
         }},
        {"non-finite box",
         [](Scene& s) {
             const std::uint32_t a = s.node("a", 0, 0);
             const std::uint32_t b = s.node("b", std::numeric_limits<float>::quiet_NaN(), 0);
             s.edge(a, b);
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Scene s;
        c.fill(s);
        auto router = routed(s);
        EXPECT_FALSE(router->has_session());
        LayoutResult out = s.result;
        EXPECT_FALSE(router->write_routes(s.graph, out));
        EXPECT_FALSE(router->reroute_edges(s.graph, out, {}, true, true));
        EXPECT_TRUE(out.edge_routes.empty());
    }
}

TEST(LibavoidEdgeRouter, FailedResolveAfterAMoveDeclinesAndLeavesRoutes) {
    Grid g;
    auto router = routed(g.s);
    LayoutResult out = g.s.result;
    ASSERT_TRUE(router->write_routes(g.s.graph, out));
    const LayoutResult before = out;
    // The move goes into the copy; the scene's own result keeps finite boxes for the new routing
    // at the end.
    out.nodes[g.n[1][1]].x = std::numeric_limits<float>::infinity();
    EXPECT_FALSE(router->reroute_edges(g.s.graph, out, {g.n[1][1]}, true, true));
    // After a failed solve the session is given up, so later calls decline too instead of working
    // from a half-updated state. The routes already written stay on screen as they were.
    EXPECT_FALSE(router->has_session());
    EXPECT_EQ(out.edge_routes, before.edge_routes);

    // A new full routing brings the session back.
    router->route_all(g.s.graph, g.s.result, LayoutConfig{});
    EXPECT_TRUE(router->has_session());
}

}  // namespace
