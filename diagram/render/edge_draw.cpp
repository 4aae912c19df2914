/*
 * Draws edges: a route becomes a path, the path is stroked solid or dashed, and markers go on its
 * ends and middle. draw_edge runs the sequence, and the stroking step leaves its path in the
 * scratch object, from which the directions of the end markers are read. Marker and arc functions
 * work in screen pixels, so their callers apply the zoom to positions and sizes first. Non-finite
 * points or an unusable transform end the work with nothing drawn. Dash patterns walked here fall
 * back to a solid line when they are too fine or would make too many pieces.
 */
#include "diagram/render/edge_draw.hpp"

#include <algorithm>
#include <cmath>
#include <numbers>

#include <glm/geometric.hpp>

#include "diagram/css_color.hpp"
#include "path_guard.hpp"
#include "ui2/render_context/render_context.hpp"

namespace diagram::render {

namespace {

constexpr float kPi = std::numbers::pi_v<float>;
constexpr float kHalfSqrt2 = 0.70710677f;
constexpr float kTinyPeriod = 0.125f;  // screen pixels; shorter patterns are solid
// More dash pieces than this on one edge are drawn as a solid line.
constexpr double kMaxDashPieces = 200000.0;

bool finite(glm::vec2 p) noexcept { return std::isfinite(p.x) && std::isfinite(p.y); }

glm::vec2 to_screen(glm::vec2 p, const RenderViewport& t) noexcept { return p * t.zoom + t.offset; }

// Besides NaN this rejects a zoom of zero or less, which would collapse or reverse the scaled
// widths and dash lengths.
bool usable_transform(const RenderViewport& t) noexcept {
    return std::isfinite(t.zoom) && t.zoom > 0.0f && finite(t.offset);
}

void stroke_solid(ui2::IUIRenderContext& context, const std::vector<glm::vec2>& screen, const glm::vec4& color,
                  float width, int layer) {
    for (std::size_t i = 1; i < screen.size(); ++i) context.draw_line(screen[i - 1], screen[i], color, layer, width);
}

// Summed in double so that a path of many short segments does not lose length to float rounding.
double screen_length(const std::vector<glm::vec2>& screen) noexcept {
    double total = 0.0;
    for (std::size_t i = 1; i < screen.size(); ++i) total += glm::length(screen[i] - screen[i - 1]);
    return total;
}

// Walks a dash pattern in screen pixels along the polyline: even steps are
// drawn, odd ones skipped. Starts in step k with `remaining` pixels left.
void walk_pattern(ui2::IUIRenderContext& context, const std::vector<glm::vec2>& screen, const float* entries,
                  std::size_t count, std::size_t steps, std::size_t k, float remaining, const glm::vec4& color,
                  float width, int layer) {
    // k and remaining carry over between segments, so dashes continue round corners. With entries
    // 6 and 6 and two segments of 10, the first draws 0 to 6 and skips to 10 with 2 left; the
    // second skips 0 to 2, draws 2 to 8 and skips the rest. At least one entry must be above zero,
    // or pos would never advance.
    for (std::size_t i = 1; i < screen.size(); ++i) {
        const glm::vec2 a = screen[i - 1];
        const glm::vec2 d = screen[i] - a;
        const float len = glm::length(d);
        // A repeated point has no direction, and dividing by its length would give NaN.
        if (len <= 0.0f) continue;
        const glm::vec2 dir = d / len;
        float pos = 0.0f;
        while (pos < len) {
            const float left = len - pos;
            // Ending on len itself rather than on a rounded sum makes sure the loop reaches the
            // end of the segment.
            const float next = remaining >= left ? len : pos + remaining;
            if (k % 2 == 0 && next > pos) context.draw_line(a + dir * pos, a + dir * next, color, layer, width);
            if (remaining >= left) {
                remaining -= left;
                pos = len;
            } else {
                remaining = 0.0f;
                pos = next;
            }
            if (remaining <= 0.0f) {
                k = (k + 1) % steps;
                // For an odd pattern steps is twice count, so on and off swap on the second pass:
                // 4, 2, 1 runs as 4 on, 2 off, 1 on, 4 off, 2 on, 1 off.
                remaining = entries[k % count];
            }
        }
    }
}

// The pattern in screen pixels, or false when it should be drawn solid.
bool pattern_is_walkable(const std::span<const float> pattern, float scale, double length, double& period) {
    // The pattern must not be empty, since its size is a divisor below. period comes back in
    // unscaled units and is written only after the entries have passed.
    double sum = 0.0;
    for (float e : pattern) {
        if (!std::isfinite(e) || e < 0.0f) return false;
        sum += e;
    }
    const std::size_t steps = pattern.size() % 2 == 1 ? pattern.size() * 2 : pattern.size();
    // For 4, 2, 1 the sum is 7 and steps is 6, so the period is 6 / 3 * 7 = 14.
    period = static_cast<double>(steps) / static_cast<double>(pattern.size()) * sum;
    const double screen_period = period * scale;
    // An all-zero pattern stops here, which walk_pattern relies on to finish. The negated form
    // also turns NaN away.
    if (!(screen_period >= kTinyPeriod)) return false;
    // Estimates the pieces: a length of 1000 with a screen period of 10 and 2 steps makes 200.
    return length / screen_period * static_cast<double>(steps) <= kMaxDashPieces;
}

void stroke_with_pattern(ui2::IUIRenderContext& context, const std::vector<glm::vec2>& path,
                         const std::vector<glm::vec2>& screen, const EdgeDrawStyle& style,
                         const RenderViewport& transform, float width, int layer) {
    const std::span<const float> pattern = style.dash_pattern;
    if (pattern.empty()) {
        stroke_solid(context, screen, style.stroke_color, width, layer);
        return;
    }
    // Without an offset the context does the dashing. It gets the path in route units with zoom
    // and offset as a transform, and the pattern with the zoom as its scale, while the stroke
    // width is already in pixels.
    if (style.dash_offset == 0.0) {
        ui2::VectorPathBuilder builder;
        builder.move_to(path.front());
        for (std::size_t i = 1; i < path.size(); ++i) builder.line_to(path[i]);
        const ui2::VectorPath* built = try_build_path(context, builder, 0.25f);
        if (built == nullptr) return;
        ui2::PathStyle paint;
        paint.fill_color = glm::vec4(0.0f);
        paint.stroke_color = style.stroke_color;
        paint.stroke_width = width;
        paint.dashes = pattern;
        paint.dash_scale = transform.zoom;
        context.draw_path(*built, ui2::PathTransform{transform.offset, transform.zoom}, paint, layer);
        return;
    }
    double period = 0.0;
    if (!std::isfinite(style.dash_offset) ||
        !pattern_is_walkable(pattern, transform.zoom, screen_length(screen), period)) {
        stroke_solid(context, screen, style.stroke_color, width, layer);
        return;
    }
    const std::size_t count = pattern.size();
    const std::size_t steps = count % 2 == 1 ? count * 2 : count;
    // Brings the offset into one period. fmod keeps the sign, so an offset of -3 with the pattern
    // 6, 4 stays -3 and the next line makes it 7.
    double phase = std::fmod(style.dash_offset, period);
    if (phase < 0.0) phase += period;
    std::size_t k = 0;
    // Finds the step in which the phase falls. A phase of 7 in 6, 4 passes the 6 and leaves 1 in
    // step 1, a gap with 3 units to go. The bound on k keeps rounding from running past the last
    // step.
    while (k + 1 < steps && phase >= pattern[k % count]) {
        phase -= pattern[k % count];
        ++k;
    }
    // The phase was found in pattern units, but walk_pattern wants the entries and the remainder
    // in pixels.
    std::vector<float> scaled(pattern.begin(), pattern.end());
    for (float& e : scaled) e *= transform.zoom;
    const float remaining = static_cast<float>((pattern[k % count] - phase) * transform.zoom);
    walk_pattern(context, screen, scaled.data(), count, steps, k, remaining, style.stroke_color, width, layer);
}

// Splits along the diagonal from a to c, so the corners must come in order round a convex shape.
void fill_quad(ui2::IUIRenderContext& context, glm::vec2 a, glm::vec2 b, glm::vec2 c, glm::vec2 d,
               const glm::vec4& color, int layer) {
    context.fill_triangle(a, b, c, color, layer);
    context.fill_triangle(a, c, d, color, layer);
}

void outline(ui2::IUIRenderContext& context, std::initializer_list<glm::vec2> loop, const glm::vec4& color,
             float width, int layer) {
    const glm::vec2* p = loop.begin();
    for (std::size_t i = 0; i < loop.size(); ++i) {
        context.draw_line(p[i], p[(i + 1) % loop.size()], color, layer, width);
    }
}

// The fill uses layer and the outline layer + 1, as in the other outlined markers here, so such a
// marker takes up two layers.
void hollow_triangle(ui2::IUIRenderContext& context, glm::vec2 t, glm::vec2 bp, glm::vec2 bm, const glm::vec4& stroke,
                     const glm::vec4& fill, float s, int layer) {
    context.fill_triangle(t, bp, bm, fill, layer);
    outline(context, {t, bp, bm}, stroke, s, layer + 1);
}

void outlined_disc(ui2::IUIRenderContext& context, glm::vec2 c, float r, const glm::vec4& stroke,
                   const glm::vec4& fill, float s, int layer) {
    context.fill_circle(c, fill, layer, r);
    context.stroke_circle(c, stroke, layer + 1, r, s);
}

// Turns the spec's sizes into pixels. Kinds accepted by is_er_marker get a variant but no length
// or fill, because their depth follows from the width.
void draw_spec(ui2::IUIRenderContext& context, glm::vec2 tip, glm::vec2 direction, const MarkerSpec& spec,
               const EdgeDrawStyle& style, float scale, int layer) {
    const float w = spec.width * scale;
    const float l = spec.length * scale;
    const float s = style.marker_stroke_width * scale;
    if (is_er_marker(spec.kind)) {
        draw_er_marker(context, tip, direction, spec.kind, spec.variant, style.stroke_color, w, s, layer);
    } else {
        draw_marker(context, tip, direction, spec.kind, style.stroke_color, style.marker_fill, w, l, s, layer);
    }
}

void draw_middle_connector(ui2::IUIRenderContext& context, const std::vector<glm::vec2>& path,
                           const EdgeDrawStyle& style, const RenderViewport& transform, int layer) {
    const PathAnchor anchor = path_midpoint_anchor(path.data(), path.size(), 0.0f, 0.0f);
    const glm::vec2 c = to_screen(anchor.point, transform);
    // At zoom 2 these radii are 12 and 20 pixels.
    const float r1 = 6.0f * transform.zoom;
    const float r2 = 10.0f * transform.zoom;
    const float s = style.marker_stroke_width * transform.zoom;
    // With sockets on both sides, a disc in the fill colour is laid over the line out to the
    // socket radius. It comes before the inner disc because both use the same layer.
    if (style.socket_ahead && style.socket_behind) context.fill_circle(c, style.marker_fill, layer, r2);
    outlined_disc(context, c, r1, style.stroke_color, style.marker_fill, s, layer);
    // Each socket is a quarter turn centred on the path's direction, or on its opposite for the
    // one behind.
    if (style.socket_ahead) stroke_arc(context, style.stroke_color, layer + 1, c, anchor.direction, r2, kPi / 2, s);
    if (style.socket_behind) stroke_arc(context, style.stroke_color, layer + 1, c, -anchor.direction, r2, kPi / 2, s);
}

void draw_middle_marker(ui2::IUIRenderContext& context, const glm::vec2* route, std::size_t count,
                        const EdgeDrawStyle& style, const RenderViewport& transform, int layer) {
    // Picks the longest straight piece of the route, not of the built path. The comparison is
    // strict, so the first of equal pieces wins.
    std::size_t best = 0;
    float best_length = -1.0f;
    for (std::size_t i = 1; i < count; ++i) {
        const float len = glm::length(route[i] - route[i - 1]);
        if (len > best_length) {
            best_length = len;
            best = i;
        }
    }
    // Without any segment best is still 0, so this return also protects route[best - 1].
    if (!(best_length > 0.0f)) return;
    const glm::vec2 a = route[best - 1];
    const glm::vec2 b = route[best];
    const glm::vec2 o = (b - a) / best_length;
    // Moves the tip forward by half the marker's length, so that the marker is centred on the
    // segment. On a segment from 0 to 100 with a length of 10, the tip is at 55 and the base at
    // 45.
    const glm::vec2 tip = to_screen((a + b) * 0.5f + o * (style.middle_marker.length * 0.5f), transform);
    draw_spec(context, tip, o, style.middle_marker, style, transform.zoom, layer);
}

}  // namespace

// Approximates the arc with sixteen chords. axis points to the middle of the arc and must have
// unit length, because it is used without normalising.
void stroke_arc(ui2::IUIRenderContext& context, const glm::vec4& color, int layer, glm::vec2 centre, glm::vec2 axis,
                float radius, float sweep, float width) {
    const glm::vec2 q{axis.y, -axis.x};
    glm::vec2 points[17];
    for (int i = 0; i <= 16; ++i) {
        // The angles are spread evenly about pi / 2, where the point lies on the axis: a sweep of
        // pi runs from 0 to pi, a sweep of pi / 2 from pi / 4 to 3 pi / 4.
        const float theta = (kPi - sweep) / 2.0f + static_cast<float>(i) * sweep / 16.0f;
        points[i] = centre + radius * (std::cos(theta) * q + std::sin(theta) * axis);
    }
    context.draw_polyline(points, 17, color, layer, width);
}

// Sizes are in screen pixels. direction points toward the tip, so most kinds extend back from it;
// it is normalised here, and a zero direction draws nothing because the marker could not be
// oriented.
void draw_marker(ui2::IUIRenderContext& context, glm::vec2 tip, glm::vec2 direction, MarkerKind kind,
                 const glm::vec4& stroke, const glm::vec4& fill, float width, float length, float stroke_width,
                 int layer) {
    const float dl = glm::length(direction);
    if (!(dl > 0.0f) || !std::isfinite(dl) || !finite(tip) || !std::isfinite(width) || !std::isfinite(length) ||
        !std::isfinite(stroke_width)) {
        return;
    }
    const glm::vec2 u = direction / dl;
    const glm::vec2 p = perpendicular(u);
    const glm::vec2 t = tip;
    const float w = width;
    const float l = length;
    const float s = stroke_width;
    const glm::vec2 base = t - u * l;
    const glm::vec2 bp = base + p * (w / 2);
    const glm::vec2 bm = base - p * (w / 2);
    // Upper is the corner with the smaller y. On a tie, when the edge runs vertically, upper takes
    // bp and lower takes bm, so the two still name different corners.
    const glm::vec2 upper = bm.y < bp.y ? bm : bp;  // B+ on a tie
    const glm::vec2 lower = bp.y > bm.y ? bp : bm;  // B- on a tie
    const glm::vec2 mid = t - u * (l / 2);
    switch (kind) {
        case MarkerKind::FilledTriangle: context.fill_triangle(t, bp, bm, stroke, layer); break;
        case MarkerKind::HollowTriangle: hollow_triangle(context, t, bp, bm, stroke, fill, s, layer); break;
        case MarkerKind::OpenArrow:
            context.draw_line(t, bp, stroke, layer, s);
            context.draw_line(t, bm, stroke, layer, s);
            break;
        case MarkerKind::FilledDiamond:
        case MarkerKind::HollowDiamond: {
            // The widest points lie at half the length, and the two triangles below share the line
            // from the tip to the far corner.
            const glm::vec2 side_a = mid + p * (w / 2);
            const glm::vec2 side_b = mid - p * (w / 2);
            const glm::vec2 far = t - u * l;
            const bool hollow = kind == MarkerKind::HollowDiamond;
            context.fill_triangle(t, side_a, far, hollow ? fill : stroke, layer);
            context.fill_triangle(t, far, side_b, hollow ? fill : stroke, layer);
            if (hollow) outline(context, {t, side_a, far, side_b}, stroke, s, layer + 1);
            break;
        }
        case MarkerKind::Cross: {
            // d1 and d2 are unit vectors at 45 degrees to the edge, so each stroke is w long and
            // centred halfway along the marker.
            const glm::vec2 d1 = (u - p) / std::numbers::sqrt2_v<float>;
            const glm::vec2 d2 = (u + p) / std::numbers::sqrt2_v<float>;
            context.draw_line(mid - d1 * (w / 2), mid + d1 * (w / 2), stroke, layer, s);
            context.draw_line(mid - d2 * (w / 2), mid + d2 * (w / 2), stroke, layer, s);
            break;
        }
        case MarkerKind::Circle: context.stroke_circle(mid, stroke, layer, w / 2, s); break;
        case MarkerKind::FilledCircle: context.fill_circle(mid, stroke, layer, w / 2); break;
        // The half circle bulges away from the tip, so its open side faces the tip.
        case MarkerKind::Lollipop: stroke_arc(context, stroke, layer, mid, -u, w / 2, kPi, s); break;
        case MarkerKind::Square: {
            const float h = w / 2;
            // The square stays aligned with the axes, and k is how far its centre lies behind the
            // tip for the tip to touch its border. With w = 10 and u = (0.6, 0.8), k is 5 / 0.8 =
            // 6.25, which puts the tip at (3.75, 5) from the centre, on the border. u has unit
            // length, so the divisor cannot be zero.
            const float k = h / std::max(std::abs(u.x), std::abs(u.y));
            const glm::vec2 c = t - u * k;
            const glm::vec2 a{c.x - h, c.y - h};
            const glm::vec2 b{c.x + h, c.y - h};
            const glm::vec2 d{c.x + h, c.y + h};
            const glm::vec2 e{c.x - h, c.y + h};
            fill_quad(context, a, b, d, e, fill, layer);
            outline(context, {a, b, d, e}, stroke, s, layer + 1);
            break;
        }
        case MarkerKind::CircledPlus: {
            const float r = w / 2;
            outlined_disc(context, mid, r, stroke, fill, s, layer);
            context.draw_line(mid - p * r, mid + p * r, stroke, layer + 1, s);
            context.draw_line(mid - u * r, mid + u * r, stroke, layer + 1, s);
            break;
        }
        case MarkerKind::HalfTriangleUpper: context.fill_triangle(t, base, upper, stroke, layer); break;
        case MarkerKind::HalfTriangleLower: context.fill_triangle(t, base, lower, stroke, layer); break;
        case MarkerKind::HalfOpenArrowUpper: context.draw_line(t, upper, stroke, layer, s); break;
        case MarkerKind::HalfOpenArrowLower: context.draw_line(t, lower, stroke, layer, s); break;
        case MarkerKind::CircleWithCross: {
            // This disc is centred on the tip itself and so reaches past it. For l = 9 the radius
            // is 7.
            const float r = 0.7777778f * l;
            outlined_disc(context, t, r, stroke, fill, s, layer);
            // u + p and u - p have length sqrt(2), which the factor cancels, so the cross ends on
            // the rim.
            const glm::vec2 d1 = kHalfSqrt2 * r * (u + p);
            const glm::vec2 d2 = kHalfSqrt2 * r * (u - p);
            context.draw_line(t - d1, t + d1, stroke, layer + 1, s);
            context.draw_line(t - d2, t + d2, stroke, layer + 1, s);
            break;
        }
        case MarkerKind::ArrowAndCircle: {
            // gap is both the disc's radius and the arrowhead's distance from the tip, so the
            // head's point touches the rim. For l = 9 it is 5, and the head's base lies 14 behind
            // the tip.
            const float gap = 0.5555556f * l;
            const glm::vec2 head = t - u * gap;
            const glm::vec2 head_base = head - u * l;
            context.fill_triangle(head, head_base + p * (w / 2), head_base - p * (w / 2), stroke, layer);
            outlined_disc(context, t, gap, stroke, fill, s, layer);
            break;
        }
        case MarkerKind::BarredTriangle: {
            hollow_triangle(context, t, bp, bm, stroke, fill, s, layer);
            // The bar is 2 * s thick, so its near edge stays 0.5 * s + 1.121 * l behind the tip,
            // clear of the triangle's base at l. With l = 19 and s = 1 its centre is at 22.8.
            const glm::vec2 d = t - u * (1.5f * s + 1.12105263f * l);
            context.draw_line(d - p * (w / 2), d + p * (w / 2), stroke, layer + 1, 2 * s);
            break;
        }
        case MarkerKind::DottedTriangle: {
            hollow_triangle(context, t, bp, bm, stroke, fill, s, layer);
            const float r = 0.17857143f * w;
            // Adding r sets the distance to the near rim of the dots instead of their centres.
            // With w = 14, l = 19 and s = 1, r is 2.5 and the centres lie 24.7 back and 5 to each
            // side.
            const glm::vec2 d = t - u * (0.5f * s + 1.14210527f * l + r);
            context.fill_circle(d + p * (0.35714287f * w), stroke, layer + 1, r);
            context.fill_circle(d - p * (0.35714287f * w), stroke, layer + 1, r);
            break;
        }
        case MarkerKind::BallAndSocket:
            // A radius of half the length makes the ball touch the tip; the socket is a quarter
            // arc round the same centre, on the side away from the tip.
            outlined_disc(context, mid, l / 2, stroke, fill, s, layer);
            stroke_arc(context, stroke, layer + 1, mid, -u, w / 2, kPi / 2, s);
            break;
        // These two kinds keep a fixed side relative to the direction, whereas the upper and lower
        // kinds choose their side by y.
        case MarkerKind::HalfArrowLeft: context.draw_line(t, base - p * (w / 2), stroke, layer, s); break;
        case MarkerKind::HalfArrowRight: context.draw_line(t, base + p * (w / 2), stroke, layer, s); break;
        default: break;
    }
}

// Builds the marker from bars, circles and prongs placed at multiples of the width behind the tip.
// Variant 1 has its own proportions and straight prongs; other values share the second set with
// curved prongs.
void draw_er_marker(ui2::IUIRenderContext& context, glm::vec2 tip, glm::vec2 direction, MarkerKind kind,
                    std::uint8_t variant, const glm::vec4& color, float width, float stroke_width, int layer) {
    const float dl = glm::length(direction);
    if (!is_er_marker(kind) || !(dl > 0.0f) || !std::isfinite(dl) || !finite(tip) || !std::isfinite(width) ||
        !std::isfinite(stroke_width)) {
        return;
    }
    const bool wide = variant == 1;
    const float spread = wide ? 0.75f : 0.5f;
    const float second_bar = wide ? 0.875f : 0.8333333f;
    const float single_circle = wide ? 1.375f : 1.1666666f;
    const float many_bar = wide ? 1.25f : 1.3333334f;
    const float many_circle = wide ? 1.75f : 1.6666666f;
    const float radius = wide ? 0.5f : 0.3333333f;
    const glm::vec2 u = direction / dl;
    const glm::vec2 p = perpendicular(u);
    const glm::vec2 t = tip;
    const float w = width;
    const float s = stroke_width;
    // at is a distance behind the tip measured in widths; the bar is one width long across the
    // edge.
    const auto bar = [&](float at) {
        const glm::vec2 c = t - u * (at * w);
        context.draw_line(c - p * (0.5f * w), c + p * (0.5f * w), color, layer, s);
    };
    const auto circle = [&](float at) { context.stroke_circle(t - u * (at * w), color, layer, radius * w, s); };
    const auto prongs = [&] {
        // The prongs start one width behind the tip and open to both sides of it. The curved form
        // has its control point at half the depth and full spread.
        const glm::vec2 heel = t - u * w;
        for (const float side : {1.0f, -1.0f}) {
            const glm::vec2 end = t + p * (side * spread * w);
            if (wide) {
                context.draw_line(heel, end, color, layer, s);
            } else {
                const glm::vec2 control = t - u * (w / 2) + p * (side * spread * w);
                context.draw_quadratic_bezier(heel, control, end, color, layer, s);
            }
        }
    };
    // The stem runs from the tip to the farthest bar, or to the near rim of a circle so that it
    // does not cross it. With w = 12 and variant 0, the ErZeroOrOne circle is centred at 14 with
    // radius 4, and the stem ends at 10. The default of 1.0 ends where the prongs meet.
    float stem = 1.0f;
    switch (kind) {
        case MarkerKind::ErExactlyOne: stem = second_bar; break;
        case MarkerKind::ErZeroOrOne: stem = single_circle - radius; break;
        case MarkerKind::ErOneOrMore: stem = many_bar; break;
        case MarkerKind::ErZeroOrMore: stem = many_circle - radius; break;
        default: break;
    }
    context.draw_line(t, t - u * (stem * w), color, layer, s);
    switch (kind) {
        case MarkerKind::ErExactlyOne:
            bar(0.5f);
            bar(second_bar);
            break;
        case MarkerKind::ErZeroOrOne:
            bar(0.5f);
            circle(single_circle);
            break;
        case MarkerKind::ErOneOrMore:
            prongs();
            bar(many_bar);
            break;
        case MarkerKind::ErZeroOrMore:
            prongs();
            circle(many_circle);
            break;
        default: prongs(); break;
    }
}

// dash_length and line_width are already in screen pixels, while the points still have to be
// transformed. A single non-finite point drops the whole line.
void stroke_dashed_polyline(ui2::IUIRenderContext& context, const glm::vec2* points, std::size_t count, bool dashed,
                            const glm::vec4& color, const RenderViewport& transform, float dash_length,
                            float line_width, int layer) {
    if (count < 2 || !usable_transform(transform)) return;
    std::vector<glm::vec2> screen;
    screen.reserve(count);
    for (std::size_t i = 0; i < count; ++i) {
        if (!finite(points[i])) return;
        screen.push_back(to_screen(points[i], transform));
    }
    // The period is two dashes, so 0.0625 pixels is the shortest dash that is walked. A zero dash
    // fails that test before the length is divided by it.
    const bool walk = dashed && std::isfinite(dash_length) && 2.0f * dash_length >= kTinyPeriod &&
                      screen_length(screen) / dash_length <= kMaxDashPieces;
    if (!walk) {
        stroke_solid(context, screen, color, line_width, layer);
        return;
    }
    const float pattern[2] = {dash_length, dash_length};
    walk_pattern(context, screen, pattern, 2, 2, 0, dash_length, color, line_width, layer);
}

void stroke_edge_path(ui2::IUIRenderContext& context, const glm::vec2* route, std::size_t count,
                      const EdgeDrawStyle& style, const RenderViewport& transform, int layer,
                      EdgePathScratch& scratch) {
    // Cleared before any return, so that after a refused route the caller finds an empty path and
    // not that of the previous edge.
    scratch.path.clear();
    if (count < 2 || !usable_transform(transform)) return;
    for (std::size_t i = 0; i < count; ++i) {
        if (!finite(route[i])) return;
    }
    const PathStyle path_style{style.curve, 5.0f, optional_marker_inset(style.start_marker),
                               optional_marker_inset(style.end_marker)};
    build_edge_path(route, count, path_style, scratch.path, scratch.work);
    const std::vector<glm::vec2>& path = scratch.path;
    if (path.size() < 2) return;
    const float w = style.line_width * transform.zoom;
    if (!std::isfinite(w)) return;
    std::vector<glm::vec2> screen;
    screen.reserve(path.size());
    for (glm::vec2 p : path) screen.push_back(to_screen(p, transform));

    // When several flags are set, an explicit pattern beats dotted, and dotted beats dashed.
    if (style.has_dash_pattern) {
        stroke_with_pattern(context, path, screen, style, transform, w, layer);
    } else if (style.dotted) {
        // Dots are as long as the line is wide, with gaps of three widths: at w = 2 that is 2 on
        // and 6 off. A width of zero fails the period test and goes to the solid branch.
        const float dots[2] = {w, 3.0f * w};
        if (!(4.0f * w >= kTinyPeriod) || screen_length(screen) / (4.0 * w) * 2.0 > kMaxDashPieces) {
            stroke_solid(context, screen, style.stroke_color, w, layer);
        } else {
            walk_pattern(context, screen, dots, 2, 2, 0, w, style.stroke_color, w, layer);
        }
    } else {
        // The callee transforms the points itself but takes the dash length in pixels, so only the
        // length is scaled here.
        stroke_dashed_polyline(context, path.data(), path.size(), style.dashed, style.stroke_color, transform,
                               style.dash_length * transform.zoom, w, layer);
    }
}

void draw_edge(ui2::IUIRenderContext& context, const glm::vec2* route, std::size_t count, const EdgeDrawStyle& style,
               const RenderViewport& transform, int path_layer, int marker_layer, EdgePathScratch* scratch) {
    if (count < 2 || style.hidden || !usable_transform(transform)) return;
    // A route whose points all coincide gives its markers no direction, so the whole edge is
    // dropped.
    bool spread = false;
    for (std::size_t i = 0; i < count; ++i) {
        if (!finite(route[i])) return;
        spread = spread || route[i] != route[0];
    }
    if (!spread) return;
    // A caller can pass one scratch object for many edges; its path is overwritten by each call.
    EdgePathScratch local;
    EdgePathScratch& work = scratch != nullptr ? *scratch : local;
    stroke_edge_path(context, route, count, style, transform, path_layer, work);
    const std::vector<glm::vec2>& path = work.path;
    if (path.size() < 2) return;

    // The tip comes from the route's own end, because the path is built with marker insets. The
    // direction comes from the path, so the marker follows the drawn curve.
    if (style.end_marker.present) {
        draw_spec(context, to_screen(route[count - 1], transform), end_direction(path.data(), path.size()),
                  style.end_marker, style, transform.zoom, marker_layer);
    }
    if (style.start_marker.present) {
        draw_spec(context, to_screen(route[0], transform), start_direction(path.data(), path.size()),
                  style.start_marker, style, transform.zoom, marker_layer);
    }
    if (style.middle_connector) draw_middle_connector(context, path, style, transform, marker_layer);
    if (style.middle_marker.present) draw_middle_marker(context, route, count, style, transform, marker_layer);
}

// The dash flags only accumulate: a declaration can switch them on but not off. With keep_state,
// colour and width stay untouched.
void apply_edge_style(EdgeDrawStyle& style, const EdgeStyleDeclaration& declaration, bool keep_state) {
    style.dashed = style.dashed || declaration.dashed;
    style.dotted = style.dotted || declaration.dotted;
    if (keep_state) return;
    if (!declaration.color.empty()) {
        // A colour that fails to parse leaves the current one in place.
        if (const auto color = parse_css_color(declaration.color, CssColorMode::HexOrName)) style.stroke_color = *color;
    }
    // The order matters: thick doubles the current width, then an explicit width replaces the
    // result. A width of 2 becomes 4 when thick, but 3 if the declaration also gives 3. Applying a
    // thick declaration twice without a width doubles twice.
    if (declaration.thick) style.line_width *= 2.0f;
    if (declaration.width > 0.0f) style.line_width = declaration.width;
}

}  // namespace diagram::render
