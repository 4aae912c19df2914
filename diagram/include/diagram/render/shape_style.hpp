#pragma once

// Paint of a node body: fill, stroke, dashes and opacities, and the pair of
// draw-order layers the painters submit on.

#include <span>

#include <glm/vec4.hpp>

#include "model/drawing_names.hpp"

namespace diagram::render {

struct ShapeStyle {
    glm::vec4 fill_color{0.0f};    // RGBA, 0..1
    glm::vec4 stroke_color{0.0f};  // RGBA, 0..1
    float stroke_width = 1.0f;
    model::StrokePattern dash_kind = model::StrokePattern::Solid;
    float dash_length = 0.0f;              // dashed: length of each dash and each gap
    std::span<const float> dash_pattern;   // not owned; non-empty: drawn through the path renderer
    float pattern_scale = 1.0f;
    float fill_opacity = 1.0f;
    float stroke_opacity = 1.0f;

    // The style with the opacities folded into the colours' alphas.
    ShapeStyle with_opacities_applied() const noexcept {
        ShapeStyle s = *this;
        s.fill_color.a *= fill_opacity;
        s.stroke_color.a *= stroke_opacity;
        return s;
    }
    // Neither test looks at the stroke width.
    bool filled() const noexcept { return fill_color.a > 0.0f; }
    bool stroked() const noexcept { return stroke_color.a > 0.0f; }
};

// Fills go on the first layer, strokes on the second.
struct ShapeLayers {
    int fill = 0;
    int stroke = 0;
};

}  // namespace diagram::render
