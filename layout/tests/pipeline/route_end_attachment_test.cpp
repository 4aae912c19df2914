/*
 * Checks the pass that fits route ends to node borders. It takes a finished layout, adds short
 * stubs at the ends, and writes the face met at each end into the edge-end map if one is given.
 * Shapes decide how an oblique entry is treated, and edges can be left out through a skip set.
 * Both fixed boxes are 100 by 40, one above the other, so expected points can be read from their
 * borders at y = 40 and y = 300.
 */
#include "layout/pipeline/route_end_attachment.hpp"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

using diagram::layout::BoxSide;
using diagram::layout::EdgeEndMap;
using diagram::layout::EdgeEnds;
using diagram::layout::LayoutResult;
using diagram::layout::NodeShapeMap;
using diagram::layout::RoutePoints;
using model::NodeShape;

// The two faces are the values expected after the call. Where target_face equals the Right set
// beforehand and the route does not enter the right side, no face was recorded.
struct Case {
    std::string name;
    RoutePoints route;
    NodeShape target_shape;
    RoutePoints expected;
    BoxSide source_face;
    BoxSide target_face;
};

// Source (0, 0) 100 by 40 above target (0, 300) 100 by 40.
LayoutResult two_boxes() {
    LayoutResult layout;
    layout.nodes[1] = {0, 0, 100, 40, 0};
    layout.nodes[2] = {0, 300, 100, 40, 0};
    return layout;
}

TEST(RouteEndAttachment, StubsAndFacesAtBothEnds) {
    // Faces start as Left/Right so that a recorded face shows.
    const std::vector<Case> cases = {
        {"first segment 10 long: 4-unit stub", {{50, 40}, {50, 50}, {50, 300}}, NodeShape::Rect,
         {{50, 40}, {50, 44}, {50, 50}, {50, 300}}, BoxSide::Bottom, BoxSide::Top},
        {"first segment 100 long: 7.5-unit stub", {{50, 40}, {50, 140}, {50, 300}}, NodeShape::Rect,
         {{50, 40}, {50, 47.5f}, {50, 140}, {50, 300}}, BoxSide::Bottom, BoxSide::Top},
        {"first segment along the top side is dropped",
         {{20, 0}, {60, 0}, {60, -30}, {150, -30}, {150, 320}, {100, 320}}, NodeShape::Rect,
         {{60, 0}, {60, -7.5f}, {60, -30}, {150, -30}, {150, 320}, {100, 320}}, BoxSide::Top, BoxSide::Right},
        {"oblique entry: a 20-unit stub", {{50, 40}, {50, 200}, {90, 300}}, NodeShape::Rect,
         {{50, 40}, {50, 47.5f}, {50, 200}, {90, 280}, {90, 300}}, BoxSide::Bottom, BoxSide::Top},
        {"oblique entry into a diamond: 26", {{50, 40}, {50, 200}, {90, 300}}, NodeShape::Diamond,
         {{50, 40}, {50, 47.5f}, {50, 200}, {90, 274}, {90, 300}}, BoxSide::Bottom, BoxSide::Top},
        {"end strictly inside its target stays", {{50, 40}, {50, 320}}, NodeShape::Rect,
         {{50, 40}, {50, 47.5f}, {50, 320}}, BoxSide::Bottom, BoxSide::Right},
        {"a bar target keeps its end", {{50, 40}, {50, 200}, {90, 300}}, NodeShape::Bar,
         {{50, 40}, {50, 47.5f}, {50, 200}, {90, 300}}, BoxSide::Bottom, BoxSide::Right},
    };
    // A stub at the start is 4 units for a 10-unit segment but stops at 7.5 for 100, so it does
    // not keep growing with length. At the end, an oblique entry at (90, 300) gets a point
    // straight above it: (90, 280) for a rectangle, (90, 274) for a diamond. An end inside the box
    // or at a bar gets no such point.
    for (const Case& c : cases) {
        LayoutResult layout = two_boxes();
        layout.edge_routes[1] = c.route;
        EdgeEndMap ends = {{1, EdgeEnds{1, 2, BoxSide::Left, BoxSide::Right}}};
        const NodeShapeMap shapes = {{1, NodeShape::Rect}, {2, c.target_shape}};
        diagram::layout::attach_route_ends_to_outlines(layout, layout.nodes, {}, &ends, shapes);
        EXPECT_EQ(layout.edge_routes[1], c.expected) << c.name;
        EXPECT_EQ(ends[1].source_face, c.source_face) << c.name;
        EXPECT_EQ(ends[1].target_face, c.target_face) << c.name;
    }
}

TEST(RouteEndAttachment, RightAngleEntryRecordsOnlyTheFace) {
    LayoutResult layout = two_boxes();
    layout.edge_routes[1] = {{50, 270}, {50, 300}};
    layout.nodes[1] = {0, 200, 100, 40, 0};  // the first point is off its border: only the target end counts
    EdgeEndMap ends = {{1, EdgeEnds{1, 2, BoxSide::Left, BoxSide::Right}}};
    diagram::layout::attach_route_ends_to_outlines(layout, layout.nodes, {}, &ends,
                                                   {{1, NodeShape::Rect}, {2, NodeShape::Rect}});
    // The last segment already meets the top side at a right angle, so no point is added at the
    // target.
    EXPECT_EQ(layout.edge_routes[1], (RoutePoints{{50, 270}, {50, 300}}));
    EXPECT_EQ(ends[1].target_face, BoxSide::Top);
    EXPECT_EQ(ends[1].source_face, BoxSide::Left);
}

TEST(RouteEndAttachment, SkipsLoopsListedEdgesAndUnknownShapes) {
    LayoutResult layout = two_boxes();
    const RoutePoints route = {{50, 40}, {50, 140}, {50, 300}};
    // All four edges share one route, so a difference afterwards can come just from their ends,
    // the skip set or the shapes.
    layout.edge_routes = {{1, route}, {2, route}, {3, route}, {4, route}};
    EdgeEndMap ends = {{1, {1, 1}}, {2, {1, 2}}, {3, {1, 3}}, {4, {1, 2}}};
    // Node 3 gets a box but no shape, which leaves the missing shape as the reason edge 3 is
    // passed over.
    layout.nodes[3] = {0, 300, 100, 40, 0};
    diagram::layout::attach_route_ends_to_outlines(layout, layout.nodes, {2}, &ends,
                                                   {{1, NodeShape::Rect}, {2, NodeShape::Rect}});
    EXPECT_EQ(layout.edge_routes[1], route);  // self-loop
    EXPECT_EQ(layout.edge_routes[2], route);  // skipped
    EXPECT_EQ(layout.edge_routes[3], route);  // node 3 has no shape
    // The three points become four because a stub is added at the start; the straight entry at the
    // target adds none.
    EXPECT_EQ(layout.edge_routes[4].size(), 4u);
}

TEST(RouteEndAttachment, WithoutEndsTheNearestCentresStandForTheNodes) {
    LayoutResult layout = two_boxes();
    layout.edge_routes[1] = {{50, 40}, {50, 140}, {50, 300}};
    // The start (50, 40) is 20 from the centre of node 1 and 280 from that of node 2, so node 1 is
    // taken as the source. The end (50, 300) picks node 2 in the same way.
    diagram::layout::attach_route_ends_to_outlines(layout, layout.nodes, {}, nullptr,
                                                   {{1, NodeShape::Rect}, {2, NodeShape::Rect}});
    EXPECT_EQ(layout.edge_routes[1], (RoutePoints{{50, 40}, {50, 47.5f}, {50, 140}, {50, 300}}));
}

}  // namespace
