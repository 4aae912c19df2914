/*
 * Checks where a line from the centre of a box towards a given point leaves the box, and that edge
 * weights are read from the labels. Points are compared exactly, so the cases use numbers that
 * come out without rounding.
 */
#include "lumaret/layout/edges/boundary_point.hpp"

#include <gtest/gtest.h>

#include <vector>

namespace {

using namespace lumaret::layout;

TEST(RectBoundaryPoint, LeavesThroughTheSideTheLineCrosses) {
    struct Case {
        CentredBox box;
        Point towards;
        Point expected;
    };
    // The half sizes are 50 and 25. Towards (100, 100) the slope 1 is steeper than the corner's 25
    // / 50, so the line meets y = 25 first, at x = 25.
    const CentredBox box{0, 0, 100, 50};
    const std::vector<Case> cases = {
        {box, {200, 0}, {50, 0}},
        {box, {-200, 0}, {-50, 0}},
        {box, {0, -100}, {0, -25}},
        {box, {0, 100}, {0, 25}},
        {box, {50, 25}, {50, 25}},      // exact corner: the side rule
        {box, {-100, -50}, {-50, -25}},
        {box, {100, 100}, {25, 25}},    // steep: top or bottom
        {CentredBox{10, 20, 40, 40}, {110, 20}, {30, 20}},
        {CentredBox{5, 5, 0, 0}, {100, 5}, {5, 5}},  // a 0 x 0 box gives its centre
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "towards (" << c.towards.x << ", " << c.towards.y << ")");
        EXPECT_EQ(rectBoundaryPoint(c.box, c.towards), c.expected);
    }
}

TEST(RectBoundaryPoint, APointAtTheCentreGivesTheCentre) {
    // Equal points give no direction and no slope to divide by.
    EXPECT_EQ(rectBoundaryPoint(CentredBox{0, 0, 100, 50}, Point{0, 0}), (Point{0, 0}));
    EXPECT_EQ(rectBoundaryPoint(CentredBox{7, -3, 0, 0}, Point{7, -3}), (Point{7, -3}));
}

TEST(EdgeWeight, ReadsTheLabelWeight) {
    Graph g(GraphOptions{true, true, false});
    EdgeLabel label;
    label.weight = 4.5;
    g.setEdge("a", "b", &label, std::string("x"));
    g.setEdge("a", "b");
    const auto weight = acyclic::edgeWeight(g);
    EXPECT_EQ(weight(EdgeObj{"a", "b", "x"}), 4.5);
    // The unnamed edge is separate from x and has the default weight.
    EXPECT_EQ(weight(EdgeObj{"a", "b", std::nullopt}), 1.0);
}

}  // namespace
