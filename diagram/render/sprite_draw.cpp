/*
 * Paints a grey-level sprite around a centre point as filled rectangles, joining equal neighbours
 * in a row into one rectangle.
 */
#include "diagram/render/sprite_draw.hpp"

#include "ui2/render_context/render_context.hpp"

namespace diagram::render {

void draw_sprite(ui2::IUIRenderContext& context, const parser::plantuml::SpriteDefinition& sprite,
                 const glm::vec4& color, int z, const RenderViewport& transform, glm::vec2 centre,
                 float target_height) {
    const int columns = sprite.width, rows = sprite.height, levels = sprite.gray_levels;
    // Fewer than two levels would make the alpha divisor levels - 1 zero or negative.
    if (columns < 1 || rows < 1 || levels < 2) return;
    if (sprite.pixels.size() < static_cast<std::size_t>(columns) * static_cast<std::size_t>(rows)) return;
    const float c = sprite.scale_for_height(target_height);
    const float s = transform.zoom;
    const float C = c * s;
    // 16 columns at scale 2 around x 50 start at 34, before zoom and offset.
    const float left = (centre.x - static_cast<float>(columns) * c / 2.0f) * s + transform.offset.x;
    const float top = (centre.y - static_cast<float>(rows) * c / 2.0f) * s + transform.offset.y;
    for (int r = 0; r < rows; ++r) {
        const std::uint8_t* row = sprite.pixels.data() + static_cast<std::size_t>(r) * static_cast<std::size_t>(columns);
        int j = 0;
        while (j < columns) {
            // The row 3 3 0 5 yields a rectangle two pixels wide, a gap and one pixel.
            int k = j + 1;
            while (k < columns && row[k] == row[j]) ++k;
            if (row[j] != 0) {
                glm::vec4 fill = color;
                // Alpha grows with the level: of 16 levels, 15 keeps color.a whole and 5 gives a
                // third.
                fill.a = static_cast<float>(row[j]) * color.a / static_cast<float>(levels - 1);
                context.fill_rect(ui2::Rect{left + static_cast<float>(j) * C, top + static_cast<float>(r) * C,
                                            static_cast<float>(k - j) * C, C},
                                  fill, z);
            }
            j = k;
        }
    }
}

}  // namespace diagram::render
