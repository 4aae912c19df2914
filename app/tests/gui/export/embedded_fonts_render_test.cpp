/*
 * Builds an SVG document around the generated font rules and checks it with two independent
 * readers. Two strings are noted in a usage map under a regular and a bold face, and the style
 * sheet made from that map goes into the document with both strings as text. pugixml must then
 * give back the same string and style sheet, and librsvg draws the document onto a cairo surface
 * whose dark pixels are counted line by line. The fonts have to be registered with fontconfig
 * before the drawing.
 */
#include <fontconfig/fontconfig.h>
#include <librsvg/rsvg.h>

#include <fstream>

#include <pugixml.hpp>

#include <gtest/gtest.h>

#include "../../export/embedded_font_rules.hpp"
#include "app/export/embedded_fonts.hpp"
#include "app/export/svg_text.hpp"
#include "ui2/assets/asset_path.hpp"

namespace {

using namespace export_test;
namespace ex = app::export_utils;
namespace text = ui2::text;

// Relies on the order of the built-in specs: the first entry is the font used throughout the test.
const text::FontSpec& inter() { return text::builtin_font_specs()[0]; }

// A document with the embedded rules in its style sheet and text in two
// faces: well-formed for pugixml, and drawn by librsvg with the shipped
// fonts registered.
TEST(BuildEmbeddedFontCss, DocumentWithTheRulesParsesAndRenders) {
    ASSERT_TRUE(FcConfigAppFontAddDir(nullptr, reinterpret_cast<const FcChar8*>(
                                                   ui2::assets::asset_path("fonts").c_str())));
    // Contains characters that XML reserves, so the document parses back to this string only if
    // they were escaped.
    const std::string regular = "Export <ok> & \"fine\"";
    const std::string bold = "Bold \xE2\x96\x88 caf\xC3\xA9";
    ex::FontUsageMap usage;
    ex::note_font_text(usage, inter(), {text::FontWeight::Regular, text::FontSlant::Upright}, regular);
    ex::note_font_text(usage, inter(), {text::FontWeight::Bold, text::FontSlant::Upright}, bold);
    const std::string css = ex::build_embedded_font_css(usage);
    ASSERT_EQ(rules_of(css).size(), 3u);
    const std::string family = text::css_family_list(inter());
    // The view box and the surface are both 240 by 70, so one unit is one pixel and the baselines
    // at 28 and 56 fix the rows counted below.
    std::string svg = "<svg xmlns=\"http://www.w3.org/2000/svg\" viewBox=\"0 0 240 70\" width=\"240\" height=\"70\">\n"
                      "<defs>\n<style>\n" + css + "</style>\n</defs>\n"
                      "<rect x=\"0\" y=\"0\" width=\"240\" height=\"70\"" + ex::fill_attributes({1, 1, 1, 1}) + "/>\n"
                      "<text x=\"10\" y=\"28\" font-family=\"" + family + "\" font-size=\"18\" fill=\"" +
                      ex::svg_color({0.1f, 0.1f, 0.4f, 1}) + "\">" + ex::xml_escape(regular) + "</text>\n"
                      "<text x=\"10\" y=\"56\" font-family=\"" + family + "\" font-weight=\"bold\" font-size=\"18\" fill=\"" +
                      ex::svg_color({0.6f, 0.1f, 0.1f, 1}) + "\">" + ex::xml_escape(bold) + "</text>\n</svg>\n";

    pugi::xml_document doc;
    ASSERT_TRUE(doc.load_buffer(svg.data(), svg.size()));
    EXPECT_EQ(std::string(doc.child("svg").child("text").text().get()), regular);
    // The leading newline is the one the document puts after the style tag. A plain truth check
    // keeps a failure from printing the whole style sheet.
    EXPECT_TRUE(std::string(doc.child("svg").child("defs").child("style").text().get()) == "\n" + css);

    std::ofstream(::testing::TempDir() + "embedded_fonts_document.svg") << svg;
    GError* error = nullptr;
    RsvgHandle* handle = rsvg_handle_new_from_data(reinterpret_cast<const guint8*>(svg.data()), svg.size(), &error);
    ASSERT_NE(handle, nullptr) << (error ? error->message : "");
    cairo_surface_t* surface = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, 240, 70);
    cairo_t* cr = cairo_create(surface);
    const RsvgRectangle viewport{0, 0, 240, 70};
    EXPECT_TRUE(rsvg_handle_render_document(handle, cr, &viewport, &error));
    // Cairo requires a flush before the pixel memory is read directly.
    cairo_surface_flush(surface);
    // Ink in both lines: the text was drawn, not dropped.
    const unsigned char* data = cairo_image_surface_get_data(surface);
    // A row may be longer than its 240 * 4 = 960 bytes of pixels, so rows are stepped by the
    // stride.
    const int stride = cairo_image_surface_get_stride(surface);
    auto dark_pixels = [&](int y0, int y1) {
        int count = 0;
        for (int y = y0; y < y1; ++y) {
            for (int x = 0; x < 240; ++x) {
                const unsigned char* px = data + y * stride + 4 * x;
                // On a little-endian machine these bytes are blue and green. The bold text's red
                // of 0.6 would be about 153 and fail the limit, but its blue and green are about
                // 26. The white rectangle matters, since unpainted pixels are zero and would count
                // as dark.
                if (px[0] < 128 && px[1] < 128) ++count;
            }
        }
        return count;
    };
    EXPECT_GT(dark_pixels(10, 34), 100);
    EXPECT_GT(dark_pixels(38, 62), 100);
    cairo_destroy(cr);
    cairo_surface_destroy(surface);
    g_object_unref(handle);
}

}  // namespace
