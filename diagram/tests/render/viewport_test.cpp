/*
 * Checks how a viewport limits the pixel size of text and where the end markers of an edge lie
 * around its tip. The size limit depends on the canvas, so a stub canvas supplies the scale and
 * the vector flag.
 */
#include "diagram/render/viewport.hpp"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "../support/recording_canvas.hpp"

namespace {

using namespace diagram::render;

// Canvas with a fixed scale and target kind, the two answers that the viewport functions are
// tested against.
class Screen : public diagram_test::Canvas {
public:
    Screen(float scale, bool vector) : scale_(scale), vector_(vector) {}
    bool is_vector_target() const override { return vector_; }
    float dpi_scale() const override { return scale_; }

private:
    float scale_;
    bool vector_;
};

TEST(RenderViewportContext, CapComesFromTheContext) {
    const Screen retina(2.0f, false);
    const Screen svg(2.0f, true);
    RenderViewport zoomed;
    zoomed.zoom = 100.0f;
    zoomed.text_cap = 200;
    // Size 12 at zoom 100 asks for 1200. The raster screen caps it at 200 / 2 = 100 and ignores
    // the viewport's own 200, the vector target leaves it whole, and the call without a canvas
    // uses the 200.
    EXPECT_EQ(text_pixel_size_for(retina, 12, zoomed), 100);
    EXPECT_EQ(text_pixel_size_for(svg, 12, zoomed), 1200);
    EXPECT_EQ(text_pixel_size(12, zoomed), 200);

    EXPECT_EQ(make_viewport(retina, {1, 2}, 3.0f).text_cap, 100);
    EXPECT_FALSE(make_viewport(retina, {1, 2}, 3.0f).export_mode);
    EXPECT_EQ(make_export_viewport(svg, {1, 2}, 3.0f).text_cap, std::numeric_limits<std::int32_t>::max());
    EXPECT_TRUE(make_export_viewport(svg, {1, 2}, 3.0f).export_mode);

    // It starts as an export viewport without a cap, so assign has to reset both fields: 200 / 1.5
    // is cut to 133.
    RenderViewport assigned = make_export_viewport(svg, {0, 0}, 1.0f);
    assigned.assign({5, 6}, 2.0f, 1.5f);
    EXPECT_EQ(assigned.text_cap, 133);
    EXPECT_FALSE(assigned.export_mode);
    EXPECT_EQ(max_text_pixel_size(std::nanf("")), 199999);
    EXPECT_EQ(max_text_pixel_size(0.0f), 199999);
}

void expect_near(glm::vec2 actual, glm::vec2 expected) {
    EXPECT_NEAR(actual.x, expected.x, 1e-5f);
    EXPECT_NEAR(actual.y, expected.y, 1e-5f);
}

TEST(EndMarkers, PointsAroundATip) {
    // An edge pointing down into (10, 20): the perpendicular is (-1, 0).
    const glm::vec2 tip{10, 20};
    const glm::vec2 down{0, 1};
    // Width 6 and length 8 put the base centre at (10, 12) with corners 3 to each side.
    // arrowhead_base returns the same corners in the opposite order.
    const Triangle t = arrowhead_triangle(tip, down, 6.0f, 8.0f);
    expect_near(t.first, {13, 12});
    expect_near(t.second, {7, 12});
    expect_near(t.tip, tip);
    const std::array<glm::vec2, 2> base = arrowhead_base(tip, down, 6.0f, 8.0f);
    expect_near(base[0], {7, 12});
    expect_near(base[1], {13, 12});

    const MarkerCircle c = circle_marker(tip, down, 6.0f, 8.0f);
    expect_near(c.centre, {10, 16});
    EXPECT_FLOAT_EQ(c.radius, 3.0f);

    // Each stroke of the cross is as long as the size and crosses the line at 45 degrees.
    const std::array<Segment, 2> cross = cross_marker(tip, down, 8.0f, 8.0f);
    for (const Segment& s : cross) {
        const glm::vec2 d = s.to - s.from;
        EXPECT_NEAR(std::hypot(d.x, d.y), 8.0f, 1e-4f);
        EXPECT_NEAR(std::abs(d.x), std::abs(d.y), 1e-4f);
        expect_near((s.from + s.to) / 2.0f, {10, 16});
    }
    // The checks in the loop would also pass for two identical strokes; a dot product of zero
    // proves that they cross at a right angle.
    EXPECT_NEAR((cross[0].to - cross[0].from).x * (cross[1].to - cross[1].from).x +
                    (cross[0].to - cross[0].from).y * (cross[1].to - cross[1].from).y,
                0.0f, 1e-4f);
}

}  // namespace
