/*
 * Checks the geometry helpers for axis-parallel segments, and the decimal rounding, mostly through
 * tables of cases whose text is printed on failure. The cases sit close to the limits: box
 * borders, tolerances near 1e-6, NaN and exact halves. Where the sign of a zero or a NaN matters,
 * values are compared by their bits, because == cannot tell those apart. The fast rounding is held
 * against the slower text path, which serves as the reference.
 */
#include "lumaret/router/segments.hpp"

#include <gtest/gtest.h>

#include <limits>

namespace {

using namespace lumaret::router;

constexpr double kNaN = std::numeric_limits<double>::quiet_NaN();

TEST(RouterSegments, CrossesBoxOnlyThroughTheInside) {
    const BoxD box{0, 0, 10, 10};
    struct Case {
        const char* what;
        int axis;
        // c is the fixed coordinate, an x for axis 0 and a y for axis 1; lo and hi bound the
        // segment along the other axis. Touching a border is no crossing, and the overlap has to
        // exceed a small tolerance: 1e-6 is too little, 1e-5 is enough. A margin of 4 moves the
        // left border from 0 to -4.
        double c, lo, hi, margin;
        bool crosses;
    };
    const Case cases[] = {
        {"vertical on the left edge", 0, 0, -5, 15, 0, false},
        {"vertical just inside", 0, 0.001, -5, 15, 0, true},
        {"vertical inside, overlap 1e-6", 0, 5, 10 - 1e-6, 20, 0, false},
        {"vertical inside, overlap 1e-5", 0, 5, 10 - 1e-5, 20, 0, true},
        {"vertical beside, reached by the margin", 0, -3, 0, 10, 4, true},
        {"vertical on the grown border", 0, -4, 0, 10, 4, false},
        {"horizontal across", 1, 5, -20, 20, 0, true},
        {"horizontal below", 1, 11, -20, 20, 0, false},
        {"horizontal ending at the edge", 1, 5, -20, 0, 0, false},
        {"NaN coordinate", 0, kNaN, -5, 15, 0, false},
        {"NaN end", 1, 5, kNaN, 15, 0, false},
    };
    for (const Case& c : cases)
        EXPECT_EQ(segment_crosses_box(c.axis, box, c.c, c.lo, c.hi, c.margin), c.crosses) << c.what;
}

TEST(RouterSegments, NormalPolylinesAndTheirNormalForm) {
    struct Case {
        const char* what;
        std::vector<PointD> in;
        // In normal form no point repeats and horizontal and vertical segments alternate. A
        // diagonal is left as it is, and lines of one point or none are already normal.
        bool normal;
        std::vector<PointD> normalized;
    };
    const std::vector<Case> cases = {
        {"two vertical segments in a row", {{0, 0}, {0, 5}, {0, 9}}, false, {{0, 0}, {0, 9}}},
        {"zero-length segment", {{0, 0}, {0, 0}, {4, 0}}, false, {{0, 0}, {4, 0}}},
        {"two horizontal segments in a row", {{0, 0}, {3, 0}, {7, 0}, {7, 2}}, false, {{0, 0}, {7, 0}, {7, 2}}},
        {"one diagonal", {{0, 0}, {3, 4}}, true, {{0, 0}, {3, 4}}},
        {"an L", {{0, 0}, {0, 5}, {5, 5}}, true, {{0, 0}, {0, 5}, {5, 5}}},
        {"a point", {{1, 1}}, true, {{1, 1}}},
        {"empty", {}, true, {}},
        {"repeats within 1e-6", {{0, 0}, {0, 5}, {5e-7, 5}, {5, 5}}, false, {{0, 0}, {0, 5}, {5, 5}}},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(is_normal_polyline(c.in), c.normal) << c.what;
        const std::vector<PointD> n = normalize_polyline(c.in);
        EXPECT_EQ(n, c.normalized) << c.what;
        // Whatever the input, the result has to pass the check itself, so normalizing leaves
        // nothing to merge.
        EXPECT_TRUE(is_normal_polyline(n)) << c.what;
    }
}

TEST(RouterSegments, ConversionsClampsAndBitComparisons) {
    // Widening keeps the float's exact value, which is not the double 0.1; hence the cast in the
    // expected point.
    EXPECT_EQ(to_double_points({{0.1f, 2}}), (std::vector<PointD>{{static_cast<double>(0.1f), 2.0}}));
    EXPECT_EQ(to_float_points({{0.1, 2}}), (std::vector<Point>{{0.1f, 2.0f}}));
    EXPECT_EQ(to_double_box({1, 2, 3, 4}), (BoxD{1, 2, 3, 4}));
    EXPECT_EQ(clamp_value(5, 0, 3), 3);
    EXPECT_EQ(clamp_value(-5, 0, 3), 0);
    // A NaN passes through the clamp instead of turning into one of the bounds.
    EXPECT_TRUE(std::isnan(clamp_value(kNaN, 0, 3)));
    EXPECT_TRUE(within_tolerance(3 + 5e-7, 0, 3));
    EXPECT_FALSE(within_tolerance(3 + 2e-6, 0, 3));
    EXPECT_TRUE(within_tolerance(-5e-7, 0, 3));
    // With == both answers would be reversed: the two zeros are equal, and NaN differs from
    // itself.
    EXPECT_FALSE(same_bits(0.0, -0.0));
    EXPECT_TRUE(same_bits(kNaN, kNaN));
    EXPECT_TRUE(same_points({{1, 2}}, {{1, 2}}));
    EXPECT_FALSE(same_points({{1, 2}}, {{1, 2}, {1, 2}}));
    EXPECT_FALSE(same_points({{0.0, 2}}, {{-0.0, 2}}));
}

TEST(RouterSegments, RoundingHalvesToEvenOnTheExactValue) {
    struct Case {
        double value, hundredths;
    };
    const Case cases[] = {
        {0.125, 0.12},             // an exact half goes to the even neighbour
        {0.375, 0.38},
        {-2.675, -2.67},           // stored just below the half
        {2.675, 2.67},
        {1.005, 1.0},              // stored below 1.005
        {0.115, 0.12},             // stored above 0.115
        {-0.004, -0.0},
        {123456.785, 123456.79},   // stored above the half
        {10000000000000.5, 10000000000000.5},  // beyond 1e12: through text
        {0.0, 0.0},
    };
    for (const Case& c : cases) {
        const double r = round_hundredths(c.value);
        EXPECT_TRUE(same_bits(r, c.hundredths)) << c.value << " gave " << r;
        // Bits are compared so that -0.004 must give -0.0 and not 0.0.
        EXPECT_TRUE(same_bits(r, round_decimal(2, c.value))) << c.value << " differs from the text path";
    }
    EXPECT_TRUE(std::isnan(round_hundredths(kNaN)));
    // 0.25 is an exact half and goes to the even 0.2, whereas 0.35 is stored just below the half
    // and simply rounds down.
    EXPECT_EQ(round_tenths(0.25), 0.2);
    EXPECT_EQ(round_tenths(0.35), 0.3);
    EXPECT_EQ(round_decimal(0, 2.5), 2.0);
    // Written out, 1e300 has 301 digits before the point, and the text path must still return it
    // unchanged.
    EXPECT_EQ(round_decimal(3, 1e300), 1e300);
}

// The arithmetic path and the text path agree on a spread of values.
TEST(RouterSegments, HundredthsAgreeWithTheTextPath) {
    // A fixed seed and unsigned wrap-around give the same values on every run.
    std::uint64_t state = 12345;
    for (int i = 0; i < 20000; ++i) {
        state = state * 6364136223846793005ull + 1442695040888963407ull;
        // The top five bits choose a scale from 1 to 2^31. With the fraction in -0.5..0.5, values
        // stay within 2^30, well below the 1e12 at which rounding switches to text.
        const double scale = static_cast<double>(1ull << (state >> 59));
        const double v = (static_cast<double>(state >> 11) / 9007199254740992.0 - 0.5) * scale;
        // Cutting to a multiple of 1/200 lands on a hundredth or midway between two: 0.3372 gives
        // 67 / 200 = 0.335. Random values alone would hardly ever come this close to a half.
        const double halves = static_cast<double>(static_cast<std::int64_t>(v * 200.0)) / 200.0;  // near half-way
        for (double x : {v, halves}) {
            ASSERT_TRUE(same_bits(round_hundredths(x), round_decimal(2, x))) << x;
        }
    }
}

}  // namespace
