/*
 * Measures drawing instead of painting it: each draw call works out a rectangle that covers its
 * shape and passes it to widen, which grows one shared box. Colour, depth and corner radii play no
 * part, so fully transparent shapes count too. layer_pixel_box then turns such a box into whole
 * pixels, clipped to the canvas.
 */
#include "app/export/bounds_backend.hpp"

#include <algorithm>
#include <cmath>

namespace app::export_utils {

// The box only grows. The stored bound is the first argument to min and max, so a NaN edge
// compares false and leaves the bound as it was.
void BoundsBackend::widen(float left, float top, float right, float bottom) noexcept {
    min.x = std::min(min.x, left);
    min.y = std::min(min.y, top);
    max.x = std::max(max.x, right);
    max.y = std::max(max.y, bottom);
}

// Quads are placed by their centre: centre (10, 10) with size (4, 6) covers x 8 to 12 and y 7 to
// 13.
void BoundsBackend::fill_quad(const glm::vec2& centre, const glm::vec2& size, const glm::vec4&, int) {
    widen(centre.x - size.x / 2, centre.y - size.y / 2, centre.x + size.x / 2, centre.y + size.y / 2);
}

void BoundsBackend::draw_textured_quad(ui2::TextureHandle, const glm::vec2& centre, const glm::vec2& size,
                                       const glm::vec4&, const glm::vec4& color, int z) {
    fill_quad(centre, size, color, z);
}

void BoundsBackend::draw_material_quad(uint32_t, const glm::vec2& centre, const glm::vec2& size,
                                       const glm::vec4& color, int z) {
    fill_quad(centre, size, color, z);
}

// The full thickness is added on every side, twice what a centred stroke needs, which leaves room
// for the line ends. A line from (0, 0) to (10, 0) with thickness 2 covers x -2 to 12 and y -2 to
// 2.
void BoundsBackend::draw_line(const glm::vec2& from, const glm::vec2& to, const glm::vec4&, int, float thickness) {
    widen(std::min(from.x, to.x) - thickness, std::min(from.y, to.y) - thickness,
          std::max(from.x, to.x) + thickness, std::max(from.y, to.y) + thickness);
}

void BoundsBackend::fill_circle(const glm::vec2& centre, const glm::vec4&, int, float radius) {
    widen(centre.x - radius, centre.y - radius, centre.x + radius, centre.y + radius);
}

void BoundsBackend::stroke_circle(const glm::vec2& centre, const glm::vec4& color, int z, float radius,
                                  float thickness) {
    fill_circle(centre, color, z, radius + thickness);
}

// A quadratic curve stays inside the triangle of its three points, so their extremes bound it
// without solving for the peak. The box can be loose: with y values 0, 10 and 0 the curve peaks at
// 5, yet 10 is used.
void BoundsBackend::draw_quadratic_bezier(const glm::vec2& start, const glm::vec2& control, const glm::vec2& end,
                                          const glm::vec4&, int, float thickness) {
    widen(std::min({start.x, control.x, end.x}) - thickness, std::min({start.y, control.y, end.y}) - thickness,
          std::max({start.x, control.x, end.x}) + thickness, std::max({start.y, control.y, end.y}) + thickness);
}

// Rounding corners only removes area, so the plain rectangle is enough.
void BoundsBackend::fill_rounded_rect(const ui2::Rect& rect, const glm::vec4&, int, const ui2::CornerRadii&) {
    widen(rect.x, rect.y, rect.x + rect.width, rect.y + rect.height);
}

void BoundsBackend::stroke_rounded_rect(const ui2::Rect& rect, const glm::vec4&, int, const ui2::CornerRadii&,
                                        float thickness) {
    widen(rect.x - thickness, rect.y - thickness, rect.x + rect.width + thickness, rect.y + rect.height + thickness);
}

void BoundsBackend::fill_linear_gradient_rect(const ui2::Rect& rect, int, float, const glm::vec4&,
                                              const glm::vec4&, const glm::vec2&, const glm::vec2&) {
    widen(rect.x, rect.y, rect.x + rect.width, rect.y + rect.height);
}

void BoundsBackend::fill_radial_gradient_rect(const ui2::Rect& rect, int, float, const glm::vec4&,
                                              const glm::vec4&, const glm::vec2&, float) {
    widen(rect.x, rect.y, rect.x + rect.width, rect.y + rect.height);
}

void BoundsBackend::fill_triangle(const glm::vec2& a, const glm::vec2& b, const glm::vec2& c, const glm::vec4&,
                                  int) {
    widen(std::min({a.x, b.x, c.x}), std::min({a.y, b.y, c.y}), std::max({a.x, b.x, c.x}),
          std::max({a.y, b.y, c.y}));
}

void BoundsBackend::fill_ellipse(const glm::vec2& centre, const glm::vec4&, int, float radius_x, float radius_y) {
    widen(centre.x - radius_x, centre.y - radius_y, centre.x + radius_x, centre.y + radius_y);
}

void BoundsBackend::stroke_ellipse(const glm::vec2& centre, const glm::vec4& color, int z, float radius_x,
                                   float radius_y, float thickness) {
    fill_ellipse(centre, color, z, radius_x + thickness, radius_y + thickness);
}

// Returns nothing when no valid pixel box exists, so callers must handle an empty result.
std::optional<PixelBox> layer_pixel_box(glm::vec2 min, glm::vec2 max, const ui2::Rect& canvas, float scale) {
    if (!std::isfinite(scale) || !(scale > 0.0f)) return std::nullopt;
    const double s = scale;
    const auto span = [s](double lo, double hi, double origin, double extent) -> std::optional<std::pair<double, double>> {
        // Written as a negated comparison so that an inverted range fails.
        if (!std::isfinite(lo) || !std::isfinite(hi) || !(lo <= hi)) return std::nullopt;
        if (!std::isfinite(origin) || !std::isfinite(extent)) return std::nullopt;
        // Two pixels of margin are added after scaling, then the range is clipped to the canvas
        // and rounded outwards. With scale 2 and a canvas from 0 to 100, the range 10.3 to 20.2
        // becomes 18.6 to 42.4, then 18 to 43.
        const double a = std::floor(std::max(lo * s - 2.0, origin * s));
        const double b = std::ceil(std::min(hi * s + 2.0, (origin + extent) * s));
        // A range outside the canvas ends up with b not above a and is rejected. The limits keep
        // the start and the length within int, as casting a larger double would be undefined.
        if (!(b > a) || b - a > 2147483647.0 || a < -2147483648.0 || a > 2147483647.0) return std::nullopt;
        return std::pair{a, b};
    };
    const auto x = span(min.x, max.x, canvas.x, canvas.width);
    const auto y = span(min.y, max.y, canvas.y, canvas.height);
    if (!x || !y) return std::nullopt;
    return PixelBox{static_cast<int>(x->first), static_cast<int>(y->first), static_cast<int>(x->second - x->first),
                    static_cast<int>(y->second - y->first)};
}

}  // namespace app::export_utils
