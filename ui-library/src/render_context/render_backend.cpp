/*
 * Gives a backend interface its fallback bodies, so that a concrete backend has to override only
 * what it can do better. Composite operations break down into simpler virtual calls: quad arrays
 * into single quads, polylines and dashes into draw_line, polygons into a triangle fan. Many other
 * shapes draw nothing by default. Path work goes to shared detail helpers, and built paths come
 * from the object's path_cache. The one flag kept between drawing calls is
 * draw_line_default_seen_, which the default draw_line sets and the dash cutter reads to stop
 * early.
 */
#include "ui2/render_context/render_backend.hpp"

#include <algorithm>
#include <cmath>

#include "path_draw.hpp"

namespace ui2 {

IUIRenderBackend::~IUIRenderBackend() = default;

// Issues one draw_textured_quad per element in array order; a count of 0 never touches the
// pointer.
void IUIRenderBackend::draw_quads(const TexturedQuad* quads, std::size_t count) {
    for (std::size_t i = 0; i < count; ++i) {
        const TexturedQuad& q = quads[i];
        draw_textured_quad(q.texture, q.centre, q.size, q.uv, q.color, q.z);
    }
}

void IUIRenderBackend::draw_solid_instances(const SolidInstance* instances, std::size_t count) {
    for (std::size_t i = 0; i < count; ++i) {
        const SolidInstance& s = instances[i];
        fill_quad(s.centre, s.size, s.color, s.z);
    }
}

// Default-constructed radii go to stroke_rounded_rect, so a backend that overrides only the
// rounded form gets this one as well.
void IUIRenderBackend::stroke_rect(const Rect& rect, const glm::vec4& color, int z, float thickness) {
    stroke_rounded_rect(rect, color, z, CornerRadii{}, thickness);
}

// Draws nothing but records that the default ran. Nothing here clears the flag, so an override
// that also calls this base version would switch off its own dashed lines.
void IUIRenderBackend::draw_line(const glm::vec2&, const glm::vec2&, const glm::vec4&, int, float) {
    draw_line_default_seen_ = true;
}

void IUIRenderBackend::fill_circle(const glm::vec2&, const glm::vec4&, int, float) {}
void IUIRenderBackend::stroke_circle(const glm::vec2&, const glm::vec4&, int, float, float) {}
void IUIRenderBackend::draw_quadratic_bezier(const glm::vec2&, const glm::vec2&, const glm::vec2&,
                                             const glm::vec4&, int, float) {}
void IUIRenderBackend::fill_rounded_rect(const Rect&, const glm::vec4&, int, const CornerRadii&) {}
void IUIRenderBackend::stroke_rounded_rect(const Rect&, const glm::vec4&, int, const CornerRadii&, float) {}
void IUIRenderBackend::draw_box_shadow(const Rect&, const glm::vec4&, int, float, const glm::vec2&, float,
                                       float) {}
void IUIRenderBackend::fill_linear_gradient_rect(const Rect&, int, float, const glm::vec4&, const glm::vec4&,
                                                 const glm::vec2&, const glm::vec2&) {}
void IUIRenderBackend::fill_radial_gradient_rect(const Rect&, int, float, const glm::vec4&, const glm::vec4&,
                                                 const glm::vec2&, float) {}
void IUIRenderBackend::reserved_operation() {}
void IUIRenderBackend::fill_triangle(const glm::vec2&, const glm::vec2&, const glm::vec2&, const glm::vec4&,
                                     int) {}

// Makes count - 1 separate lines and adds no closing segment. Starting at 1 lets counts of 0 and 1
// fall through without reading a point.
void IUIRenderBackend::draw_polyline(const glm::vec2* points, std::size_t count, const glm::vec4& color, int z,
                                     float thickness) {
    for (std::size_t i = 1; i < count; ++i) draw_line(points[i - 1], points[i], color, z, thickness);
}

const VectorPath& IUIRenderBackend::build_path(const VectorPathBuilder& builder, float tolerance) {
    return path_cache.path(builder, tolerance);
}

void IUIRenderBackend::draw_path(const VectorPath& path, const PathTransform& transform, const PathStyle& style,
                                 int z) {
    detail::draw_path_default(*this, path, transform, style, z);
}

const VectorPath& IUIRenderBackend::stroke_outline(const VectorPath& path, const PathTransform& transform,
                                                   const PathStyle& style) {
    return detail::stroke_outline_from(path_cache, path, transform, style);
}

// Fans out from points[0]: four points give triangles (0, 1, 2) and (0, 2, 3). The fan matches the
// outline only when every part of it can be seen from the first point, as in a convex polygon.
void IUIRenderBackend::fill_polygon(const glm::vec2* points, std::size_t count, const glm::vec4& color, int z) {
    for (std::size_t i = 2; i < count; ++i) fill_triangle(points[0], points[i - 1], points[i], color, z);
}

void IUIRenderBackend::fill_ellipse(const glm::vec2&, const glm::vec4&, int, float, float) {}
void IUIRenderBackend::stroke_ellipse(const glm::vec2&, const glm::vec4&, int, float, float, float) {}

// Gaps are as long as dashes, the first dash starts at from, and the last is cut short at to. A
// length of 10 with dashes of 4 gives 0 to 4 and 8 to 10.
void IUIRenderBackend::draw_dashed_line(const glm::vec2& from, const glm::vec2& to, const glm::vec4& color, int z,
                                        float dash_length, float thickness) {
    // Nothing to cut for a backend whose draw_line draws nothing.
    if (draw_line_default_seen_) return;
    // The negated comparison also rejects NaN. An infinite dash would make 0 * dash NaN, and the
    // start >= len test below would then never end the loop.
    if (!(dash_length > 0.0f) || !std::isfinite(dash_length)) return;
    const glm::vec2 d = to - from;
    const float length = std::sqrt(d.x * d.x + d.y * d.y);
    if (!(length > 0.0f) || !std::isfinite(length)) return;
    // Index-based so that a long line with short dashes still ends.
    const double len = length;
    const double dash = dash_length;
    // Even k are dashes and odd k are gaps, hence the step of 2.
    for (double k = 0.0;; k += 2.0) {
        const double start = k * dash;
        if (start >= len) break;
        const double end = std::min((k + 1.0) * dash, len);
        const glm::vec2 a = from + d * static_cast<float>(start / len);
        const glm::vec2 b = from + d * static_cast<float>(end / len);
        draw_line(a, b, color, z, thickness);
        // The flag may have been set by the call just made, so a backend without its own draw_line
        // pays for one dash and no more.
        if (draw_line_default_seen_) return;
    }
}

// Each side starts its own pattern, so a dash begins at every corner instead of running on around
// it.
void IUIRenderBackend::stroke_dashed_rect(const Rect& r, const glm::vec4& color, int z, float dash_length,
                                          float thickness) {
    const glm::vec2 tl{r.x, r.y};
    const glm::vec2 tr{r.x + r.width, r.y};
    const glm::vec2 br{r.x + r.width, r.y + r.height};
    const glm::vec2 bl{r.x, r.y + r.height};
    draw_dashed_line(tl, tr, color, z, dash_length, thickness);
    draw_dashed_line(tr, br, color, z, dash_length, thickness);
    draw_dashed_line(br, bl, color, z, dash_length, thickness);
    draw_dashed_line(bl, tl, color, z, dash_length, thickness);
}

void IUIRenderBackend::begin_frame() {}
void IUIRenderBackend::end_frame() {}

// The rect is ignored when enabled is false.
void IUIRenderBackend::set_clip(bool enabled, const Rect& rect) {
    if (enabled) {
        set_clip_rect(rect);
    } else {
        clear_clip_rect();
    }
}

void IUIRenderBackend::add_clip_counts(uint64_t, uint64_t) {}
void IUIRenderBackend::set_backend_flag(bool) {}
void IUIRenderBackend::reset_frame_stats() {}
IUIRenderBackend::FrameStats IUIRenderBackend::frame_stats() const { return FrameStats{}; }

}  // namespace ui2
