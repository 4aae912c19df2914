/*
 * Works out how large a shape must be for its text to fit, the reverse of deriving the text area
 * from a given box. Each side's inset rule may depend on the extent being sought, so the extent is
 * solved from an equation, one axis at a time, with the independent axis first. A separate helper
 * picks a scale that fits content into an available area.
 */
#include "diagram/render/shape_fit.hpp"

#include <algorithm>
#include <cmath>
#include <limits>

namespace diagram::common {

namespace {

constexpr float kNoSolution = std::numeric_limits<float>::max();
// Linear must stay first: a side whose clamp does not depend on its own extent is tried with the
// first entry only.
constexpr ClampRegime kRegimes[] = {ClampRegime::Linear, ClampRegime::AtMinimum, ClampRegime::AtMaximum};

float clamp_to(float v, float lo, float hi) noexcept { return std::min(hi, std::max(lo, v)); }

}  // namespace

float solve_extent_for_span(const SideInsetRule& a, const SideInsetRule& b, float content, float pad, float bands,
                            float cross_extent, float cap_size) noexcept {
    const float x = cross_extent;
    const float need = content + 2.0f * pad + bands;
    const float base = need + a.constant + b.constant + (a.cross + b.cross) * x + (a.cap + b.cap) * cap_size;
    // This is the share of the extent left after the proportional insets. With own = 0.25 on both
    // sides, content 80 and padding 10, need is 100, slope 0.5 and the result 200; the insets take
    // 50 each.
    const float slope = 1.0f - a.own - b.own;
    if (a.clamp_own == 0.0f && b.clamp_own == 0.0f) {
        return (base + clamp_to(a.clamp_cross * x, a.clamp_min, a.clamp_max) +
                clamp_to(b.clamp_cross * x, b.clamp_min, b.clamp_max)) /
               slope;
    }
    const int a_regimes = a.clamp_own == 0.0f ? 1 : 3;
    const int b_regimes = b.clamp_own == 0.0f ? 1 : 3;
    float best = kNoSolution;
    // Assumes a regime for each clamp, solves the resulting linear equation and keeps the result
    // only if the real rules confirm it. For a Folder at scale 1 with need 60, Linear gives 69.6
    // and an inset of 9.6, inside 8 to 14, so it holds. AtMinimum gives 68, where the real inset
    // is about 9.4 rather than 8, so it is rejected.
    for (int i = 0; i < a_regimes; ++i) {
        const SideInsetRule::Term ta = a.clamp_term(kRegimes[i], x);
        for (int j = 0; j < b_regimes; ++j) {
            const SideInsetRule::Term tb = b.clamp_term(kRegimes[j], x);
            const float e = (base + ta.constant + tb.constant) / (slope - ta.slope - tb.slope);
            if (!(e >= 0.0f) || !std::isfinite(e)) continue;
            const float residual = std::fabs(e - (need + a.evaluate(e, x, cap_size) + b.evaluate(e, x, cap_size)));
            if (residual > (e > 1.0f ? 0.00001f * e : 0.00001f)) continue;
            best = std::min(best, e);
        }
    }
    return best;
}

glm::vec2 fit_text_in_shape(const NodeShapeGeometry& g, glm::vec2 padding, glm::vec2 bands, glm::vec2 content,
                            glm::vec2 minimum) noexcept {
    const ShapeTextInsetRule rule = shape_text_inset_rule(g);
    // Inscribed shapes skip the minimum here because it is applied to the final diameter instead.
    const auto raise = [&rule](float v, float floor) { return rule.inscribed ? v : std::max(v, floor); };
    const float band = bands.x + bands.y;
    float w = 0.0f, h = 0.0f;
    if (!rule.left.depends_on_cross() && !rule.right.depends_on_cross()) {
        w = raise(solve_extent_for_span(rule.left, rule.right, content.x, padding.x, 0.0f, 0.0f, 0.0f), minimum.x);
        // Same formula as in shape_cap_size but without the limit by height, which is not known
        // yet. A width of 100 gives 50 / 4.5, about 11.1.
        const float cap = g.outline == ShapeOutline::Cylinder ? 0.5f * w / (w / 50.0f + 2.5f) : 0.0f;
        h = raise(solve_extent_for_span(rule.top, rule.bottom, content.y, padding.y, band, w, cap), minimum.y);
    } else {
        h = raise(solve_extent_for_span(rule.top, rule.bottom, content.y, padding.y, band, 0.0f, 0.0f), minimum.y);
        const float k = g.cap_ratio > 0.0f ? g.cap_ratio : 0.12f;
        const float cap = g.outline == ShapeOutline::HorizontalCylinder ? k * h : 0.0f;
        w = raise(solve_extent_for_span(rule.left, rule.right, content.x, padding.x, 0.0f, h, cap), minimum.x);
    }
    if (!rule.inscribed) return {w, h};
    const float s = rule.left.constant + rule.right.constant;
    // The circle must span the diagonal of the content area plus the insets: w = 50, h = 40 and s
    // = 10 give 10 + hypot(40, 30) = 60.
    const float d = std::max(std::max(s + std::hypot(w - s, h - s), minimum.x), minimum.y);
    return {d, d};
}

float fit_scale(glm::vec2 content, glm::vec2 available, float lowest, float highest) noexcept {
    // Empty or NaN sizes give 1 directly, without applying the lowest and highest limits.
    if (!(content.x > 0.0f) || !(content.y > 0.0f) || !(available.x > 0.0f) || !(available.y > 0.0f)) return 1.0f;
    return clamp_to(std::min(available.x / content.x, available.y / content.y), lowest, highest);
}

}  // namespace diagram::common
