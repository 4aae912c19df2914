#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <span>
#include <string>
#include <vector>

#include <glm/vec2.hpp>
#include <glm/vec4.hpp>

#include "ui2/render_context/path_cache.hpp"
#include "ui2/render_context/types.hpp"
#include "ui2/render_context/vector_path.hpp"

namespace ui2 {

// Four corner radii: top-left, top-right, bottom-right, bottom-left.
struct CornerRadii {
    float top_left = 0.0f;
    float top_right = 0.0f;
    float bottom_right = 0.0f;
    float bottom_left = 0.0f;

    constexpr float largest() const noexcept {
        float m = top_left;
        if (top_right > m) m = top_right;
        if (bottom_right > m) m = bottom_right;
        if (bottom_left > m) m = bottom_left;
        return m;
    }
    friend constexpr bool operator==(const CornerRadii&, const CornerRadii&) = default;
};

// One textured quad of a draw_quads batch. uv is (left u, top v, right u, bottom v).
struct TexturedQuad {
    TextureHandle texture{};
    glm::vec2 centre{0.0f};
    glm::vec2 size{0.0f};
    glm::vec4 uv{0.0f, 0.0f, 1.0f, 1.0f};
    glm::vec4 color{1.0f};
    int32_t z = 0;
};

// One solid rectangle of a draw_solid_instances batch.
struct SolidInstance {
    glm::vec2 centre{0.0f};
    glm::vec2 size{0.0f};
    glm::vec4 color{1.0f};
    int32_t z = 0;
};

// A named shader uniform of a material pass. Only the leading components
// that the type needs are meaningful.
struct MaterialUniform {
    std::string name;
    std::array<float, 16> value{};
    UniformType type = UniformType::Float;
};

// Lowest drawing layer: immediate shapes, quads and clips with a z order.
// Optional shapes have empty defaults; composite ones are built from simpler
// operations unless a backend overrides them.
class IUIRenderBackend {
public:
    // What one recorded draw call drew.
    enum class BatchKind : uint8_t { Solid = 0, Textured = 1, Shapes = 2 };

    struct BatchRecord {
        uint64_t flush_index = 0;
        int32_t z = 0;
        BatchKind kind = BatchKind::Solid;
        uint32_t texture_id = 0;
        uint64_t count = 0;
        uint64_t groups = 0;
    };

    struct FrameStats {
        uint64_t gpu_draw_calls = 0;
        uint64_t sprites = 0;
        uint64_t clip_pushes = 0;
        uint64_t clip_pops = 0;
        uint64_t batch_flushes = 0;       // filled by the GPU backend only
        std::vector<BatchRecord> batches;  // filled by the GPU backend only
    };

    virtual ~IUIRenderBackend() = 0;

    virtual void fill_quad(const glm::vec2& centre, const glm::vec2& size, const glm::vec4& color,
                           int z) = 0;
    virtual void draw_textured_quad(TextureHandle texture, const glm::vec2& centre, const glm::vec2& size,
                                    const glm::vec4& uv, const glm::vec4& color, int z) = 0;
    virtual void draw_quads(const TexturedQuad* quads, std::size_t count);
    virtual void draw_solid_instances(const SolidInstance* instances, std::size_t count);
    virtual void begin_material_pass(uint32_t material, std::span<const MaterialUniform> uniforms) = 0;
    virtual void draw_material_quad(uint32_t material, const glm::vec2& centre, const glm::vec2& size,
                                    const glm::vec4& color, int z) = 0;
    virtual void end_material_pass(uint32_t material) = 0;
    virtual void stroke_rect(const Rect& rect, const glm::vec4& color, int z, float thickness);
    virtual void draw_line(const glm::vec2& from, const glm::vec2& to, const glm::vec4& color, int z,
                           float thickness);
    virtual void fill_circle(const glm::vec2& centre, const glm::vec4& color, int z, float radius);
    virtual void stroke_circle(const glm::vec2& centre, const glm::vec4& color, int z, float radius,
                               float thickness);
    virtual void draw_quadratic_bezier(const glm::vec2& start, const glm::vec2& control, const glm::vec2& end,
                                       const glm::vec4& color, int z, float thickness);
    virtual void fill_rounded_rect(const Rect& rect, const glm::vec4& color, int z, const CornerRadii& radii);
    virtual void stroke_rounded_rect(const Rect& rect, const glm::vec4& color, int z, const CornerRadii& radii,
                                     float thickness);
    virtual void draw_box_shadow(const Rect& rect, const glm::vec4& color, int z, float corner_radius,
                                 const glm::vec2& offset, float blur, float spread);
    // start and end are normalised 0..1 in the rect.
    virtual void fill_linear_gradient_rect(const Rect& rect, int z, float corner_radius,
                                           const glm::vec4& start_color, const glm::vec4& end_color,
                                           const glm::vec2& start, const glm::vec2& end);
    // centre is normalised 0..1 in the rect.
    virtual void fill_radial_gradient_rect(const Rect& rect, int z, float corner_radius,
                                           const glm::vec4& inner_color, const glm::vec4& outer_color,
                                           const glm::vec2& centre, float radius);
    // Keeps its place in the table; nothing calls it.
    virtual void reserved_operation();
    virtual void fill_triangle(const glm::vec2& a, const glm::vec2& b, const glm::vec2& c,
                               const glm::vec4& color, int z);
    virtual void draw_polyline(const glm::vec2* points, std::size_t count, const glm::vec4& color, int z,
                               float thickness);
    virtual const VectorPath& build_path(const VectorPathBuilder& builder, float tolerance);
    virtual void draw_path(const VectorPath& path, const PathTransform& transform, const PathStyle& style,
                           int z);
    virtual void fill_polygon(const glm::vec2* points, std::size_t count, const glm::vec4& color, int z);
    virtual void fill_ellipse(const glm::vec2& centre, const glm::vec4& color, int z, float radius_x,
                              float radius_y);
    virtual void stroke_ellipse(const glm::vec2& centre, const glm::vec4& color, int z, float radius_x,
                                float radius_y, float thickness);
    virtual void draw_dashed_line(const glm::vec2& from, const glm::vec2& to, const glm::vec4& color, int z,
                                  float dash_length, float thickness);
    virtual void stroke_dashed_rect(const Rect& rect, const glm::vec4& color, int z, float dash_length,
                                    float thickness);
    virtual void begin_frame();
    virtual void end_frame();
    virtual void flush() = 0;
    virtual void set_clip_rect(const Rect& rect) = 0;
    virtual void clear_clip_rect() = 0;
    virtual void set_clip(bool enabled, const Rect& rect);
    virtual void add_clip_counts(uint64_t clip_pushes, uint64_t clip_pops);
    virtual void set_backend_flag(bool flag);
    virtual void reset_frame_stats();
    virtual FrameStats frame_stats() const;

    // The stroke outline of path under transform and style, from path_cache.
    const VectorPath& stroke_outline(const VectorPath& path, const PathTransform& transform,
                                     const PathStyle& style);

    // True once the empty default of draw_line has run on this backend, so
    // composite defaults built on it can skip their work.
    bool draw_line_is_default() const noexcept { return draw_line_default_seen_; }

    VectorPathCache path_cache;

private:
    bool draw_line_default_seen_ = false;
};

}  // namespace ui2
