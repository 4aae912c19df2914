/*
 * Sits between the drawing code and a real backend and keeps running totals of what passes
 * through. Sprites gather in an open batch until a batch boundary, where close_batch settles
 * whether the batch counts. The totals keep growing until reset_counters runs, so per-frame
 * figures need a reset before the frame's first draw and a read before the next reset.
 */
#pragma once

#include <cstdint>

#include "ui2/render_context/render_backend.hpp"

namespace ui2::runtime {

// Decorator that forwards every operation to the wrapped backend and counts
// what a frame submits. It never owns the wrapped backend.
class StatsRenderBackend final : public IUIRenderBackend {
private:
    // Bound once at construction and never rebound, so the wrapped backend must outlive this
    // object.
    IUIRenderBackend& inner_;

public:
    // Explicit, so that a plain backend is not silently turned into a temporary decorator whose
    // counts would be lost.
    explicit StatsRenderBackend(IUIRenderBackend& inner) : inner_(inner) {}
    ~StatsRenderBackend() override = default;

    // Calls made directly on the returned backend bypass this object and leave the counters
    // unchanged.
    IUIRenderBackend& inner() noexcept { return inner_; }

    // Quads are placed by centre and full size, unlike the calls that take a Rect: centre (50,20)
    // with size (100,40) covers x from 0 to 100 and y from 0 to 40.
    void fill_quad(const glm::vec2& centre, const glm::vec2& size, const glm::vec4& color, int z) override;
    void draw_textured_quad(TextureHandle texture, const glm::vec2& centre, const glm::vec2& size,
                            const glm::vec4& uv, const glm::vec4& color, int z) override;
    void draw_quads(const TexturedQuad* quads, std::size_t count) override;
    void draw_solid_instances(const SolidInstance* instances, std::size_t count) override;
    // The material number is passed again to draw_material_quad and end_material_pass, so a caller
    // has to carry the same value through the whole pass. The uniforms are a borrowed view.
    void begin_material_pass(uint32_t material, std::span<const MaterialUniform> uniforms) override;
    void draw_material_quad(uint32_t material, const glm::vec2& centre, const glm::vec2& size,
                            const glm::vec4& color, int z) override;
    void end_material_pass(uint32_t material) override;
    void stroke_rect(const Rect& rect, const glm::vec4& color, int z, float thickness) override;
    void draw_line(const glm::vec2& from, const glm::vec2& to, const glm::vec4& color, int z,
                   float thickness) override;
    void fill_circle(const glm::vec2& centre, const glm::vec4& color, int z, float radius) override;
    void stroke_circle(const glm::vec2& centre, const glm::vec4& color, int z, float radius,
                       float thickness) override;
    void draw_quadratic_bezier(const glm::vec2& start, const glm::vec2& control, const glm::vec2& end,
                               const glm::vec4& color, int z, float thickness) override;
    void fill_rounded_rect(const Rect& rect, const glm::vec4& color, int z, const CornerRadii& radii) override;
    void stroke_rounded_rect(const Rect& rect, const glm::vec4& color, int z, const CornerRadii& radii,
                             float thickness) override;
    // IUIRenderContext has no shadow call, so code holding a context reaches this operation
    // through its backend.
    void draw_box_shadow(const Rect& rect, const glm::vec4& color, int z, float corner_radius,
                         const glm::vec2& offset, float blur, float spread) override;
    void fill_linear_gradient_rect(const Rect& rect, int z, float corner_radius, const glm::vec4& start_color,
                                   const glm::vec4& end_color, const glm::vec2& start,
                                   const glm::vec2& end) override;
    void fill_radial_gradient_rect(const Rect& rect, int z, float corner_radius, const glm::vec4& inner_color,
                                   const glm::vec4& outer_color, const glm::vec2& centre,
                                   float radius) override;
    void reserved_operation() override;
    void fill_triangle(const glm::vec2& a, const glm::vec2& b, const glm::vec2& c, const glm::vec4& color,
                       int z) override;
    void draw_polyline(const glm::vec2* points, std::size_t count, const glm::vec4& color, int z,
                       float thickness) override;
    // Prepares a shape rather than drawing one, and returns it by reference; copy the VectorPath
    // to hold it independently of its owner.
    const VectorPath& build_path(const VectorPathBuilder& builder, float tolerance) override;
    void draw_path(const VectorPath& path, const PathTransform& transform, const PathStyle& style,
                   int z) override;
    void fill_polygon(const glm::vec2* points, std::size_t count, const glm::vec4& color, int z) override;
    void fill_ellipse(const glm::vec2& centre, const glm::vec4& color, int z, float radius_x,
                      float radius_y) override;
    void stroke_ellipse(const glm::vec2& centre, const glm::vec4& color, int z, float radius_x, float radius_y,
                        float thickness) override;
    void draw_dashed_line(const glm::vec2& from, const glm::vec2& to, const glm::vec4& color, int z,
                          float dash_length, float thickness) override;
    void stroke_dashed_rect(const Rect& rect, const glm::vec4& color, int z, float dash_length,
                            float thickness) override;
    void begin_frame() override;
    void end_frame() override;
    void flush() override;
    void set_clip_rect(const Rect& rect) override;
    void clear_clip_rect() override;
    void set_clip(bool enabled, const Rect& rect) override;
    // None of the four counters below holds clip pushes or pops, so these figures are passed on
    // rather than totalled here.
    void add_clip_counts(uint64_t clip_pushes, uint64_t clip_pops) override;
    void set_backend_flag(bool flag) override;

    // Zeroes the four counters (the UI system does this at frame start).
    void reset_counters() noexcept { submit_calls = batches = sprites = open_batch_sprites = 0; }

    // The counters are plain public integers without atomics, so drawing, resetting and reading
    // them from different threads needs outside synchronisation.
    uint64_t submit_calls = 0;        // draw operations submitted
    uint64_t batches = 0;             // batches closed with at least one sprite
    uint64_t sprites = 0;             // sprites submitted
    // The open batch is not yet part of batches. Five sprites, a boundary and three more give
    // sprites 8, batches 1 and 3 here; the next boundary brings batches to 2.
    uint64_t open_batch_sprites = 0;  // sprites since the last batch boundary

private:
    // Marks a batch boundary. Empty batches do not count, so two boundaries in a row with no
    // sprite between them add at most one batch.
    void close_batch() noexcept;
};

}  // namespace ui2::runtime
