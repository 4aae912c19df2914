/*
 * Carries text from a string to draw-ready geometry: a font, a string and draw options give a
 * TextLayout or just its extent, and a finished layout becomes textured quads and solid rectangles
 * in two vectors the caller supplies. Layout and drawing are separate calls that both take
 * TextDrawOptions, so pass the same options to both or the drawn result may not match the layout.
 */
#pragma once

#include <cstddef>
#include <cstdint>
#include <string_view>
#include <vector>

#include <glm/vec4.hpp>

#include "ui2/render_context/render_backend.hpp"
#include "ui2/render_context/types.hpp"
#include "ui2/text/layout_engine.hpp"
#include "ui2/text/rich_text.hpp"

namespace ui2::text {

class IGlyphProvider;

struct TextDrawOptions {
    glm::vec4 color{1.0f};
    TextAlign h_align = TextAlign::Start;  // within box_width
    TextAlign v_align = TextAlign::Start;
    int size_px = 16;
    float wrap_width = 0.0f;
    float box_width = 0.0f;
    float line_spacing = 1.2f;
    // Signed on purpose: at the default layer 0 the bands land on layer -1.
    int layer = 0;  // background bands go one layer below
    float box_height = 0.0f;
    uint8_t snap_to_pixels = 0;
};

struct TextExtent {
    float width = 0.0f;
    float height = 0.0f;
    std::vector<float> line_widths;
    int line_count = 0;
};

// Turns laid-out text into glyph quads and decoration rectangles for the
// render backend's batch calls.
class TextRenderer {
public:
    // Stores the addresses of the three arguments without owning them, so they must outlive the
    // renderer and each copy of it.
    TextRenderer(FontManager& fonts, TextLayoutEngine& engine, IGlyphProvider& glyphs)
        : font_manager_(&fonts), engine_(&engine), glyph_provider_(&glyphs) {}

    LayoutStyle make_layout_style(FontHandle font, const TextDrawOptions& options) const;
    TextLayout layout_text(FontHandle font, std::string_view text, const TextDrawOptions& options);
    TextExtent measure_text(FontHandle font, std::string_view text, const TextDrawOptions& options);

    // The layout is read only, so one layout can be drawn at several origins. The default
    // last_line is the largest 32-bit int, which leaves the line range without an upper limit.
    void build_draw_lists(const TextLayout& layout, float origin_x, float origin_y, const TextDrawOptions& options,
                          const RichTextSpan* spans, std::size_t span_count, float device_scale,
                          std::vector<TexturedQuad>& quads, std::vector<SolidInstance>& rects, int first_line = 0,
                          int last_line = 2147483647);

    static void emit_span_decorations(const RichTextSpan& span, int size_px, const TextDrawOptions& options,
                                      int layer, std::vector<SolidInstance>& rects, float x0, float x1,
                                      float baseline);
    static void emit_wavy_line(const glm::vec4& color, int layer, std::vector<SolidInstance>& rects, float x0,
                               float x1, float centre_y, int size_px, float thickness);

private:
    FontManager* font_manager_;
    TextLayoutEngine* engine_;
    IGlyphProvider* glyph_provider_;
};

}  // namespace ui2::text
