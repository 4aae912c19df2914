#pragma once

// Painting a node body: one entry point over every outline kind, the
// painters of the simple kinds and the cylinders. The fill always precedes
// the stroke.

#include <array>
#include <cstddef>

#include <glm/vec2.hpp>

#include "diagram/node_shape.hpp"
#include "diagram/render/shape_style.hpp"
#include "diagram/render/viewport.hpp"

namespace ui2 {
class IUIRenderContext;
}

namespace diagram::render {

// outline_only: the selection and highlight overlays draw the outline alone.
void paint_node_shape(ui2::IUIRenderContext& context, const NodeShapeGeometry& shape, bool outline_only,
                      const ShapeStyle& style, ShapeLayers layers);

// The shape in view coordinates: the box moved and scaled, the lengths scaled.
NodeShapeGeometry shape_to_view(const NodeShapeGeometry& shape, const RenderViewport& view) noexcept;

// A polygon of the caller's own, with the style's opacities applied; the fill
// is submitted whatever its alpha.
void paint_polygon(ui2::IUIRenderContext& context, const glm::vec2* points, std::size_t count,
                   const ShapeStyle& style, ShapeLayers layers);

// False for the text-only outline and for braces, the continuous chevrons and
// the time-event glyph, whose box is not drawn as a closed body.
bool shape_has_body(const NodeShapeGeometry& shape) noexcept;

// Painters of the simple kinds; the style's opacities are already applied.
void paint_rect(ui2::IUIRenderContext& context, const ui2::Rect& box, const ShapeStyle& style, ShapeLayers layers);
void paint_rounded_rect(ui2::IUIRenderContext& context, const ui2::Rect& box, const ShapeStyle& style,
                        ShapeLayers layers, float radius);
void paint_stadium(ui2::IUIRenderContext& context, const ui2::Rect& box, const ShapeStyle& style, ShapeLayers layers);
void paint_circle(ui2::IUIRenderContext& context, const ui2::Rect& box, const ShapeStyle& style, ShapeLayers layers);
void paint_ellipse(ui2::IUIRenderContext& context, const ui2::Rect& box, const ShapeStyle& style, ShapeLayers layers);
// outline_only leaves out the inner ring.
void paint_double_circle(ui2::IUIRenderContext& context, const ui2::Rect& box, const ShapeStyle& style,
                         ShapeLayers layers, float gap, bool outline_only = false);
// outline_only leaves out the two inner lines.
void paint_subroutine(ui2::IUIRenderContext& context, const ui2::Rect& box, const ShapeStyle& style,
                      ShapeLayers layers, float inset, bool outline_only = false);
void paint_polygon_shape(ui2::IUIRenderContext& context, const glm::vec2* points, std::size_t count,
                         const ShapeStyle& style, ShapeLayers layers);
void stroke_polygon(ui2::IUIRenderContext& context, const glm::vec2* points, std::size_t count,
                    const ShapeStyle& style, ShapeLayers layers);

inline constexpr std::size_t kCylinderSilhouettePoints = 34;

// The closed outline a cylinder is drawn with: the outer half of the
// complete cap, then the far end (the back cap's outer half, or flat).
struct CylinderSilhouette {
    std::array<glm::vec2, kCylinderSilhouettePoints> points{};
    std::size_t count = 0;
};
CylinderSilhouette cylinder_silhouette(const ui2::Rect& box, const NodeShapeGeometry& shape) noexcept;

// The vertical (database) and horizontal cylinders: one complete cap, the
// other end a back half cap or flat. A translucent body is filled once as a
// single silhouette so that body and caps do not darken each other.
void draw_capped_body(ui2::IUIRenderContext& context, const ui2::Rect& box, const NodeShapeGeometry& shape,
                      const ShapeStyle& style, ShapeLayers layers);
// A vertical cylinder with one cap and a flat bottom.
void paint_single_cap_cylinder(ui2::IUIRenderContext& context, const ui2::Rect& box, const ShapeStyle& style,
                               ShapeLayers layers);

}  // namespace diagram::render
