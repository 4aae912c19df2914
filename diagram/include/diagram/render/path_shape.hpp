#pragma once

// Node shapes drawn as vector paths (documents, sheets, clouds, braces,
// storage symbols, pictograms and activity stereotypes): their construction,
// their painting, and the closed outlines other code clips and composites
// against.

#include <optional>
#include <vector>

#include <glm/vec2.hpp>

#include "diagram/node_shape.hpp"
#include "diagram/render/shape_style.hpp"
#include "ui2/render_context/vector_path.hpp"

namespace ui2 {
class IUIRenderContext;
}

namespace diagram::render {

enum class PathFillRole : int {
    Fill = 0,    // the style's fill colour
    Stroke = 1,  // the style's stroke colour
    None = 2,
};

struct PathShape {
    struct Layer {
        ui2::VectorPathBuilder path;  // one or more subpaths
        PathFillRole fill_role = PathFillRole::Fill;
        bool detail = false;  // an inner decoration, left out when only the outline is drawn
        bool stroked = true;
    };

    ui2::VectorPathBuilder outline;  // the closed silhouette
    std::vector<Layer> layers;
    // The outline is a silhouette of its own: outline-only drawing uses it
    // instead of the layers.
    bool separate_outline = false;
};

// Builds the shape's path variant at its box; a variant outside the table
// gives an empty shape.
PathShape build_path_shape(const NodeShapeGeometry& shape);

// One sine period from the path's current point: x = length t, y = base +
// amplitude sin(2 pi t) from origin, t from 0 to 1 (1 to 0 when reversed), as
// four cubic pieces.
void append_sine_wave(ui2::VectorPathBuilder& path, bool reversed, glm::vec2 origin, float length, float base,
                      float amplitude);
// A curly brace over the box's height, on its left or right side.
void append_brace_layer(std::vector<PathShape::Layer>& layers, const ui2::Rect& box, bool right_side);
// Radius clamped to half the smaller side; a square-cornered box when it is
// not positive.
ui2::VectorPathBuilder rounded_rect_path(glm::vec2 position, glm::vec2 size, float radius);

// Clamped pictogram proportions; u is the geometry's unit.
float folder_tab_height(float height, float unit) noexcept;
float bucket_rim_depth(float width, float unit) noexcept;
struct PersonProportions {
    float head_radius = 0.0f;
    float body_top = 0.0f;
    float corner_radius = 0.0f;
};
PersonProportions person_proportions(float width, float height, float unit) noexcept;

// Paints a path shape; the style's opacities are applied here.
void paint_path_shape(ui2::IUIRenderContext& context, const NodeShapeGeometry& shape, bool outline_only,
                      const ShapeStyle& style, ShapeLayers layers);

// The closed outline of rectangles, rounded shapes, circles, ellipses,
// polygons and the document shape; none for the others.
std::optional<ui2::VectorPathBuilder> node_shape_outline_path(const NodeShapeGeometry& shape);

// The path shape's outline flattened at its box; empty for a box without
// area or with coordinates that cannot be flattened.
ui2::VectorPath flatten_path_shape_outline(const NodeShapeGeometry& shape);

}  // namespace diagram::render
