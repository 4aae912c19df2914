/*
 * Checks the routes that are made up for edges which have none yet. fill_missing_edge_routes adds
 * them to the result's edge_routes, route_around_boxes picks a single route, simplify_polyline
 * removes needless points and route_clear_of_boxes decides whether a route avoids the obstacles.
 * The expected points follow one pattern: the direct route first, then channels 12 units outside
 * the obstacles, cheapest first, and the direct route again if no channel is clear. Node boxes are
 * given by top left corner and size, and y grows downwards.
 */
#include "diagram/layout/fallback_routes.hpp"

#include <gtest/gtest.h>

#include <cstdint>
#include <limits>
#include <ostream>
#include <string>
#include <vector>

#include "diagram/graph.hpp"

namespace glm {
// GoogleTest finds this by argument-dependent lookup, so it must sit in the namespace of vec2.
// Without it a failed comparison would print raw bytes.
void PrintTo(const vec2& p, std::ostream* out) { *out << '(' << p.x << ", " << p.y << ')'; }
}  // namespace glm

namespace {

using diagram::DiagramEdge;
using diagram::DiagramGraph;
using diagram::layout::fill_missing_edge_routes;
using diagram::layout::LayoutResult;
using diagram::layout::NodeBox;
using diagram::layout::ObstacleBox;
using diagram::layout::route_around_boxes;
using diagram::layout::route_clear_of_boxes;
using diagram::layout::simplify_polyline;
using Route = std::vector<glm::vec2>;

struct Placed {
    std::uint32_t id;
    NodeBox box;
};

NodeBox box(float x, float y, float w, float h) { return NodeBox{x, y, w, h, 0}; }

// Nodes 1 (source) and 2 (target) joined by edge 1, plus any further boxes.
struct TwoNodeView {
    LayoutResult result;
    DiagramGraph graph;

    // The ids in others must differ from 1 and 2, or they would replace the end nodes. The edge
    // gets its id from add_edge, so tests read it back from the graph.
    TwoNodeView(NodeBox source, NodeBox target, const std::vector<Placed>& others = {}) {
        result.nodes[1] = source;
        result.nodes[2] = target;
        for (const Placed& p : others) result.nodes[p.id] = p.box;
        DiagramEdge edge;
        edge.from = 1;
        edge.to = 2;
        graph.add_edge(std::move(edge));
    }

    // Gives an empty route both when nothing was stored and when the stored route is empty, so
    // tests that must tell these apart look at edge_routes themselves.
    Route route_of_first_edge() {
        fill_missing_edge_routes(result, graph);
        const auto it = result.edge_routes.find(graph.edges.front().id);
        return it == result.edge_routes.end() ? Route{} : it->second;
    }
};

struct RouteCase {
    // Becomes part of the test name, where GoogleTest does not allow spaces.
    std::string name;
    NodeBox source;
    NodeBox target;
    std::vector<Placed> others;
    Route expected;
};

class FallbackRouteShapes : public testing::TestWithParam<RouteCase> {};

TEST_P(FallbackRouteShapes, RoutesBetweenTheEndBoxes) {
    const RouteCase& c = GetParam();
    TwoNodeView view(c.source, c.target, c.others);
    EXPECT_EQ(view.route_of_first_edge(), c.expected);
}

// The larger distance between centres picks the side. For OffsetTargetTurnsAtTheMiddleColumn the
// centres (50, 20) and (350, 220) differ by 300 and 200, so the route leaves sideways and turns at
// x = (100 + 300) / 2 = 200. For TargetMostlyBelowLeavesThroughTheBottom, 50 against 300 sends it
// downwards, turning at y = (40 + 300) / 2 = 170. In BlockerBetweenDetoursAboveIt the blocker
// spans y from -10 to 50, which puts the channels at -22 and 62, both 42 from the centre line at
// 20.
INSTANTIATE_TEST_SUITE_P(
    Cases, FallbackRouteShapes,
    testing::Values(
        RouteCase{"FacingBoxesGiveAStraightLine", box(0, 0, 100, 40), box(300, 0, 100, 40), {},
                  {{100, 20}, {300, 20}}},
        RouteCase{"OffsetTargetTurnsAtTheMiddleColumn", box(0, 0, 100, 40), box(300, 200, 100, 40), {},
                  {{100, 20}, {200, 20}, {200, 220}, {300, 220}}},
        RouteCase{"TargetMostlyBelowLeavesThroughTheBottom", box(0, 0, 100, 40), box(50, 300, 100, 40), {},
                  {{50, 40}, {50, 170}, {100, 170}, {100, 300}}},
        RouteCase{"TargetToTheLeftLeavesThroughTheLeftSide", box(300, 0, 100, 40), box(0, 0, 100, 40), {},
                  {{300, 20}, {100, 20}}},
        // |dx| == |dy| takes the horizontal-first shape.
        RouteCase{"EqualOffsetsGoHorizontalFirst", box(0, 0, 100, 100), box(200, 200, 100, 100), {},
                  {{100, 50}, {150, 50}, {150, 250}, {200, 250}}},
        // Both horizontal channels cost 42 and come before the vertical
        // ones; the upper one is tried first and is clear.
        RouteCase{"BlockerBetweenDetoursAboveIt",
                  box(0, 0, 100, 40),
                  box(300, 0, 100, 40),
                  {{3, box(150, -10, 100, 60)}},
                  {{50, 0}, {50, -22}, {350, -22}, {350, 0}}},
        // The upper channel of the first blocker runs through the second
        // one; the next cheapest, below, is clear.
        RouteCase{"BlockedChannelIsPassedOver",
                  box(0, 0, 100, 40),
                  box(300, 0, 100, 40),
                  {{3, box(150, -10, 100, 60)}, {4, box(120, -40, 20, 30)}},
                  {{50, 40}, {50, 62}, {350, 62}, {350, 40}}},
        // The source sits inside a closed ring of boxes: no channel clears
        // them, so the direct route is kept.
        RouteCase{"NoClearChannelKeepsTheDirectRoute",
                  box(0, 0, 100, 40),
                  box(300, 0, 100, 40),
                  {{3, box(-50, -50, 200, 20)}, {4, box(-50, 60, 200, 20)}, {5, box(-50, -50, 20, 130)},
                   {6, box(130, -50, 20, 130)}},
                  {{100, 20}, {300, 20}}},
        // A zero-size node blocks nothing; an edge to one starts at its
        // centre.
        RouteCase{"ZeroSizeNodeIsNoObstacle",
                  box(0, 0, 100, 40),
                  box(300, 0, 100, 40),
                  {{3, box(150, 20, 0, 0)}, {4, box(150, -10, 100, 0)}},
                  {{100, 20}, {300, 20}}},
        RouteCase{"ZeroSizeEndRoutesFromItsCentre", box(50, 20, 0, 0), box(300, 0, 100, 40), {},
                  {{50, 20}, {300, 20}}}),
    [](const testing::TestParamInfo<RouteCase>& info) { return info.param.name; });

TEST(FallbackRoutes, LeavesEdgesThatAreNotTheirsAlone) {
    struct SkipCase {
        std::string name;
        void (*adjust)(DiagramEdge&, LayoutResult&);
    };
    // Unchanged, this pair of boxes gets a straight route, so an empty result comes from the one
    // adjustment. A port pin counts as soon as it is set, even with default contents, and node 99
    // is in no layout.
    const SkipCase cases[] = {
        {"self loop", [](DiagramEdge& e, LayoutResult&) { e.to = e.from; }},
        {"invisible", [](DiagramEdge& e, LayoutResult&) { e.line_style = model::LineStyle::Invisible; }},
        {"unrouted", [](DiagramEdge& e, LayoutResult&) { e.unrouted = 1; }},
        {"source port", [](DiagramEdge& e, LayoutResult&) { e.source_port = diagram::EdgePortPin{}; }},
        {"target port", [](DiagramEdge& e, LayoutResult&) { e.target_port = diagram::EdgePortPin{}; }},
        {"source not laid out", [](DiagramEdge&, LayoutResult& r) { r.nodes.erase(1); }},
        {"target not laid out", [](DiagramEdge& e, LayoutResult&) { e.to = 99; }},
    };
    for (const SkipCase& c : cases) {
        SCOPED_TRACE(c.name);
        TwoNodeView view(box(0, 0, 100, 40), box(300, 0, 100, 40));
        c.adjust(view.graph.edges.front(), view.result);
        fill_missing_edge_routes(view.result, view.graph);
        EXPECT_TRUE(view.result.edge_routes.empty());
    }
}

TEST(FallbackRoutes, KeepsStoredRoutesEvenEmptyOnes) {
    TwoNodeView view(box(0, 0, 100, 40), box(300, 200, 100, 40));
    DiagramEdge second;
    second.from = 2;
    second.to = 1;
    const std::uint32_t second_id = view.graph.add_edge(std::move(second));
    const std::uint32_t first_id = view.graph.edges.front().id;
    // An entry counts as a route by being present, not by having points, so this empty one must
    // stay empty.
    view.result.edge_routes[first_id] = {};
    view.result.edge_routes[second_id] = {{1, 2}, {3, 4}};
    fill_missing_edge_routes(view.result, view.graph);
    EXPECT_EQ(view.result.edge_routes.size(), 2u);
    EXPECT_TRUE(view.result.edge_routes[first_id].empty());
    EXPECT_EQ(view.result.edge_routes[second_id], (Route{{1, 2}, {3, 4}}));
}

TEST(FallbackRoutes, EdgeEndsAreNoObstaclesButEveryOtherNodeIs) {
    // Edge 1 joins nodes 1 and 2 straight across; edge 2 joins nodes 1 and
    // 3, whose direct route runs through node 2.
    LayoutResult result;
    result.nodes[1] = box(0, 0, 100, 40);
    result.nodes[2] = box(200, 0, 100, 40);
    result.nodes[3] = box(400, 0, 100, 40);
    DiagramGraph graph;
    for (const std::uint32_t to : {2u, 3u}) {
        DiagramEdge e;
        e.from = 1;
        e.to = to;
        graph.add_edge(std::move(e));
    }
    fill_missing_edge_routes(result, graph);
    EXPECT_EQ(result.edge_routes[graph.edges[0].id], (Route{{100, 20}, {200, 20}}));
    // Node 2 starts at y = 0, so the upper channel runs at 0 - 12 = -12. It ties with the lower
    // one at 52, both 32 from y = 20, and the upper is tried first.
    EXPECT_EQ(result.edge_routes[graph.edges[1].id], (Route{{50, 0}, {50, -12}, {450, -12}, {450, 0}}));
}

TEST(FallbackRoutes, BoxesThatAreNotFiniteBlockNothing) {
    const float nan = std::numeric_limits<float>::quiet_NaN();
    const float inf = std::numeric_limits<float>::infinity();
    // Node 4 would cover y from -10 to 50 if it counted, and would then block the expected
    // channel. That channel comes from node 6, whose top at 10 gives 10 - 12 = -2. Node 7 is
    // finite but far below the route.
    TwoNodeView view(box(0, 0, 100, 40), box(300, 0, 100, 40),
                     {{3, box(nan, 0, 10, 10)}, {4, box(150, -10, inf, 60)}, {5, box(150, nan, 10, 10)},
                      {6, box(120, 10, 10, 20)}, {7, box(0, 500, 10, 10)}});
    // Only node 6 blocks: out of the top and back in.
    EXPECT_EQ(view.route_of_first_edge(), (Route{{50, 0}, {50, -2}, {350, -2}, {350, 0}}));
}

TEST(FallbackRoutes, NegativeHalfSizesCountAsZero) {
    // The arguments are centre and half size of each end. Without the clamp, -5 would move the
    // start to x = -5 and -1 would move the end to x = 101.
    EXPECT_EQ(route_around_boxes({0, 0}, {-5, -5}, {100, 0}, {-1, 3}, {}), (Route{{0, 0}, {100, 0}}));
}

TEST(FallbackRoutes, SinglePointRouteIsBlockedWhenThereAreObstacles) {
    // Obstacles hold two corners, not a corner and a size as NodeBox does.
    const ObstacleBox far_away{500, 500, 600, 600};
    EXPECT_EQ(route_around_boxes({10, 10}, {0, 0}, {10, 10}, {0, 0}, {}), (Route{{10, 10}}));
    // The point alone is not clear, so channels are tried; the first, out to
    // y = 488 and back, folds to two equal points, which touch no box.
    EXPECT_EQ(route_around_boxes({10, 10}, {0, 0}, {10, 10}, {0, 0}, {&far_away, 1}),
              (Route{{10, 10}, {10, 10}}));
}

TEST(SimplifyPolyline, DropsRepeatsAndMiddlePointsOfStraightRuns) {
    struct Case {
        std::string name;
        Route input;
        Route expected;
    };
    // Only horizontal and vertical runs are merged. The newest point of a run replaces the middle
    // one even where the run turns back, so {0, 10} gives way to {0, 5}. In the last case the
    // second {0, 10} is dropped as a repeat, then {0, 0} replaces the first.
    const Case cases[] = {
        {"empty", {}, {}},
        {"one point", {{1, 2}}, {{1, 2}}},
        {"repeat within tolerance", {{0, 0}, {0.0005f, 0.0005f}, {10, 0}}, {{0, 0}, {10, 0}}},
        {"horizontal run", {{0, 0}, {5, 0}, {10, 0}, {20, 0}}, {{0, 0}, {20, 0}}},
        {"vertical run", {{0, 0}, {0, 5}, {0, 10}, {5, 10}}, {{0, 0}, {0, 10}, {5, 10}}},
        {"vertical run folding back", {{0, 0}, {0, 10}, {0, 5}}, {{0, 0}, {0, 5}}},
        {"corners stay", {{0, 0}, {10, 0}, {10, 10}, {20, 10}}, {{0, 0}, {10, 0}, {10, 10}, {20, 10}}},
        {"diagonal segments stay", {{0, 0}, {5, 5}, {10, 10}}, {{0, 0}, {5, 5}, {10, 10}}},
        // The repeat test looks at the last kept point before the run is
        // shortened, so a route that comes back to its start keeps both ends.
        {"return to start", {{0, 0}, {0, 10}, {0, 10}, {0, 0}}, {{0, 0}, {0, 0}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(simplify_polyline(c.input), c.expected);
    }
}

TEST(RouteClearOfBoxes, TouchingIsClearEnteringIsNot) {
    // A segment is blocked when it goes more than half a unit into the box. With the top edge at y
    // = 0, a line at 0.4 is clear and one at 0.6 is not.
    const ObstacleBox b{0, 0, 100, 50};
    struct Case {
        std::string name;
        Route route;
        bool clear;
    };
    // A route without a segment is reported as not clear, even though its point lies far from the
    // box.
    const Case cases[] = {
        {"no segment", {{200, 200}}, false},
        {"empty", {}, false},
        {"along the top edge", {{-50, 0}, {150, 0}}, true},
        {"along the left edge", {{0, -20}, {0, 80}}, true},
        {"corner touch", {{-10, -10}, {0, -10}, {0, 0}}, true},
        {"within the half-unit rim", {{-10, 0.4f}, {110, 0.4f}}, true},
        {"just past the rim", {{-10, 0.6f}, {110, 0.6f}}, false},
        {"straight through", {{-10, 25}, {110, 25}}, false},
        {"second segment enters", {{-10, -10}, {50, -10}, {50, 10}}, false},
        {"well clear", {{-10, 60}, {110, 60}}, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(route_clear_of_boxes(c.route, {&b, 1}), c.clear);
    }
    EXPECT_TRUE(route_clear_of_boxes(Route{{0, 0}, {10, 0}}, {}));
}

}  // namespace
