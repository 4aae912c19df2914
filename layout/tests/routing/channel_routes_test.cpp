/*
 * Checks the planner that gives edges a short straight route through the free space between two
 * boxes, or between a box and one that contains it. The lower-level tests hand it bare bounds,
 * lanes already in use and obstacles. The later ones build a graph with a layout and let the
 * planner gather those inputs, fill in the edges whose route is empty, and use the clipped centre
 * line where there is no channel. Nodes that stand for a subgraph take part with the frame's box.
 */
#include "layout/routing/channel_routes.hpp"

#include <gtest/gtest.h>

#include "routing_graphs.hpp"

namespace {

using namespace diagram::layout;
using namespace diagram::layout::testing;
using diagram::DiagramGraph;
using diagram::geometry::Bounds;
using Route = std::vector<glm::vec2>;

void expect_route(const Route& got, const Route& want) {
    // The assertion stops this helper before a shorter list could be read past its end, but the
    // calling test goes on. The tolerance below absorbs float rounding in clipped points.
    ASSERT_EQ(got.size(), want.size());
    for (std::size_t i = 0; i < got.size(); ++i) {
        EXPECT_NEAR(got[i].x, want[i].x, 1e-3f) << "point " << i;
        EXPECT_NEAR(got[i].y, want[i].y, 1e-3f) << "point " << i;
    }
}

TEST(ChannelRoutes, StraightChannelBetweenFacingBoxes) {
    const Route lane_mid{{50, 50}, {250, 50}};
    const Route lane_35{{50, 35}, {250, 35}};
    const Route vertical_lane{{150, 0}, {150, 100}};  // crosses no horizontal gap
    struct Case {
        const char* what;
        Bounds s, t;
        std::vector<Lane> lanes;
        Route expected;
    };
    // Bounds are left, top, right and bottom. Side by side, the boxes share y from 10 to 50, so
    // the route runs at 30. With the lane at 35, a full gap of 20 above would be y = 15. That lies
    // inside the shared 0 to 60 but too near its end, so the route stops at 20.
    const Case cases[] = {
        {"side by side, no lanes: the middle of the overlap", {0, 0, 100, 50}, {200, 10, 300, 70}, {},
         {{100, 30}, {200, 30}}},
        {"right to left", {200, 10, 300, 70}, {0, 0, 100, 50}, {}, {{200, 30}, {100, 30}}},
        {"stacked", {0, 0, 100, 50}, {40, 150, 200, 200}, {}, {{70, 50}, {70, 150}}},
        {"below to above", {40, 150, 200, 200}, {0, 0, 100, 50}, {}, {{70, 150}, {70, 50}}},
        {"a lane in the middle: 20 above it comes first", {0, 0, 100, 100}, {200, 0, 300, 100}, {lane_mid},
         {{100, 30}, {200, 30}}},
        {"too little room: as far from the lane as the range allows", {0, 0, 100, 60}, {200, 0, 300, 60}, {lane_35},
         {{100, 20}, {200, 20}}},
        {"lanes of the other orientation do not count", {0, 0, 100, 100}, {200, 0, 300, 100}, {vertical_lane},
         {{100, 50}, {200, 50}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const PlannedRoute r = plan_channel_route(c.s, c.t, c.lanes, kLaneGap, {0, 0}, {});
        ASSERT_TRUE(r.found);
        expect_route(r.points, c.expected);
    }
    // These boxes overlap on neither axis, so no straight line can join facing sides and nothing
    // is found.
    EXPECT_FALSE(plan_channel_route({0, 0, 100, 50}, {200, 100, 300, 150}, {}, kLaneGap, {0, 0}, {}).found);
}

TEST(ChannelRoutes, NestedBandsAreTriedThinnestFittingFirst) {
    // Bands: above 30, below 100, left 60, right 60.
    const Bounds outer{0, 0, 220, 230};
    const Bounds inner{60, 30, 160, 130};
    // Each obstacle lies across the middle line of one band: the one above spans x 100 to 120
    // around 110, and the side ones span y 70 to 90 around 80.
    const Bounds in_above{100, 5, 120, 20}, in_left{10, 70, 40, 90}, in_right{180, 70, 200, 90};
    const Route above{{110, 30}, {110, 0}}, left{{60, 80}, {0, 80}}, right{{160, 80}, {220, 80}},
        below{{110, 130}, {110, 230}};
    struct Case {
        const char* what;
        glm::vec2 clearance;
        std::vector<Bounds> obstacles;
        Route expected;
    };
    // Bands are tried from thin to thick, with left before right when they are equal. A band needs
    // more room than the label itself, since a label 20 high already rules out the band of 30. If
    // each band that fits is blocked, the first of them is still used, so obstacles that merely
    // block bands do not make the plan fail.
    const Case cases[] = {
        {"all fit: the thinnest", {0, 0}, {}, above},
        {"above blocked", {0, 0}, {in_above}, left},
        {"left blocked too", {0, 0}, {in_above, in_left}, right},
        {"only below is free", {0, 0}, {in_above, in_left, in_right}, below},
        {"everything blocked: the first band anyway", {0, 0}, {in_above, in_left, in_right, {100, 150, 120, 200}},
         above},
        {"a tall label makes the thin band above unfit", {0, 20}, {}, left},
        {"a wide label makes the side bands unfit too", {40, 20}, {}, below},
        {"boxes around or inside the inner box are ignored", {0, 0}, {outer, {70, 40, 80, 50}}, above},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const PlannedRoute r = plan_nested_route(outer, inner, {}, kLaneGap, c.clearance, c.obstacles);
        ASSERT_TRUE(r.found);
        expect_route(r.points, c.expected);
    }
    // This box crosses the inner box's right side at x = 160. Such an obstacle makes planning
    // fail, unlike boxes that lie wholly within a band.
    const Bounds straddling{150, 100, 180, 120};
    EXPECT_FALSE(plan_nested_route(outer, inner, {}, kLaneGap, {0, 0}, std::vector{straddling}).found);
    // A box nested in itself leaves no band on any side.
    EXPECT_FALSE(plan_nested_route(inner, inner, {}, kLaneGap, {0, 0}, {}).found);
    // From the outer box as source, the nested route is turned around.
    const PlannedRoute out = plan_channel_route(outer, inner, {}, kLaneGap, {0, 0}, {});
    ASSERT_TRUE(out.found);
    expect_route(out.points, {{110, 0}, {110, 30}});
}

// The result is the free position nearest the middle of the range, and the lower one wins a tie.
// With lanes at 45 and 55 the candidates are 45 - 20 = 25 and 55 + 20 = 75, equally far from 50,
// so 25 is taken. A distance of exactly the gap is enough: a lane at 30 leaves 50 free.
TEST(ChannelRoutes, PickLane) {
    struct Case {
        std::vector<float> taken;
        float lo, hi, expected;
    } cases[] = {
        {{}, 0, 100, 50},
        {{50}, 0, 100, 30},
        {{30}, 0, 100, 50},
        {{50, 10, 90}, 0, 100, 30},
        {{45, 55}, 0, 100, 25},
        {{50}, 0, 10, 5},  // no room: the middle
    };
    for (const Case& c : cases) EXPECT_FLOAT_EQ(pick_lane(c.taken, c.lo, c.hi, kLaneGap), c.expected);
}

// Edge 1 runs from a group G to node t beside it; routes of edges 3 and 9 lie
// in the channel, 20 either side of its middle.
struct GroupScene {
    DiagramGraph g;
    LayoutResult r;
    std::uint32_t edge = 0;

    // Routes 3 and 9 are stored in either order, so a result that depended on the order of
    // insertion would differ between the two scenes.
    explicit GroupScene(bool low_id_first) {
        const std::uint32_t proxy = g.add_node(proxy_node("G"));
        const std::uint32_t t = g.add_node(make_node("t"));
        add_subgraph(g, "G", {});
        edge = add_edge(g, proxy, t);
        // The frame's box is stored under id 1, which relies on G being the first subgraph added
        // to the graph.
        r.subgraph_boxes[1] = {0, 0, 100, 200};
        r.nodes[t] = {200, 0, 100, 200};
        // An empty route is what marks an edge as still to be routed.
        r.edge_routes[edge] = {};
        const Route low{{50, 90}, {250, 90}}, high{{50, 110}, {250, 110}};
        if (low_id_first) {
            r.edge_routes[3] = low;
            r.edge_routes[9] = high;
        } else {
            r.edge_routes[9] = high;
            r.edge_routes[3] = low;
        }
    }
};

TEST(ChannelRoutes, TiesBetweenLanesGoToTheLowerEdgeId) {
    // The lanes are at 90 and 110 around the middle 100, so the nearest free places are 90 - 20
    // and 110 + 20. Both scenes must settle on the first.
    for (bool low_first : {true, false}) {
        GroupScene s(low_first);
        route_unrouted_edges(s.g, s.r);
        // 70 (below lane 3) and 130 (above lane 9) are equally near the middle.
        expect_route(s.r.edge_routes[s.edge], {{100, 70}, {200, 70}});
    }
}

TEST(ChannelRoutes, FallbackRoutes) {
    DiagramGraph g;
    const std::uint32_t proxy = g.add_node(proxy_node("G"));
    const std::uint32_t inside = g.add_node(make_node("in"));
    const std::uint32_t diagonal = g.add_node(make_node("diag"));
    const std::uint32_t a = g.add_node(make_node("a"));
    const std::uint32_t b = g.add_node(make_node("b"));
    const std::uint32_t boxless = g.add_node(make_node("boxless"));
    const std::uint32_t group = add_subgraph(g, "G", {inside});
    LayoutResult r;
    r.subgraph_boxes[group] = {0, 0, 220, 230};
    r.nodes[inside] = {60, 30, 100, 100};
    // The centres of the group and this node are (110, 115) and (450, 450). The line between them
    // leaves the group at x = 220, after 110 of its 340 units across, at y of about 223.4. It
    // meets the node at x = 400, y of about 400.7.
    r.nodes[diagonal] = {400, 400, 100, 100};
    r.nodes[a] = {600, 0, 100, 50};
    r.nodes[b] = {800, 100, 100, 50};
    const std::uint32_t nested = add_edge(g, proxy, inside);
    const std::uint32_t corner = add_edge(g, proxy, diagonal);
    const std::uint32_t plain = add_edge(g, a, b);
    // One end of this edge has no box, so there is nothing to route from and its route stays
    // empty.
    const std::uint32_t missing = add_edge(g, boxless, a);
    const std::uint32_t kept = add_edge(g, a, b);
    for (std::uint32_t e : {nested, corner, plain, missing}) r.edge_routes[e] = {};
    // A route that already has points is left untouched, even though this edge joins the same two
    // nodes as the plain one.
    r.edge_routes[kept] = {{1, 2}, {3, 4}};
    route_unrouted_edges(g, r);
    // From the group down to the node inside, through the thinnest band.
    expect_route(r.edge_routes[nested], {{110, 0}, {110, 30}});
    // Diagonal neighbours have no channel: the centre line, clipped.
    expect_route(r.edge_routes[corner], {{220, 115.0f + 335.0f * 110.0f / 340.0f}, {400, 450.0f - 335.0f * 50.0f / 340.0f}});
    // The centres (650, 25) and (850, 125) give a slope of one half, so the line crosses the
    // facing sides at (700, 50) and (800, 100).
    expect_route(r.edge_routes[plain], {{700, 50}, {800, 100}});
    EXPECT_TRUE(r.edge_routes[missing].empty());
    expect_route(r.edge_routes[kept], {{1, 2}, {3, 4}});
    // Index 3 is the edge with the end that has no box. The fallback reports false for it instead
    // of making up points.
    EXPECT_FALSE(route_edge_fallback(g, r, g.edges[3]));
}

// G frames "in" at (0, 0, 200, 200); "out" sits below the frame.
TEST(ChannelRoutes, EdgesOfANodeThatStandsForASubgraph) {
    struct Case {
        const char* what;
        const char* from;
        const char* to;
        Route given;
        Route expected;  // empty: a loop over the frame's top side
        bool routed;
    };
    // The first case has "out" at x 60 to 140 below the frame, so the channel runs at x = 100 from
    // its top at 300 up to the frame's bottom at 200. In the second, the segment from (100, 100)
    // to (100, 250) crosses that bottom side, so the start moves to (100, 200) and the later
    // points stay.
    const Case cases[] = {
        {"no route yet: the channel between node and frame", "out", "G", {}, {{100, 300}, {100, 200}}, true},
        {"the engine's route is cut at the frame", "G", "out", {{100, 100}, {100, 250}, {100, 300}},
         {{100, 200}, {100, 250}, {100, 300}}, true},
        {"a route into the frame's own content keeps its points", "G", "in", {{30, 0}, {30, 50}, {60, 50}},
         {{30, 0}, {30, 50}, {60, 50}}, true},
        {"a loop runs over the frame", "G", "G", {}, {}, true},
        {"no end stands for a subgraph", "in", "out", {{1, 1}, {2, 2}}, {{1, 1}, {2, 2}}, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        DiagramGraph g;
        LayoutResult r;
        // The node and its box are added together under one id, which is returned so that the node
        // can be listed as a member of the frame.
        const auto place = [&](const char* name, NodeBox box) {
            const std::uint32_t id = g.add_node(make_node(name));
            r.nodes[id] = box;
            return id;
        };
        // The node standing for G gets no box of its own, so its edges can take their ends only
        // from the frame.
        g.add_node(proxy_node("G"));
        r.subgraph_boxes[add_subgraph(g, "G", {place("in", {60, 40, 80, 40})})] = {0, 0, 200, 200};
        place("out", {60, 300, 80, 40});
        const std::uint32_t e = add_edge(g, g.find_node_by_name(c.from)->id, g.find_node_by_name(c.to)->id);
        r.edge_routes[e] = c.given;
        EXPECT_EQ(route_subgraph_edge(g, r, *g.find_edge(e), 20.0f), c.routed);
        const Route& route = r.edge_routes[e];
        if (!c.expected.empty()) {
            expect_route(route, c.expected);
            continue;
        }
        ASSERT_GE(route.size(), 2u);
        // The loop's exact shape is left open. It must start and end on the frame's top side at y
        // = 0 and stay on or above it.
        EXPECT_NEAR(route.front().y, 0.0f, 1e-3f);
        EXPECT_NEAR(route.back().y, 0.0f, 1e-3f);
        for (const glm::vec2 p : route) EXPECT_LE(p.y, 0.0f);
    }
    DiagramGraph unboxed;
    const std::uint32_t proxy = unboxed.add_node(proxy_node("G"));
    const std::uint32_t a = unboxed.add_node(make_node("a"));
    add_subgraph(unboxed, "G", {});
    LayoutResult r;
    r.nodes[a] = {0, 0, 10, 10};
    add_edge(unboxed, a, proxy);
    EXPECT_FALSE(route_subgraph_edge(unboxed, r, unboxed.edges[0], 20.0f)) << "the frame has no box";
    // A refused edge must not gain even an empty entry in the route map, since an empty route
    // would count as one still to be filled.
    EXPECT_FALSE(r.edge_routes.contains(unboxed.edges[0].id));
}

TEST(ChannelRoutes, ObstaclesLeaveOutTheEndsAndWhatTheyStandFor) {
    DiagramGraph g;
    const std::uint32_t proxy = g.add_node(proxy_node("G"));
    const std::uint32_t t = g.add_node(make_node("t"));
    const std::uint32_t other = g.add_node(make_node("other"));
    const std::uint32_t other_proxy = g.add_node(proxy_node("H"));
    const std::uint32_t sg = add_subgraph(g, "G", {});
    const std::uint32_t sh = add_subgraph(g, "H", {});
    LayoutResult r;
    r.nodes[t] = {0, 0, 10, 10};
    r.nodes[other] = {20, 0, 10, 10};
    r.nodes[other_proxy] = {40, 0, 10, 10};
    r.nodes[77] = {60, 0, 10, 10};  // not in the graph: an ordinary obstacle
    r.subgraph_boxes[sg] = {100, 0, 50, 50};
    r.subgraph_boxes[sh] = {200, 0, 50, 50};
    // Both ends are left out, and so is G's frame, which the first end stands for. The node that
    // stands for H is skipped too, and H's frame counts in its place. Boxes given by position and
    // size come back as corners, so {20, 0, 10, 10} turns into {20, 0, 30, 10}, with nodes listed
    // before frames.
    EXPECT_EQ(channel_obstacles(g, r, proxy, t),
              (std::vector<Bounds>{{20, 0, 30, 10}, {60, 0, 70, 10}, {200, 0, 250, 50}}));
}

TEST(ChannelRoutes, LabelClearanceFromTheRealTextMetrics) {
    DiagramGraph g;
    const std::uint32_t a = g.add_node(make_node("a"));
    add_edge(g, a, a);
    add_edge(g, a, a, "ok");
    add_edge(g, a, a, "a much longer label");
    // An edge without a label needs no clearance, so narrow bands stay open to it.
    EXPECT_EQ(edge_label_clearance(g, g.edges[0]), glm::vec2(0.0f));
    const glm::vec2 short_label = edge_label_clearance(g, g.edges[1]);
    const glm::vec2 long_label = edge_label_clearance(g, g.edges[2]);
    // Only lower bounds are checked, because the sizes depend on the font metrics in use. Both
    // labels are a single line, so their heights must agree while the longer one needs more width.
    EXPECT_GT(short_label.x, 6.0f);
    EXPECT_GT(short_label.y, 6.0f);
    EXPECT_GT(long_label.x, short_label.x + 30.0f);
    EXPECT_FLOAT_EQ(long_label.y, short_label.y);
}

// The line between the two centres is clipped to the boxes. For the first pair it runs from (50,
// 25) to (250, 125) and leaves the first box at its corner (100, 50). Identical boxes give no
// direction to clip along, so both points stay at the shared centre.
TEST(ChannelRoutes, BoxCentreConnector) {
    struct Case {
        Bounds s, t;
        Route expected;
    } cases[] = {
        {{0, 0, 100, 50}, {200, 100, 300, 150}, {{100, 50}, {200, 100}}},
        {{0, 0, 100, 50}, {0, 100, 100, 150}, {{50, 50}, {50, 100}}},
        {{0, 0, 100, 50}, {300, 0, 400, 50}, {{100, 25}, {300, 25}}},
        {{0, 0, 100, 50}, {0, 0, 100, 50}, {{50, 25}, {50, 25}}},
    };
    for (const Case& c : cases) expect_route(box_center_connector(c.s, c.t), c.expected);
}

}  // namespace
