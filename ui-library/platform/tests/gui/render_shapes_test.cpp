/*
 * Checks the backend's shape drawing (circles, lines, polygons, shadows, gradients and vector
 * paths) by measuring the ink left on a 32x32 surface. Most tests pass a drawing lambda to the
 * fixture, which renders it as one complete frame and keeps the pixels. Assertions then read that
 * stored frame as a pixel count, a summed coverage or single pixels, so they refer to the latest
 * frame drawn. Expected areas come from geometry, with a tolerance for soft edges.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <string>
#include <vector>

#include "gl_surface.hpp"
#include "ui2/infra/gles2/render_backend.hpp"
#include "ui2/render_context/vector_path.hpp"

namespace {

using namespace ui2::infra::gles2;
using gl_test::GlTest;
using gl_test::pixel_is;
using gl_test::Rgba;
using gl_test::Surface;
using ui2::Rect;

const glm::vec4 kWhite{1, 1, 1, 1};
constexpr Rgba kInk{255, 255, 255, 255}, kClear{0, 0, 0, 0};

class ShapeTest : public GlTest {
protected:
    // Draws one frame of 32x32 and returns how many pixels have any ink.
    template <class Draw>
    int inked(Draw draw) {
        // Backend and surface are new for each call, so no queued draws or counters pass from one
        // frame to the next. The pixels are copied out before the surface goes away.
        GLES2RenderBackend backend(registry);
        Surface s(registry, 32, 32);
        s.begin(backend);
        draw(backend);
        s.end(backend);
        pixels = s.pixels();
        s.unbind();
        // Optional debugging aid: SHAPE_DUMP names a directory that receives every frame as a PNG.
        // The static counter runs on across tests in the process, so later frames do not overwrite
        // earlier ones.
        if (const char* dir = std::getenv("SHAPE_DUMP")) {
            static int n = 0;
            gl_test::write_png(std::string(dir) + "/shape" + std::to_string(n++) + ".png", pixels, 32, 32);
        }
        int n = 0;
        // Any alpha above zero counts, however faint, so a result of 0 means that nothing at all
        // was drawn.
        for (const Rgba& p : pixels) n += p.a > 0 ? 1 : 0;
        return n;
    }
    // Ink in pixels: white over the cleared black, so red is the coverage
    // (alpha blends with itself and reads low).
    double coverage() const {
        double sum = 0;
        for (const Rgba& p : pixels) sum += p.r / 255.0;
        return sum;
    }
    // There is no bounds check: x and y must be in 0..31.
    Rgba at(int x, int y) const { return pixels[static_cast<std::size_t>(y * 32 + x)]; }

    GLES2TextureRegistry registry;
    std::vector<Rgba> pixels;
};

TEST_F(ShapeTest, FilledShapesCoverTheirAreaWithSoftEdges) {
    struct Case {
        const char* name;
        // A plain function pointer, so the lambdas in the table cannot capture anything.
        void (*draw)(GLES2RenderBackend&);
        double area;  // expected ink in pixels
    } cases[] = {
        {"circle", [](GLES2RenderBackend& b) { b.fill_circle({16, 16}, kWhite, 0, 10); }, M_PI * 100},
        {"ellipse", [](GLES2RenderBackend& b) { b.fill_ellipse({16, 16}, kWhite, 0, 12, 5); }, M_PI * 60},
        {"rounded rect", [](GLES2RenderBackend& b) { b.fill_rounded_rect(Rect{4, 4, 24, 20}, kWhite, 0, {4, 4, 4, 4}); },
         24 * 20 - (16 - M_PI * 4)},
        {"triangle", [](GLES2RenderBackend& b) { b.fill_triangle({2, 2}, {30, 2}, {2, 30}, kWhite, 0); }, 28 * 28 / 2.0},
        {"line", [](GLES2RenderBackend& b) { b.draw_line({4, 16}, {28, 16}, kWhite, 0, 4); }, 24 * 4 + M_PI * 4},
    };
    for (const Case& c : cases) {
        inked(c.draw);
        // The margin is 3 % of the area, for example about 9.4 px for the circle's 314. The line's
        // area is its 24 x 4 body plus two round caps of radius 2, about 108.6 in all.
        EXPECT_NEAR(coverage(), c.area, c.area * 0.03) << c.name;
    }
}

// One outline sits in each quarter of the surface, so each centre can be tested for emptiness
// without ink from its neighbours.
TEST_F(ShapeTest, OutlinesLeaveTheirInsideEmpty) {
    inked([](GLES2RenderBackend& b) {
        b.stroke_circle({8, 8}, kWhite, 0, 6, 2);
        b.stroke_rounded_rect(Rect{18, 2, 12, 12}, kWhite, 0, {2, 2, 2, 2}, 2);
        b.stroke_rect(Rect{2, 18, 12, 12}, kWhite, 0, 2);
        b.stroke_ellipse({24, 24}, kWhite, 0, 6, 4, 2);
    });
    for (const auto& [cx, cy] : std::vector<std::pair<int, int>>{{8, 8}, {24, 8}, {8, 24}, {24, 24}}) {
        EXPECT_EQ(at(cx, cy), kClear) << cx << "," << cy;
    }
    // A 2 px stroke lies inside the anti-aliasing band: strong, never full.
    EXPECT_GT(at(8, 2).r, 150);   // circle top
    EXPECT_GT(at(24, 2).r, 150);  // rounded rect top edge
    EXPECT_GT(at(2, 24).r, 150);  // rect left edge
    EXPECT_GT(at(18, 24).r, 150); // ellipse left end
}

TEST_F(ShapeTest, PolygonsFillWhateverTheirWindingOrShape) {
    const glm::vec2 clockwise_pentagon[5] = {{16, 2}, {29, 12}, {24, 29}, {8, 29}, {3, 12}};
    // The third point, (16, 12), dents the right side inwards. Pixel (28, 14) lies in that dent,
    // and filling the outer hull would cover it.
    const glm::vec2 concave[5] = {{2, 2}, {30, 2}, {16, 12}, {30, 30}, {2, 30}};
    std::vector<glm::vec2> octagon;
    for (int i = 0; i < 8; ++i) {
        const double a = i * M_PI / 4;
        octagon.push_back({static_cast<float>(16 + 12 * std::cos(a)), static_cast<float>(16 + 12 * std::sin(a))});
    }
    EXPECT_GT(inked([&](GLES2RenderBackend& b) { b.fill_polygon(clockwise_pentagon, 5, kWhite, 0); }), 400);
    EXPECT_EQ(at(16, 16), kInk);

    inked([&](GLES2RenderBackend& b) { b.fill_polygon(concave, 5, kWhite, 0); });
    EXPECT_EQ(at(6, 16), kInk);
    EXPECT_EQ(at(28, 14), kClear);  // the notch
    // Fan triangles meet without a seam: every interior pixel is full ink.
    for (int y = 4; y < 28; ++y) EXPECT_EQ(at(5, y), kInk) << y;

    inked([&](GLES2RenderBackend& b) { b.fill_polygon(octagon.data(), octagon.size(), kWhite, 0); });
    std::string seams;
    // The window stays inside the octagon: its farthest pixel centres are about 10.6 px from the
    // middle, and the edges are at least 11.1 px away. Any pixel short of full ink is therefore a
    // seam.
    for (int y = 8; y < 24; ++y) {
        for (int x = 8; x < 24; ++x) {
            if (!(at(x, y) == kInk)) seams += std::to_string(x) + "," + std::to_string(y) + " ";
        }
    }
    EXPECT_EQ(seams, "");
    // Two points enclose no area, so nothing may be drawn.
    EXPECT_EQ(inked([&](GLES2RenderBackend& b) { b.fill_polygon(concave, 2, kWhite, 0); }), 0);
}

TEST_F(ShapeTest, DegenerateInputDrawsADotOrNothing) {
    // Coincident line ends: a round dot of the line width, no NaN holes.
    inked([](GLES2RenderBackend& b) { b.draw_line({16, 16}, {16, 16}, kWhite, 0, 6); });
    // Width 6 gives a dot of radius 3, about 28.3 px of ink.
    EXPECT_NEAR(coverage(), M_PI * 9, 2);
    EXPECT_EQ(at(16, 16), kInk);
    // Each call has one value that leaves nothing to see: a zero radius, a zero ellipse axis, a
    // zero line width, a zero rect width or a fully transparent shadow.
    EXPECT_EQ(inked([](GLES2RenderBackend& b) {
                  b.fill_circle({16, 16}, kWhite, 0, 0);
                  b.fill_ellipse({16, 16}, kWhite, 0, 4, 0);
                  b.draw_line({0, 0}, {9, 9}, kWhite, 0, 0);
                  b.fill_rounded_rect(Rect{0, 0, 0, 9}, kWhite, 0, {});
                  b.draw_box_shadow(Rect{4, 4, 9, 9}, {0, 0, 0, 0}, 0, 2, {1, 1}, 2, 0);
              }),
              0);
}

// Counts pushed quads instead of pixels, because an invisible quad would go unnoticed in the
// image. With a stroke width of 0 the circle outline is dropped early, while the ellipse outline
// still pushes one quad.
TEST_F(ShapeTest, EmptyInputPushesNoQuadButZeroWidthEllipseOutlineDoes) {
    GLES2RenderBackend backend(registry);
    Surface s(registry, 8, 8);
    s.begin(backend);
    backend.draw_box_shadow(Rect{1, 1, 4, 4}, {0, 0, 0, 0}, 0, 0, {0, 0}, 0, 0);
    backend.stroke_circle({4, 4}, kWhite, 0, 2, 0);
    backend.fill_polygon(nullptr, 5, kWhite, 0);
    s.end(backend);
    EXPECT_EQ(backend.frame_stats().sprites, 0u);
    s.begin(backend);
    backend.stroke_ellipse({4, 4}, kWhite, 0, 2, 2, 0);
    s.end(backend);
    EXPECT_EQ(backend.frame_stats().sprites, 1u);
    s.unbind();
}

TEST_F(ShapeTest, ShadowsAndGradients) {
    inked([](GLES2RenderBackend& b) {
        // The offset (2, 2) moves the shadow from 4..12 to 6..14, so pixel 13 is covered and 14 is
        // not. Only alpha is checked, since black ink and the cleared background have the same
        // colour channels.
        b.draw_box_shadow(Rect{4, 4, 8, 8}, {0, 0, 0, 1}, 0, 0, {2, 2}, 0, 0);  // hard edge
        b.fill_linear_gradient_rect(Rect{16, 0, 16, 16}, 0, 0, {1, 0, 0, 1}, {0, 0, 1, 1}, {0.5f, 0.5f},
                                    {0.5f, 0.5f});
        // The end points are fractions of the rect, so this runs from red at the left edge to blue
        // at the right.
        b.fill_linear_gradient_rect(Rect{0, 16, 16, 16}, 0, 0, {1, 0, 0, 1}, {0, 0, 1, 1}, {0, 0}, {1, 0});
        b.fill_radial_gradient_rect(Rect{16, 16, 16, 16}, 0, 0, {1, 1, 1, 1}, {0, 0, 0, 1}, {0.5f, 0.5f}, 1);
    });
    EXPECT_EQ(at(7, 7).a, 255);
    EXPECT_EQ(at(13, 13).a, 255);
    EXPECT_EQ(at(14, 14).a, 0);
    EXPECT_EQ(at(5, 5).a, 0);  // offset moved the shadow
    // Coincident gradient points: the start colour everywhere.
    EXPECT_TRUE(gl_test::near(at(17, 1), {255, 0, 0, 255}));
    EXPECT_TRUE(gl_test::near(at(30, 14), {255, 0, 0, 255}));
    EXPECT_GT(at(1, 24).r, 200);
    EXPECT_GT(at(14, 24).b, 200);
    EXPECT_GT(at(24, 24).r, at(17, 17).r);  // lighter at the centre
}

TEST_F(ShapeTest, PathsFillAndStrokeThroughTriangles) {
    using Verb = ui2::VectorPath::Verb;
    std::vector<ui2::VectorPath::Command> square = {
        {Verb::MoveTo, {0, 0}, {}, {}}, {Verb::LineTo, {10, 0}, {}, {}}, {Verb::LineTo, {10, 10}, {}, {}},
        {Verb::LineTo, {0, 10}, {}, {}}, {Verb::Close, {}, {}, {}}};
    const ui2::VectorPath path = ui2::VectorPath::from_commands(square, 0.25f);
    ui2::PathStyle fill_only;
    fill_only.fill_color = {1, 1, 1, 1};
    // The offset (6, 6) and scale 2 turn the 10-unit square into pixels 6..26, which is 20 x 20 =
    // 400 px of ink.
    inked([&](GLES2RenderBackend& b) { b.draw_path(path, {{6, 6}, 2.0f}, fill_only, 0); });
    EXPECT_NEAR(coverage(), 400, 8);
    std::string holes;
    // Scans one pixel in from each edge, so soft borders are not mistaken for holes.
    for (int y = 7; y < 25; ++y) {
        for (int x = 7; x < 25; ++x) {
            if (!(at(x, y) == kInk)) holes += std::to_string(x) + "," + std::to_string(y) + " ";
        }
    }
    EXPECT_EQ(holes, "");  // interior edges tile exactly

    ui2::PathStyle stroke_only;
    stroke_only.stroke_color = {1, 1, 1, 1};
    stroke_only.stroke_width = 2;
    inked([&](GLES2RenderBackend& b) { b.draw_path(path, {{6, 6}, 2.0f}, stroke_only, 0); });
    // Only the stroke colour is set, so the middle must stay empty while the top edge at y 6 has
    // ink.
    EXPECT_EQ(at(16, 16), kClear);
    EXPECT_GT(at(16, 6).a, 100);
    // Scale 0 shrinks the whole path to a point, which must leave no ink.
    EXPECT_EQ(inked([&](GLES2RenderBackend& b) { b.draw_path(path, {{6, 6}, 0.0f}, fill_only, 0); }), 0);
}

}  // namespace
