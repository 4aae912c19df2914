/*
 * Checks where edges meet nodes that are drawn as an icon with a separate label box. The tests go
 * from the inside out: first the choice of a single attach point, then the change to one end of a
 * route, and last a whole graph whose stored routes are rewritten in the layout. Both ends of a
 * route follow the same rules, so one result is also checked in reverse.
 */
#include "diagram/render/icon_attach.hpp"

#include <gtest/gtest.h>

#include <vector>

#include "diagram/graph.hpp"
#include "diagram/layout/layout_result.hpp"
#include "diagram/layout/text_metrics.hpp"

namespace {

using diagram::render::IconNodeAnchor;

// An 80 x 80 icon with its label box below it.
IconNodeAnchor icon_over_label(bool circle = false) {
    // The icon covers 0 to 80 on both axes, the label x 10 to 70 and y 90 to 110. That leaves a
    // gap from y 80 to 90 which belongs to neither.
    return {1, {0, 0, 80, 80}, {10, 90, 60, 20}, circle};
}

void expect_near(glm::vec2 got, glm::vec2 want) {
    // The tolerance leaves room for expected values written as rounded decimals, such as 74.64.
    EXPECT_NEAR(got.x, want.x, 0.01f);
    EXPECT_NEAR(got.y, want.y, 0.01f);
}

TEST(IconAttachPoint, PicksTheNearerOfIconAndLabel) {
    struct Case {
        glm::vec2 end;
        glm::vec2 neighbour;
        bool circle;
        glm::vec2 expected;
    };
    // The circle has its centre at 40, 40 and radius 40, so at y 20 its edge is sqrt(1600 - 400) =
    // 34.64 to the right, at x 74.64. In the last case y 500 is far below the label, so the point
    // slides to 110 - 2 = 108 on its left side.
    const Case cases[] = {
        {{200, 40}, {300, 40}, false, {80, 40}},       // the icon's right side
        {{200, 95}, {300, 95}, false, {70, 95}},       // the label's right side
        {{200, 20}, {300, 20}, true, {74.64f, 20}},    // on the circle
        {{40, 200}, {40, 300}, false, {40, 110}},      // from below: the label's bottom
        {{40, -50}, {40, -150}, false, {40, 0}},       // from above: the icon's top
        {{-100, 500}, {-200, 500}, false, {10, 108}},  // corners stay 2 clear
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.end.x << "," << c.end.y);
        expect_near(diagram::render::icon_attach_point(icon_over_label(c.circle), c.end, c.neighbour), c.expected);
    }
    // With neither an icon nor a label area there is nothing to attach to, and the end comes back
    // unchanged.
    const IconNodeAnchor empty{1, {}, {}, false};
    expect_near(diagram::render::icon_attach_point(empty, {5, 6}, {50, 6}), {5, 6});
}

TEST(AttachRouteEnd, AnEndPushedOffItsLineGetsAJog) {
    // The route starts at y 85, in the gap between icon and label. The nearest point is on the
    // icon's right side at y 78, 2 clear of the corner, so the first segment can no longer be one
    // level line. The jog back to y 85 is placed a third of the way along it, at 100 + 100 / 3 =
    // 133.333.
    std::vector<glm::vec2> route{{100, 85}, {200, 85}, {200, 300}};
    diagram::render::attach_route_end(route, icon_over_label(), true);
    const std::vector<glm::vec2> expected{{80, 78}, {133.333f, 78}, {133.333f, 85}, {200, 85}, {200, 300}};
    ASSERT_EQ(route.size(), expected.size());
    for (std::size_t i = 0; i < route.size(); ++i) expect_near(route[i], expected[i]);

    // The flag tells which end to attach: true for the first point, false for the last. The result
    // must mirror the one above.
    std::vector<glm::vec2> reversed{{200, 300}, {200, 85}, {100, 85}};
    diagram::render::attach_route_end(reversed, icon_over_label(), false);
    ASSERT_EQ(reversed.size(), expected.size());
    for (std::size_t i = 0; i < reversed.size(); ++i) expect_near(reversed[i], expected[expected.size() - 1 - i]);

    // Here y 40 meets the icon's side directly, so the end just slides along its own line and no
    // points are added.
    std::vector<glm::vec2> on_line{{100, 40}, {200, 40}, {200, 300}};
    diagram::render::attach_route_end(on_line, icon_over_label(), true);
    ASSERT_EQ(on_line.size(), 3u);
    expect_near(on_line[0], {80, 40});

    // The first two points coincide, so the segment gives no direction and the end stays where it
    // is.
    std::vector<glm::vec2> zero{{100, 40}, {100, 40}, {200, 40}};
    diagram::render::attach_route_end(zero, icon_over_label(), true);
    EXPECT_EQ(zero.front(), glm::vec2(100, 40));
    std::vector<glm::vec2> single{{100, 40}};
    diagram::render::attach_route_end(single, icon_over_label(), true);
    EXPECT_EQ(single.size(), 1u);
}

TEST(AttachEdgesToIcons, AStraightRouteBetweenIconsAtDifferentHeightsBendsAtTheMiddle) {
    diagram::DiagramGraph graph;
    diagram::layout::LayoutResult layout;
    for (std::uint32_t id : {1u, 2u}) {
        diagram::DiagramNode n;
        n.id = id;
        n.shape = model::NodeShape::Rect;
        diagram::NodeMedia media;
        media.source = "database";
        media.is_icon = 1;
        media.form = diagram::IconForm::Square;
        media.show_label = 0;
        n.media = media;
        graph.nodes.push_back(n);
    }
    layout.nodes[1] = {0, 0, 80, 80, 0};
    layout.nodes[2] = {300, 40, 80, 120, 0};
    diagram::DiagramEdge e;
    e.id = 5;
    e.from = 1;
    e.to = 2;
    graph.edges.push_back(e);
    // Routes are stored under the edge's id, not its position in the edge list.
    layout.edge_routes[5] = {{80, 40}, {300, 40}};
    diagram::render::attach_edges_to_icons(graph, layout, diagram::layout::default_thread_metrics(), nullptr);
    const auto& route = layout.edge_routes[5];
    // Two ends and two bends: level, then vertical, then level again. The route had a single
    // segment, so both ends share it and the vertical part lies halfway between them, unlike the
    // jog at a third when one end is attached.
    ASSERT_EQ(route.size(), 4u);
    EXPECT_FLOAT_EQ(route[1].x, route[2].x);
    EXPECT_FLOAT_EQ(route[1].x, (route[0].x + route[3].x) / 2);
    EXPECT_FLOAT_EQ(route[0].y, route[1].y);
    EXPECT_FLOAT_EQ(route[2].y, route[3].y);
    // Rules out a route that has four points but is still a straight line.
    EXPECT_NE(route[0].y, route[3].y);
}

}  // namespace
