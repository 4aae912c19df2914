/*
 * Turns an edge's route into the point list that is drawn, and answers geometric questions about
 * it: label anchors, end directions, bounds and distance to a point. build_edge_path is the shared
 * core, trimming the ends and then rounding corners or sampling a curve. Both rendering and the
 * distance functions go through it, so distances are measured to the same shape that is drawn. The
 * anchor functions work on the points they are given, without trimming.
 */
#include "diagram/render/edge_path.hpp"

#include <algorithm>
#include <cmath>
#include <limits>
#include <numbers>

#include <glm/geometric.hpp>

#include "diagram/style/edge_curves.hpp"

namespace diagram::render {

namespace {

constexpr float kTiny = 0.001f;
constexpr int kCurveSamples = 8;

glm::vec2 toward(glm::vec2 from, glm::vec2 to, float distance) {
    const glm::vec2 d = to - from;
    const float len = glm::length(d);
    return len > 0.0f ? from + d * (distance / len) : from;
}

PathAnchor anchor_at(glm::vec2 point) {
    PathAnchor a;
    a.point = point;
    return a;
}

// A segment shorter than about 0.001 is treated as the point a, which avoids dividing by a
// near-zero squared length. Clamping t keeps the nearest point between a and b.
float distance_to_segment(glm::vec2 p, glm::vec2 a, glm::vec2 b) {
    const glm::vec2 ab = b - a;
    const float len2 = glm::dot(ab, ab);
    if (len2 <= 0.0000010000001f) return glm::length(p - a);
    const float t = std::clamp(glm::dot(p - a, ab) / len2, 0.0f, 1.0f);
    return glm::length(p - (a + ab * t));
}

// Mirrors segment_start_anchor from the other end: k is measured back from last, so length_after
// is k and length_before is the rest. The direction still runs forwards along the path.
PathAnchor near_end_anchor(glm::vec2 previous, glm::vec2 last, float margin) {
    PathAnchor a;
    const float f = glm::length(previous - last);
    if (f < kTiny) {
        a.point = last;
        a.direction = {-1.0f, -0.0f};
        return a;
    }
    const float k = std::min({(margin + f) / 2.0f, margin + 16.0f, f});
    a.point = last + (previous - last) * (k / f);
    a.direction = (last - previous) / f;
    a.length_before = f - k;
    a.length_after = k;
    return a;
}

}  // namespace

// work receives a copy of the route, so the caller's points stay unchanged; route must not point
// into work, and out must be a different vector from work. Trimming affects just the first and
// last segments, by no more than their lengths.
void build_edge_path(const glm::vec2* route, std::size_t count, const PathStyle& style, std::vector<glm::vec2>& out,
                     std::vector<glm::vec2>& work) {
    work.assign(route, route + count);
    if (count >= 2) {
        const float last_len = glm::length(work[count - 1] - work[count - 2]);
        const float first_len = glm::length(work[1] - work[0]);
        float end_trim = last_len > kTiny ? std::min(style.end_trim, last_len) : 0.0f;
        float start_trim = first_len > kTiny ? std::min(style.start_trim, first_len) : 0.0f;
        // With two points both trims share one segment, so they are scaled to fit. For length 10,
        // end trim 8 and start trim 12, k is 0.5 and the trims become 4 and 6, meeting at one
        // point.
        if (count == 2 && end_trim + start_trim > last_len) {
            const float k = last_len / (end_trim + start_trim);
            end_trim *= k;
            start_trim *= k;
        }
        // Taken before the end is trimmed, because with two points that trim moves work[1] and
        // could leave no direction to normalise.
        const glm::vec2 first_dir = first_len > 0.0f ? (work[1] - work[0]) / first_len : glm::vec2(0.0f);
        if (end_trim > 0.0f) work[count - 1] = toward(work[count - 1], work[count - 2], end_trim);
        if (start_trim > 0.0f) work[0] += first_dir * start_trim;
    }
    if (is_linear_curve(style.curve)) {
        round_polyline_corners(work.data(), work.size(), out, style.corner_radius);
    } else {
        sample_curve(work.data(), work.size(), style.curve, kCurveSamples, out);
    }
}

void render_edge_path(const glm::vec2* route, std::size_t count, const PathStyle& style,
                      std::vector<glm::vec2>& out) {
    std::vector<glm::vec2> work;
    build_edge_path(route, count, style, out, work);
}

// Replaces each inner corner with nine points of a quadratic curve whose control point is the
// corner, while the first and last points stay exact. points must not refer to out, which is
// cleared first.
void round_polyline_corners(const glm::vec2* points, std::size_t count, std::vector<glm::vec2>& out, float radius) {
    out.clear();
    if (count <= 2) {
        out.assign(points, points + count);
        return;
    }
    out.reserve(9 * count);
    out.push_back(points[0]);
    for (std::size_t i = 1; i + 1 < count; ++i) {
        const glm::vec2 b = points[i];
        const glm::vec2 u = points[i - 1] - b;
        const glm::vec2 v = points[i + 1] - b;
        const float e = glm::length(u);
        const float f = glm::length(v);
        bool sharp = e < kTiny || f < kTiny;
        float theta = 0.0f;
        if (!sharp) {
            const float cosine = glm::dot(u, v) / (e * f);
            // Also catches a NaN or a cosine pushed just past 1 by rounding, which acos could not
            // handle.
            sharp = !(cosine >= -1.0f && cosine <= 1.0f);
            if (!sharp) {
                theta = std::acos(cosine);
                // An angle near 0 is a path folding back on itself and one near pi is a straight
                // run; both keep the single point.
                sharp = theta < 0.00001f || std::abs(theta - std::numbers::pi_v<float>) < 0.00001f;
            }
        }
        // Capping at half of each neighbouring segment stops adjacent curves from overlapping. For
        // a right angle with radius 5 the last term is 5 / 0.7071, about 7.07, which applies if
        // both segments are at least about 14.14 long.
        const float d = sharp ? 0.0f : std::min({f / 2.0f, e / 2.0f, radius / std::sin(theta / 2.0f)});
        // No radius: the corner stays one point.
        if (!(d > 0.0f)) {
            out.push_back(b);
            continue;
        }
        const glm::vec2 p1 = b + u * (d / e);
        const glm::vec2 p2 = b + v * (d / f);
        for (int s = 0; s <= 8; ++s) {
            const float t = static_cast<float>(s) * 0.125f;
            const float m = 1.0f - t;
            out.push_back(m * m * p1 + 2.0f * m * t * b + t * t * p2);
        }
    }
    out.push_back(points[count - 1]);
}

// Finds the point halfway along what is left after the margins, by walking the segments. If the
// walk finds no segment, the result is the midpoint between the two end points, with a direction
// from the last segment that is long enough and the lengths left unset.
PathAnchor path_midpoint_anchor(const glm::vec2* points, std::size_t count, float start_margin, float end_margin) {
    if (count == 0) return {};
    if (count == 1) return anchor_at(points[0]);
    float total = 0.0f;
    for (std::size_t i = 1; i < count; ++i) total += glm::length(points[i] - points[i - 1]);
    PathAnchor result = anchor_at((points[0] + points[count - 1]) * 0.5f);
    // Limiting each margin to half the length keeps the target on the path. For length 100 and
    // margins 20 and 10 the target is 20 + 70 / 2 = 55.
    const float a = std::min(start_margin, total / 2.0f);
    const float b = std::min(end_margin, total / 2.0f);
    const float target = a + (total - a - b) / 2.0f;
    if (total >= kTiny) {
        float walked = 0.0f;
        for (std::size_t i = 1; i < count; ++i) {
            const glm::vec2 d = points[i] - points[i - 1];
            const float len = glm::length(d);
            if (len > kTiny && walked + len >= target) {
                // The difference is negative if the target fell within a tiny segment that was
                // skipped; clamping then uses the start of this one.
                const float into = std::clamp(target - walked, 0.0f, len);
                result.direction = d / len;
                result.point = points[i - 1] + result.direction * into;
                result.length_before = into;
                result.length_after = len - into;
                return result;
            }
            walked += len;
        }
    }
    for (std::size_t i = count - 1; i > 0; --i) {
        const glm::vec2 d = points[i] - points[i - 1];
        const float len = glm::length(d);
        if (len > kTiny) {
            result.direction = d / len;
            break;
        }
    }
    return result;
}

glm::vec2 path_midpoint(const glm::vec2* points, std::size_t count, float start_margin, float end_margin) {
    return path_midpoint_anchor(points, count, start_margin, end_margin).point;
}

PathAnchor segment_start_anchor(glm::vec2 first, glm::vec2 second, float margin) {
    const float g = glm::length(second - first);
    if (g < kTiny) return anchor_at(first);
    // Long segments stop at margin + 16, shorter ones at the middle of the part beyond the margin,
    // and the anchor cannot pass second. With margin 4, a length of 100 gives min(52, 20, 100) =
    // 20 and a length of 10 gives 7.
    const float k = std::min({(margin + g) / 2.0f, margin + 16.0f, g});
    PathAnchor a;
    a.direction = (second - first) / g;
    a.point = first + a.direction * k;
    a.length_before = k;
    a.length_after = g - k;
    return a;
}

PathAnchor path_anchor(const glm::vec2* points, std::size_t count, AnchorPlacement placement, float start_margin,
                       float end_margin) {
    // The end placements read two points, so shorter paths take the midpoint route, which handles
    // zero and one.
    if (count <= 1 || placement == AnchorPlacement::Middle) {
        return path_midpoint_anchor(points, count, start_margin, end_margin);
    }
    if (placement == AnchorPlacement::NearStart) return segment_start_anchor(points[0], points[1], start_margin);
    return near_end_anchor(points[count - 2], points[count - 1], end_margin);
}

glm::vec2 path_label_point(const glm::vec2* points, std::size_t count, bool self_loop, AnchorPlacement placement,
                           float start_margin, float end_margin) {
    // A four-point self-loop puts its label midway between the first two points in x, with y 8
    // less than the first point's. Self-loops with another point count use the normal anchor.
    if (self_loop && count == 4) return {(points[0].x + points[1].x) / 2.0f, points[0].y - 8.0f};
    return path_anchor(points, count, placement, start_margin, end_margin).point;
}

// Walks back to the nearest earlier point at least 0.5 away, so a tiny last step cannot turn the
// marker: for (0, 0), (10, 0), (10, 0.2) the result is almost (1, 0). Without such a point it is
// (0, 1).
glm::vec2 end_direction(const glm::vec2* points, std::size_t count) {
    if (count < 2) return {0.0f, 1.0f};
    const glm::vec2 last = points[count - 1];
    for (std::size_t i = count - 1; i-- > 0;) {
        const glm::vec2 d = last - points[i];
        const float len = glm::length(d);
        if (len >= 0.5f) return d / len;
    }
    return {0.0f, 1.0f};
}

// Points outwards, from the path's interior towards its first point, so it is opposite to the
// direction of travel.
glm::vec2 start_direction(const glm::vec2* points, std::size_t count) {
    for (std::size_t i = 1; i < count; ++i) {
        const glm::vec2 d = points[0] - points[i];
        const float len = glm::length(d);
        if (len >= 0.5f) return d / len;
    }
    return {0.0f, 1.0f};
}

geometry::Bounds points_bounds(const glm::vec2* points, std::size_t count) noexcept {
    if (count == 0) return {0.0f, 0.0f, 0.0f, 0.0f};
    geometry::Bounds b{points[0].x, points[0].y, points[0].x, points[0].y};
    for (std::size_t i = 1; i < count; ++i) {
        b.min_x = std::min(b.min_x, points[i].x);
        b.min_y = std::min(b.min_y, points[i].y);
        b.max_x = std::max(b.max_x, points[i].x);
        b.max_y = std::max(b.max_y, points[i].y);
    }
    return b;
}

// Returns infinity when there is no path to measure, so it loses any minimum comparison. The
// scratch vectors are passed in so that repeated calls can reuse their storage.
float distance_to_edge_path(glm::vec2 point, const glm::vec2* route, std::size_t count, const PathStyle& style,
                            EdgePathScratch& scratch) {
    constexpr float kNone = std::numeric_limits<float>::infinity();
    if (count == 0) return kNone;
    if (count == 1) return glm::length(point - route[0]);
    build_edge_path(route, count, style, scratch.path, scratch.work);
    if (scratch.path.size() < 2) return kNone;
    float best = kNone;
    for (std::size_t i = 1; i < scratch.path.size(); ++i) {
        best = std::min(best, distance_to_segment(point, scratch.path[i - 1], scratch.path[i]));
    }
    return best;
}

float distance_to_edge(glm::vec2 point, const glm::vec2* route, std::size_t count, const PathStyle& style) {
    EdgePathScratch scratch;
    return distance_to_edge_path(point, route, count, style, scratch);
}

// A cheap lower bound on distance_to_edge_path: trimmed and rounded straight routes stay inside
// the box of their points. Sampled curves may leave it, so they return 0, which rules nothing out,
// as does an empty route. A point 3 beyond in x and 4 in y gives 5.
float distance_to_points_box(glm::vec2 point, const glm::vec2* route, std::size_t count, const PathStyle& style) {
    if (count == 0 || !is_linear_curve(style.curve)) return 0.0f;
    const geometry::Bounds b = points_bounds(route, count);
    const float dx = std::max({b.min_x - point.x, 0.0f, point.x - b.max_x});
    const float dy = std::max({b.min_y - point.y, 0.0f, point.y - b.max_y});
    return std::sqrt(dx * dx + dy * dy);
}

}  // namespace diagram::render
