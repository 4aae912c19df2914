/*
 * Cleans, converts and compares polylines, and rounds numbers to decimals. Normalizing removes
 * repeated points and merges axis-aligned runs, using the same tolerance as the check for normal
 * form. Rounding goes through decimal text in general, with an arithmetic shortcut for hundredths
 * of moderate size.
 */
#include "lumaret/router/segments.hpp"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstring>

namespace lumaret::router {

namespace {
constexpr double kTolerance = 1e-6;
}

// Fails on a repeated point or on three successive points along one axis line. Diagonal segments
// pass, as do lists of fewer than two points.
bool is_normal_polyline(const std::vector<PointD>& p) {
    for (std::size_t i = 1; i < p.size(); ++i) {
        const bool same_x = std::fabs(p[i - 1].x - p[i].x) < kTolerance;
        const bool same_y = std::fabs(p[i - 1].y - p[i].y) < kTolerance;
        if (same_x) {
            if (same_y) return false;
            if (i >= 2 && std::fabs(p[i - 2].x - p[i - 1].x) < kTolerance) return false;
        } else if (i >= 2 && std::fabs(p[i - 2].y - p[i - 1].y) < kTolerance && same_y) {
            return false;
        }
    }
    return true;
}

// Repeats are dropped first, so the merge pass compares distinct neighbours. Then (0,0), (5,0),
// (5,0), (9,0), (9,4) becomes (0,0), (9,0), (9,4).
std::vector<PointD> normalize_polyline(const std::vector<PointD>& points) {
    std::vector<PointD> distinct;
    distinct.reserve(points.size());
    for (const PointD& q : points) {
        if (!distinct.empty() && std::fabs(distinct.back().x - q.x) < kTolerance &&
            std::fabs(distinct.back().y - q.y) < kTolerance)
            continue;
        distinct.push_back(q);
    }
    std::vector<PointD> out;
    out.reserve(distinct.size());
    for (const PointD& q : distinct) {
        if (out.size() >= 2) {
            const PointD& a = out[out.size() - 2];
            PointD& b = out.back();
            const bool straight_x = std::fabs(a.x - b.x) < kTolerance && std::fabs(b.x - q.x) < kTolerance;
            const bool straight_y = std::fabs(a.y - b.y) < kTolerance && std::fabs(b.y - q.y) < kTolerance;
            if (straight_x || straight_y) {
                // Moving the last kept point forward extends the current run instead of adding a
                // middle point.
                b = q;
                continue;
            }
        }
        out.push_back(q);
    }
    return out;
}

std::vector<Point> to_float_points(const std::vector<PointD>& points) {
    std::vector<Point> out;
    out.reserve(points.size());
    for (const PointD& p : points) out.push_back({static_cast<float>(p.x), static_cast<float>(p.y)});
    return out;
}

std::vector<PointD> to_double_points(const std::vector<Point>& points) {
    std::vector<PointD> out;
    out.reserve(points.size());
    for (const Point& p : points) out.push_back({p.x, p.y});
    return out;
}

BoxD to_double_box(const Box& box) { return {box.x0, box.y0, box.x1, box.y1}; }

bool same_points(const std::vector<PointD>& a, const std::vector<PointD>& b) {
    // Points are two doubles without padding: one compare of the bytes.
    static_assert(sizeof(PointD) == 2 * sizeof(double));
    if (a.size() != b.size()) return false;
    // The comparison is exact, without tolerance, and 0.0 differs from -0.0. The empty test comes
    // first because data() may be null then.
    return a.empty() || std::memcmp(a.data(), b.data(), a.size() * sizeof(PointD)) == 0;
}

double round_decimal(int decimals, double value) {
    // Room for the largest double with two decimals: a sign, 309 digits, the point and 2 digits
    // make 313. If the text does not fit, the result is 0.0.
    char buffer[313];
    const auto written = std::to_chars(buffer, buffer + sizeof buffer, value, std::chars_format::fixed, decimals);
    if (written.ec != std::errc()) return 0.0;
    double read = 0.0;
    const auto parsed = std::from_chars(buffer, written.ptr, read);
    if (parsed.ec != std::errc()) return 0.0;
    return read;
}

double round_tenths(double value) { return round_decimal(1, value); }

double round_hundredths(double value) {
    const double magnitude = std::fabs(value);
    // Written as a negation so that NaN also takes the text path.
    if (!(magnitude < 1e12)) return round_decimal(2, value);
    // magnitude x 100 = product + error exactly; round that sum to an
    // integer, half-way cases to even. Away from a half-way product the
    // error is too small to change the nearest integer.
    const double product = magnitude * 100.0;
    // The product alone can hide which side of a tie the value is on. 2.675 is stored slightly
    // low, yet its product rounds to 267.5; k is 268, rest is -0.5 and the negative error brings k
    // down to 267, giving 2.67.
    const double error = std::fma(magnitude, 100.0, -product);
    double k = std::nearbyint(product);
    const double rest = product - k;  // exact: |rest| <= 0.5
    auto even_of = [](double lower) { return std::fmod(lower, 2.0) == 0.0 ? lower : lower + 1.0; };
    // nearbyint may land on either side of a tie, hence two branches. For 0.125 the product 12.5
    // is exact, so even_of keeps 12 and the result is 0.12.
    if (rest == 0.5) {
        k = error > 0.0 ? k + 1.0 : error < 0.0 ? k : even_of(k);
    } else if (rest == -0.5) {
        k = error < 0.0 ? k - 1.0 : error > 0.0 ? k : even_of(k - 1.0);
    }
    // Restores the sign taken off by fabs, so a small negative value such as -0.001 yields -0.0.
    return std::copysign(k / 100.0, value);
}

}  // namespace lumaret::router
