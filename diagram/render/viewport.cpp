/*
 * Computes how large text may be drawn under a viewport and where arrow markers sit. A viewport
 * carries offset, zoom, a text size cap and an export flag; text sizes are the base size times
 * zoom, limited by that cap and then quantized. The marker helpers are pure geometry that works
 * back from the tip against a direction, which has to be of unit length for the sizes to hold.
 */
#include "diagram/render/viewport.hpp"

#include "ui2/render_context/render_context.hpp"

#include <cmath>
#include <limits>

namespace diagram::render {

namespace {

std::int32_t context_text_cap(const ui2::IUIRenderContext& context) {
    // A vector target gets the largest integer, so zoom alone sets the text size there.
    if (context.is_vector_target()) return std::numeric_limits<std::int32_t>::max();
    return max_text_pixel_size(context.dpi_scale());
}

}  // namespace

void RenderViewport::assign(glm::vec2 offset_, float zoom_, float display_scale) {
    offset = offset_;
    zoom = zoom_;
    text_cap = max_text_pixel_size(display_scale);
    export_mode = false;
}

RenderViewport make_viewport(const ui2::IUIRenderContext& context, glm::vec2 offset, float zoom) {
    return RenderViewport{offset, zoom, context_text_cap(context), false};
}

RenderViewport make_export_viewport(const ui2::IUIRenderContext& context, glm::vec2 offset, float zoom) {
    return RenderViewport{offset, zoom, context_text_cap(context), true};
}

std::int32_t max_text_pixel_size(float display_scale) noexcept {
    if (!(std::isfinite(display_scale) && display_scale > 0.0f)) return 199999;
    // A scale of 1 gives 200, a scale of 2 gives 100. The limit is checked on the double, before
    // the cast, since a tiny scale would overflow the integer.
    const double cap = std::trunc(512.0 / (static_cast<double>(display_scale) * 2.56));
    if (cap > 199999.0) return 199999;
    return cap < 2.0 ? 2 : static_cast<std::int32_t>(cap);
}

std::int32_t quantize_text_pixel_size(std::int32_t base, std::int32_t cap, float zoom) noexcept {
    // A zoom that is zero, negative or not finite is replaced by a tiny one, which ends in the
    // minimum size of 2 for ordinary bases.
    if (!(std::isfinite(zoom) && zoom > 0.0f)) zoom = 0.001f;
    const double scaled = std::round(static_cast<double>(base < 1 ? 1 : base) * static_cast<double>(zoom));
    if (scaled <= 0.0) return 2;
    // Capping comes before the cast because the scaled value may not fit an integer.
    const double capped = std::min(scaled, static_cast<double>(cap < 1 ? 1 : cap));
    const auto p = static_cast<std::int32_t>(capped);
    if (p < 20) return p < 2 ? 2 : p;
    // From 20 up sizes are rounded down to even, so fewer distinct sizes occur: base 14 at zoom
    // 1.5 gives 21, then 20.
    return p & ~1;
}

std::int32_t text_pixel_size(std::int32_t base, const RenderViewport& viewport) noexcept {
    return quantize_text_pixel_size(base, viewport.text_cap, viewport.zoom);
}

// Takes the cap from the context passed in and ignores viewport.text_cap.
std::int32_t text_pixel_size_for(const ui2::IUIRenderContext& context, std::int32_t base,
                                 const RenderViewport& viewport) {
    return quantize_text_pixel_size(base, context_text_cap(context), viewport.zoom);
}

float text_scale_ratio(std::int32_t pixel_size, std::int32_t base) noexcept {
    return static_cast<float>(pixel_size) / static_cast<float>(base < 1 ? 1 : base);
}

bool text_is_drawn(std::int32_t pixel_size, const RenderViewport& viewport) noexcept {
    return viewport.export_mode || pixel_size > 4;
}

Triangle arrowhead_triangle(glm::vec2 tip, glm::vec2 direction, float width, float length) noexcept {
    const glm::vec2 base = tip - length * direction;
    // The direction turned by a quarter. Tip (10,0), direction (1,0), width 4 and length 6 give
    // corners (4,-2), (4,2) and the tip.
    const glm::vec2 across = (width / 2.0f) * glm::vec2{-direction.y, direction.x};
    return {base - across, base + across, tip};
}

std::array<glm::vec2, 2> arrowhead_base(glm::vec2 tip, glm::vec2 direction, float width, float length) noexcept {
    const Triangle t = arrowhead_triangle(tip, direction, width, length);
    return {t.second, t.first};
}

std::array<Segment, 2> cross_marker(glm::vec2 tip, glm::vec2 direction, float size, float length) noexcept {
    const glm::vec2 centre = tip - (length / 2.0f) * direction;
    // The factor is one over the square root of two. The diagonal vectors below are that root long
    // for a unit direction, so each stroke ends up exactly size long.
    const float s = size / 2.0f * 0.70710677f;
    const glm::vec2 one = s * glm::vec2{direction.x + direction.y, direction.y - direction.x};
    const glm::vec2 two = s * glm::vec2{direction.x - direction.y, direction.x + direction.y};
    return {Segment{centre - one, centre + one}, Segment{centre - two, centre + two}};
}

MarkerCircle circle_marker(glm::vec2 tip, glm::vec2 direction, float width, float length) noexcept {
    return {tip - (length / 2.0f) * direction, width / 2.0f};
}

}  // namespace diagram::render
