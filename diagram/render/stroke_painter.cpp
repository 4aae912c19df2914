/*
 * Strokes shapes with a solid, dashed or patterned outline. Solid shapes go straight to the
 * matching context call, or line by line for polygons; otherwise the outline is turned into a list
 * of points and handed to stroke_dashed_polyline. That method sends an explicit dash_pattern
 * through a vector path and cuts simple dashes and dots itself. Curved and closed outlines share
 * one point buffer per thread.
 */
#include "diagram/render/stroke_painter.hpp"

#include <algorithm>
#include <cmath>
#include <numbers>

#include "path_guard.hpp"
#include "ui2/render_context/render_context.hpp"

namespace diagram::render {

namespace {

constexpr float kPi = std::numbers::pi_v<float>;
// More dashes than this in one run are not told apart on any target; a huge
// outline with a tiny dash stops there instead of drawing for minutes.
constexpr int kMaxDashPieces = 1 << 16;

// Sampled outlines; grows, never shrinks, cleared at every use.
std::vector<glm::vec2>& scratch_points() {
    // The returned reference is the same vector on every call in a thread, so points from an
    // earlier call are gone once this runs again.
    thread_local std::vector<glm::vec2> points;
    points.clear();
    return points;
}

// A period begins with a drawn stretch of length on; the rest of it is gap.
struct DashGeometry {
    float on = 0.0f;
    float period = 0.0f;
};

// A dotted stroke of width 2 gives dots 2 long every 8 units, so gaps of 6; a dash_length of 6
// gives 6 drawn and 6 empty.
DashGeometry dash_geometry(const ShapeStyle& style) noexcept {
    if (style.dash_kind == model::StrokePattern::Dotted) return {style.stroke_width, 4.0f * style.stroke_width};
    return {style.dash_length, 2.0f * style.dash_length};
}

}  // namespace

// Appends nine points, 11.25 degrees apart and including both ends, without clearing the list, so
// successive arcs chain into one outline.
void append_quarter_arc_points(std::vector<glm::vec2>& list, glm::vec2 centre, float radius, float start_angle) {
    for (int k = 0; k <= 8; ++k) {
        const float a = start_angle + static_cast<float>(k) * (kPi / 2.0f) / 8.0f;
        list.push_back(centre + radius * glm::vec2(std::cos(a), std::sin(a)));
    }
}

void StrokePainter::stroke_polyline(const glm::vec2* points, std::size_t count) {
    if (solid()) {
        context_.draw_polyline(points, count, style_.stroke_color, layer_, style_.stroke_width);
        return;
    }
    stroke_dashed_polyline(points, count);
}

// Walks the segments with a phase that carries over corners. With on 6 and period 12, a first
// segment of 10 draws 0 to 6 and leaves phase 10; the next starts with the remaining 2 of gap
// before drawing again.
void StrokePainter::stroke_dashed_polyline(const glm::vec2* points, std::size_t count) {
    if (!style_.dash_pattern.empty() && count >= 2) {
        stroke_through_path(points, count);
        return;
    }
    const DashGeometry dash = dash_geometry(style_);
    // The negated test also refuses a NaN length.
    if (!(dash.on > 0.0f) || !std::isfinite(dash.period)) return;
    float phase = 0.0f;
    int pieces = 0;
    // The piece budget covers the whole polyline, not one segment, and gaps count towards it as
    // well as dashes.
    for (std::size_t i = 1; i < count && pieces < kMaxDashPieces; ++i) {
        const glm::vec2 from = points[i - 1];
        const glm::vec2 d = points[i] - from;
        const float length = std::hypot(d.x, d.y);
        // Repeated points and non-finite lengths are skipped, which avoids dividing by a zero
        // length and leaves the phase as it was.
        if (!(length > 0.0f) || !std::isfinite(length)) continue;
        float t = 0.0f;
        while (t < length && pieces++ < kMaxDashPieces) {
            float piece;
            if (phase < dash.on) {
                piece = std::min(length - t, dash.on - phase);
                context_.draw_line(from + (t / length) * d, from + ((t + piece) / length) * d, style_.stroke_color,
                                   layer_, style_.stroke_width);
            } else {
                piece = std::min(length - t, dash.period - phase);
            }
            // A piece too small to move t (a huge length against a tiny dash) would never end the loop.
            if (!(t + piece > t)) break;
            t += piece;
            phase += piece;
            if (phase >= dash.period) phase -= dash.period;
        }
    }
}

// Builds the path relative to the first point and divided by s, then the transform restores both.
// From (100,50) to (140,50) with s = 2 the local end is (20,0), and 100 + 2 * 20 gives 140 again.
// The caller guarantees at least two points.
void StrokePainter::stroke_through_path(const glm::vec2* points, std::size_t count) {
    // A zero, negative, NaN or infinite scale falls back to 1, since the coordinates are divided
    // by it.
    const float s = style_.pattern_scale > 0.0f && std::isfinite(style_.pattern_scale) ? style_.pattern_scale : 1.0f;
    ui2::VectorPathBuilder builder;
    builder.move_to({0.0f, 0.0f});
    for (std::size_t k = 1; k < count; ++k) builder.line_to((points[k] - points[0]) / s);
    const ui2::VectorPath* path = try_build_path(context_, builder, 0.25f);
    if (path == nullptr) return;
    ui2::PathStyle paint;
    // A fully transparent fill leaves only the stroke visible, even where the points enclose an
    // area.
    paint.fill_color = glm::vec4(0.0f);
    paint.stroke_color = style_.stroke_color;
    paint.stroke_width = style_.stroke_width;
    paint.dashes = style_.dash_pattern;
    paint.dash_scale = s;
    context_.draw_path(*path, ui2::PathTransform{points[0], s}, paint, layer_);
}

void StrokePainter::stroke_segment(glm::vec2 from, glm::vec2 to) {
    if (solid()) {
        context_.draw_line(from, to, style_.stroke_color, layer_, style_.stroke_width);
        return;
    }
    const glm::vec2 points[] = {from, to};
    stroke_dashed_polyline(points, 2);
}

void StrokePainter::stroke_rounded_rect(const ui2::Rect& box, float radius) {
    if (solid()) {
        context_.stroke_rounded_rect(box, style_.stroke_color, layer_,
                                     ui2::CornerRadii{radius, radius, radius, radius}, style_.stroke_width);
        return;
    }
    const float x = box.x, y = box.y, w = box.width, h = box.height;
    // Keeps the radius between zero and half the shorter side, so opposite arcs cannot overlap: a
    // 40 by 20 box with radius 30 gets 10.
    const float r = std::min(std::max(radius, 0.0f), std::min(w, h) / 2.0f);
    std::vector<glm::vec2>& points = scratch_points();
    // The arcs must follow one another around the box, because the straight sides come from
    // joining the last point of one arc to the first of the next.
    append_quarter_arc_points(points, {x + r, y + r}, r, kPi);
    append_quarter_arc_points(points, {x + w - r, y + r}, r, 1.5f * kPi);
    append_quarter_arc_points(points, {x + w - r, y + h - r}, r, 0.0f);
    append_quarter_arc_points(points, {x + r, y + h - r}, r, 0.5f * kPi);
    points.push_back(points.front());
    stroke_dashed_polyline(points.data(), points.size());
}

void StrokePainter::stroke_ellipse(glm::vec2 centre, float rx, float ry) {
    if (solid()) {
        context_.stroke_ellipse(centre, style_.stroke_color, layer_, rx, ry, style_.stroke_width);
        return;
    }
    std::vector<glm::vec2>& points = scratch_points();
    for (int k = 0; k <= 64; ++k) {
        // The modulo makes the 65th sample use the same angle as the first, so the outline closes
        // exactly with no rounding gap.
        const float a = static_cast<float>(k % 64) * 2.0f * kPi / 64.0f;
        points.push_back(centre + glm::vec2(rx * std::cos(a), ry * std::sin(a)));
    }
    stroke_dashed_polyline(points.data(), points.size());
}

void StrokePainter::stroke_circle(glm::vec2 centre, float r) {
    if (solid()) {
        context_.stroke_circle(centre, style_.stroke_color, layer_, r, style_.stroke_width);
        return;
    }
    stroke_ellipse(centre, r, r);
}

void StrokePainter::stroke_closed_polygon(const glm::vec2* points, std::size_t count) {
    // Returning early protects the read of points[0] below.
    if (count == 0) return;
    if (solid()) {
        for (std::size_t i = 0; i < count; ++i) {
            // The modulo joins the last point back to the first, so callers must not repeat the
            // first point themselves.
            context_.draw_line(points[i], points[(i + 1) % count], style_.stroke_color, layer_,
                               style_.stroke_width);
        }
        return;
    }
    // The input must not lie in the scratch buffer, which is cleared before the points are copied.
    std::vector<glm::vec2>& closed = scratch_points();
    closed.assign(points, points + count);
    closed.push_back(points[0]);
    stroke_dashed_polyline(closed.data(), closed.size());
}

}  // namespace diagram::render
