/*
 * Checks the polygon helpers for convexity, signed area and winding on small tables of named
 * shapes. Counter-clockwise order gives a positive area, and normalising turns clockwise input
 * into that order.
 */
#include "ui2/render_context/polygon_utils.hpp"

#include <gtest/gtest.h>

#include <vector>

namespace {

using Poly = std::vector<glm::vec2>;

TEST(PolygonUtils, Convexity) {
    struct Case {
        const char* name;
        Poly points;
        bool convex;
    };
    // Either winding may be convex, and fewer than three points never are. In the last row the
    // edges (1, 0.001) and (1, -0.001) have cross product -0.002 while the other corners turn the
    // opposite way, so the dent must count.
    const Case cases[] = {
        {"empty", {}, false},
        {"two_points", {{0, 0}, {1, 1}}, false},
        {"collinear", {{0, 0}, {1, 1}, {2, 2}}, true},
        {"square_ccw", {{0, 0}, {1, 0}, {1, 1}, {0, 1}}, true},
        {"square_cw", {{0, 0}, {0, 1}, {1, 1}, {1, 0}}, true},
        {"l_shape", {{0, 0}, {2, 0}, {2, 1}, {1, 1}, {1, 2}, {0, 2}}, false},
        {"nearly_straight_corner", {{0, 0}, {1, 0}, {2, 0.00004f}, {2, 1}, {0, 1}}, true},
        {"dent_just_above_jitter", {{0, 0}, {1, 0.001f}, {2, 0}, {2, 1}, {0, 1}}, false},
    };
    for (const Case& c : cases) EXPECT_EQ(ui2::detail::polygon_is_convex(c.points.data(), c.points.size()), c.convex) << c.name;
}

TEST(PolygonUtils, AreaAndWinding) {
    struct Case {
        const char* name;
        Poly points;
        float area;
        Poly normalised;
    };
    // Reversal keeps the first point in place. For triangle_cw the cross products sum to -4,
    // giving area -2, and only the last two points swap.
    const Case cases[] = {
        {"empty", {}, 0.0f, {}},
        {"one_point", {{3, 4}}, 0.0f, {{3, 4}}},
        {"unit_square", {{0, 0}, {1, 0}, {1, 1}, {0, 1}}, 1.0f, {{0, 0}, {1, 0}, {1, 1}, {0, 1}}},
        {"reversed_square", {{0, 0}, {0, 1}, {1, 1}, {1, 0}}, -1.0f, {{0, 0}, {1, 0}, {1, 1}, {0, 1}}},
        {"triangle_cw", {{0, 0}, {0, 2}, {2, 0}}, -2.0f, {{0, 0}, {2, 0}, {0, 2}}},
    };
    for (const Case& c : cases) {
        EXPECT_FLOAT_EQ(ui2::detail::polygon_signed_area(c.points.data(), c.points.size()), c.area) << c.name;
        Poly a = c.points;
        ui2::detail::normalize_polygon_winding(a);
        EXPECT_EQ(a, c.normalised) << c.name;
        // A fresh copy, because both overloads reorder their input in place.
        Poly b = c.points;
        ui2::detail::normalize_polygon_winding(b.data(), b.size());
        EXPECT_EQ(b, c.normalised) << c.name;
    }
}

}  // namespace
