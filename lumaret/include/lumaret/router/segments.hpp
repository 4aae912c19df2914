#pragma once

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <vector>

#include "lumaret/router/scene.hpp"

// Axis-parallel segments against boxes, polyline normal forms, 32/64-bit
// conversions, bit-exact comparisons and the rounding of reported measures.
// The tolerance is 1e-6 throughout.
namespace lumaret::router {

struct PointD {
    double x = 0.0;
    double y = 0.0;

    bool operator==(const PointD&) const = default;
};

// x0 <= x1 and y0 <= y1 where a caller relies on it.
struct BoxD {
    double x0 = 0.0;
    double y0 = 0.0;
    double x1 = 0.0;
    double y1 = 0.0;

    bool operator==(const BoxD&) const = default;
};

// Axis 0: a vertical segment at x = coordinate from y = lo to hi; axis 1: a
// horizontal one at y = coordinate. True when the open segment passes through
// the inside of the box grown by the margin; touching or running along its
// border does not count, and any NaN answers false.
inline bool segment_crosses_box(int axis, const BoxD& box, double coordinate, double lo, double hi, double margin) {
    // Every comparison is strict, so a NaN anywhere answers false.
    const double gx0 = box.x0 - margin + 1e-6;
    const double gx1 = box.x1 + margin - 1e-6;
    const double gy0 = box.y0 - margin + 1e-6;
    const double gy1 = box.y1 + margin - 1e-6;
    if (axis == 0) return gx0 < coordinate && coordinate < gx1 && lo < gy1 && hi > gy0;
    return gy0 < coordinate && coordinate < gy1 && lo < gx1 && hi > gx0;
}

// No zero-length segment and no two consecutive segments on one line.
bool is_normal_polyline(const std::vector<PointD>& points);
// Without repeated points and without the middle points of straight runs.
std::vector<PointD> normalize_polyline(const std::vector<PointD>& points);

std::vector<Point> to_float_points(const std::vector<PointD>& points);
std::vector<PointD> to_double_points(const std::vector<Point>& points);
BoxD to_double_box(const Box& box);

// min(hi, max(lo, value)); a NaN stays NaN. Argument order keeps a NaN
// value: std::max and std::min return their first argument when the
// comparison fails.
inline double clamp_value(double value, double lo, double hi) { return std::min(std::max(value, lo), hi); }
// lo - 1e-6 <= value <= hi + 1e-6.
inline bool within_tolerance(double value, double lo, double hi) {
    return value >= lo - 1e-6 && value <= hi + 1e-6;
}
// Identical bit patterns: 0 and -0 differ, a NaN equals the same NaN.
inline bool same_bits(double a, double b) { return std::memcmp(&a, &b, sizeof(double)) == 0; }
bool same_points(const std::vector<PointD>& a, const std::vector<PointD>& b);

// The value printed in fixed notation with n decimals (correctly rounded
// from its binary value) and read back; 0 when nothing reads back.
double round_decimal(int decimals, double value);
double round_tenths(double value);
// The double nearest the value rounded to two decimals, ties to even.
double round_hundredths(double value);

}  // namespace lumaret::router
