/*
 * Checks the solver that turns a text size into the outer size of a shape, both for hand-picked
 * outlines and for the whole range of node shapes and path variants. A table pins exact sizes, and
 * a round trip feeds each fitted size back through shape_text_rect to show that the content still
 * fits. The remaining tests cover an inset that is clamped between two bounds, the solver's answer
 * when no clamp regime works, and the limits of fit_scale.
 */
#include "diagram/render/shape_fit.hpp"
#include "diagram/node_geometry.hpp"
#include "diagram/render/path_shape_inset.hpp"
#include "../support/shape_fixtures.hpp"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <string>
#include <vector>

namespace {

using diagram::NodeShapeGeometry;
using diagram::ShapeOutline;
using diagram::common::TextInsets;
using Sub = diagram::PathShape;

using diagram_test::cylinder;
using diagram_test::geometry;
using diagram_test::path;

// Every shape with its defaults.
std::vector<std::pair<std::string, NodeShapeGeometry>> every_shape(ui2::Rect box) {
    std::vector<std::pair<std::string, NodeShapeGeometry>> out;
    for (unsigned s = 0; s <= diagram::kLastNodeShape; ++s) {
        diagram::DiagramNode node;
        node.shape = static_cast<model::NodeShape>(s);
        out.push_back({"shape " + std::to_string(s), diagram::node_shape_geometry(node, box, 6.0f)});
    }
    // TimeEvent is taken as the last variant, so one numbered after it would not be visited.
    for (std::uint32_t sub = 0; sub <= static_cast<std::uint32_t>(Sub::TimeEvent); ++sub) {
        out.push_back({"variant " + std::to_string(sub), path(static_cast<Sub>(sub), box)});
    }
    return out;
}

// The fixed content of 100 x 20 with padding 10 and 8 on each side needs 120 x 36 before bands and
// outline are added; the table's sizes build on that.
glm::vec2 fit(const NodeShapeGeometry& g, glm::vec2 bands = {0, 0}, glm::vec2 minimum = {0, 0}) {
    return diagram::common::fit_text_in_shape(g, {10, 8}, bands, {100, 20}, minimum);
}

TEST(ShapeFit, CaseTable) {
    struct Case {
        const char* what;
        NodeShapeGeometry shape;
        glm::vec2 bands, minimum, size;
    };
    // Circle: the diagonal of 120 x 36 is 125.28, and a ring gap of 5 on both sides makes 135.28.
    // Diamond: half of each extent is lost, so both double. Hexagon: a quarter of the height goes
    // at either end, 120 + 2 * 9 = 138. Horizontal cylinder: three caps of 0.12 * 36 add 12.96.
    const Case cases[] = {
        {"rectangle with a header", geometry(ShapeOutline::Rectangle), {18, 0}, {0, 0}, {120, 54}},
        {"rectangle at its minimum", geometry(ShapeOutline::Rectangle), {18, 0}, {200, 100}, {200, 100}},
        {"circle", geometry(ShapeOutline::Circle), {0, 0}, {0, 0}, {125.28f, 125.28f}},
        {"circle at its minimum width", geometry(ShapeOutline::Circle), {0, 0}, {150, 0}, {150, 150}},
        {"circle at its minimum height", geometry(ShapeOutline::Circle), {0, 0}, {0, 160}, {160, 160}},
        {"double circle", [] { auto g = geometry(ShapeOutline::DoubleCircle); g.ring_gap = 5; return g; }(), {0, 0},
         {0, 0}, {135.28f, 135.28f}},
        {"diamond", geometry(ShapeOutline::Diamond), {0, 0}, {0, 0}, {240, 72}},
        {"hexagon", geometry(ShapeOutline::Hexagon), {0, 0}, {0, 0}, {138, 36}},
        {"vertical cylinder", cylinder(ShapeOutline::Cylinder, 2, 0), {0, 0}, {0, 0}, {120, 72.73f}},
        {"horizontal cylinder", cylinder(ShapeOutline::HorizontalCylinder, 2, 1), {0, 0}, {0, 0}, {132.96f, 36}},
        {"person", path(Sub::Person), {0, 0}, {0, 0}, {133.88f, 103.15f}},
        {"folder", path(Sub::Folder), {0, 0}, {0, 0}, {120, 44}},
        {"bucket", path(Sub::Bucket), {0, 0}, {0, 0}, {166.67f, 72}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const glm::vec2 got = fit(c.shape, c.bands, c.minimum);
        EXPECT_NEAR(got.x, c.size.x, 0.01f);
        EXPECT_NEAR(got.y, c.size.y, 0.01f);
    }
}

TEST(ShapeFit, FoldersTabRegimes) {
    // Tall content puts the tab's share of the height above its maximum of 14.
    const glm::vec2 tall = diagram::common::fit_text_in_shape(path(Sub::Folder), {10, 8}, {0, 0}, {100, 200}, {0, 0});
    EXPECT_NEAR(tall.y, 216 + 14, 1e-3f);
    // Between the bounds the share is linear: E (1 - 0.137931) = need.
    const glm::vec2 mid = diagram::common::fit_text_in_shape(path(Sub::Folder), {10, 8}, {0, 0}, {100, 60}, {0, 0});
    // 76 / 0.862069 is about 88.16, whose tab share of 12.16 stays below the maximum of 14, so the
    // linear answer holds.
    EXPECT_NEAR(mid.y, 76 / (1 - 0.137931f), 1e-2f);
}

TEST(ShapeFit, FittedBoxHoldsItsContent) {
    const glm::vec2 content{100, 20};
    for (const glm::vec2 minimum : {glm::vec2(0, 0), glm::vec2(300, 260)}) {
        // The unit box is a placeholder, replaced by the fitted size before the text rectangle is
        // measured.
        for (const auto& [name, g] : every_shape({0, 0, 1, 1})) {
            SCOPED_TRACE(testing::Message() << name << " minimum " << minimum.x);
            const glm::vec2 size = diagram::common::fit_text_in_shape(g, {10, 8}, {18, 0}, content, minimum);
            // Infinity would pass the lower-bound checks below, so it is ruled out first.
            ASSERT_TRUE(std::isfinite(size.x) && std::isfinite(size.y));
            EXPECT_GE(size.x, minimum.x);
            EXPECT_GE(size.y, minimum.y);
            NodeShapeGeometry fitted = g;
            fitted.box = {0, 0, size.x, size.y};
            const ui2::Rect text = diagram::common::shape_text_rect(fitted, {10, 8}, {18, 0});
            EXPECT_GE(text.width, content.x - 0.01f);
            EXPECT_GE(text.height, content.y - 0.01f);
        }
    }
}

TEST(ShapeFit, SolverWithoutSolution) {
    // A clamped own share whose three regimes all fail their check.
    const diagram::common::SideInsetRule odd{.clamp_own = 2.0f, .clamp_min = 1000, .clamp_max = -1000};
    // The minimum regime gives 10 + 1000 = 1010, but twice that is not below 1000. The linear one
    // gives -10 and the maximum one -990, and neither agrees with its bounds. The largest float
    // then stands for "no size fits".
    EXPECT_EQ(diagram::common::solve_extent_for_span(odd, {}, 10, 0, 0, 0, 0), std::numeric_limits<float>::max());
}

TEST(ShapeFit, FitScale) {
    // An empty content extent or a negative available one yields 1 rather than a quotient.
    EXPECT_EQ(diagram::common::fit_scale({0, 100}, {100, 100}, 0.1f, 1), 1.0f);
    EXPECT_EQ(diagram::common::fit_scale({200, 100}, {100, -1}, 0.1f, 1), 1.0f);
    EXPECT_EQ(diagram::common::fit_scale({200, 100}, {100, 100}, 0.1f, 1), 0.5f);
    EXPECT_EQ(diagram::common::fit_scale({200, 100}, {1000, 1000}, 0.1f, 1), 1.0f);
    // 100 / 20000 is 0.005, which is raised to the lower limit of 0.05.
    EXPECT_EQ(diagram::common::fit_scale({20000, 100}, {100, 100}, 0.05f, 1), 0.05f);
}

}  // namespace
