/*
 * Turns drawing calls given as rectangles into backend calls given as centre and size, and holds
 * the fallbacks of the context interface. Most shapes pass straight to backend_ with at most their
 * arguments rearranged. Cubic curves, text blocks and icons are worked out here: curves become
 * quadratics, text lines are measured and then placed one by one, and icons go from a name lookup
 * to a textured rect. Text blocks and icons draw nothing when the text renderer or the icon
 * provider is not set.
 */
#include "ui2/render_context/render_context.hpp"

#include <algorithm>
#include <cmath>

#include "path_draw.hpp"

namespace ui2 {

// ---------------------------------------------------------------------------
// Interface defaults

float IUIRenderContext::dpi_scale() const { return 1.0f; }

// The family and the spans are dropped, so the whole text is drawn in one font and one colour.
void IUIRenderContext::draw_styled_text(FontHandle font, const text::FontFamily&, int size, std::string_view text,
                                        const text::RichTextSpan*, std::size_t, const Rect& rect, TextAlign h_align,
                                        TextAlign v_align, const glm::vec4& color, int z) {
    draw_text_in_rect(font, size, text, rect, h_align, v_align, color, z);
}

// Ignores the same styling as the default draw_styled_text, so the measured size belongs to the
// text that one draws. An override of either function should come with an override of the other,
// or layout and drawing will disagree.
TextLayoutSummary IUIRenderContext::layout_styled_text(FontHandle font, const text::FontFamily&, int size,
                                                       std::string_view text, const text::RichTextSpan*,
                                                       std::size_t) {
    return layout_text(font, size, text);
}

// Uses the cache of this context, whereas RenderContextPrimitivesBase hands the request to its
// backend.
const VectorPath& IUIRenderContext::build_path(const VectorPathBuilder& builder, float tolerance) {
    return path_cache.path(builder, tolerance);
}

void IUIRenderContext::draw_path(const VectorPath& path, const PathTransform& transform, const PathStyle& style,
                                 int z) {
    detail::draw_path_default(*this, path, transform, style, z);
}

// Works through the same path_cache as build_path above.
const VectorPath& IUIRenderContext::stroke_outline(const VectorPath& path, const PathTransform& transform,
                                                   const PathStyle& style) {
    return detail::stroke_outline_from(path_cache, path, transform, style);
}

void IUIRenderContext::draw_icon(std::string_view, const Rect&, const glm::vec4&, int) {}

// ---------------------------------------------------------------------------
// Shape primitives over a backend

namespace {

// Backends place quads by their centre: a rect at (10, 20) of 40 by 10 gives (30, 25).
glm::vec2 centre_of(const Rect& r) { return {r.x + r.width * 0.5f, r.y + r.height * 0.5f}; }

// Bernstein form of a cubic Bezier curve for t from 0 to 1. The four weights add up to 1; at t =
// 0.5 they are 1/8, 3/8, 3/8 and 1/8, and at the two ends only p0 or p3 counts.
glm::vec2 cubic_point(const glm::vec2& p0, const glm::vec2& c1, const glm::vec2& c2, const glm::vec2& p3, float t) {
    const float u = 1.0f - t;
    return p0 * (u * u * u) + c1 * (3.0f * u * u * t) + c2 * (3.0f * u * t * t) + p3 * (t * t * t);
}

// Top of a block of `lines` lines placed in [top, top + height) by v_align.
float block_top(const TextLineBox& m, int lines, TextAlign v_align, float top, float height) {
    // The last line counts with its own height, not with a full advance: three lines with an
    // advance of 20 and a height of 16 make 2 * 20 + 16 = 56.
    const float block = lines <= 0 ? 0.0f : static_cast<float>(lines - 1) * m.line_advance + m.line_height;
    // A block taller than the area is held at the top, so the first lines stay in place and the
    // overflow runs past the bottom.
    if (v_align == TextAlign::End) return std::max(top, top + height - block);
    if (v_align == TextAlign::Centre) {
        float y = (height - block) * 0.5f + top;
        // Centres the capitals instead of the line box, taking ascent as the distance from line
        // top to baseline. With a line height of 20, an ascent of 15 and a cap height of 11, the
        // shift is (5 - 4) / 2 = 0.5 downwards. Without a cap height the term would only pull the
        // text away from the centre, so it is skipped.
        if (m.cap_height > 0.0f) y += ((m.line_height - m.ascent) + (m.cap_height - m.ascent)) * 0.5f;
        return std::max(top, y);
    }
    return top;
}

}  // namespace

void RenderContextPrimitivesBase::fill_rect(const Rect& rect, const glm::vec4& color, int z) {
    backend_.fill_quad(centre_of(rect), glm::vec2(rect.width, rect.height), color, z);
}

void RenderContextPrimitivesBase::draw_textured_rect(TextureHandle texture, const Rect& rect, const glm::vec4& uv,
                                                     const glm::vec4& color, int z) {
    backend_.draw_textured_quad(texture, centre_of(rect), glm::vec2(rect.width, rect.height), uv, color, z);
}

bool RenderContextPrimitivesBase::is_vector_target() const { return false; }

void RenderContextPrimitivesBase::draw_line(const glm::vec2& from, const glm::vec2& to, const glm::vec4& color,
                                            int z, float thickness) {
    backend_.draw_line(from, to, color, z, thickness);
}

void RenderContextPrimitivesBase::fill_circle(const glm::vec2& centre, const glm::vec4& color, int z, float radius) {
    backend_.fill_circle(centre, color, z, radius);
}

void RenderContextPrimitivesBase::stroke_circle(const glm::vec2& centre, const glm::vec4& color, int z, float radius,
                                                float thickness) {
    backend_.stroke_circle(centre, color, z, radius, thickness);
}

void RenderContextPrimitivesBase::draw_quadratic_bezier(const glm::vec2& start, const glm::vec2& control,
                                                        const glm::vec2& end, const glm::vec4& color, int z,
                                                        float thickness) {
    backend_.draw_quadratic_bezier(start, control, end, color, z, thickness);
}

void RenderContextPrimitivesBase::fill_rounded_rect(const Rect& rect, const glm::vec4& color, int z,
                                                    const CornerRadii& radii) {
    backend_.fill_rounded_rect(rect, color, z, radii);
}

void RenderContextPrimitivesBase::stroke_rounded_rect(const Rect& rect, const glm::vec4& color, int z,
                                                      const CornerRadii& radii, float thickness) {
    backend_.stroke_rounded_rect(rect, color, z, radii, thickness);
}

// Approximates the cubic by eight quadratics over equal steps of t. Each piece meets the cubic at
// its start, middle and end.
void RenderContextPrimitivesBase::draw_cubic_bezier(const glm::vec2& p0, const glm::vec2& c1, const glm::vec2& c2,
                                                    const glm::vec2& p3, const glm::vec4& color, int z,
                                                    float thickness) {
    constexpr int kPieces = 8;
    glm::vec2 start = p0;
    for (int k = 1; k <= kPieces; ++k) {
        const float t0 = static_cast<float>(k - 1) / kPieces;
        const float t1 = static_cast<float>(k) / kPieces;
        const float tm = (t0 + t1) * 0.5f;
        const glm::vec2 end = cubic_point(p0, c1, c2, p3, t1);
        const glm::vec2 mid = cubic_point(p0, c1, c2, p3, tm);
        // A quadratic passes through (start + 2 * control + end) / 4 at its middle, and solving
        // for control gives this line. For start (0, 0), end (4, 0) and mid (2, 1) the control
        // point is (2, 2).
        const glm::vec2 control = mid * 2.0f - (start + end) * 0.5f;
        backend_.draw_quadratic_bezier(start, control, end, color, z, thickness);
        // Reusing the same end value leaves no gap between neighbouring pieces.
        start = end;
    }
}

void RenderContextPrimitivesBase::fill_triangle(const glm::vec2& a, const glm::vec2& b, const glm::vec2& c,
                                                const glm::vec4& color, int z) {
    backend_.fill_triangle(a, b, c, color, z);
}

void RenderContextPrimitivesBase::draw_dashed_line(const glm::vec2& from, const glm::vec2& to,
                                                   const glm::vec4& color, int z, float dash_length,
                                                   float thickness) {
    // The backend's own default cuts the dashes by the same rule.
    backend_.draw_dashed_line(from, to, color, z, dash_length, thickness);
}

void RenderContextPrimitivesBase::fill_ellipse(const glm::vec2& centre, const glm::vec4& color, int z,
                                               float radius_x, float radius_y) {
    backend_.fill_ellipse(centre, color, z, radius_x, radius_y);
}

void RenderContextPrimitivesBase::stroke_ellipse(const glm::vec2& centre, const glm::vec4& color, int z,
                                                 float radius_x, float radius_y, float thickness) {
    backend_.stroke_ellipse(centre, color, z, radius_x, radius_y, thickness);
}

// Expects text that is already split into lines. The block is placed vertically once, then each
// line is aligned on its own by its measured width. Nothing is clipped or left out when the lines
// do not fit.
void RenderContextPrimitivesBase::draw_text_block(FontHandle font, int size, std::span<const std::string> lines,
                                                  const Rect& rect, const TextLineBox& line_box, TextAlign h_align,
                                                  TextAlign v_align, const glm::vec4& color, int z) {
    if (lines.empty() || text_renderer_ == nullptr || !font.valid()) return;
    float y = block_top(line_box, static_cast<int>(lines.size()), v_align, rect.y, rect.height);
    for (const std::string& line : lines) {
        // An empty line draws nothing but still moves y on, which keeps blank lines visible as
        // gaps.
        if (!line.empty()) {
            float x = rect.x;
            if (h_align != TextAlign::Start) {
                // Only Centre and End need the width, so Start avoids a layout for each line.
                const float w = measure_text_layout(font, size, line);
                // Unlike the vertical placement this is not clamped: a line of 120 in a rect of
                // 100 starts 10 to the left of it when centred and 20 to the left with End.
                x = h_align == TextAlign::Centre ? rect.x + (rect.width - w) * 0.5f : rect.x + rect.width - w;
            }
            draw_text(font, size, line, glm::vec2(x, y), color, z);
        }
        y += line_box.line_advance;
    }
}

void RenderContextPrimitivesBase::stroke_rect(const Rect& rect, const glm::vec4& color, int z, float thickness) {
    backend_.stroke_rect(rect, color, z, thickness);
}

void RenderContextPrimitivesBase::stroke_dashed_rect(const Rect& rect, const glm::vec4& color, int z,
                                                     float dash_length, float thickness) {
    backend_.stroke_dashed_rect(rect, color, z, dash_length, thickness);
}

void RenderContextPrimitivesBase::draw_polyline(const glm::vec2* points, std::size_t count, const glm::vec4& color,
                                                int z, float thickness) {
    backend_.draw_polyline(points, count, color, z, thickness);
}

// With the default backend the reference points into the backend's path_cache, not into the one
// this context inherits.
const VectorPath& RenderContextPrimitivesBase::build_path(const VectorPathBuilder& builder, float tolerance) {
    return backend_.build_path(builder, tolerance);
}

void RenderContextPrimitivesBase::draw_path(const VectorPath& path, const PathTransform& transform,
                                            const PathStyle& style, int z) {
    backend_.draw_path(path, transform, style, z);
}

void RenderContextPrimitivesBase::fill_polygon(const glm::vec2* points, std::size_t count, const glm::vec4& color,
                                               int z) {
    backend_.fill_polygon(points, count, color, z);
}

// The backend takes a single corner radius, so four differing radii are reduced to the one that
// largest() returns. Its argument order differs too: z and the radius come before the colours.
void RenderContextPrimitivesBase::fill_linear_gradient_rect(const Rect& rect, const glm::vec4& start_color,
                                                            const glm::vec4& end_color, int z,
                                                            const CornerRadii& radii, const glm::vec2& start,
                                                            const glm::vec2& end) {
    backend_.fill_linear_gradient_rect(rect, z, radii.largest(), start_color, end_color, start, end);
}

void RenderContextPrimitivesBase::draw_icon(std::string_view name, const Rect& rect, const glm::vec4& color, int z) {
    if (icon_provider_ == nullptr) return;
    const uint32_t id = icon_provider_->find_icon(name);
    const float side = std::min(rect.width, rect.height);
    // The image is requested for the shorter side in whole pixels: a rect of 24.6 by 30 asks for
    // 25. A side of zero or less asks for 0.
    const int pixel_size = side > 0.0f ? static_cast<int>(std::lroundf(side)) : 0;
    const IconImage image = icon_provider_->icon_image(id, pixel_size);
    // An image that is not drawable yet is skipped for this call, and nothing here tries again;
    // the icon appears only when a later call finds it ready.
    if (is_drawable(image.state) && image.size > 0.0f) {
        // The quad covers the whole rect, even one that is not square.
        draw_textured_rect(image.texture, rect, image.uv, color, z);
    }
}

// Runs a full layout and keeps only the width.
float RenderContextPrimitivesBase::measure_text_layout(FontHandle font, int size, std::string_view text) {
    return layout_text(font, size, text).width;
}

}  // namespace ui2
