/*
 * Records drawing commands in a builder and answers point and ray queries on the finished path.
 * Builder calls append to commands_, arcs are first rewritten as cubics, and build() hands the
 * list to VectorPath::from_commands together with a tolerance. The queries walk the point lists in
 * data_->contours, so they see straight edges only and leave the path unchanged.
 */
#include "ui2/render_context/vector_path.hpp"

#include <algorithm>
#include <cmath>
#include <limits>
#include <stdexcept>

namespace ui2 {

namespace {

using Verb = VectorPath::Verb;
using Command = VectorPath::Command;

const std::shared_ptr<const VectorPath::Data>& empty_data() {
    // Default-constructed paths share this one object, so data_ can be dereferenced by the queries
    // even when no command was ever given.
    static const std::shared_ptr<const VectorPath::Data> data = std::make_shared<const VectorPath::Data>();
    return data;
}

}  // namespace

VectorPath::VectorPath() : data_(empty_data()) {}

// ---------------------------------------------------------------------------
// Builder

VectorPathBuilder& VectorPathBuilder::move_to(glm::vec2 point) {
    commands_.push_back(Command{Verb::MoveTo, point, glm::vec2(0.0f), glm::vec2(0.0f)});
    return *this;
}

VectorPathBuilder& VectorPathBuilder::line_to(glm::vec2 point) {
    commands_.push_back(Command{Verb::LineTo, point, glm::vec2(0.0f), glm::vec2(0.0f)});
    return *this;
}

VectorPathBuilder& VectorPathBuilder::quad_to(glm::vec2 control, glm::vec2 point) {
    // The end point goes in the first slot whatever the verb, which lets arc_to read the pen
    // position from the last command without looking at its type.
    commands_.push_back(Command{Verb::QuadTo, point, control, glm::vec2(0.0f)});
    return *this;
}

VectorPathBuilder& VectorPathBuilder::cubic_to(glm::vec2 control1, glm::vec2 control2, glm::vec2 point) {
    commands_.push_back(Command{Verb::CubicTo, point, control1, control2});
    return *this;
}

VectorPathBuilder& VectorPathBuilder::close() {
    commands_.push_back(Command{Verb::Close, glm::vec2(0.0f), glm::vec2(0.0f), glm::vec2(0.0f)});
    return *this;
}

VectorPathBuilder& VectorPathBuilder::arc_to(glm::vec2 centre, glm::vec2 radii, float start_angle, float sweep) {
    constexpr float kMaxSweep = 6.2831955f;
    constexpr float kEighthTurn = 0.7853982f;
    // The range test alone would let a NaN sweep through, since comparisons with NaN are false;
    // hence the isfinite checks.
    if (!std::isfinite(start_angle) || !std::isfinite(sweep) || std::fabs(sweep) > kMaxSweep) {
        throw std::invalid_argument("Invalid vector path arc");
    }
    // Pieces span at most an eighth turn. A sweep of 1.0 gives 1.0 / 0.785 = 1.27, so two pieces
    // of 0.5 each; a zero sweep still gives one piece, which stays on the start point.
    const int n = std::max(1, static_cast<int>(std::ceil(std::fabs(sweep) / kEighthTurn)));
    const float cx = centre.x;
    const float cy = centre.y;
    const float rx = radii.x;
    const float ry = radii.y;
    const glm::vec2 s{cx + rx * std::cos(start_angle), cy + ry * std::sin(start_angle)};

    // A Close command stores a zero point, not a pen position, so after it the arc has to open a
    // new contour. Otherwise a line joins the pen to the arc's start, unless the two are within
    // 1e-4.
    if (commands_.empty() || commands_.back().verb == Verb::Close) {
        move_to(s);
    } else {
        const glm::vec2 d = commands_.back().point - s;
        if (std::sqrt(d.x * d.x + d.y * d.y) > 1e-4f) line_to(s);
    }

    const float step = sweep / static_cast<float>(n);
    // Handle length for a cubic that approximates a circular arc, 4/3 * tan(step / 4). It takes
    // the sign of step, so negative sweeps need no case of their own.
    const float k = 1.3333334f * std::tan(step / 4.0f);
    for (int i = 0; i < n; ++i) {
        const float t0 = static_cast<float>(i) * step + start_angle;
        const float t1 = t0 + step;
        const float c0 = std::cos(t0);
        const float s0 = std::sin(t0);
        const float c1 = std::cos(t1);
        const float s1 = std::sin(t1);
        const glm::vec2 point{cx + rx * c1, cy + ry * s1};
        const glm::vec2 ctrl1{cx + rx * c0 - k * rx * s0, cy + ry * s0 + k * ry * c0};
        const glm::vec2 ctrl2{cx + rx * c1 + k * rx * s1, cy + ry * s1 - k * ry * c1};
        cubic_to(ctrl1, ctrl2, point);
    }
    return *this;
}

VectorPath VectorPathBuilder::build(float tolerance) const {
    return VectorPath::from_commands(commands_, tolerance);
}

// ---------------------------------------------------------------------------
// Queries

bool VectorPath::contains(glm::vec2 p) const {
    // Even-odd rule over the closed contours: a point within both an outer ring and a ring inside
    // it flips twice and ends up outside.
    bool inside = false;
    for (const Contour& contour : data_->contours) {
        const auto& pts = contour.points;
        const std::size_t n = pts.size();
        if (!contour.closed || n < 3) continue;
        for (std::size_t i = 0; i < n; ++i) {
            const glm::vec2 a = pts[i];
            const glm::vec2 d = pts[(i + 1) % n] - a;
            const float dd = d.x * d.x + d.y * d.y;
            glm::vec2 nearest = a;
            // Equal neighbouring points give dd == 0; nearest then stays at a, which avoids
            // dividing by zero. It also stays there when t is negative.
            if (dd > 0.0f) {
                const float t = ((p.x - a.x) * d.x + (p.y - a.y) * d.y) / dd;
                if (t > 1.0f) {
                    nearest = pts[(i + 1) % n];
                } else if (t >= 0.0f) {
                    nearest = a + d * t;
                }
            }
            const glm::vec2 e = p - nearest;
            // Points on an edge count as inside at once, even on the rim of a hole, before parity
            // is considered.
            if (std::sqrt(e.x * e.x + e.y * e.y) <= 1e-4f) return true;
        }
        bool odd = false;
        for (std::size_t i = 0, j = n - 1; i < n; j = i++) {
            const glm::vec2 pi = pts[i];
            const glm::vec2 pj = pts[j];
            // The two y tests must differ, so the divisor cannot be zero and horizontal edges drop
            // out. Using > on both ends means a vertex exactly at p.y is not counted twice where
            // an outline passes through it.
            if ((pi.y > p.y) != (pj.y > p.y) && p.x < pi.x + (p.y - pi.y) * (pj.x - pi.x) / (pj.y - pi.y)) {
                odd = !odd;
            }
        }
        if (odd) inside = !inside;
    }
    return inside;
}

std::optional<glm::vec2> VectorPath::ray_hit(glm::vec2 origin, glm::vec2 direction) const {
    constexpr float kNone = std::numeric_limits<float>::max();
    float best = kNone;
    for (const Contour& contour : data_->contours) {
        const auto& pts = contour.points;
        const std::size_t n = pts.size();
        // A closed contour gets one more edge, from the last point back to pts[0] through i % n.
        const std::size_t m = contour.closed ? n + 1 : n;
        if (m <= 1) continue;
        for (std::size_t i = 1; i < m; ++i) {
            const glm::vec2 a = pts[i - 1];
            const glm::vec2 b = pts[i % n];
            const glm::vec2 s = b - a;
            // Solves origin + t * direction = a + u * s. With origin (0,0), direction (2,0) and an
            // edge from (4,-1) to (4,1), den is 4, t is 2 and u is 0.5, so the hit is (4,0). Thus
            // t counts lengths of direction, which need not be normalized.
            const float den = s.y * direction.x - s.x * direction.y;
            if (std::fabs(den) < 1e-8f) continue;
            const float t = ((a.x - origin.x) * s.y - (a.y - origin.y) * s.x) / den;
            const float u = ((a.x - origin.x) * direction.y - (a.y - origin.y) * direction.x) / den;
            // The slack on u keeps a ray through a shared corner from slipping between both edges
            // by rounding.
            if (t >= 0.0f && u >= -1e-5f && u <= 1.00001f) best = std::min(best, t);
        }
    }
    if (best == kNone) return std::nullopt;
    return origin + direction * best;
}

}  // namespace ui2
