/*
 * Wraps another backend and counts the quads and batches that pass through it. Each quad call
 * raises submit_calls, sprites and open_batch_sprites before it is forwarded to inner_. A batch is
 * closed by a flush or at either end of a material pass, and counts only if it holds a sprite.
 * Lines, shapes and paths are forwarded without being counted. Whatever inner_ breaks such a call
 * down into runs on inner_ itself and never comes back to these counters.
 */
#include "ui2/render_context/stats_render_backend.hpp"

namespace ui2::runtime {

// A sprite count of zero doubles as the sign that no batch is open, so repeated flushes or an
// empty material pass add nothing to batches.
void StatsRenderBackend::close_batch() noexcept {
    if (open_batch_sprites != 0) {
        ++batches;
        open_batch_sprites = 0;
    }
}

void StatsRenderBackend::fill_quad(const glm::vec2& centre, const glm::vec2& size, const glm::vec4& color,
                                   int z) {
    ++submit_calls;
    ++sprites;
    ++open_batch_sprites;
    inner_.fill_quad(centre, size, color, z);
}

// A change of texture does not close the batch, so batches counts the groups between flushes and
// material passes, not texture switches.
void StatsRenderBackend::draw_textured_quad(TextureHandle texture, const glm::vec2& centre, const glm::vec2& size,
                                            const glm::vec4& uv, const glm::vec4& color, int z) {
    ++submit_calls;
    ++sprites;
    ++open_batch_sprites;
    inner_.draw_textured_quad(texture, centre, size, uv, color, z);
}

// Every element counts as a submit of its own: an array of 50 adds 50 to submit_calls although
// inner_ receives one call. A count of 0 opens no batch but is still forwarded.
void StatsRenderBackend::draw_quads(const TexturedQuad* quads, std::size_t count) {
    submit_calls += count;
    sprites += count;
    open_batch_sprites += count;
    inner_.draw_quads(quads, count);
}

// Counted like separate fill_quad calls, so moving a caller from single quads to an array leaves
// the totals unchanged.
void StatsRenderBackend::draw_solid_instances(const SolidInstance* instances, std::size_t count) {
    submit_calls += count;
    sprites += count;
    open_batch_sprites += count;
    inner_.draw_solid_instances(instances, count);
}

// Closing first keeps earlier quads out of the material's batch. Three plain quads, a pass with
// two quads, then one more quad and a flush make three batches.
void StatsRenderBackend::begin_material_pass(uint32_t material, std::span<const MaterialUniform> uniforms) {
    close_batch();
    inner_.begin_material_pass(material, uniforms);
}

// Counts like a plain quad; the batch it joins is closed by end_material_pass.
void StatsRenderBackend::draw_material_quad(uint32_t material, const glm::vec2& centre, const glm::vec2& size,
                                            const glm::vec4& color, int z) {
    ++submit_calls;
    ++sprites;
    ++open_batch_sprites;
    inner_.draw_material_quad(material, centre, size, color, z);
}

void StatsRenderBackend::end_material_pass(uint32_t material) {
    close_batch();
    inner_.end_material_pass(material);
}

// Forwarded whole because the inherited default would turn it into stroke_rounded_rect and bypass
// inner_'s own stroke_rect. The same reasoning holds for the other composite calls below.
void StatsRenderBackend::stroke_rect(const Rect& rect, const glm::vec4& color, int z, float thickness) {
    inner_.stroke_rect(rect, color, z, thickness);
}

// If inner_ has no draw_line of its own, the flag that records this is set in inner_ and not in
// this wrapper.
void StatsRenderBackend::draw_line(const glm::vec2& from, const glm::vec2& to, const glm::vec4& color, int z,
                                   float thickness) {
    inner_.draw_line(from, to, color, z, thickness);
}

void StatsRenderBackend::fill_circle(const glm::vec2& centre, const glm::vec4& color, int z, float radius) {
    inner_.fill_circle(centre, color, z, radius);
}

void StatsRenderBackend::stroke_circle(const glm::vec2& centre, const glm::vec4& color, int z, float radius,
                                       float thickness) {
    inner_.stroke_circle(centre, color, z, radius, thickness);
}

void StatsRenderBackend::draw_quadratic_bezier(const glm::vec2& start, const glm::vec2& control,
                                               const glm::vec2& end, const glm::vec4& color, int z,
                                               float thickness) {
    inner_.draw_quadratic_bezier(start, control, end, color, z, thickness);
}

void StatsRenderBackend::fill_rounded_rect(const Rect& rect, const glm::vec4& color, int z,
                                           const CornerRadii& radii) {
    inner_.fill_rounded_rect(rect, color, z, radii);
}

void StatsRenderBackend::stroke_rounded_rect(const Rect& rect, const glm::vec4& color, int z,
                                             const CornerRadii& radii, float thickness) {
    inner_.stroke_rounded_rect(rect, color, z, radii, thickness);
}

void StatsRenderBackend::draw_box_shadow(const Rect& rect, const glm::vec4& color, int z, float corner_radius,
                                         const glm::vec2& offset, float blur, float spread) {
    inner_.draw_box_shadow(rect, color, z, corner_radius, offset, blur, spread);
}

void StatsRenderBackend::fill_linear_gradient_rect(const Rect& rect, int z, float corner_radius,
                                                   const glm::vec4& start_color, const glm::vec4& end_color,
                                                   const glm::vec2& start, const glm::vec2& end) {
    inner_.fill_linear_gradient_rect(rect, z, corner_radius, start_color, end_color, start, end);
}

void StatsRenderBackend::fill_radial_gradient_rect(const Rect& rect, int z, float corner_radius,
                                                   const glm::vec4& inner_color, const glm::vec4& outer_color,
                                                   const glm::vec2& centre, float radius) {
    inner_.fill_radial_gradient_rect(rect, z, corner_radius, inner_color, outer_color, centre, radius);
}

void StatsRenderBackend::reserved_operation() { inner_.reserved_operation(); }

void StatsRenderBackend::fill_triangle(const glm::vec2& a, const glm::vec2& b, const glm::vec2& c,
                                       const glm::vec4& color, int z) {
    inner_.fill_triangle(a, b, c, color, z);
}

// The inherited default would split this into one draw_line per segment; inner_ gets the whole run
// of points instead.
void StatsRenderBackend::draw_polyline(const glm::vec2* points, std::size_t count, const glm::vec4& color, int z,
                                       float thickness) {
    inner_.draw_polyline(points, count, color, z, thickness);
}

// The path belongs to inner_, so the path_cache this wrapper inherits plays no part.
const VectorPath& StatsRenderBackend::build_path(const VectorPathBuilder& builder, float tolerance) {
    return inner_.build_path(builder, tolerance);
}

// Triangles or quads that inner_ makes out of the path do not show up in sprites.
void StatsRenderBackend::draw_path(const VectorPath& path, const PathTransform& transform, const PathStyle& style,
                                   int z) {
    inner_.draw_path(path, transform, style, z);
}

void StatsRenderBackend::fill_polygon(const glm::vec2* points, std::size_t count, const glm::vec4& color, int z) {
    inner_.fill_polygon(points, count, color, z);
}

void StatsRenderBackend::fill_ellipse(const glm::vec2& centre, const glm::vec4& color, int z, float radius_x,
                                      float radius_y) {
    inner_.fill_ellipse(centre, color, z, radius_x, radius_y);
}

void StatsRenderBackend::stroke_ellipse(const glm::vec2& centre, const glm::vec4& color, int z, float radius_x,
                                        float radius_y, float thickness) {
    inner_.stroke_ellipse(centre, color, z, radius_x, radius_y, thickness);
}

// Dashes must be cut inside inner_, because the default's early exit reads the flag of the object
// it runs on. Run on this wrapper, it would never see the flag set and would forward every dash to
// a backend that draws none.
void StatsRenderBackend::draw_dashed_line(const glm::vec2& from, const glm::vec2& to, const glm::vec4& color,
                                          int z, float dash_length, float thickness) {
    inner_.draw_dashed_line(from, to, color, z, dash_length, thickness);
}

// Forwarded for the same reason as draw_dashed_line, which the default would call for each side.
void StatsRenderBackend::stroke_dashed_rect(const Rect& rect, const glm::vec4& color, int z, float dash_length,
                                            float thickness) {
    inner_.stroke_dashed_rect(rect, color, z, dash_length, thickness);
}

// The counters are not reset here, so they add up over frames until their owner clears them.
void StatsRenderBackend::begin_frame() { inner_.begin_frame(); }
// Leaves the batch open: sprites drawn after the last flush enter batches only at the next flush
// or material pass.
void StatsRenderBackend::end_frame() { inner_.end_frame(); }

// The batch is closed after the forwarded flush, so it stays open if that call throws.
void StatsRenderBackend::flush() {
    inner_.flush();
    close_batch();
}

void StatsRenderBackend::set_clip_rect(const Rect& rect) { inner_.set_clip_rect(rect); }
void StatsRenderBackend::clear_clip_rect() { inner_.clear_clip_rect(); }
// Clip changes do not close the batch, so quads drawn before and after one can count as the same
// batch.
void StatsRenderBackend::set_clip(bool enabled, const Rect& rect) { inner_.set_clip(enabled, rect); }

void StatsRenderBackend::add_clip_counts(uint64_t clip_pushes, uint64_t clip_pops) {
    inner_.add_clip_counts(clip_pushes, clip_pops);
}

void StatsRenderBackend::set_backend_flag(bool flag) { inner_.set_backend_flag(flag); }

}  // namespace ui2::runtime
