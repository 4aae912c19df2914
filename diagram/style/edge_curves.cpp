/*
 * Turns a list of points and a curve name into a polyline, and places badges relative to a box.
 * sample_curve maps the name to a kind through curve_kind_of and then emits points segment by
 * segment. Smooth kinds add a fixed number of samples per segment, step kinds add only their
 * corners, and linear copies the input. For two or more points, the output begins and ends at the
 * first and last input points.
 */
#include "diagram/style/edge_curves.hpp"

namespace diagram {

namespace {

// Cubic from p0 at t = 0 to p1 at t = 1. The tangents m0 and m1 are measured per whole segment, so
// a straight, even run has m equal to p1 - p0.
glm::vec2 hermite(glm::vec2 p0, glm::vec2 m0, glm::vec2 p1, glm::vec2 m1, float t) {
    const float t2 = t * t, t3 = t2 * t;
    const float h00 = 2.0f * t3 - 3.0f * t2 + 1.0f;
    const float h10 = t3 - 2.0f * t2 + t;
    const float h01 = 3.0f * t2 - 2.0f * t3;
    const float h11 = t3 - t2;
    return h00 * p0 + h10 * m0 + h01 * p1 + h11 * m1;
}

float monotone_axis(float before, float after) {
    // A flat step on either side forces a zero tangent on this axis, so the curve levels out at
    // that point. Otherwise the two steps are averaged: 2 and 6 give 4.
    if (before == 0.0f || after == 0.0f) return 0.0f;
    return (before + after) / 2.0f;
}

}  // namespace

// Matching is case-sensitive. Basis, cardinal and catmullRom match by prefix, so longer variants
// share one kind, while the step names must match exactly. Unknown or empty names fall back to
// Linear.
CurveKind curve_kind_of(std::string_view name) noexcept {
    if (name.substr(0, 5) == "basis" || name == "bundle") return CurveKind::Basis;
    if (name.substr(0, 8) == "cardinal" || name.substr(0, 10) == "catmullRom") return CurveKind::Cardinal;
    if (name == "monotoneX" || name == "monotoneY") return CurveKind::Monotone;
    if (name == "step") return CurveKind::Step;
    if (name == "stepBefore") return CurveKind::StepBefore;
    if (name == "stepAfter") return CurveKind::StepAfter;
    return CurveKind::Linear;
}

bool is_linear_curve(std::string_view name) noexcept { return curve_kind_of(name) == CurveKind::Linear; }

// Replaces the contents of out, which must not own the storage behind p, since it is cleared
// before p is read. Smooth kinds produce 1 + (n - 1) * S points.
void sample_curve(const glm::vec2* p, std::size_t n, std::string_view curve, int samples_per_segment,
                  std::vector<glm::vec2>& out) {
    out.clear();
    if (n == 0) return;
    if (n == 1) {
        out.push_back(p[0]);
        return;
    }
    const CurveKind kind = curve_kind_of(curve);
    if (kind == CurveKind::Linear) {
        out.assign(p, p + n);
        return;
    }
    // At least one sample keeps the division valid and lets each segment reach its end.
    const int S = samples_per_segment < 1 ? 1 : samples_per_segment;
    out.push_back(p[0]);
    switch (kind) {
        case CurveKind::Basis: {
            std::vector<glm::vec2> c;
            c.reserve(n + 2);
            // Repeating both end points gives n + 2 control points, enough for n - 1 spans of
            // four. Inner points pull the curve without it generally passing through them.
            c.push_back(p[0]);
            c.insert(c.end(), p, p + n);
            c.push_back(p[n - 1]);
            for (std::size_t j = 0; j + 1 < n; ++j) {
                for (int s = 1; s <= S; ++s) {
                    const float t = static_cast<float>(s) / static_cast<float>(S);
                    const float t2 = t * t, t3 = t2 * t;
                    const float b0 = (1.0f - 3.0f * t + 3.0f * t2 - t3) / 6.0f;
                    const float b1 = (3.0f * t3 - 6.0f * t2 + 4.0f) / 6.0f;
                    const float b2 = (-3.0f * t3 + 3.0f * t2 + 3.0f * t + 1.0f) / 6.0f;
                    const float b3 = t3 / 6.0f;
                    out.push_back(b0 * c[j] + b1 * c[j + 1] + b2 * c[j + 2] + b3 * c[j + 3]);
                }
            }
            // The last span stops short, at one sixth of the point before plus five sixths of the
            // last: for x values 0 and 6 it ends at 5. Overwriting that sample makes the line
            // reach its target.
            out.back() = p[n - 1];
            break;
        }
        case CurveKind::Cardinal:
            for (std::size_t k = 0; k + 1 < n; ++k) {
                // Missing neighbours at the ends are mirrored through the end point, which makes
                // the end tangent equal to the end segment itself.
                const glm::vec2 prev = k == 0 ? 2.0f * p[0] - p[1] : p[k - 1];
                const glm::vec2 next = k + 2 < n ? p[k + 2] : 2.0f * p[n - 1] - p[n - 2];
                const glm::vec2 m0 = (p[k + 1] - prev) * 0.5f;
                const glm::vec2 m1 = (next - p[k]) * 0.5f;
                for (int s = 1; s <= S; ++s)
                    out.push_back(s == S ? p[k + 1]
                                         : hermite(p[k], m0, p[k + 1], m1, static_cast<float>(s) / static_cast<float>(S)));
            }
            break;
        case CurveKind::Monotone: {
            std::vector<glm::vec2> tangent(n);
            // End points have one neighbour, so their tangent is that single step.
            tangent[0] = p[1] - p[0];
            tangent[n - 1] = p[n - 1] - p[n - 2];
            for (std::size_t i = 1; i + 1 < n; ++i) {
                const glm::vec2 before = p[i] - p[i - 1];
                const glm::vec2 after = p[i + 1] - p[i];
                tangent[i] = {monotone_axis(before.x, after.x), monotone_axis(before.y, after.y)};
            }
            for (std::size_t k = 0; k + 1 < n; ++k)
                for (int s = 1; s <= S; ++s)
                    out.push_back(hermite(p[k], tangent[k], p[k + 1], tangent[k + 1],
                                          static_cast<float>(s) / static_cast<float>(S)));
            break;
        }
        case CurveKind::Step:
            for (std::size_t i = 1; i < n; ++i) {
                // Turns halfway in x: from (0,0) to (10,4) it adds (5,0), (5,4) and (10,4).
                const float mx = (p[i - 1].x + p[i].x) * 0.5f;
                out.push_back({mx, p[i - 1].y});
                out.push_back({mx, p[i].y});
                out.push_back(p[i]);
            }
            break;
        case CurveKind::StepBefore:
            for (std::size_t i = 1; i < n; ++i) {
                // Moves in y first, then in x: from (0,0) to (10,4) the corner is (0,4).
                out.push_back({p[i - 1].x, p[i].y});
                out.push_back(p[i]);
            }
            break;
        case CurveKind::StepAfter:
            for (std::size_t i = 1; i < n; ++i) {
                // Moves in x first, then in y: the same pair has its corner at (10,0).
                out.push_back({p[i].x, p[i - 1].y});
                out.push_back(p[i]);
            }
            break;
        case CurveKind::Linear: break;
    }
}

// Insets the badge from the right and top edges: box x 10, width 100, badge 16 and inset 4 give x
// = 90.
glm::vec2 corner_badge_origin(glm::vec2 box, float width, float badge, float inset) noexcept {
    return {box.x + width - badge - inset, box.y + inset};
}

// Centres the badge vertically in a band starting at the top of the box: band 30 and badge 16
// leave 7 above. A badge taller than the band starts above the box.
glm::vec2 right_badge_origin(glm::vec2 box, float width, float badge, float inset, float band) noexcept {
    return {box.x + width - badge - inset, box.y + (band - badge) / 2.0f};
}

}  // namespace diagram
