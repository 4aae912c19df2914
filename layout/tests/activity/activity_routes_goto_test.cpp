#include "layout/activity/activity_goto_routes.hpp"

#include <cmath>
#include <optional>
#include <vector>

#include <gtest/gtest.h>

#include "activity_route_graphs.hpp"
#include "diagram/activity_structure.hpp"

namespace {

using namespace activity_routes_test;
using diagram::layout::elbow_route;
using diagram::layout::normalise_orthogonal_route;
using diagram::layout::route_clear_of_obstacles;
using diagram::layout::sorted_distinct_coordinates;

constexpr float kGap = 40.0f;

void route_gotos(RoutedGraph& g) {
    const diagram::ActivityStructure structure(g.graph);
    diagram::layout::route_goto_edges(g.graph, structure, kGap, kGap, g.result);
}

// Every run is horizontal or vertical.
bool orthogonal(const RoutePoints& r) {
    for (std::size_t i = 1; i < r.size(); ++i) {
        if (r[i].x != r[i - 1].x && r[i].y != r[i - 1].y) return false;
    }
    return true;
}

TEST(ActivityGotoGeometry, NormaliseMergesRunsAndRefusesTurningBack) {
    struct Case {
        const char* what;
        RoutePoints in;
        std::optional<RoutePoints> want;
    };
    const Case cases[] = {
        {"empty", {}, RoutePoints{}},
        {"repeated and nearly repeated points dropped", {{0, 0}, {0, 0}, {0.2f, 0.1f}, {10, 0}}, RoutePoints{{0, 0}, {10, 0}}},
        {"collinear runs merged", {{0, 0}, {5, 0}, {10, 0}, {10, 10}, {10, 20}}, RoutePoints{{0, 0}, {10, 0}, {10, 20}}},
        {"a corner kept", {{0, 0}, {10, 0}, {10, 10}}, RoutePoints{{0, 0}, {10, 0}, {10, 10}}},
        {"turning straight back fails", {{0, 0}, {10, 0}, {5, 0}}, std::nullopt},
        {"turning back upright fails", {{0, 0}, {0, 10}, {0, 4}}, std::nullopt},
    };
    for (const Case& c : cases) {
        const std::optional<RoutePoints> got = normalise_orthogonal_route(c.in);
        ASSERT_EQ(got.has_value(), c.want.has_value()) << c.what;
        if (got) {
            EXPECT_EQ(text_of(*got), text_of(*c.want)) << c.what;
        }
    }
}

TEST(ActivityGotoGeometry, ElbowClearanceAndLaneValues) {
    EXPECT_EQ(text_of(elbow_route({0, 0}, {30, 40})), "(0,0)(30,0)(30,40)");
    EXPECT_EQ(text_of(elbow_route({0, 0}, {30, 0})), "(0,0)(30,0)");
    EXPECT_EQ(text_of(elbow_route({5, 5}, {5, 5})), "(5,5)(5,5)");

    const std::vector<ui2::Rect> box{{10, 10, 20, 20}};
    const RoutePoints grazing{{0, 8.5f}, {40, 8.5f}};  // 1.5 above the box: inside the clearance of 2
    const RoutePoints passing{{0, 7.5f}, {40, 7.5f}};
    EXPECT_FALSE(route_clear_of_obstacles(grazing, box));
    EXPECT_TRUE(route_clear_of_obstacles(passing, box));
    EXPECT_TRUE(route_clear_of_obstacles(grazing, {}));
    EXPECT_TRUE(route_clear_of_obstacles(RoutePoints{{20, 20}}, box));

    EXPECT_EQ(sorted_distinct_coordinates({3.0f, 1.0f, 1.1f, 2.0f, 1.3f, NAN}), (std::vector<float>{1.0f, 1.3f, 2.0f, 3.0f}));
}

// A goto point left of a box, its label point right of it, on one line.
struct Detour : RoutedGraph {
    std::uint32_t go = node("go", {0, 0, 0, 0}, ActivityRole::Goto);
    std::uint32_t label = node("label", {200, 0, 0, 0}, ActivityRole::LabelAnchor);
    std::uint32_t wall = node("wall", {80, -20, 40, 40});
    // A drawn route along the given height, between two unsized points.
    void drawn_route_at(float y) {
        const std::uint32_t from = node("from", {-100, y, 0, 0});
        const std::uint32_t to = node("to", {400, y, 0, 0});
        result.edge_routes[edge(from, to)] = {{-100, y}, {400, y}};
    }
};

TEST(ActivityGotoRoutes, ElbowKeptWhenItTouchesNoBox) {
    RoutedGraph g;
    const auto go = g.node("go", {20, 10, 0, 0}, ActivityRole::Goto);
    const auto label = g.node("label", {220, 110, 0, 0}, ActivityRole::LabelAnchor);
    g.node("aside", {0, 200, 100, 40});
    const auto e = g.edge(go, label, EdgeBranch::Goto);
    route_gotos(g);
    EXPECT_EQ(text_of(g.route(e)), "(20,10)(220,10)(220,110)");
}

TEST(ActivityGotoRoutes, RoundsABoxAndAvoidsDrawnRoutes) {
    struct Case {
        const char* what;
        std::vector<float> drawn;  // heights of routes drawn before
        const char* want;
    };
    const Case cases[] = {
        {"the cheapest lane, the upper one first", {}, "(0,0)(60,0)(60,-40)(200,-40)(200,0)"},
        {"a drawn route on the upper lane", {-40}, "(0,0)(60,0)(60,40)(200,40)(200,0)"},
        {"a drawn route a quarter gap off the upper lane", {-35}, "(0,0)(60,0)(60,40)(200,40)(200,0)"},
        {"near routes on both sides: the second pass, fewest crossings", {-45, 35},
         "(0,0)(60,0)(60,-40)(200,-40)(200,0)"},
        {"the same, mirrored", {-35, 45}, "(0,0)(60,0)(60,40)(200,40)(200,0)"},
        {"routes on both lanes: the elbow", {-40, 40}, "(0,0)(200,0)"},
    };
    for (const Case& c : cases) {
        Detour g;
        for (const float y : c.drawn) g.drawn_route_at(y);
        const auto e = g.edge(g.go, g.label, EdgeBranch::Goto);
        route_gotos(g);
        EXPECT_EQ(text_of(g.route(e)), c.want) << c.what;
        EXPECT_TRUE(orthogonal(g.route(e))) << c.what;
    }
}

TEST(ActivityGotoRoutes, GotosIntoOneLabelMayShareTheirRuns) {
    Detour g;
    const auto first = g.edge(g.go, g.label, EdgeBranch::Goto);
    const auto again = g.edge(g.go, g.label, EdgeBranch::Goto);
    route_gotos(g);
    EXPECT_EQ(text_of(g.route(first)), "(0,0)(60,0)(60,-40)(200,-40)(200,0)");
    // Not pushed to the lower lane by the first one's runs.
    EXPECT_EQ(text_of(g.route(again)), text_of(g.route(first)));
}

TEST(ActivityGotoRoutes, ElbowWhenNothingElseWillDo) {
    {
        // Hidden: not planned, so the elbow even through the box.
        Detour g;
        const auto e = g.edge(g.go, g.label, EdgeBranch::Goto);
        g.graph.find_edge_mut(e)->line_style = ::model::LineStyle::Invisible;
        route_gotos(g);
        EXPECT_EQ(text_of(g.route(e)), "(0,0)(200,0)");
    }
    {
        // The goto sits inside a box: every path touches it.
        Detour g;
        g.node("around", {-10, -10, 20, 20});
        const auto e = g.edge(g.go, g.label, EdgeBranch::Goto);
        route_gotos(g);
        EXPECT_EQ(text_of(g.route(e)), "(0,0)(200,0)");
    }
    {
        RoutedGraph g;
        const auto go = g.node("go", {50, 50, 0, 0}, ActivityRole::Goto);
        const auto label = g.node("label", {50, 50, 0, 0}, ActivityRole::LabelAnchor);
        const auto e = g.edge(go, label, EdgeBranch::Goto);
        route_gotos(g);
        EXPECT_EQ(text_of(g.route(e)), "(50,50)(50,50)");
    }
    {
        // A missing box: the edge keeps what it had.
        RoutedGraph g;
        const auto go = g.node("go", {0, 0, 0, 0}, ActivityRole::Goto);
        const auto label = g.unplaced("label", ActivityRole::LabelAnchor);
        const auto e = g.edge(go, label, EdgeBranch::Goto);
        g.result.edge_routes[e] = {{1, 2}, {3, 4}};
        route_gotos(g);
        EXPECT_EQ(text_of(g.route(e)), "(1,2)(3,4)");
    }
}

TEST(ActivityGotoRoutes, NaturalApproachBeatsAShorterPath) {
    // The label sits on top of a box and is reached from below: the path
    // that comes up under it wins although it bends more.
    RoutedGraph g;
    const auto go = g.node("go", {0, 200, 0, 0}, ActivityRole::Goto);
    const auto label = g.node("label", {300, 0, 0, 0}, ActivityRole::LabelAnchor);
    g.node("block", {100, 150, 100, 100});
    const auto e = g.edge(go, label, EdgeBranch::Goto);
    route_gotos(g);
    // The cheapest clear path, over the top (cost 580), would enter sideways.
    EXPECT_EQ(text_of(g.route(e)), "(0,200)(80,200)(80,130)(300,130)(300,0)");
}

}  // namespace
