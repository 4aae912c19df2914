/*
 * Draws a page through the SVG context, writes it out as a document and lets librsvg paint it into
 * a cairo image, whose pixels are then compared with what was drawn. The fonts are registered with
 * fontconfig first, because librsvg looks them up there and not in the text stack that measured
 * the labels. The colour checks use loose bounds, so that small differences in rasterising don't
 * fail them.
 */
#include <fontconfig/fontconfig.h>
#include <librsvg/rsvg.h>

#include <fstream>

#include <gtest/gtest.h>

#include "../../export/svg_document_support.hpp"
#include "app/export/svg_render_context.hpp"
#include "ui2/assets/asset_path.hpp"
#include "ui2/text/headless_text_stack.hpp"

namespace {

namespace ex = app::export_utils;
using ui2::text::FontSlant;
using ui2::text::FontWeight;

// A drawing of every kind of element, drawn by librsvg with the shipped fonts
// registered; the colours land where the calls put them.
TEST(SvgRenderContextRender, DrawingRendersWhereItWasDrawn) {
    ASSERT_TRUE(FcConfigAppFontAddDir(nullptr, reinterpret_cast<const FcChar8*>(
                                                   ui2::assets::asset_path("fonts").c_str())));
    ui2::text::HeadlessTextStack stack(ui2::text::builtin_font_specs(), nullptr);
    ex::SvgRenderContext ctx(stack.text_measure(), stack, ui2::text::builtin_font_specs(),
                             ui2::assets::asset_path("icons"));
    const glm::vec4 blue{0.1f, 0.2f, 0.8f, 1};
    ctx.fill_rect({0, 0, 240, 120}, {1, 1, 1, 1}, -1);
    ctx.fill_rounded_rect({10, 10, 60, 40}, {0.9f, 0.1f, 0.1f, 1}, 0, {6, 6, 6, 6});
    ctx.fill_linear_gradient_rect({80, 10, 60, 40}, {0, 0.6f, 0, 1}, {0, 0.6f, 0, 0.2f}, 0, {0, 10, 0, 10}, {0, 0},
                                  {1, 0});
    auto& layer = *ctx.open_layer(&ctx, 1, 0.5f);
    layer.fill_circle({180, 30}, blue, 0, 20);
    ctx.draw_line({10, 60}, {230, 60}, {0, 0, 0, 1}, 0, 2);
    // The angle bracket and ampersand in this label, like the ampersand in the link below, must be
    // escaped in the output or the XML would not parse.
    ctx.draw_text(stack.face_for(ui2::text::FontRole::ui, {FontWeight::Bold, FontSlant::Upright}), 16,
                  "Node <A> & \"B\"", {10, 90}, blue, 2);
    ctx.draw_text_in_rect({}, 12, "a longer label that wraps inside its box", {130, 70, 100, 40},
                          ui2::TextAlign::Centre, ui2::TextAlign::Start, {0.2f, 0.2f, 0.2f, 1}, 2);
    ctx.add_link("https://example.test/a?b=1&c=2", {10, 10, 60, 40}, 3);
    const std::string svg = ex::write_svg_document(ctx, 240, 120);
    export_test::checked_svg(svg);
    std::ofstream(::testing::TempDir() + "svg_render_context_document.svg") << svg;

    GError* error = nullptr;
    RsvgHandle* handle = rsvg_handle_new_from_data(reinterpret_cast<const guint8*>(svg.data()), svg.size(), &error);
    ASSERT_NE(handle, nullptr) << (error ? error->message : "");
    cairo_surface_t* surface = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, 240, 120);
    cairo_t* cr = cairo_create(surface);
    const RsvgRectangle viewport{0, 0, 240, 120};
    EXPECT_TRUE(rsvg_handle_render_document(handle, cr, &viewport, &error));
    // Cairo may still hold pending drawing, so the surface must be flushed before its bytes are
    // read directly.
    cairo_surface_flush(surface);
    const unsigned char* data = cairo_image_surface_get_data(surface);
    const int stride = cairo_image_surface_get_stride(surface);
    auto pixel = [&](int x, int y) {  // r, g, b
        // ARGB32 pixels are native-endian 32-bit words, so on a little-endian machine the bytes
        // lie as blue, green, red, alpha.
        const unsigned char* p = data + y * stride + 4 * x;
        return std::array<int, 3>{p[2], p[1], p[0]};
    };
    // The green sample sits 5 units into the 60-wide gradient, near its opaque end, where alpha is
    // still about 0.93.
    const auto red = pixel(40, 30), green = pixel(85, 30), layer_blue = pixel(180, 30), white = pixel(235, 115);
    EXPECT_GT(red[0], 200);
    EXPECT_LT(red[1], 60);
    EXPECT_GT(green[1], 120);
    EXPECT_LT(green[0], 60);
    // Half of 0.8 plus half of white gives blue 0.9, about 230, and red 0.55, about 140. A layer
    // drawn opaque would leave red near 26 and fail the next check.
    EXPECT_GT(layer_blue[2], 150);  // half-transparent blue over white
    EXPECT_GT(layer_blue[0], 100);
    EXPECT_EQ(white, (std::array<int, 3>{255, 255, 255}));
    int ink = 0;
    // Counts dark pixels where the bold label stands. The band starts below the line at y 60 and
    // ends left of the wrapped text at x 130, so neither adds to the count.
    for (int y = 75; y < 95; ++y) {
        for (int x = 10; x < 120; ++x) ink += pixel(x, y)[0] < 128;
    }
    EXPECT_GT(ink, 50);
    cairo_destroy(cr);
    cairo_surface_destroy(surface);
    g_object_unref(handle);
}

}  // namespace
