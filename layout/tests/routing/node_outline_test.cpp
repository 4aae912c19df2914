/*
 * Checks where an edge should end on a node's drawn outline rather than on its bounding box.
 * outline_point_toward works from the node's centre toward a target, while outline_entry_point
 * follows a ray coming from outside and answers only where the outline departs from the box. Both
 * are tried on polygons, circles, rounded shapes and free path outlines, and the lower-level
 * helpers are then given degenerate input. Most expected points are worked out by hand from one
 * 100 by 40 box; for free paths the tests check geometric properties or the flattened drawn
 * outline instead.
 */
#include "layout/routing/node_outline.hpp"

#include <gtest/gtest.h>

#include <cmath>
#include <optional>

#include <glm/geometric.hpp>

#include "diagram/node_geometry.hpp"
#include "diagram/render/path_shape.hpp"
#include "routing_graphs.hpp"

namespace {

using namespace diagram::layout;
using diagram::NodeShapeGeometry;
using diagram::ShapeOutline;
using diagram::layout::testing::interface_node;
using diagram::layout::testing::make_node;
using model::NodeShape;

constexpr float kTol = 1e-3f;

// A macro rather than a function, so a failure reports the line of the test that used it. The
// do/while wrapper makes it one statement, which lets it follow a bare if. The point argument is
// evaluated twice, so it should have no side effects.
#define EXPECT_POINT(p, ex, ey)          \
    do {                                 \
        EXPECT_NEAR((p).x, (ex), kTol);  \
        EXPECT_NEAR((p).y, (ey), kTol);  \
    } while (0)

// Centre (50, 20) and half size (50, 20); the circle cases use the smaller half size, 20, as
// radius.
const ui2::Rect kBox{0.0f, 0.0f, 100.0f, 40.0f};

TEST(ShapePolygon, CornersOfEveryPolygonKind) {
    struct Case {
        ShapeOutline kind;
        std::vector<glm::vec2> corners;
    };
    // h = 40: slant 0.3 gives m = 12, k = 6; 0.25 gives m = 10.
    const Case cases[] = {
        {ShapeOutline::Diamond, {{50, 0}, {100, 20}, {50, 40}, {0, 20}}},
        {ShapeOutline::Hexagon, {{0, 20}, {10, 0}, {90, 0}, {100, 20}, {90, 40}, {10, 40}}},
        {ShapeOutline::Asymmetric, {{10, 20}, {0, 0}, {100, 0}, {100, 40}, {0, 40}}},
        {ShapeOutline::Trapezoid, {{12, 0}, {88, 0}, {100, 40}, {0, 40}}},
        {ShapeOutline::TrapezoidInv, {{0, 0}, {100, 0}, {88, 40}, {12, 40}}},
        {ShapeOutline::Parallelogram, {{6, 0}, {106, 0}, {94, 40}, {-6, 40}}},
        {ShapeOutline::ParallelogramInv, {{-6, 0}, {94, 0}, {106, 40}, {6, 40}}},
        {ShapeOutline::Triangle, {{50, 0}, {100, 40}, {0, 40}}},
        {ShapeOutline::TriangleInv, {{0, 0}, {100, 0}, {50, 40}}},
        {ShapeOutline::NotchedRect, {{10, 0}, {100, 0}, {100, 40}, {0, 40}, {0, 10}}},
        {ShapeOutline::SlopedRect, {{0, 12}, {100, 0}, {100, 40}, {0, 40}}},
        {ShapeOutline::NotchedPentagon, {{10, 0}, {90, 0}, {100, 10}, {100, 40}, {0, 40}, {0, 10}}},
        {ShapeOutline::Rectangle, {}},
        {ShapeOutline::Circle, {}},
        {ShapeOutline::Path, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(static_cast<int>(c.kind));
        NodeShapeGeometry g;
        g.outline = c.kind;
        g.box = kBox;
        const ShapePolygon polygon = shape_polygon(g);
        // Fatal on mismatch, because the loop below indexes the corners by the expected count. The
        // kinds without straight-sided corners, and the plain rectangle, must report a count of 0.
        ASSERT_EQ(polygon.count, c.corners.size());
        for (std::size_t i = 0; i < c.corners.size(); ++i) EXPECT_POINT(polygon.corners[i], c.corners[i].x, c.corners[i].y);
    }
    // A cap ratio set on the geometry replaces the default slant: 0.5 * 40 = 20, where the table
    // above has 12 for the same corner.
    NodeShapeGeometry slanted;
    slanted.outline = ShapeOutline::Trapezoid;
    slanted.box = kBox;
    slanted.cap_ratio = 0.5f;
    EXPECT_POINT(shape_polygon(slanted).corners[0], 20.0f, 0.0f);
}

TEST(OutlinePointToward, EachOutlineRule) {
    struct Case {
        const char* what;
        diagram::DiagramNode node;
        ui2::Rect box;
        glm::vec2 target;
        glm::vec2 expected;
    };
    // The diagonal rectangle case runs from (50, 20) along (100, 50). The right side is reached at
    // 50 / 100 = 0.5 and the bottom at 20 / 50 = 0.4, so the smaller factor wins and gives (90,
    // 40). The parallelogram's left side runs from (6, 0) to (-6, 40), which is x = 0 at mid
    // height. A target inside the diamond crosses no side, so the centre is the answer. The
    // interface circle has radius 8 whatever the box, hence 50 - 8 = 42.
    const Case cases[] = {
        {"rectangle, straight up", make_node("a"), kBox, {50, -100}, {50, 0}},
        {"rectangle, to the right", make_node("a"), kBox, {300, 20}, {100, 20}},
        {"rectangle, diagonal out through the bottom", make_node("a"), kBox, {150, 70}, {90, 40}},
        {"rectangle, target at the centre", make_node("a"), kBox, {50, 20}, {50, 20}},
        {"rounded box clips as its box", make_node("a", NodeShape::RoundedRect), kBox, {150, 70}, {90, 40}},
        {"bar gives its centre", make_node("a", NodeShape::Bar), kBox, {500, 500}, {50, 20}},
        {"circle uses the smaller half size", make_node("a", NodeShape::Circle), kBox, {50, 100}, {50, 40}},
        {"circle to the side", make_node("a", NodeShape::Circle), kBox, {200, 20}, {70, 20}},
        {"ellipse", make_node("a", NodeShape::Ellipse), kBox, {200, 20}, {100, 20}},
        {"diamond toward a far target", make_node("a", NodeShape::Diamond), kBox, {50, -100}, {50, 0}},
        {"diamond, diagonal", make_node("a", NodeShape::Diamond), {0, 0, 100, 100}, {100, 100}, {75, 75}},
        {"target inside a diamond gives the centre", make_node("a", NodeShape::Diamond), kBox, {50, 10}, {50, 20}},
        {"parallelogram reaches beyond the box", make_node("a", NodeShape::Parallelogram), kBox, {-200, 20},
         {-0.0f, 20}},
        {"cylinders keep their box", make_node("a", NodeShape::Cylinder), kBox, {50, 300}, {50, 40}},
        {"interface circle is 16 wide", interface_node("i"), {0, 0, 100, 100}, {50, -100}, {50, 42}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const glm::vec2 p = outline_point_toward(c.node, c.box, c.target);
        EXPECT_POINT(p, c.expected.x, c.expected.y);
    }
}

// Path shapes meet their drawn outline: the cloud's lobes and the
// document's wave lie inside the box.
TEST(OutlinePointToward, PathShapesMeetTheirDrawnOutline) {
    struct Case {
        NodeShape shape;
        glm::vec2 target;
    };
    const Case cases[] = {{NodeShape::Cloud, {50, 300}}, {NodeShape::Cloud, {300, 120}}, {NodeShape::Document, {100, 60}}};
    for (const Case& c : cases) {
        SCOPED_TRACE(static_cast<int>(c.shape));
        const diagram::DiagramNode node = make_node("a", c.shape);
        const glm::vec2 p = outline_point_toward(node, kBox, c.target);
        // The arguments are centre, half size and target. This is the point a plain rectangle
        // would give, used below as the answer that a path shape must not return.
        const glm::vec2 box_point = box_boundary_point({50, 20}, {50, 20}, c.target);
        EXPECT_GT(glm::length(p - box_point), 0.5f) << p.x << "," << p.y;
        // On the line from the centre toward the target, inside the box.
        const glm::vec2 d = glm::normalize(c.target - glm::vec2(50, 20));
        const glm::vec2 rel = p - glm::vec2(50, 20);
        // With d of unit length, this cross product is the distance of the point from the line
        // through the centre and the target. It is also 0 on the far side of the centre, which is
        // why the dot product below has to be positive.
        EXPECT_NEAR(rel.x * d.y - rel.y * d.x, 0.0f, 1e-3f);
        EXPECT_GT(rel.x * d.x + rel.y * d.y, 0.0f);
        // Both points lie on the same ray from the centre, so comparing their lengths is enough to
        // show that the outline point is not outside the box.
        EXPECT_LE(glm::length(rel), glm::length(box_point - glm::vec2(50, 20)) + 1e-3f);
    }
}

// Seen from an outside target, an edge meets a path outline where it first
// reaches it: not at the hourglass's waist, the bolt's inner zigzag or the
// person's neck.
TEST(OutlinePointToward, PathOutlinesAreMetFromTheTargetSide) {
    const ui2::Rect box{0.0f, 0.0f, 100.0f, 60.0f};
    struct Case {
        NodeShape shape;
        glm::vec2 target;
    };
    const Case cases[] = {{NodeShape::Hourglass, {107, 221}},      {NodeShape::Hourglass, {40, -300}},
                          {NodeShape::LightningBolt, {176, 184}}, {NodeShape::LightningBolt, {-76, -124}},
                          {NodeShape::Person, {226, 124}},        {NodeShape::Cloud, {50, 300}}};
    for (const Case& c : cases) {
        SCOPED_TRACE(static_cast<int>(c.shape));
        const diagram::DiagramNode node = make_node("a", c.shape);
        // Built from the same node geometry by the rendering code, so the check is made against
        // the drawn shape and not against the function under test.
        const ui2::VectorPath outline = diagram::render::flatten_path_shape_outline(diagram::node_geometry(node, box));
        const glm::vec2 p = outline_point_toward(node, box, c.target);
        EXPECT_TRUE(outline.contains(p)) << p.x << "," << p.y;
        // The centre is the fallback answer when no crossing is found, and it can itself lie
        // within the outline. Without this check such a fallback could pass the test above.
        EXPECT_GT(glm::length(p - glm::vec2(50, 30)), 1.0f) << "the centre is no end";
        // Walks from the found point to the target in 100 steps. A sample inside the node means
        // the edge would enter it again, so the point was not the first one met from the target's
        // side. Samples within 0.01 of the point are let through, as they may still touch the
        // border.
        for (int k = 1; k <= 100; ++k) {
            const glm::vec2 q = p + (c.target - p) * (static_cast<float>(k) / 100.0f);
            ASSERT_FALSE(outline.contains(q) && glm::length(q - p) > 0.01f) << "the edge crosses the node at " << k;
        }
    }
}

// A cylinder's ends are its curved caps: an edge meets them, not the box.
TEST(OutlineEntryPoint, CylinderCapsAnswer) {
    const ui2::Rect box{0.0f, 0.0f, 100.0f, 60.0f};
    const float depth = 50.0f / 4.5f;     // the cap's depth for a box 100 wide
    // The cap is half an ellipse with half width 50. At 30 from the middle its height is sqrt(1 -
    // 0.6 * 0.6) = 0.8 of the depth, so it falls short of the apex by 0.2 * 11.11, about 2.22. The
    // bottom case therefore expects y near 57.78 and the top case y near 2.22.
    const float rise = depth * (1 - 0.8f);  // at 30 from the middle the cap rises by this from its apex
    struct Case {
        const char* what;
        NodeShape shape;
        glm::vec2 from, to;
        glm::vec2 expected;
    };
    const Case cases[] = {
        {"bottom cap off the middle", NodeShape::Cylinder, {20, 200}, {20, 60}, {20, 60 - rise}},
        {"top cap off the middle", NodeShape::Cylinder, {80, -200}, {80, 0}, {80, rise}},
        {"bottom cap at its apex", NodeShape::Cylinder, {50, 200}, {50, 60}, {50, 60}},
        {"straight side", NodeShape::Cylinder, {-50, 30}, {0, 30}, {0, 30}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const std::optional<glm::vec2> p = outline_entry_point(make_node("a", c.shape), box, c.from, c.to);
        ASSERT_TRUE(p);
        // Looser than kTol, yet far below the 2.22 between cap and box, so an answer on the box
        // edge would still fail the off-middle cases.
        EXPECT_NEAR(p->x, c.expected.x, 0.1f);
        EXPECT_NEAR(p->y, c.expected.y, 0.1f);
    }
    // Toward a target, the end lies on the line to it and on the bottom cap.
    const glm::vec2 p = outline_point_toward(make_node("a", NodeShape::Cylinder), box, {20, 300});
    const glm::vec2 rel = p - glm::vec2(50, 30);
    const glm::vec2 d = glm::normalize(glm::vec2(20, 300) - glm::vec2(50, 30));
    EXPECT_NEAR(rel.x * d.y - rel.y * d.x, 0.0f, 1e-3f);
    EXPECT_GT(p.y, 60.0f - depth);
    EXPECT_LT(p.y, 60.0f - 0.05f);
}

TEST(OutlineEntryPoint, PathShapeEntryIsOnTheOutline) {
    const diagram::DiagramNode cloud = make_node("a", NodeShape::Cloud);
    const std::optional<glm::vec2> p = outline_entry_point(cloud, kBox, {50, 300}, {50, 20});
    ASSERT_TRUE(p);
    EXPECT_NEAR(p->x, 50.0f, 1e-3f);
    EXPECT_LT(p->y, 40.0f - 0.5f);
    // The ray above was aimed at the box's centre, so both functions work on the same line from
    // opposite ends and must find the same point.
    const glm::vec2 toward = outline_point_toward(cloud, kBox, {50, 300});
    EXPECT_NEAR(toward.x, p->x, 1e-3f);
    EXPECT_NEAR(toward.y, p->y, 1e-3f);
}

TEST(OutlineEntryPoint, OnlyCurvedAndSlantedPartsAnswer) {
    struct Case {
        const char* what;
        diagram::DiagramNode node;
        ui2::Rect box;
        glm::vec2 from, to;
        std::optional<glm::vec2> expected;
    };
    // The radius is set explicitly on both nodes: 10 gives corner arcs to hit, while 0 leaves
    // nothing but straight sides and so no answer.
    auto rounded = make_node("r", NodeShape::RoundedRect);
    rounded.corner_radius = 10.0f;
    auto unrounded = make_node("r", NodeShape::RoundedRect);
    unrounded.corner_radius = 0.0f;
    // An empty result means the outline adds nothing to the box point. The second point only gives
    // the direction: the circle case from the side aims at (0, 20) but is answered beyond it, at
    // 50 - 20 = 30. The stadium's left arc has centre (20, 20) and radius 20, so at y = 30 it lies
    // at 20 - sqrt(400 - 100), about 2.68. The rounded corner has centre (10, 10) and radius 10,
    // so at x = 5 it lies at 10 - sqrt(100 - 25), about 1.34.
    const Case cases[] = {
        {"rectangle never", make_node("a"), kBox, {50, -50}, {50, 0}, std::nullopt},
        {"circle from above", make_node("c", NodeShape::Circle), kBox, {50, -50}, {50, 0}, glm::vec2(50, 0)},
        {"circle from the side beyond the point", make_node("c", NodeShape::Circle), kBox, {-50, 20}, {0, 20},
         glm::vec2(30, 20)},
        {"ray that misses the circle", make_node("c", NodeShape::Circle), kBox, {-50, -50}, {0, -50}, std::nullopt},
        {"from inside the ellipse", make_node("e", NodeShape::Ellipse), kBox, {50, 20}, {100, 20}, std::nullopt},
        {"stadium through a straight side", make_node("s", NodeShape::Stadium), kBox, {50, -50}, {50, 0},
         std::nullopt},
        {"stadium at the tip of its arc, where the box point holds", make_node("s", NodeShape::Stadium), kBox, {-50, 20},
         {0, 20}, std::nullopt},
        {"stadium arc below the middle", make_node("s", NodeShape::Stadium), kBox, {-50, 30}, {0, 30},
         glm::vec2(20.0f - std::sqrt(300.0f), 30)},
        {"rounded corner", rounded, kBox, {5, -50}, {5, 0}, glm::vec2(5, 10.0f - std::sqrt(75.0f))},
        {"rounded box, straight side", rounded, kBox, {50, -50}, {50, 0}, std::nullopt},
        {"rounded box without radius", unrounded, kBox, {5, -50}, {5, 0}, std::nullopt},
        {"diamond, slanted side", make_node("d", NodeShape::Diamond), {0, 0, 100, 100}, {-100, -100}, {0, 0},
         glm::vec2(25, 25)},
        {"diamond, from inside the box", make_node("d", NodeShape::Diamond), kBox, {10, 10}, {0, 0}, std::nullopt},
        {"zero-length ray", make_node("c", NodeShape::Circle), kBox, {50, -50}, {50, -50}, std::nullopt},
        {"interface circle", interface_node("i"), {0, 0, 100, 100}, {50, -50}, {50, 0}, glm::vec2(50, 42)},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const std::optional<glm::vec2> p = outline_entry_point(c.node, c.box, c.from, c.to);
        // Must stop the case on mismatch, since the next line reads the expected value whenever a
        // point was returned.
        ASSERT_EQ(p.has_value(), c.expected.has_value());
        if (p) EXPECT_POINT(*p, c.expected->x, c.expected->y);
    }
}

TEST(OutlineBuildingBlocks, DegenerateInputGivesTheCentreOrNone) {
    // A box or ellipse without extent, or a target equal to the centre, leaves no boundary point
    // to compute, so the centre comes back.
    EXPECT_POINT(box_boundary_point({5, 5}, {0, 0}, {10, 5}), 5, 5);
    EXPECT_POINT(ellipse_boundary_point({5, 5}, {0, 0}, {10, 5}), 5, 5);
    EXPECT_POINT(ellipse_boundary_point({5, 5}, {3, 3}, {5, 5}), 5, 5);
    // An ellipse with a zero half width cannot be entered, and a zero direction in the next call
    // defines no ray. Both give no value rather than a division by zero.
    EXPECT_FALSE(ray_ellipse_entry({0, 0}, {0, 5}, {-10, 0}, {1, 0}));
    EXPECT_FALSE(ray_ellipse_entry({0, 0}, {5, 5}, {-10, 0}, {0, 0}));
    const glm::vec2 corners[] = {{0, 0}, {10, 0}};
    // The count of 1 is deliberate: one corner makes no side, so the segment's start point is
    // returned.
    EXPECT_POINT(nearest_polygon_crossing(corners, 1, {3, 3}, {20, 20}), 3, 3);
    // The edge the segment runs along is parallel and skipped; the bottom edge is crossed.
    const glm::vec2 square[] = {{0, 0}, {10, 0}, {10, 10}, {0, 10}};
    // The crossing is at (0, 10), the very end of the bottom edge, so the end points of an edge
    // count as hits.
    EXPECT_POINT(nearest_polygon_crossing(square, 4, {0, 5}, {0, 50}), 0, 10);
    // Ordered comparisons with NaN are false, so a size check passes or fails depending on how it
    // is phrased. For the entry point the required outcome is no value.
    const float nan = std::nanf("");
    const diagram::DiagramNode circle = make_node("c", NodeShape::Circle);
    const glm::vec2 p = outline_point_toward(circle, {0, 0, nan, 10}, {100, 100});
    (void)p;  // no crash; nothing meaningful to compare
    EXPECT_FALSE(outline_entry_point(circle, {0, 0, nan, nan}, {-10, 0}, {0, 0}));
}

}  // namespace
