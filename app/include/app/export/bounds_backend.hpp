#pragma once

// A render backend that draws nothing and measures what would be drawn.

#include <limits>
#include <optional>

#include <glm/vec2.hpp>

#include "ui2/render_context/render_backend.hpp"

namespace app::export_utils {

// Every primitive widens one axis-aligned box, in the units it arrives in.
// Clips, translations and shadows are not measured; stroke widths are added
// in full on every side. Composite shapes reach it through the interface's
// defaults (paths as triangles, polylines and dashes as lines).
class BoundsBackend final : public ui2::IUIRenderBackend {
public:
    glm::vec2 min{std::numeric_limits<float>::infinity()};
    glm::vec2 max{-std::numeric_limits<float>::infinity()};

    bool empty() const noexcept { return !(min.x <= max.x) || !(min.y <= max.y); }

    void fill_quad(const glm::vec2& centre, const glm::vec2& size, const glm::vec4& color, int z) override;
    void draw_textured_quad(ui2::TextureHandle texture, const glm::vec2& centre, const glm::vec2& size,
                            const glm::vec4& uv, const glm::vec4& color, int z) override;
    void begin_material_pass(uint32_t, std::span<const ui2::MaterialUniform>) override {}
    void draw_material_quad(uint32_t material, const glm::vec2& centre, const glm::vec2& size,
                            const glm::vec4& color, int z) override;
    void end_material_pass(uint32_t) override {}
    void draw_line(const glm::vec2& from, const glm::vec2& to, const glm::vec4& color, int z,
                   float thickness) override;
    void fill_circle(const glm::vec2& centre, const glm::vec4& color, int z, float radius) override;
    void stroke_circle(const glm::vec2& centre, const glm::vec4& color, int z, float radius,
                       float thickness) override;
    void draw_quadratic_bezier(const glm::vec2& start, const glm::vec2& control, const glm::vec2& end,
                               const glm::vec4& color, int z, float thickness) override;
    void fill_rounded_rect(const ui2::Rect& rect, const glm::vec4& color, int z,
                           const ui2::CornerRadii& radii) override;
    void stroke_rounded_rect(const ui2::Rect& rect, const glm::vec4& color, int z, const ui2::CornerRadii& radii,
                             float thickness) override;
    void fill_linear_gradient_rect(const ui2::Rect& rect, int z, float corner_radius, const glm::vec4& start_color,
                                   const glm::vec4& end_color, const glm::vec2& start,
                                   const glm::vec2& end) override;
    void fill_radial_gradient_rect(const ui2::Rect& rect, int z, float corner_radius, const glm::vec4& inner_color,
                                   const glm::vec4& outer_color, const glm::vec2& centre, float radius) override;
    void fill_triangle(const glm::vec2& a, const glm::vec2& b, const glm::vec2& c, const glm::vec4& color,
                       int z) override;
    void fill_ellipse(const glm::vec2& centre, const glm::vec4& color, int z, float radius_x,
                      float radius_y) override;
    void stroke_ellipse(const glm::vec2& centre, const glm::vec4& color, int z, float radius_x, float radius_y,
                        float thickness) override;
    void flush() override {}
    void set_clip_rect(const ui2::Rect&) override {}
    void clear_clip_rect() override {}

private:
    void widen(float left, float top, float right, float bottom) noexcept;
};

// The pixels a measured box covers at scale pixels per unit, grown by
// 2 pixels on every side and cut to the canvas rectangle (in units).
struct PixelBox {
    int x = 0;
    int y = 0;
    int width = 0;
    int height = 0;

    friend bool operator==(const PixelBox&, const PixelBox&) = default;
};

// Empty for an empty or non-finite box, one outside the canvas, or a
// non-finite or non-positive scale.
std::optional<PixelBox> layer_pixel_box(glm::vec2 min, glm::vec2 max, const ui2::Rect& canvas, float scale);

}  // namespace app::export_utils
