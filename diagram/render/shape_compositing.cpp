/*
 * Paints a shape's fill and stroke so that translucent colours and a shared opacity look like one
 * flat picture. The outline and its stroke band are built at the origin, cut with Clipper2 into
 * areas that do not overlap, and each area is then filled once at the shape's position. Cut
 * results are kept in a per-thread cache, most recently used first, keyed by the identity of the
 * path data. When a path cannot be built or cut, the shape is painted by paint_node_shape instead,
 * with the opacity multiplied into its fill and stroke.
 */
#include "diagram/render/shape_compositing.hpp"

#include <array>
#include <exception>
#include <list>

#include "diagram/render/node_shape_paint.hpp"
#include "diagram/render/path_shape.hpp"
#include "path_guard.hpp"
#include "ui2/render_context/render_context.hpp"

namespace diagram::render {

namespace {

constexpr std::size_t kRegionCacheCapacity = 128;
// Clipper2 takes this as a number of decimal places, so coordinates are rounded to 0.01 units
// during the boolean operations.
constexpr int kPrecision = 2;
// With even-odd filling, the inner contour of a stroke band is a hole whichever way it winds.
constexpr auto kEvenOdd = Clipper2Lib::FillRule::EvenOdd;

// Most recently used first.
std::list<ShapeRegionCacheEntry>& region_cache() {
    // Each thread has its own list, so no locking is needed, but regions cut on one thread are not
    // found by another.
    thread_local std::list<ShapeRegionCacheEntry> cache;
    return cache;
}

struct StrokeDashes {
    std::array<float, 2> own{};
    std::span<const float> pattern;
    float scale = 1.0f;
};

// An explicit pattern takes precedence over the dash kind, and only then is the pattern scale
// used. Dashed gives equal dashes and gaps; Dotted gives a mark as long as the stroke is wide and
// a gap three times that, so a width of 2 yields 2 on, 6 off. Other kinds leave the pattern empty.
StrokeDashes stroke_dashes(const ShapeStyle& paint) {
    StrokeDashes d;
    if (!paint.dash_pattern.empty()) {
        d.pattern = paint.dash_pattern;
        d.scale = paint.pattern_scale;
    } else if (paint.dash_kind == model::StrokePattern::Dashed) {
        d.own = {paint.dash_length, paint.dash_length};
        d.pattern = d.own;
    } else if (paint.dash_kind == model::StrokePattern::Dotted) {
        d.own = {paint.stroke_width, 3.0f * paint.stroke_width};
        d.pattern = d.own;
    }
    return d;
}

// Compares which data blocks the paths share, not their points, so the check is cheap but an equal
// outline built separately misses. The overlap flag belongs to the key because it changes how the
// stroke area is cut.
bool same_key(const ShapeRegionCacheEntry& e, const ui2::VectorPath& outline, const ui2::VectorPath& band,
              const ui2::VectorPath* divider, bool overlap) {
    if (e.overlap != overlap || e.has_divider != (divider != nullptr)) return false;
    if (!e.outline.shares_data_with(outline) || !e.stroke_band.shares_data_with(band)) return false;
    return divider == nullptr || e.divider_band.shares_data_with(*divider);
}

// Throws Clipper2Exception for coordinates the boolean operations refuse.
void cut_regions(ShapeRegionCacheEntry& e) {
    using Clipper2Lib::ClipType;
    const Clipper2Lib::PathsD f = path_contours_to_clipper_paths(e.outline);
    Clipper2Lib::PathsD s = path_contours_to_clipper_paths(e.stroke_band);
    // The divider is merged by a union. Merely appending its contours would let the even-odd rule
    // turn the places where it crosses the border band into holes.
    if (e.has_divider) {
        s = Clipper2Lib::BooleanOp(ClipType::Union, kEvenOdd, s, path_contours_to_clipper_paths(e.divider_band),
                                   kPrecision);
    }
    // The fill loses everything under the band. With overlap, the band is split into its part
    // outside the outline and its part inside. For a 100 wide box and a band reaching 2 units to
    // either side, the fill region is 96 wide, the stroke region is the outer 2 units and the
    // overlap region the inner 2. Without overlap the band stays whole.
    e.fill_region = clipper_paths_to_flat_path(Clipper2Lib::BooleanOp(ClipType::Difference, kEvenOdd, f, s, kPrecision));
    if (e.overlap) {
        e.stroke_region =
            clipper_paths_to_flat_path(Clipper2Lib::BooleanOp(ClipType::Difference, kEvenOdd, s, f, kPrecision));
        e.overlap_region =
            clipper_paths_to_flat_path(Clipper2Lib::BooleanOp(ClipType::Intersection, kEvenOdd, s, f, kPrecision));
    } else {
        e.stroke_region = clipper_paths_to_flat_path(s);
    }
}

// The result points into this thread's cache and lasts only until that entry is evicted. Null
// means the cut failed; failures are not stored, so the next call tries again.
const ShapeRegionCacheEntry* find_or_cut(const ui2::VectorPath& outline, const ui2::VectorPath& band,
                                         const ui2::VectorPath* divider, bool overlap) {
    std::list<ShapeRegionCacheEntry>& cache = region_cache();
    for (auto it = cache.begin(); it != cache.end(); ++it) {
        if (same_key(*it, outline, band, divider, overlap)) {
            // Splicing relinks the node without copying it and keeps the list in order of use, so
            // the back is the entry to evict.
            cache.splice(cache.begin(), cache, it);
            return &cache.front();
        }
    }
    ShapeRegionCacheEntry entry;
    entry.outline = outline;
    entry.stroke_band = band;
    entry.has_divider = divider != nullptr;
    if (divider != nullptr) entry.divider_band = *divider;
    entry.overlap = overlap;
    try {
        cut_regions(entry);
    } catch (const std::exception&) {
        return nullptr;
    }
    // Eviction waits until the cut has succeeded, so a failed cut costs no existing entry. The
    // list never grows beyond the capacity.
    if (cache.size() >= kRegionCacheCapacity) cache.pop_back();
    cache.push_front(std::move(entry));
    return &cache.front();
}

void fill_region(ui2::IUIRenderContext& context, const ui2::VectorPath& region, glm::vec4 colour, int layer,
                 glm::vec2 origin) {
    ui2::PathStyle style;
    style.fill_color = colour;
    style.stroke_width = 1.0f;
    context.draw_path(region, ui2::PathTransform{origin, 1.0f}, style, layer);
}

void paint_uncomposited(ui2::IUIRenderContext& context, const ShapeStyle& paint, ShapeLayers layers, float opacity,
                        const NodeShapeGeometry& shape) {
    ShapeStyle style = paint;
    style.fill_opacity *= opacity;
    style.stroke_opacity *= opacity;
    paint_node_shape(context, shape, false, style, layers);
}

}  // namespace

Clipper2Lib::PathsD path_contours_to_clipper_paths(const ui2::VectorPath& path) {
    Clipper2Lib::PathsD out;
    for (const auto& contour : path.contours()) {
        // Open contours and those with fewer than three points enclose no area, so they are left
        // out.
        if (!contour.closed || contour.points.size() <= 2) continue;
        Clipper2Lib::PathD p;
        p.reserve(contour.points.size());
        for (glm::vec2 v : contour.points) p.emplace_back(static_cast<double>(v.x), static_cast<double>(v.y));
        out.push_back(std::move(p));
    }
    return out;
}

ui2::VectorPath clipper_paths_to_flat_path(const Clipper2Lib::PathsD& paths) {
    ui2::VectorPathBuilder builder;
    for (const Clipper2Lib::PathD& p : paths) {
        if (p.empty()) continue;
        builder.move_to({static_cast<float>(p[0].x), static_cast<float>(p[0].y)});
        // Starts at 1 because point 0 was the move_to; close then joins the last point back to it.
        for (std::size_t i = 1; i < p.size(); ++i) {
            builder.line_to({static_cast<float>(p[i].x), static_cast<float>(p[i].y)});
        }
        builder.close();
    }
    if (builder.commands().empty()) return ui2::VectorPath{};
    return builder.build(0.25f);
}

// Returns false only when the shape has no outline path, which leaves the drawing to the caller.
// True means handled, including the cases where nothing visible had to be drawn.
bool fill_and_stroke_shape(ui2::IUIRenderContext& context, const ShapeStyle& paint, ShapeLayers layers,
                           float opacity, float divider_offset, NodeShapeGeometry shape) {
    const glm::vec2 origin{shape.box.x, shape.box.y};
    // Building at the origin keeps the position out of the path, so moving a shape does not change
    // its outline; origin is added back when the regions are drawn.
    NodeShapeGeometry local = shape;
    local.box.x = 0.0f;
    local.box.y = 0.0f;
    const std::optional<ui2::VectorPathBuilder> outline_commands = node_shape_outline_path(local);
    if (!outline_commands) return false;
    const float w = shape.box.width, h = shape.box.height;
    // The negated comparisons also catch NaN, which a plain <= 0 test would let through.
    if (!(opacity > 0.0f) || !(w > 0.0f) || !(h > 0.0f)) return true;

    const ui2::VectorPath* built = try_build_path(context, *outline_commands, 0.25f);
    if (built == nullptr) {
        paint_uncomposited(context, paint, layers, opacity, shape);
        return true;
    }
    // A copy shares the context's data block: the key stays the same object
    // even when later preparations move the context's cache around.
    const ui2::VectorPath outline = *built;
    const float fill_alpha = paint.fill_color.a * paint.fill_opacity;
    const float stroke_alpha = paint.stroke_color.a * paint.stroke_opacity;
    // Without a visible stroke there is nothing to cut, so the whole outline is filled. This also
    // skips the divider, which is drawn in the stroke colour.
    if (!(stroke_alpha > 0.0f) || !(paint.stroke_width > 0.0f)) {
        glm::vec4 colour = paint.fill_color;
        colour.a = fill_alpha * opacity;
        fill_region(context, outline, colour, layers.fill, origin);
        return true;
    }

    const StrokeDashes dashes = stroke_dashes(paint);
    ui2::PathStyle band_style;
    band_style.stroke_width = paint.stroke_width;
    band_style.dashes = dashes.pattern;
    band_style.dash_scale = dashes.scale;
    const ui2::VectorPath* band_built = try_stroke_outline(context, outline, band_style);
    if (band_built == nullptr) {
        paint_uncomposited(context, paint, layers, opacity, shape);
        return true;
    }
    const ui2::VectorPath band = *band_built;

    std::optional<ui2::VectorPath> divider;
    if (divider_offset > 0.0f) {
        // The offset counts from half a stroke width below the top: a stroke of 2 and an offset of
        // 20 put the line at y = 21.
        const float y = paint.stroke_width / 2.0f + divider_offset;
        ui2::VectorPathBuilder line;
        line.move_to({0.0f, y}).line_to({w, y});
        const ui2::VectorPath* line_built = try_build_path(context, line, 0.25f);
        const ui2::VectorPath* divider_built =
            line_built == nullptr ? nullptr : try_stroke_outline(context, ui2::VectorPath(*line_built), band_style);
        if (divider_built == nullptr) {
            paint_uncomposited(context, paint, layers, opacity, shape);
            return true;
        }
        divider = *divider_built;
    }

    // The inner half of the band needs its own colour only when the fill shows through the stroke.
    // The shared opacity is left out because it applies to the finished mix.
    const bool overlap = stroke_alpha < 1.0f && fill_alpha > 0.0f;
    const ShapeRegionCacheEntry* regions = find_or_cut(outline, band, divider ? &*divider : nullptr, overlap);
    if (regions == nullptr) {
        paint_uncomposited(context, paint, layers, opacity, shape);
        return true;
    }
    // The entry may be dropped by a later call: copy what is drawn.
    const ui2::VectorPath fill = regions->fill_region;
    const ui2::VectorPath stroke = regions->stroke_region;
    const std::optional<ui2::VectorPath> both = regions->overlap_region;

    if (fill_alpha * opacity > 0.0f) {
        glm::vec4 colour = paint.fill_color;
        colour.a = fill_alpha * opacity;
        fill_region(context, fill, colour, layers.fill, origin);
    }
    if (stroke_alpha * opacity > 0.0f) {
        glm::vec4 colour = paint.stroke_color;
        colour.a = stroke_alpha * opacity;
        fill_region(context, stroke, colour, layers.stroke, origin);
    }
    if (both) {
        const float s = stroke_alpha, f = fill_alpha;
        // Puts the stroke over the fill, then applies the shared opacity once. With s = 0.5 and f
        // = 0.8, a is 0.9, and an opacity of 0.5 gives 0.45. Fading both first and stacking them
        // would give 0.25 + 0.75 * 0.4 = 0.55, a visibly denser band. Dividing by a turns the
        // weighted sum back into a plain colour, and the check below keeps a zero a out of the
        // division.
        const float a = s + (1.0f - s) * f;
        if (a * opacity > 0.0f) {
            glm::vec4 colour = (paint.stroke_color * s + paint.fill_color * ((1.0f - s) * f)) / a;
            colour.a = a * opacity;
            fill_region(context, *both, colour, layers.stroke, origin);
        }
    }
    return true;
}

}  // namespace diagram::render
