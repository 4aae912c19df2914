/*
 * Checks where edge routes touch the shapes they join. endpoint_box finds the rectangle of an end,
 * attach_route_ends completes routes that hold only bends, and fit_route_ends moves the ends of
 * already complete routes onto the drawn outlines, while bend_end_toward shifts one end onto a
 * given line. Expected points are worked out from the shapes' geometry and compared to within
 * 0.001.
 */
#include "layout/routing/route_ends.hpp"

#include <gtest/gtest.h>

#include <cmath>

#include <glm/geometric.hpp>

#include "routing_graphs.hpp"

namespace {

using namespace diagram::layout;
using namespace diagram::layout::testing;
using diagram::DiagramGraph;
using Route = std::vector<glm::vec2>;
using model::NodeShape;

void expect_route(const Route& got, const Route& want) {
    // ASSERT leaves only this helper, so the loop never reads past the shorter route, while the
    // calling test goes on.
    ASSERT_EQ(got.size(), want.size());
    for (std::size_t i = 0; i < got.size(); ++i) {
        EXPECT_NEAR(got[i].x, want[i].x, 1e-3f) << "point " << i;
        EXPECT_NEAR(got[i].y, want[i].y, 1e-3f) << "point " << i;
    }
}

// Two rectangles side by side, a group G standing for node g, a circle.
struct Scene {
    DiagramGraph g;
    LayoutResult r;
    std::uint32_t a = 0, b = 0, proxy = 0, circle = 0, lost = 0, group = 0;

    Scene() {
        a = g.add_node(make_node("a"));
        b = g.add_node(make_node("b"));
        // The proxy shares its name with the subgraph G; it gets no box of its own and must be
        // resolved through that name.
        proxy = g.add_node(proxy_node("G"));
        circle = g.add_node(make_node("c", NodeShape::Circle));
        lost = g.add_node(make_node("lost"));
        group = add_subgraph(g, "G", {});
        r.nodes[a] = {0, 0, 100, 50};
        r.nodes[b] = {300, 0, 100, 50};
        r.nodes[circle] = {300, 200, 50, 50};
        r.subgraph_boxes[group] = {500, 0, 200, 200};
    }
};

TEST(EndpointBox, NodeBoxThenTheBoxOfTheSubgraphItStandsFor) {
    Scene s;
    EXPECT_TRUE(endpoint_box(s.a, *s.g.find_node(s.a), s.g, s.r).found);
    const EndpointBox group = endpoint_box(s.proxy, *s.g.find_node(s.proxy), s.g, s.r);
    ASSERT_TRUE(group.found);
    EXPECT_EQ(group.box, (ui2::Rect{500, 0, 200, 200}));
    EXPECT_FALSE(endpoint_box(s.lost, *s.g.find_node(s.lost), s.g, s.r).found);
}

TEST(AttachRouteEnds, AddsEndsAndClipsTheCentreLine) {
    Scene s;
    const std::uint32_t empty = add_edge(s.g, s.a, s.b);
    const std::uint32_t bends = add_edge(s.g, s.a, s.circle);
    const std::uint32_t single = add_edge(s.g, s.a, s.b);
    const std::uint32_t to_group = add_edge(s.g, s.a, s.proxy);
    const std::uint32_t no_box = add_edge(s.g, s.a, s.lost);
    const std::uint32_t no_entry = add_edge(s.g, s.a, s.b);
    // An entry with no points asks for a straight line between the centres; stored points are
    // bends, to which the two ends are added.
    s.r.edge_routes[empty] = {};
    s.r.edge_routes[bends] = {{50, 150}, {325, 150}};
    s.r.edge_routes[single] = {{200, 25}};
    s.r.edge_routes[to_group] = {};
    s.r.edge_routes[no_box] = {};
    attach_route_ends(s.g, s.r);
    expect_route(s.r.edge_routes[empty], {{100, 25}, {300, 25}});
    // The ray along the last segment misses the circle: the end is the
    // circle's point toward the last bend.
    expect_route(s.r.edge_routes[bends], {{50, 50}, {50, 150}, {325, 150}, {325, 200}});
    expect_route(s.r.edge_routes[single], {{100, 25}, {200, 25}, {300, 25}});
    // The centre line runs from (50, 25) to (600, 100), 550 across and 75 down. It leaves a after
    // 50 across, at y = 31.8, and meets the group 100 before its centre, at y = 86.4.
    expect_route(s.r.edge_routes[to_group], {{100, 25.0f + 75.0f * 50.0f / 550.0f}, {500, 100.0f - 75.0f * 100.0f / 550.0f}});
    // Without a box for one end the route is left empty, and an edge without an entry is not given
    // one.
    EXPECT_TRUE(s.r.edge_routes[no_box].empty());
    EXPECT_FALSE(s.r.edge_routes.count(no_entry));
}

// Route ends sit on the drawn outline, not on the box around it.
TEST(AttachRouteEnds, EndsLandOnTheDrawnOutlineNotTheBox) {
    DiagramGraph g;
    LayoutResult r;
    const std::uint32_t diamond = g.add_node(make_node("d", NodeShape::Diamond));
    const std::uint32_t circle = g.add_node(make_node("c", NodeShape::Circle));
    const std::uint32_t document = g.add_node(make_node("doc", NodeShape::Document));
    const std::uint32_t below = g.add_node(make_node("below"));
    const std::uint32_t rounded = g.add_node(make_node("r", NodeShape::RoundedRect));
    const std::uint32_t beside = g.add_node(make_node("beside"));
    r.nodes[diamond] = {0, 0, 100, 100};
    r.nodes[circle] = {200, 200, 100, 100};
    r.nodes[document] = {0, 300, 100, 100};
    r.nodes[below] = {0, 600, 100, 100};
    r.nodes[rounded] = {400, 0, 100, 100};
    r.nodes[beside] = {300, 100, 100, 100};
    const std::uint32_t diagonal = add_edge(g, diamond, circle);
    const std::uint32_t down = add_edge(g, document, below);
    const std::uint32_t corner = add_edge(g, rounded, beside);
    for (std::uint32_t id : {diagonal, down, corner}) r.edge_routes[id] = {};
    attach_route_ends(g, r);

    const Route& d = r.edge_routes[diagonal];
    ASSERT_EQ(d.size(), 2u);
    // |x - 50| + |y - 50| = 50 on the diamond; its box would give (100, 100).
    EXPECT_NEAR(d[0].x, 75.0f, 1e-3f);
    EXPECT_NEAR(d[0].y, 75.0f, 1e-3f);
    // On the circle of radius 50 round (250, 250); its box would give (200, 200).
    EXPECT_NEAR(glm::length(d[1] - glm::vec2(250, 250)), 50.0f, 1e-3f);
    EXPECT_NEAR(d[1].x, d[1].y, 1e-3f);

    // The document's wavy bottom lies above its box's bottom edge.
    const Route& v = r.edge_routes[down];
    ASSERT_EQ(v.size(), 2u);
    EXPECT_NEAR(v[0].x, 50.0f, 1e-3f);
    // The box's bottom edge is y = 400; the two bounds only ask for a point a little above it, not
    // for an exact height of the wave.
    EXPECT_GT(v[0].y, 360.0f);
    EXPECT_LT(v[0].y, 399.0f);

    // Toward its corner a rounded box is left on the rounding, inside the corner.
    const Route& c = r.edge_routes[corner];
    ASSERT_EQ(c.size(), 2u);
    // The centres are (450, 50) and (350, 150), so the line falls one down for each step left; the
    // point must keep to it.
    EXPECT_NEAR(c[0].x - 450.0f, -(c[0].y - 50.0f), 1e-3f);
    EXPECT_GT(glm::length(c[0] - glm::vec2(400, 100)), 0.5f);
    EXPECT_GT(c[0].x, 400.0f);
}

TEST(FitRouteEnds, EndsMeetTheOutlines) {
    Scene s;
    const auto& a = *s.g.find_node(s.a);
    const auto& circle = *s.g.find_node(s.circle);
    const ui2::Rect abox{0, 0, 100, 50}, cbox{300, 200, 50, 50};
    // Box ends stay where they are; the circle end moves onto the arc.
    Route r{{50, 50}, {50, 100}, {310, 100}, {310, 200}};
    fit_route_ends(a, abox, circle, cbox, r);
    // x = 310 is 15 left of the centre (325, 225); with radius 25 the arc there is sqrt(625 - 225)
    // = 20 above the centre, so the end moves from y = 200 to 205.
    expect_route(r, {{50, 50}, {50, 100}, {310, 100}, {310, 225.0f - std::sqrt(625.0f - 225.0f)}});
    Route one{{5, 5}};
    fit_route_ends(a, abox, circle, cbox, one);
    expect_route(one, {{5, 5}});
}

TEST(FitRouteEnds, InterfaceCircleEnds) {
    const auto box_node = make_node("w");
    const auto lollipop = interface_node("i");
    const ui2::Rect wide{0, 0, 200, 50};
    const ui2::Rect narrow{0, 0, 90, 50};
    const ui2::Rect circle_box{80, 200, 40, 40};  // its circle: (92, 212) to (108, 228), centre (100, 220)

    struct Case {
        const char* what;
        ui2::Rect source_box;
        Route route;
        Route expected;
    };
    // The line x = 100 through the circle's centre is the target. The wide box spans it, so the
    // whole drop can move there; the narrow one ends at x = 90, so the route keeps x = 50 and
    // crosses over at y = (50 + 200) / 2 = 125. With a horizontal segment before the end, that
    // segment is cut back to x = 100 instead.
    const Case cases[] = {
        {"a straight drop within the wide box moves onto the circle's centre line", wide, {{60, 50}, {60, 200}},
         {{100, 50}, {100, 212}}},
        {"a vertical end that misses the circle bends at half height", narrow, {{50, 50}, {50, 200}},
         {{50, 50}, {50, 125}, {100, 125}, {100, 212}}},
        {"after a horizontal segment the end segment shifts instead", wide, {{60, 50}, {60, 100}, {130, 100}, {130, 200}},
         {{60, 50}, {60, 100}, {100, 100}, {100, 212}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Route r = c.route;
        fit_route_ends(box_node, c.source_box, lollipop, circle_box, r);
        expect_route(r, c.expected);
    }
}

TEST(BendEndToward, BothEndsBothAxes) {
    struct Case {
        const char* what;
        Route route;
        RouteEnd end;
        bool horizontal;
        // The coordinate the end segment has to take: its y when horizontal, its x when vertical.
        float c;
        Route expected;
    };
    // An end with no crosswise segment beside it needs a step at the middle of the run: from x =
    // 30 to x = 0 at y = 50 in the first case. Where such a segment exists, its length absorbs the
    // shift and no points are added.
    const Case cases[] = {
        {"vertical start gets two bends", {{0, 0}, {0, 100}}, RouteEnd::Start, false, 30, {{30, 0}, {30, 50}, {0, 50}, {0, 100}}},
        {"horizontal end gets two bends", {{0, 0}, {100, 0}}, RouteEnd::End, true, 40, {{0, 0}, {50, 0}, {50, 40}, {100, 40}}},
        {"vertical end after a horizontal segment shifts", {{0, 0}, {50, 0}, {50, 100}}, RouteEnd::End, false, 70,
         {{0, 0}, {70, 0}, {70, 100}}},
        {"horizontal start before a vertical segment shifts", {{0, 0}, {50, 0}, {50, 100}}, RouteEnd::Start, true, 20,
         {{0, 20}, {50, 20}, {50, 100}}},
        {"one point is left alone", {{1, 1}}, RouteEnd::Start, true, 5, {{1, 1}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Route r = c.route;
        bend_end_toward(r, c.end, c.horizontal, c.c);
        expect_route(r, c.expected);
    }
}

}  // namespace
