// A small scene of everything the backend draws. With KORVANE_GUI_SCREENSHOT
// set to a file path, the frame is also written there as a PNG.

#include <gtest/gtest.h>

#include <cstdlib>
#include <string>
#include <vector>

#include "gl_surface.hpp"
#include "gl_text_stack.hpp"
#include "ui2/element_renderer/backend_render_context.hpp"
#include "ui2/infra/gles2/canvas_layer.hpp"

namespace {

using namespace ui2::infra::gles2;
using gl_test::pixel_is;
using ui2::Rect;

using DemoSceneTest = gl_test::GlTest;

TEST_F(DemoSceneTest, DrawsPanelsShapesTextAndALayer) {
    // Declared first because the text stack, backend, layer and surface are all built on it.
    // Locals are destroyed in reverse order, so it outlives them.
    GLES2TextureRegistry registry;
    gl_test::GlTextStack text(registry);
    GLES2RenderBackend backend(registry);
    // Gets empty text services, which is enough here as its painter draws shapes and no text.
    CanvasLayer layer(registry, ui2::TextServices{}, nullptr, nullptr);
    constexpr int W = 320, H = 200;
    gl_test::Surface s(registry, W, H);
    s.begin(backend, {236, 239, 244, 255});
    ui2::BackendRenderContext ctx(backend, text.services(), nullptr, nullptr, 1.0f, true, 0, nullptr, nullptr);

    // Title bar and a panel with a shadow.
    ctx.fill_rect(Rect{0, 0, W, 28}, {0.16f, 0.20f, 0.27f, 1}, 0);
    ctx.draw_text(text.font, 16, "Korvane canvas", {10, 6}, {1, 1, 1, 1}, 1);
    backend.draw_box_shadow(Rect{12, 40, 140, 100}, {0, 0, 0, 0.35f}, 1, 8, {0, 3}, 6, 0);
    ctx.fill_rounded_rect(Rect{12, 40, 140, 100}, {1, 1, 1, 1}, 2, {8, 8, 8, 8});
    ctx.draw_text(text.font, 13, "Node A", {24, 50}, {0.1f, 0.1f, 0.1f, 1}, 3);
    backend.fill_linear_gradient_rect(Rect{24, 74, 116, 20}, 3, 4, {0.23f, 0.51f, 0.96f, 1}, {0.55f, 0.36f, 0.96f, 1},
                                      {0, 0.5f}, {1, 0.5f});
    ctx.stroke_circle({60, 118}, {0.9f, 0.3f, 0.2f, 1}, 3, 12, 3);
    ctx.fill_ellipse({104, 118}, {0.2f, 0.7f, 0.4f, 1}, 3, 22, 10);

    // A connector and an arrow head.
    ctx.draw_quadratic_bezier({152, 90}, {190, 40}, {228, 90}, {0.3f, 0.3f, 0.35f, 1}, 2, 2.5f);
    // The first corner is the end point of the curve above, so the head joins the line.
    const glm::vec2 head[3] = {{228, 90}, {218, 80}, {234, 78}};
    backend.fill_polygon(head, 3, {0.3f, 0.3f, 0.35f, 1}, 2);

    // A clipped list, and a canvas layer with its own painting.
    backend.set_clip(true, Rect{180, 110, 120, 70});
    // Rows start 16 apart from y 112, while the clip ends at 110 + 70 = 180. Row 4, from 176 to
    // 190, is cut, and row 5 at 192 falls wholly outside.
    for (int i = 0; i < 6; ++i) {
        const float y = 112.0f + 16.0f * static_cast<float>(i);
        ctx.fill_rect(Rect{180, y, 120, 14}, i % 2 ? glm::vec4{0.85f, 0.88f, 0.93f, 1} : glm::vec4{1, 1, 1, 1}, 4);
        ctx.draw_text(text.font, 11, "row " + std::to_string(i), {186, y + 1}, {0.2f, 0.2f, 0.2f, 1}, 5);
    }
    // The clip has to be lifted before the layer is drawn, as the layer lies above the clipped
    // area.
    backend.set_clip(false, Rect{});
    auto paint = [](ui2::IUIRenderContext& c, float) {
        // The painter uses the scene's coordinates: (262, 60) is the centre of the layer's
        // rectangle, 236 + 26 and 34 + 26.
        c.fill_circle({262, 60}, {1, 0.8f, 0.1f, 1}, 0, 20);
        c.draw_line({240, 40}, {300, 80}, {0.1f, 0.1f, 0.1f, 1}, 1, 2);
    };
    ASSERT_TRUE(layer.paint(ctx, Rect{236, 34, 52, 52}, 1.0f, 6, {0.12f, 0.14f, 0.18f}, paint, 1ul));
    s.end(backend);

    // The title bar colour in bytes: 0.16 * 255 = 40.8 gives 41, 0.20 gives 51 and 0.27 gives 69.
    EXPECT_TRUE(pixel_is(s, 2, 2, {41, 51, 69, 255}, 3));
    EXPECT_TRUE(pixel_is(s, 120, 60, {255, 255, 255, 255}));
    // The line passes about five pixels above this point, so the circle's colour shows.
    EXPECT_TRUE(pixel_is(s, 262, 60, {255, 204, 26, 255}, 3));
    EXPECT_TRUE(pixel_is(s, 240, 185, {236, 239, 244, 255}));  // clipped rows end at 180
    if (const char* path = std::getenv("KORVANE_GUI_SCREENSHOT")) {
        EXPECT_TRUE(gl_test::write_png(path, s.pixels(), W, H)) << path;
    }
    s.unbind();
}

}  // namespace
