#pragma once

// Placement of text lines inside a box, and the choice of a font face for a
// text style. Block heights and line advances are those of
// ui2/text/layout_engine.hpp (text_block_height, line_advance).

#include <cstdint>
#include <optional>

#include <glm/vec2.hpp>
#include <glm/vec4.hpp>

#include "ui2/core/traits.hpp"
#include "ui2/render_context/types.hpp"
#include "ui2/text/font_manager.hpp"

namespace ui2 {

// First-line height (ascent + descent), line advance (line height x spacing),
// baseline offset (ascent) and cap height.
TextLineBox text_line_box(const text::FontMetrics& metrics, float line_spacing);

// Height of n lines: 0 for n <= 0.
float lines_height(const TextLineBox& box, int n);

// Shift that puts the middle of capital letters on the middle of a centred
// line: (descent + cap height - ascent) / 2, 0 without a cap height.
float centring_correction(const TextLineBox& box);

// Top-left of text of height text_height in a box of box_height whose top-left
// is origin: Centre centres (with the cap-height correction), End puts it at
// the bottom, anything else keeps the origin. Text never starts above origin.y.
glm::vec2 aligned_text_origin(const TextLineBox& box, TextAlign v_align, float text_height, glm::vec2 origin,
                              float box_height);
// The same for a block of n lines.
glm::vec2 aligned_block_origin(const TextLineBox& box, int n, TextAlign v_align, glm::vec2 origin, float box_height);
// Baseline of the block's first line.
float aligned_baseline(const TextLineBox& box, int n, TextAlign v_align, float top, float box_height);

// Each of the four components times f.
glm::vec4 scale_color(const glm::vec4& color, float f);

// A face handle and the family that supplied it.
struct FontFaceChoice {
    FontHandle handle{};
    const FontFamilyHandles* family = nullptr;
};

// The style's face from its own family, falling back along the face's
// preference order to regular; then from the fallback family (the theme's
// fonts) when that has a regular face. Empty when neither yields a handle.
std::optional<FontFaceChoice> resolve_font_face(const TextStyle& style, const FontFamilyHandles* fallback);

}  // namespace ui2
