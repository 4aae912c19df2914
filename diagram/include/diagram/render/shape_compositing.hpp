#pragma once

// Filling and stroking a node shape so that a translucent stroke does not
// blend twice over the fill: the shape is cut into disjoint regions (fill
// only, stroke only, both) and each is drawn once, the shared region in the
// colour the stroke composed over the fill gives.

#include <optional>

#include "clipper2/clipper.h"
#include "diagram/node_shape.hpp"
#include "diagram/render/shape_style.hpp"
#include "ui2/render_context/vector_path.hpp"

namespace ui2 {
class IUIRenderContext;
}

namespace diagram::render {

// Regions cut for one outline and stroke band. The key geometries are held,
// so a key is the very geometry object the context handed out.
struct ShapeRegionCacheEntry {
    ui2::VectorPath outline;
    ui2::VectorPath stroke_band;
    bool has_divider = false;
    ui2::VectorPath divider_band;
    bool overlap = false;
    ui2::VectorPath fill_region;
    ui2::VectorPath stroke_region;
    std::optional<ui2::VectorPath> overlap_region;
};

// False when the shape kind has no outline path (nothing is drawn; the caller
// paints it another way). opacity multiplies every alpha; a divider_offset
// above 0 adds a horizontal divider band below the top edge. Geometry the
// boolean operations refuse (non-finite, or out of their range) is painted
// without compositing.
bool fill_and_stroke_shape(ui2::IUIRenderContext& context, const ShapeStyle& paint, ShapeLayers layers,
                           float opacity, float divider_offset, NodeShapeGeometry shape);

// Closed contours of more than two points, widened to double.
Clipper2Lib::PathsD path_contours_to_clipper_paths(const ui2::VectorPath& path);
// Each path closed, narrowed to float and flattened.
ui2::VectorPath clipper_paths_to_flat_path(const Clipper2Lib::PathsD& paths);

}  // namespace diagram::render
