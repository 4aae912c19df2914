/*
 * Checks how a diagram node becomes drawable geometry and how much room it asks for. A node's
 * shape, activity role, stereotypes or element kind choose an outline, the outline is fitted into
 * a layout box, and straight-sided outlines are then turned into polygon corners. Separate cases
 * cover the size rules, the room kept for icons and stereotypes, and bars whose fixed size turns
 * with the flow direction. That direction is looked up through nested subgraphs, so the fixture
 * builds small parent chains, including looped ones.
 */
#include <gtest/gtest.h>

#include "diagram/node_geometry.hpp"
#include "graph_builders.hpp"

namespace diagram {
namespace {

TEST(NodeShapeOutline, TableOfShapes) {
    // The path field tells shapes apart only when the outline is Path; rows with another outline
    // expect the value Document there. Two caps belong to the cylinders, and only the horizontal
    // one sets the last flag. Code 57 has no row of its own and must draw as a plain rectangle.
    struct Case {
        model::NodeShape shape;
        ShapeOutline outline;
        PathShape path;
        std::uint8_t caps;
        std::uint8_t horizontal;
    } cases[] = {
        {model::NodeShape::Rect, ShapeOutline::Rectangle, PathShape::Document, 1, 0},
        {model::NodeShape::RoundedRect, ShapeOutline::RoundedRectangle, PathShape::Document, 1, 0},
        {model::NodeShape::Cylinder, ShapeOutline::Cylinder, PathShape::Document, 2, 0},
        {model::NodeShape::HorizontalCylinder, ShapeOutline::HorizontalCylinder, PathShape::Document, 2, 1},
        {model::NodeShape::TextBlock, ShapeOutline::None, PathShape::Document, 1, 0},
        {model::NodeShape::Connector, ShapeOutline::Circle, PathShape::Document, 1, 0},
        {model::NodeShape::NotchedPentagon, ShapeOutline::NotchedPentagon, PathShape::Document, 1, 0},
        {model::NodeShape::Document, ShapeOutline::Path, PathShape::Document, 1, 0},
        {model::NodeShape::DiskStorage, ShapeOutline::Path, PathShape::DiskStorage, 1, 0},
        {model::NodeShape::SmallCircle, ShapeOutline::Circle, PathShape::Document, 1, 0},
        {model::NodeShape::FramedCircle, ShapeOutline::Path, PathShape::FramedCircle, 1, 0},
        {model::NodeShape::CrossedCircle, ShapeOutline::Path, PathShape::CrossedCircle, 1, 0},
        {model::NodeShape::ForkJoin, ShapeOutline::Rectangle, PathShape::Document, 1, 0},
        {model::NodeShape::Hourglass, ShapeOutline::Path, PathShape::Hourglass, 1, 0},
        {model::NodeShape::Person, ShapeOutline::Path, PathShape::Person, 1, 0},
        {static_cast<model::NodeShape>(57), ShapeOutline::Rectangle, PathShape::Document, 1, 0},
    };
    for (const Case& c : cases) {
        DiagramNode n;
        n.shape = c.shape;
        OutlineChoice o = node_outline(n);
        EXPECT_EQ(o.outline, c.outline) << int(c.shape);
        EXPECT_EQ(o.path, c.path) << int(c.shape);
        EXPECT_EQ(o.cap_count, c.caps) << int(c.shape);
        EXPECT_EQ(o.horizontal, c.horizontal) << int(c.shape);
    }
}

// One activity node setup with its expected outline. The first field is the text printed when the
// row fails.
struct StereotypeCase {
    const char* what;
    std::vector<std::string> stereotypes;
    const char* list_marker;
    ActivityRole role;
    ShapeOutline outline;
    PathShape path;
};

class ActivityStereotypes : public ::testing::TestWithParam<StereotypeCase> {};

// The reference returned by ensure_activity_info points into the node, so the stereotypes, list
// marker and role must be written through it before outline() is asked. Starting from Rect
// matters, since Rectangle is the answer expected when no stereotype applies.
TEST_P(ActivityStereotypes, PlainActionsTakeTheirStereotypeRow) {
    const StereotypeCase& c = GetParam();
    DiagramNode n;
    n.shape = model::NodeShape::Rect;
    ActivityNodeInfo& info = n.ensure_activity_info();
    info.stereotypes = c.stereotypes;
    info.list_marker = c.list_marker;
    info.role = c.role;
    OutlineChoice o = n.outline();
    EXPECT_EQ(o.outline, c.outline) << c.what;
    EXPECT_EQ(o.path, c.path) << c.what;
}

// Matching ignores capitals and hyphens, so "Send-Signal" finds its row, but
// "acceptevent-acceptevent" finds none. An unknown first stereotype does not stop the search:
// "nothing" is passed over and "load" decides. A list marker or a role switches the stereotypes
// off, which leaves the rectangle.
INSTANTIATE_TEST_SUITE_P(
    Cases, ActivityStereotypes,
    ::testing::Values(
        StereotypeCase{"folded", {"Send-Signal"}, "", ActivityRole::None, ShapeOutline::Path, PathShape::OutputSignal},
        StereotypeCase{"list item", {"sendsignal"}, "-", ActivityRole::None, ShapeOutline::Rectangle, PathShape::Document},
        StereotypeCase{"second wins", {"nothing", "load"}, "", ActivityRole::None, ShapeOutline::ParallelogramInv,
                       PathShape::Document},
        StereotypeCase{"has role", {"input"}, "", ActivityRole::IfCond, ShapeOutline::Rectangle, PathShape::Document},
        StereotypeCase{"too long", {"acceptevent-acceptevent"}, "", ActivityRole::None, ShapeOutline::Rectangle,
                       PathShape::Document},
        StereotypeCase{"procedure", {"PROCEDURE"}, "", ActivityRole::None, ShapeOutline::Subroutine,
                       PathShape::Document}));

TEST(NodeShapeGeometryTest, TerminalsAreCentredCircles) {
    DiagramNode stop, start;
    stop.ensure_activity_info().role = ActivityRole::Stop;
    start.ensure_activity_info().role = ActivityRole::Start;
    ui2::Rect box{10, 20, 40, 30};
    // The stop circle takes the shorter side of the 40 x 30 box as its diameter and is centred: x
    // is 10 + (40 - 30) / 2 = 15, y stays 20.
    NodeShapeGeometry g = node_shape_geometry(stop, box, 4.0f);
    EXPECT_EQ(g.outline, ShapeOutline::Circle);
    EXPECT_EQ(g.box, (ui2::Rect{15, 20, 30, 30}));
    // The start circle is smaller than the stop circle in the same box, with a radius of 13.636
    // against 15.
    float r = terminal_circle_radius(TerminalKind::Start, box);
    EXPECT_NEAR(r, 13.636f, 1e-3f);
    // Compared exactly, so the geometry has to take its width from the same radius and not from a
    // rounded copy.
    EXPECT_EQ(node_shape_geometry(start, box, 4.0f).box.width, 2 * r);
    EXPECT_EQ(stop.outline().outline, ShapeOutline::Circle);
}

// Each outline reports just the parameters it uses; the others stay 0. Apart from the first row,
// the nodes carry a corner radius of 6, and the outlines that are not rounded rectangles must
// still report 0 for it.
TEST(NodeShapeGeometryTest, ParametersByOutline) {
    struct Case {
        model::NodeShape shape;
        float corner_radius;
        float radius, inset, ring_gap;
    } cases[] = {
        {model::NodeShape::RoundedRect, 0.0f, 4.0f, 0, 0},  {model::NodeShape::RoundedRect, 6.0f, 6.0f, 0, 0},
        {model::NodeShape::Subroutine, 6.0f, 0, 8.0f, 0},   {model::NodeShape::DoubleCircle, 6.0f, 0, 0, 5.0f},
        {model::NodeShape::LinedDocument, 6.0f, 0, 8.0f, 0}, {model::NodeShape::StackedProcesses, 6.0f, 0, 5.0f, 0},
        {model::NodeShape::Cloud, 6.0f, 0, 0, 0},
    };
    for (const Case& c : cases) {
        DiagramNode n;
        n.shape = c.shape;
        n.corner_radius = c.corner_radius;
        // The last argument is the fallback corner radius: a rounded rectangle with 0 on the node
        // gets 4, one with 6 keeps 6.
        NodeShapeGeometry g = node_shape_geometry(n, {0, 0, 100, 50}, 4.0f);
        EXPECT_EQ(g.corner_radius, c.radius) << int(c.shape);
        EXPECT_EQ(g.inset, c.inset) << int(c.shape);
        EXPECT_EQ(g.ring_gap, c.ring_gap) << int(c.shape);
        EXPECT_EQ(g.scale, 1.0f);
        EXPECT_EQ(g.box, (ui2::Rect{0, 0, 100, 50}));
    }
}

// An interface element has no outline of its own when asked by shape; node_geometry is the call
// that replaces it with a small circle. Code that draws or hits such a node must therefore go
// through node_geometry.
TEST(NodeShapeGeometryTest, ElementFigures) {
    DiagramNode iface;
    iface.ensure_element_info().element_kind = "interface";
    ui2::Rect box{0, 0, 100, 60};
    EXPECT_EQ(node_shape_geometry(iface, box, 0).outline, ShapeOutline::None);
    NodeShapeGeometry g = node_geometry(iface, box);
    EXPECT_EQ(g.outline, ShapeOutline::Circle);
    // The circle is 16 across and centred in the 100 x 60 box: (100 - 16) / 2 = 42 and (60 - 16) /
    // 2 = 22.
    EXPECT_EQ(g.box, (ui2::Rect{42, 22, 16, 16}));
    EXPECT_EQ(iface.outline().outline, ShapeOutline::None);

    // The circle ends at y = 38 and the label starts 4 below it, at 42, leaving 18 down to the
    // box's bottom. In a box 10 high that start lies past the bottom, so the height is held at 0
    // instead of turning negative.
    EXPECT_EQ(interface_label_box({0, 0, 100, 60}, 1.0f), (ui2::Rect{0, 42, 100, 18}));
    EXPECT_EQ(interface_label_box({0, 0, 100, 10}, 1.0f).height, 0.0f);
    // A label 10 wide is narrower than the circle, so the width is 16. The height fits 20 + 4 both
    // above and below the circle, 24 + 16 + 24 = 64, because a centred circle needs the label's
    // room on both sides.
    EXPECT_EQ(interface_node_size({10, 20}), glm::vec2(16, 64));
    EXPECT_EQ(interface_circle_box({0, 0, 100, 60}, 2.0f), (ui2::Rect{34, 14, 32, 32}));
}

// The rule limits width over height and works by raising the height: a diamond 100 wide needs 100
// / 2.5 = 40, a bucket 50. A diamond already 90 high is left alone, and the rectangle has no such
// limit.
TEST(NodeShapeSize, AspectRules) {
    const std::tuple<model::NodeShape, glm::vec2, glm::vec2> cases[] = {
        {model::NodeShape::Diamond, {100, 20}, {100, 40}},
        {model::NodeShape::Bucket, {100, 20}, {100, 50}},
        {model::NodeShape::Rect, {100, 20}, {100, 20}},
        {model::NodeShape::Diamond, {100, 90}, {100, 90}},
    };
    for (const auto& [shape, in, out] : cases) EXPECT_EQ(apply_shape_aspect(shape, in), out) << int(shape);
    EXPECT_FLOAT_EQ(shape_size_rule(model::NodeShape::Diamond).aspect, 2.5f);
    EXPECT_TRUE(shape_size_rule(model::NodeShape::FilledCircle).filled);
    EXPECT_EQ(shape_size_rule(model::NodeShape::Person).min_width, 100.0f);
    EXPECT_EQ(shape_size_rule(model::NodeShape::Bucket).max_width, 150.0f);
    // Fork and join bars hold no label: a thin bar, not a labelled box.
    EXPECT_TRUE(shape_size_rule(model::NodeShape::Bar).fixed);
    EXPECT_EQ(shape_size_rule(model::NodeShape::Bar).fixed_height, 10.0f);
    // A code without a rule of its own gets one that leaves room for a label.
    EXPECT_TRUE(shape_size_rule(static_cast<model::NodeShape>(90)).holds_label);
}

TEST(NodeShapeSize, DecorationReserve) {
    // Builds a node with one icon or image and returns the room kept for it; the label matters
    // because an empty one takes less.
    auto with_media = [](IconForm form, bool icon, const char* label) {
        DiagramNode n;
        n.label = label;
        NodeMedia m;
        m.form = form;
        m.is_icon = icon;
        n.media = m;
        return n.decoration_reserve().figure;
    };
    // The labelled square takes 48 + 23 = 71 and the unlabelled rounded form 48 + 15 = 63. The
    // circle has to enclose a 48 square, so its diameter is 48 times the square root of two before
    // the 23 is added.
    EXPECT_FLOAT_EQ(with_media(IconForm::Square, true, "x"), 71.0f);
    EXPECT_FLOAT_EQ(with_media(IconForm::Rounded, true, ""), 63.0f);
    EXPECT_FLOAT_EQ(with_media(IconForm::Circle, true, "x"), 48.0f * 1.4142135f + 23.0f);
    EXPECT_FLOAT_EQ(with_media(IconForm::Node, false, "x"), 48.0f);
    EXPECT_FLOAT_EQ(with_media(IconForm::None, true, "x"), 56.0f);

    // An actor is drawn as a figure and keeps 32 for it with no stereotype line; a queue keeps 18
    // for the stereotype.
    DiagramNode actor;
    actor.ensure_element_info().element_kind = "actor";
    EXPECT_EQ(actor.decoration_reserve().figure, 32.0f);
    EXPECT_EQ(actor.decoration_reserve().stereotype, 0.0f);
    DiagramNode queue;
    queue.ensure_element_info().element_kind = "queue";
    EXPECT_EQ(queue.decoration_reserve().stereotype, 18.0f);
}

// Starts each test with a graph holding one fork bar outside any subgraph. Tests then add lanes or
// set the graph direction and compare the bar's size: (70, 10) lies flat, (10, 70) stands upright.
class FixedSize : public ::testing::Test {
protected:
    DiagramGraph g;
    std::uint32_t bar = 0;

    void SetUp() override { bar = testing::add_named(g, "bar", model::NodeShape::ForkJoin); }

    // Dereferences both the lookup and the optional size unchecked, which holds because the bar
    // exists from SetUp on and its shape has a fixed size.
    glm::vec2 size() const { return *g.find_node(bar)->fixed_size(g); }
    // Adds a subgraph and returns its id. Parent 0 means top level, since ids count from 1, and a
    // missing direction leaves the choice to the parents.
    std::uint32_t lane(std::optional<Direction> direction, std::uint32_t parent, bool holds_bar) {
        DiagramSubgraph s;
        s.direction = direction;
        s.parent_id = parent;
        if (holds_bar) s.members.push_back(bar);
        return g.add_subgraph(std::move(s));
    }
};

TEST_F(FixedSize, GraphDirectionWithoutSubgraphs) {
    EXPECT_EQ(size(), glm::vec2(70, 10));
    g.direction = Direction::right_left;
    EXPECT_EQ(size(), glm::vec2(10, 70));
    EXPECT_FALSE(g.find_node_by_name("nobody"));
    // A default node has no fixed size, so the optional is empty; the lightning bolt has one, but
    // it is 35 x 70 in either direction.
    DiagramNode rect;
    EXPECT_FALSE(rect.fixed_size(g));
    rect.shape = model::NodeShape::LightningBolt;
    g.direction = Direction::left_right;
    EXPECT_EQ(*rect.fixed_size(g), glm::vec2(35, 70));  // does not turn
}

TEST_F(FixedSize, ParentDirectionApplies) {
    // The graph keeps its default direction, which would lay the bar flat; the upright result can
    // come only from the outer lane, reached through an inner lane without a direction.
    std::uint32_t outer = lane(Direction::left_right, 0, false);
    lane(std::nullopt, outer, true);
    EXPECT_EQ(size(), glm::vec2(10, 70));
}

TEST_F(FixedSize, OwnDirectionBeatsParent) {
    std::uint32_t outer = lane(Direction::left_right, 0, false);
    // The nearest direction wins: the outer lane alone would stand the bar upright.
    lane(Direction::top_bottom, outer, true);
    EXPECT_EQ(size(), glm::vec2(70, 10));
}

TEST_F(FixedSize, ParentLoopEndsAtTheGraphDirection) {
    // Subgraphs 1 and 2 name each other as parents; neither has a direction.
    lane(std::nullopt, 2, true);
    // The first lane named parent 2 before that id existed, which closes the loop here. The walk
    // 1, 2, 1 has to notice the repeat or it would not end; it then falls back to the graph's
    // left_right.
    lane(std::nullopt, 1, false);
    g.direction = Direction::left_right;
    EXPECT_EQ(size(), glm::vec2(10, 70));
}

TEST_F(FixedSize, DirectionFoundInsideAParentLoop) {
    lane(std::nullopt, 2, true);
    lane(std::nullopt, 3, false);
    // The walk goes 1, 2, 3 and finds right_left on 3 before the loop returns to 1, so a looped
    // chain must not be given up early.
    lane(Direction::right_left, 1, false);
    EXPECT_EQ(size(), glm::vec2(10, 70));
}

// Corners run clockwise on screen, from the top for the diamond and from the left tip for the
// hexagon. Indents are a share of the box height 60: the hexagon's default gives 15, and a ratio
// of 0.5 gives 30.
TEST(NodeShapePolygon, CornersAndIndents) {
    struct Case {
        ShapeOutline outline;
        float ratio;
        std::vector<glm::vec2> corners;
    };
    // The parallelogram leans 18 in total and is shifted 9 to each side, so its corners reach
    // outside the box, at 119 and 1. The inverted triangle ignores the ratio. Rectangle, cylinder
    // and path outlines yield no corners, so callers must draw and test them another way.
    const Case cases[] = {
        {ShapeOutline::Diamond, 0, {{60, 20}, {110, 50}, {60, 80}, {10, 50}}},
        {ShapeOutline::Hexagon, 0, {{10, 50}, {25, 20}, {95, 20}, {110, 50}, {95, 80}, {25, 80}}},
        {ShapeOutline::Hexagon, 0.5f, {{10, 50}, {40, 20}, {80, 20}, {110, 50}, {80, 80}, {40, 80}}},
        {ShapeOutline::Trapezoid, 0, {{28, 20}, {92, 20}, {110, 80}, {10, 80}}},
        {ShapeOutline::Parallelogram, 0, {{19, 20}, {119, 20}, {101, 80}, {1, 80}}},
        {ShapeOutline::SlopedRect, 0, {{10, 38}, {110, 20}, {110, 80}, {10, 80}}},
        {ShapeOutline::NotchedRect, 0, {{25, 20}, {110, 20}, {110, 80}, {10, 80}, {10, 35}}},
        {ShapeOutline::TriangleInv, 0.9f, {{10, 20}, {110, 20}, {60, 80}}},
        {ShapeOutline::Rectangle, 0, {}},
        {ShapeOutline::HorizontalCylinder, 0.3f, {}},
        {ShapeOutline::Path, 0, {}},
    };
    for (const Case& c : cases) {
        NodeShapeGeometry g;
        g.outline = c.outline;
        g.cap_ratio = c.ratio;
        g.box = {10, 20, 100, 60};
        const ShapePolygon p = node_shape_polygon(g);
        // Only the first count entries of corners belong to the polygon; the rest must not be
        // read.
        std::vector<glm::vec2> got(p.corners.begin(), p.corners.begin() + p.count);
        // Stops the test on a count mismatch, since the loop below indexes the expected corners by
        // the same number.
        ASSERT_EQ(got.size(), c.corners.size()) << int(c.outline);
        for (std::size_t i = 0; i < got.size(); ++i) {
            EXPECT_NEAR(got[i].x, c.corners[i].x, 1e-4f) << int(c.outline) << " corner " << i;
            EXPECT_NEAR(got[i].y, c.corners[i].y, 1e-4f) << int(c.outline) << " corner " << i;
        }
    }
}

}  // namespace
}  // namespace diagram
