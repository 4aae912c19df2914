/*
 * Builds geometries in layers, so that a test names only what matters to it: geometry() sets
 * outline and box, and the other geometry builders start from its result. Fields that no builder
 * sets keep the defaults of their type.
 */
#pragma once

// Node shape geometries and styles that the shape tests start from.

#include "diagram/node_geometry.hpp"
#include "diagram/render/path_shape_inset.hpp"
#include "diagram/render/shape_style.hpp"

#include <cstdint>

namespace diagram_test {

inline diagram::NodeShapeGeometry geometry(diagram::ShapeOutline outline, ui2::Rect box = {0, 0, 100, 50}) {
    diagram::NodeShapeGeometry g;
    g.outline = outline;
    g.box = box;
    return g;
}

// The inset comes from path_shape_inset and depends on the sub-shape alone; box and unit do not
// change it.
inline diagram::NodeShapeGeometry path(diagram::PathShape sub, ui2::Rect box = {0, 0, 100, 50},
                                       float unit = 1.0f) {
    diagram::NodeShapeGeometry g = geometry(diagram::ShapeOutline::Path, box);
    g.path = sub;
    g.scale = unit;
    g.inset = diagram::render::path_shape_inset(sub);
    return g;
}

// The box is fixed at 100 by 50. caps and far have the same type, so swapped arguments still
// compile.
inline diagram::NodeShapeGeometry cylinder(diagram::ShapeOutline outline, std::uint8_t caps, std::uint8_t far,
                                           float ratio = 0.0f) {
    diagram::NodeShapeGeometry g = geometry(outline);
    g.cap_count = caps;
    g.horizontal = far;
    g.cap_ratio = ratio;
    return g;
}

// A box away from the origin, so that offsets show.
inline diagram::NodeShapeGeometry shape_of(diagram::ShapeOutline outline, ui2::Rect box = {10, 20, 100, 60}) {
    return geometry(outline, box);
}

inline diagram::render::ShapeStyle plain_style() {
    diagram::render::ShapeStyle s;
    s.fill_color = {1, 1, 1, 1};
    s.stroke_color = {0, 0, 0, 1};
    s.stroke_width = 1.0f;
    return s;
}

}  // namespace diagram_test
