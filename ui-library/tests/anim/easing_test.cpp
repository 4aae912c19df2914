/*
 * Checks the easing function, which maps progress t to an eased value. It covers exact results at
 * and beyond both ends, known values for single kinds, and cubic Bezier curves compared with an
 * independent solver in double precision. Small helpers build an Easing from a kind or from four
 * control points, and tables of these are run through ui2::ease. Bad input is covered too: NaN,
 * infinities, kind numbers cast from integers, and control points for which X(s) is not monotone.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <vector>

#include "ui2/anim/easing.hpp"

namespace {

using ui2::Easing;
using Kind = Easing::Kind;

// Leaves the control points at their defaults, so use it where they do not affect the expected
// value.
Easing of(Kind kind) {
    Easing e;
    e.kind = kind;
    return e;
}

Easing bezier(float x1, float y1, float x2, float y2) { return Easing{Kind::CubicBezier, x1, y1, x2, y2}; }

TEST(AnimEase, EndsAreExactForEveryKindAndOutOfRangeValues) {
    const float nan = std::numeric_limits<float>::quiet_NaN();
    for (int k = 0; k <= 13; ++k) {
        const Easing e = of(static_cast<Kind>(k));
        SCOPED_TRACE(k);
        EXPECT_EQ(ui2::ease(e, 0.0f), 0.0f);
        EXPECT_EQ(ui2::ease(e, -0.5f), 0.0f);
        EXPECT_EQ(ui2::ease(e, -std::numeric_limits<float>::infinity()), 0.0f);
        // NaN compares false with everything, so a plain t <= 0 test would let it through; the
        // expected result is the start value.
        EXPECT_EQ(ui2::ease(e, nan), 0.0f);
        EXPECT_EQ(ui2::ease(e, 1.0f), 1.0f);
        EXPECT_EQ(ui2::ease(e, 7.0f), 1.0f);
    }
}

struct Sample {
    Easing easing;
    float t;
    float expected;
    float tolerance;
};

TEST(AnimEase, KnownValuesInsideTheRun) {
    // The cubic rows follow by hand: 0.5^3 = 0.125, 1 - 0.125 = 0.875, 4 * 0.25^3 = 0.0625 and 1 -
    // 0.0625 = 0.9375. EaseInBounce mirrors EaseOutBounce, so at 0.5 it gives 1 - 0.7656 = 0.2344.
    // The kinds cast from 12 and 255 are expected to return t unchanged.
    const std::vector<Sample> samples = {
        {of(Kind::Linear), 0.3f, 0.3f, 0.0f},
        {of(Kind::EaseInCubic), 0.5f, 0.125f, 0.0f},
        {of(Kind::EaseOutCubic), 0.5f, 0.875f, 0.0f},
        {of(Kind::EaseInOutCubic), 0.25f, 0.0625f, 0.0f},
        {of(Kind::EaseInOutCubic), 0.75f, 0.9375f, 0.0f},
        {of(Kind::EaseOutBack), 0.6f, 1.099f, 0.001f},
        {of(Kind::EaseInBack), 0.2f, -0.0465f, 0.0001f},
        {of(Kind::EaseInOutBack), 0.5f, 0.5f, 0.0001f},
        {of(Kind::EaseInOutBack), 0.25f, -0.0997f, 0.0001f},
        {of(Kind::EaseOutElastic), 0.5f, 1.015625f, 0.0001f},
        {of(Kind::EaseInElastic), 0.5f, -0.015625f, 0.0001f},
        {of(Kind::EaseOutBounce), 0.5f, 0.7656f, 0.0001f},
        {of(Kind::EaseOutBounce), 0.2f, 0.3025f, 0.0001f},
        {of(Kind::EaseOutBounce), 0.85f, 0.9452f, 0.0001f},
        {of(Kind::EaseOutBounce), 0.95f, 0.98453f, 0.0001f},
        {of(Kind::EaseInBounce), 0.5f, 0.2344f, 0.0001f},
        {bezier(0.25f, 0.1f, 0.25f, 1.0f), 0.5f, 0.802f, 0.001f},
        {bezier(0.25f, 0.1f, 0.25f, 1.0f), 0.25f, 0.409f, 0.001f},
        {of(static_cast<Kind>(12)), 0.4f, 0.4f, 0.0f},
        {of(static_cast<Kind>(255)), 0.7f, 0.7f, 0.0f},
    };
    for (const Sample& s : samples) {
        SCOPED_TRACE(testing::Message() << "kind " << static_cast<int>(s.easing.kind) << " t " << s.t);
        // A tolerance of zero demands an exact match.
        EXPECT_NEAR(ui2::ease(s.easing, s.t), s.expected, s.tolerance);
    }
}

TEST(AnimEase, ControlPointsMatterOnlyForBezier) {
    // The control points are far from usable on purpose; the result has to equal the plain
    // EaseOutCubic value at 0.5.
    Easing odd{Kind::EaseOutCubic, 0.9f, -3.0f, 0.1f, 5.0f};
    EXPECT_EQ(ui2::ease(odd, 0.5f), 0.875f);
}

// X(s) and Y(s) in double precision, solved by plain bisection.
double reference_bezier(double x1, double y1, double x2, double y2, double t) {
    // The curve's end points are 0 and 1, so the term for the first vanishes and the one for the
    // last is just s^3.
    auto coord = [](double s, double p1, double p2) {
        const double r = 1.0 - s;
        return 3.0 * r * r * s * p1 + 3.0 * r * s * s * p2 + s * s * s;
    };
    double lo = 0.0;
    double hi = 1.0;
    // Eighty halvings of the range 0 to 1 go past the precision of a double.
    for (int i = 0; i < 80; ++i) {
        // The conditional picks which bound to move. This finds the right s only while X rises
        // with s, which holds for x1 and x2 within 0 to 1.
        const double mid = (lo + hi) / 2.0;
        (coord(mid, x1, x2) < t ? lo : hi) = mid;
    }
    return coord((lo + hi) / 2.0, y1, y2);
}

TEST(AnimEase, BezierSolvesXForMonotoneCurves) {
    // The last curves have a flat X at the ends, where Newton stalls and the
    // bisection has to find the answer.
    const std::vector<Easing> curves = {
        bezier(0.25f, 0.1f, 0.25f, 1.0f), bezier(0.42f, 0.0f, 1.0f, 1.0f), bezier(0.0f, 0.0f, 0.58f, 1.0f),
        bezier(0.68f, -0.55f, 0.27f, 1.55f), bezier(1.0f, 0.0f, 0.0f, 1.0f), bezier(0.0f, 1.0f, 1.0f, 0.0f),
    };
    for (const Easing& c : curves) {
        // t = 0 and t = 1 are left out, because the exact ends have their own test.
        for (int i = 1; i < 100; ++i) {
            const float t = static_cast<float>(i) / 100.0f;
            SCOPED_TRACE(testing::Message() << c.x1 << "," << c.y1 << "," << c.x2 << "," << c.y2 << " t " << t);
            EXPECT_NEAR(ui2::ease(c, t), reference_bezier(c.x1, c.y1, c.x2, c.y2, t), 0.002);
        }
    }
}

TEST(AnimEase, BezierWithStraightControlPointsIsLinear) {
    for (int i = 1; i < 50; ++i) {
        const float t = static_cast<float>(i) / 50.0f;
        // With these points X(s) and Y(s) are both 3s^2 - 2s^3, so the s that solves X = t also
        // gives Y = t.
        EXPECT_NEAR(ui2::ease(bezier(0.0f, 0.0f, 1.0f, 1.0f), t), t, 0.0001f);
    }
}

TEST(AnimEase, BezierWithUnusableControlPointsStillReturns) {
    const float nan = std::numeric_limits<float>::quiet_NaN();
    const float inf = std::numeric_limits<float>::infinity();
    // X values outside 0 to 1 can make X(s) turn back, and NaN makes each comparison false. A
    // solver that loops until it converges could hang on these, so returning is what counts here.
    const std::vector<Easing> curves = {bezier(-4.0f, 0.0f, 5.0f, 1.0f), bezier(nan, 0.5f, nan, 0.5f),
                                        bezier(inf, 0.0f, -inf, 1.0f), bezier(3.0f, 0.2f, -2.0f, 0.8f)};
    for (const Easing& c : curves) {
        for (float t : {0.1f, 0.5f, 0.9f}) (void)ui2::ease(c, t);  // must terminate
    }
    EXPECT_TRUE(std::isfinite(ui2::ease(bezier(-4.0f, 0.0f, 5.0f, 1.0f), 0.5f)));
}

}  // namespace
