#include "layout/pipeline/box_route_tidying.hpp"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

using diagram::layout::BoxSide;
using diagram::layout::EdgeEndMap;
using diagram::layout::EdgeEnds;
using diagram::layout::LayoutResult;
using diagram::layout::NodeBox;
using diagram::layout::RoutePoints;

NodeBox box(float x, float y, float w, float h) { return NodeBox{x, y, w, h, 0}; }

LayoutResult boxes(std::vector<NodeBox> list) {
    LayoutResult layout;
    for (std::size_t i = 0; i < list.size(); ++i) layout.nodes[static_cast<std::uint32_t>(i + 1)] = list[i];
    return layout;
}

TEST(BoxRouteTidying, FaceTests) {
    struct Case {
        RoutePoints route;
        BoxSide face;
        bool leaves;
        bool enters;
    };
    const std::vector<Case> cases = {
        {{{0, 0}, {10, 0}}, BoxSide::Right, true, false},
        {{{0, 0}, {10, 0}}, BoxSide::Left, false, true},
        {{{0, 0}, {0, 10}}, BoxSide::Bottom, true, false},
        {{{0, 0}, {0, 10}}, BoxSide::Top, false, true},
        {{{0, 0}, {0.4f, 10}}, BoxSide::Right, false, false},
        {{{0, 0}}, BoxSide::Bottom, false, false},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(diagram::layout::leaves_through_face(c.route, c.face), c.leaves);
        EXPECT_EQ(diagram::layout::enters_through_face(c.route, c.face), c.enters);
    }
}

TEST(BoxRouteTidying, OrthogonalizeStraightRoute) {
    struct Case {
        std::string name;
        LayoutResult layout;
        RoutePoints route;
        bool horizontal;
        BoxSide source_face, target_face;
        RoutePoints expected;
    };
    const std::vector<Case> cases = {
        {"overlapping boxes in a left-to-right flow: one horizontal run",
         boxes({box(0, 0, 80, 40), box(200, 10, 80, 40)}), {{80, 20}, {200, 30}}, true, BoxSide::Right,
         BoxSide::Left, {{80, 25}, {200, 25}}},
        {"vertical within 1 unit: left alone", boxes({box(0, 0, 80, 40), box(0, 200, 80, 40)}),
         {{40, 40}, {40.8f, 200}}, false, BoxSide::Bottom, BoxSide::Top, {{40, 40}, {40.8f, 200}}},
        {"a bend on an obstacle side moves one unit off it",
         boxes({box(0, 0, 40, 40), box(200, 200, 40, 40), box(120.3f, 400, 20, 20)}), {{40, 20}, {200, 220}},
         false, BoxSide::Right, BoxSide::Left, {{40, 20}, {121.3f, 20}, {121.3f, 220}, {200, 220}}},
        {"faces nothing can use: the second pass, where the preferred L beats an equally long two-leg route",
         boxes({box(0, 0, 80, 40), box(200, 200, 80, 40)}), {{80, 20}, {240, 200}}, false, BoxSide::Left,
         BoxSide::Top, {{80, 20}, {240, 20}, {240, 200}}},
        {"vertical flow: a Z with a horizontal middle", boxes({box(0, 0, 80, 40), box(200, 200, 80, 40)}),
         {{40, 40}, {240, 200}}, false, BoxSide::Bottom, BoxSide::Top, {{40, 40}, {40, 120}, {240, 120}, {240, 200}}},
        {"a wide wall between: the two-leg route round its end",
         boxes({box(0, 0, 80, 40), box(200, 200, 80, 40), box(-1000, 60, 3000, 120)}), {{40, 40}, {240, 200}},
         false, BoxSide::Bottom, BoxSide::Top,
         {{40, 40}, {40, 48}, {-1012, 48}, {-1012, 192}, {40, 192}, {240, 192}, {240, 200}}},
    };
    for (const Case& c : cases) {
        const auto obstacles = diagram::layout::make_obstacles(c.layout);
        RoutePoints route = c.route;
        diagram::layout::orthogonalize_straight_route(route, 1, 2, obstacles, c.layout, c.horizontal, c.source_face,
                                                      c.target_face);
        EXPECT_EQ(route, c.expected) << c.name;
    }
}

TEST(BoxRouteTidying, RouteAroundObstacles) {
    // Source above, target below, a large box between them with a small one nested in it.
    const LayoutResult layout =
        boxes({box(80, -40, 40, 40), box(80, 400, 40, 40), box(0, 100, 200, 100), box(90, 140, 20, 20)});
    const auto obstacles = diagram::layout::make_obstacles(layout);
    const RoutePoints around = diagram::layout::route_around_obstacles({100, 0}, {100, 400}, 1, 2, obstacles, layout,
                                                                       false, BoxSide::Bottom, {100, 400});
    EXPECT_EQ(around, (RoutePoints{{100, 0}, {100, 88}, {212, 88}, {212, 212}, {120, 212}, {120, 400}}));
    EXPECT_FALSE(diagram::layout::route_crosses_obstacles(around, 1, 2, obstacles));

    const LayoutResult open = boxes({box(80, -40, 40, 40), box(80, 400, 40, 40), box(400, 100, 20, 20)});
    EXPECT_EQ(diagram::layout::route_around_obstacles({100, 0}, {100, 400}, 1, 2, diagram::layout::make_obstacles(open),
                                                      open, false, BoxSide::Bottom, {100, 400}),
              (RoutePoints{{100, 0}, {100, 400}}));
}

TEST(BoxRouteTidying, TidyBoxRoutes) {
    struct Case {
        std::string name;
        RoutePoints route;
        EdgeEnds ends;
        RoutePoints expected;
    };
    // Source (0, 0), target (200, 200), both 80 by 40.
    const std::vector<Case> cases = {
        {"one side face: an L", {{80, 20}, {240, 200}}, {1, 2, BoxSide::Right, BoxSide::Top},
         {{80, 20}, {240, 20}, {240, 200}}},
        {"collinear points dropped", {{40, 40}, {40, 80}, {40, 120}, {240, 120}, {240, 200}},
         {1, 2, BoxSide::Bottom, BoxSide::Top}, {{40, 40}, {40, 120}, {240, 120}, {240, 200}}},
        {"a bent route over clear ground straightens and squares",
         {{40, 40}, {100, 90}, {150, 60}, {240, 200}}, {1, 2, BoxSide::Bottom, BoxSide::Top},
         {{40, 40}, {40, 120}, {240, 120}, {240, 200}}},
    };
    for (const Case& c : cases) {
        LayoutResult layout = boxes({box(0, 0, 80, 40), box(200, 200, 80, 40)});
        layout.edge_routes[1] = c.route;
        layout.edge_routes[2] = c.route;  // no ends: left alone
        diagram::layout::tidy_box_routes(layout, EdgeEndMap{{1, c.ends}}, diagram::Direction::top_bottom);
        EXPECT_EQ(layout.edge_routes[1], c.expected) << c.name;
        EXPECT_EQ(layout.edge_routes[2], c.route) << c.name;
    }
}

TEST(BoxRouteTidying, RepairDetoursRoundANodeBetweenAlignedEnds) {
    LayoutResult layout = boxes({box(0, 0, 80, 40), box(0, 300, 80, 40), box(-20, 140, 120, 40)});
    layout.edge_routes[1] = {{40, 40}, {40, 47.5f}, {40, 300}};
    diagram::layout::repair_blocked_routes(layout, {{1, {1, 2, BoxSide::Bottom, BoxSide::Top}}},
                                           diagram::Direction::top_bottom);
    const RoutePoints& r = layout.edge_routes[1];
    EXPECT_EQ(r, (RoutePoints{{40, 40}, {40, 60}, {120, 60}, {120, 280}, {40, 280}, {40, 300}}));
    EXPECT_TRUE(diagram::layout::route_clears_boxes(r, 1, 2, layout.nodes));

    // A route clear of other nodes is not touched.
    LayoutResult clear = boxes({box(0, 0, 80, 40), box(0, 300, 80, 40)});
    const RoutePoints straight = {{40, 40}, {40, 47.5f}, {40, 300}};
    clear.edge_routes[1] = straight;
    diagram::layout::repair_blocked_routes(clear, {{1, {1, 2}}}, diagram::Direction::top_bottom);
    EXPECT_EQ(clear.edge_routes[1], straight);
}

}  // namespace
