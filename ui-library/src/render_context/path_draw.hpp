/*
 * Draws a path on any target that offers fill_triangle, stroke_outline and draw_path. Fill
 * triangles go out first, then the stroke is turned into an outline path and drawn as a fill of
 * its own.
 */
#pragma once

// Default path drawing shared by render contexts and render backends.

#include "ui2/render_context/path_cache.hpp"

namespace ui2::detail {

template <class Target>
void draw_path_default(Target& target, const VectorPath& path, const PathTransform& transform,
                       const PathStyle& style, int z) {
    const float scale = transform.scale;
    // Written as a negation so that a NaN scale also returns. It also keeps zero out of the
    // divisions in stroke_outline_from.
    if (!(scale > 0.0f)) return;
    if (style.fill_color.a > 0.0f) {
        for (const auto& t : path.fill_triangles()) {
            target.fill_triangle(t.a * scale + transform.offset, t.b * scale + transform.offset,
                                 t.c * scale + transform.offset, style.fill_color, z);
        }
    }
    if (style.stroke_color.a > 0.0f && style.stroke_width > 0.0f) {
        // Copy: drawing the outline may insert into the same cache.
        const VectorPath outline = target.stroke_outline(path, transform, style);
        PathStyle fill_style;
        fill_style.fill_color = style.stroke_color;
        // A transparent stroke ends the recursion when draw_path leads back here.
        fill_style.stroke_color = glm::vec4(0.0f);
        fill_style.stroke_width = 1.0f;
        fill_style.dashes = {};
        fill_style.dash_scale = 1.0f;
        target.draw_path(outline, transform, fill_style, z);
    }
}

inline const VectorPath& stroke_outline_from(VectorPathCache& cache, const VectorPath& path,
                                             const PathTransform& transform, const PathStyle& style) {
    // The outline is scaled again when drawn: width 3 at scale 2 is stroked as 1.5 and ends up as
    // 3.
    return cache.stroke(path, style.dashes.data(), style.dashes.size(), style.stroke_width / transform.scale,
                        style.dash_scale / transform.scale);
}

}  // namespace ui2::detail
