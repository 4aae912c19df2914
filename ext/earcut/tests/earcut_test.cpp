/*
 * Tests mapbox::earcut by measuring the triangles it returns instead of comparing them with stored
 * index lists. Shape builders make the rings, check_indices turns the returned indices back into
 * triangles and sums their areas, and check_coverage samples points to see that filled parts are
 * covered once and holes not at all. Both number the points as flatten does, ring after ring.
 * Parameterised suites run simple, holed and degenerate shapes through shared test bodies, while
 * single tests handle special contacts, random input and the point and index types.
 */
#include <earcut.hpp>

#include <gtest/gtest.h>

#include <array>
#include <cmath>
#include <cstdint>
#include <limits>
#include <random>
#include <string>
#include <utility>
#include <vector>

namespace {

using Point = std::array<double, 2>;
using Ring = std::vector<Point>;
using Polygon = std::vector<Ring>;

constexpr double kPi = 3.14159265358979323846;

double ring_area(const Ring& r) {
  double a = 0.0;
  // j trails i by one and starts at the last point, so the closing edge is counted without a
  // repeated first point. For an empty ring j wraps round, but the loop body never runs and the
  // area is 0.
  for (std::size_t i = 0, j = r.size() - 1; i < r.size(); j = i++)
    a += r[j][0] * r[i][1] - r[i][0] * r[j][1];
  return std::fabs(a) / 2.0;
}

// Area of the outer ring minus its holes.
double polygon_area(const Polygon& p) {
  // Needs at least one ring, and is the filled area only if the holes lie inside the outer ring
  // without overlapping.
  double a = ring_area(p[0]);
  for (std::size_t k = 1; k < p.size(); ++k) a -= ring_area(p[k]);
  return a;
}

// A returned index is a position in this list, so the rings must be joined in input order: with a
// four-point outer ring, the first hole point is index 4.
std::vector<Point> flatten(const Polygon& p) {
  std::vector<Point> all;
  for (const Ring& r : p) all.insert(all.end(), r.begin(), r.end());
  return all;
}

// Signed: positive when a, b, c turn counterclockwise with y up. (0,0), (4,0), (0,3) gives (4 * 3
// - 0 * 0) / 2 = 6, and swapping two corners gives -6.
double tri_area(const Point& a, const Point& b, const Point& c) {
  return ((b[0] - a[0]) * (c[1] - a[1]) - (b[1] - a[1]) * (c[0] - a[0])) / 2.0;
}

// Even-odd test: counts the edges that a ray from (x, y) towards larger x crosses, so the ring's
// direction does not matter.
bool in_ring(const Ring& r, double x, double y) {
  bool inside = false;
  for (std::size_t i = 0, j = r.size() - 1; i < r.size(); j = i++) {
    // One end must be above y and the other not. A ray that passes through a corner into the other
    // side thus counts once, and a horizontal edge is skipped before the division by its zero
    // height.
    if ((r[i][1] > y) != (r[j][1] > y) &&
        x < (r[j][0] - r[i][0]) * (y - r[i][1]) / (r[j][1] - r[i][1]) + r[i][0])
      inside = !inside;
  }
  return inside;
}

// Accepts either orientation, as the three areas need only share a sign. A point on an edge gives
// a zero and counts as outside.
bool strictly_in_triangle(const Point& a, const Point& b, const Point& c, double x, double y) {
  const Point p{x, y};
  const double d1 = tri_area(a, b, p), d2 = tri_area(b, c, p), d3 = tri_area(c, a, p);
  return (d1 > 0 && d2 > 0 && d3 > 0) || (d1 < 0 && d2 < 0 && d3 < 0);
}

// With triangle areas of 3 and -1, area is 4 and signed_area is 2, so a gap between their sizes
// reveals a flipped triangle.
struct Stats {
  std::size_t triangles = 0;
  double area = 0.0;       // sum of |triangle areas|
  double signed_area = 0.0;  // sum of signed areas: equals area when all agree
};

Stats check_indices(const Polygon& poly, const std::vector<std::uint32_t>& idx) {
  const std::vector<Point> pts = flatten(poly);
  Stats s;
  EXPECT_EQ(idx.size() % 3, 0u);
  for (std::uint32_t i : idx) EXPECT_LT(i, pts.size());
  for (std::size_t t = 0; t + 2 < idx.size(); t += 3) {
    // EXPECT_LT above records a bad index without leaving the function, so the triple must be
    // skipped before pts is read out of range.
    if (idx[t] >= pts.size() || idx[t + 1] >= pts.size() || idx[t + 2] >= pts.size()) continue;
    const double a = tri_area(pts[idx[t]], pts[idx[t + 1]], pts[idx[t + 2]]);
    s.area += std::fabs(a);
    s.signed_area += a;
    ++s.triangles;
  }
  return s;
}

// Samples a grid over the polygon's box: a point inside the filled region must
// be covered by exactly one triangle, any other point by none. Points on edges
// are avoided by the odd offsets of the grid.
void check_coverage(const Polygon& poly, const std::vector<std::uint32_t>& idx) {
  const std::vector<Point> pts = flatten(poly);
  double x0 = 1e300, y0 = 1e300, x1 = -1e300, y1 = -1e300;
  for (const Point& p : poly[0]) {
    x0 = std::min(x0, p[0]);
    y0 = std::min(y0, p[1]);
    x1 = std::max(x1, p[0]);
    y1 = std::max(y1, p[1]);
  }
  const int steps = 37;
  // Takes 38 by 38 samples. For a box from 0 to 10, i = 0 gives x = 0.0037 and i = 37 gives
  // 10.0037, so the last row and column lie just outside and must be uncovered.
  for (int i = 0; i <= steps; ++i) {
    for (int j = 0; j <= steps; ++j) {
      const double x = x0 + (x1 - x0) * (i + 0.0137) / steps;
      const double y = y0 + (y1 - y0) * (j + 0.0291) / steps;
      bool filled = in_ring(poly[0], x, y);
      for (std::size_t k = 1; k < poly.size(); ++k)
        if (in_ring(poly[k], x, y)) filled = false;
      int covered = 0;
      for (std::size_t t = 0; t + 2 < idx.size(); t += 3)
        if (strictly_in_triangle(pts[idx[t]], pts[idx[t + 1]], pts[idx[t + 2]], x, y)) ++covered;
      // ASSERT_EQ leaves only this function, at the first bad sample; a caller that must stop too
      // has to test HasFatalFailure.
      ASSERT_EQ(covered, filled ? 1 : 0) << "at (" << x << ", " << y << ")";
    }
  }
}

Ring regular(int n, double r, double cx = 0.0, double cy = 0.0, bool clockwise = false) {
  Ring ring;
  for (int i = 0; i < n; ++i) {
    const double t = 2.0 * kPi * i / n * (clockwise ? -1.0 : 1.0);
    ring.push_back({cx + r * std::cos(t), cy + r * std::sin(t)});
  }
  return ring;
}

Ring star(int spikes, double outer, double inner) {
  Ring ring;
  for (int i = 0; i < 2 * spikes; ++i) {
    const double t = kPi * i / spikes;
    const double r = i % 2 == 0 ? outer : inner;
    ring.push_back({r * std::cos(t), r * std::sin(t)});
  }
  return ring;
}

Ring reversed(Ring r) { return Ring(r.rbegin(), r.rend()); }

Ring square(double x, double y, double side) {
  return {{x, y}, {x + side, y}, {x + side, y + side}, {x, y + side}};
}

// A comb: many deep concave notches along one side.
Ring comb(int teeth) {
  // Two base corners, then four points per tooth from right to left, so comb(12) has 2 + 4 * 12 =
  // 50 points.
  Ring ring{{0, 0}, {2.0 * teeth, 0}};
  for (int i = teeth; i > 0; --i) {
    ring.push_back({2.0 * i, 10});
    ring.push_back({2.0 * i - 1, 10});
    ring.push_back({2.0 * i - 1, 1});
    ring.push_back({2.0 * i - 2, 1});
  }
  // The last notch corner would be (0, 1). Moving it to (0, 10) closes the ring along the left
  // side and makes the leftmost tooth a wedge with a slanted edge from (1, 1).
  ring.back() = {0, 10};
  return ring;
}

// gtest uses name in the test's name, so it must be unique within the suite and made of letters,
// digits and underscores.
struct SimpleCase {
  std::string name;
  Ring ring;
};

class SimplePolygon : public ::testing::TestWithParam<SimpleCase> {};

TEST_P(SimplePolygon, GivesNMinusTwoTrianglesCoveringItOnce) {
  const Polygon poly{GetParam().ring};
  const std::vector<std::uint32_t> idx = mapbox::earcut<std::uint32_t>(poly);
  const Stats s = check_indices(poly, idx);
  // Exact only for a simple ring without repeated or collinear corners; the 50-point comb must
  // give 48.
  EXPECT_EQ(s.triangles, poly[0].size() - 2);
  EXPECT_NEAR(s.area, polygon_area(poly), 1e-9 * polygon_area(poly));
  // All triangles share one orientation, so none folds over another.
  EXPECT_NEAR(std::fabs(s.signed_area), s.area, 1e-9 * s.area);
  check_coverage(poly, idx);
}

INSTANTIATE_TEST_SUITE_P(
    Shapes, SimplePolygon,
    ::testing::Values(
        SimpleCase{"triangle", {{0, 0}, {4, 0}, {0, 3}}},
        SimpleCase{"square_ccw", square(0, 0, 10)},
        SimpleCase{"square_cw", reversed(square(0, 0, 10))},
        SimpleCase{"l_shape", {{0, 0}, {2, 0}, {2, 1}, {1, 1}, {1, 2}, {0, 2}}},
        SimpleCase{"hexagon_cw", regular(6, 5, 0, 0, true)},
        SimpleCase{"star", star(7, 10, 3)},
        SimpleCase{"star_cw", reversed(star(9, 10, 2))},
        SimpleCase{"comb", comb(12)},
        SimpleCase{"circle_hashed", regular(2000, 100)},
        SimpleCase{"star_hashed", star(150, 50, 20)},
        SimpleCase{"comb_hashed", comb(60)}),
    [](const auto& info) { return info.param.name; });

struct HoleCase {
  std::string name;
  Polygon polygon;
  bool general_position = false;  // no bridge runs along another edge
};

class PolygonWithHoles : public ::testing::TestWithParam<HoleCase> {};

TEST_P(PolygonWithHoles, LeavesHolesEmpty) {
  const Polygon& poly = GetParam().polygon;
  const std::vector<std::uint32_t> idx = mapbox::earcut<std::uint32_t>(poly);
  const Stats s = check_indices(poly, idx);
  std::size_t points = 0;
  for (const Ring& r : poly) points += r.size();
  // Bridging h holes adds two corners each: n + 2h - 2 triangles, fewer when
  // a bridge is collinear with other edges and corners are merged.
  const std::size_t full = points + 2 * (poly.size() - 1) - 2;
  // A heptagon with a triangular hole has 10 points and one hole, so full is 10 + 2 - 2 = 10, and
  // its case demands exactly that. Where fewer are allowed, the area and coverage checks below
  // still catch a missing triangle.
  if (GetParam().general_position)
    EXPECT_EQ(s.triangles, full);
  else
    EXPECT_LE(s.triangles, full);
  EXPECT_NEAR(s.area, polygon_area(poly), 1e-9 * polygon_area(poly));
  check_coverage(poly, idx);
}

// Hole centres stay within the square from -50 to 50, inside the outer radius of 100, and a hole
// radius of 0.2 * step keeps neighbours apart. Hole directions alternate like a chessboard.
// grid_of_holes(6, 400) has 400 + 36 * 5 = 580 points, so 580 + 72 - 2 = 650 triangles are
// expected.
Polygon grid_of_holes(int per_side, int outer_points) {
  Polygon p{regular(outer_points, 100)};
  const double step = 100.0 / per_side;
  for (int i = 0; i < per_side; ++i)
    for (int j = 0; j < per_side; ++j)
      p.push_back(regular(5, step * 0.2, -50 + step * (i + 0.5), -50 + step * (j + 0.5), (i + j) % 2 == 0));
  return p;
}

INSTANTIATE_TEST_SUITE_P(
    Shapes, PolygonWithHoles,
    ::testing::Values(
        HoleCase{"square_in_square", {square(0, 0, 10), square(3, 3, 4)}},
        HoleCase{"hole_opposite", {square(0, 0, 10), reversed(square(3, 3, 4))}},
        HoleCase{"hole_reversed", {reversed(square(0, 0, 10)), reversed(square(3, 3, 4))}},
        HoleCase{"two_holes_side_by_side", {square(0, 0, 20), square(2, 2, 6), square(12, 2, 6)}},
        HoleCase{"holes_in_a_row", {square(0, 0, 30), square(22, 5, 4), square(2, 5, 4), square(12, 5, 4)}},
        HoleCase{"hole_in_concave", {comb(6), {{1, 0.3}, {10, 0.3}, {10, 0.7}, {1, 0.7}}}},
        HoleCase{"triangle_hole", {regular(7, 10), {{-2, -1}, {3, 0.5}, {-1, 4}}}, true},
        HoleCase{"ring_like_stroke", {regular(64, 10), regular(64, 8, 0.1, 0.05, true)}, true},
        HoleCase{"many_holes_hashed", grid_of_holes(6, 400), true}),
    [](const auto& info) { return info.param.name; });

TEST(Earcut, HoleIndicesFollowTheOuterRing) {
  const Polygon poly{square(0, 0, 10), square(3, 3, 4)};
  const std::vector<std::uint32_t> idx = mapbox::earcut<std::uint32_t>(poly);
  bool uses_hole = false;
  for (std::uint32_t i : idx) uses_hole |= i >= 4;
  EXPECT_TRUE(uses_hole);
  check_coverage(poly, idx);
}

TEST(Earcut, DropsDuplicateAndCollinearPoints) {
  // A square with repeated corners, a closing point equal to the first and
  // points in the middle of two sides.
  const Polygon poly{{{0, 0}, {0, 0}, {5, 0}, {10, 0}, {10, 10}, {10, 10}, {5, 10}, {0, 10}, {0, 0}}};
  const std::vector<std::uint32_t> idx = mapbox::earcut<std::uint32_t>(poly);
  const Stats s = check_indices(poly, idx);
  // Nine input points reduce to four corners, hence two triangles; the indices still refer to the
  // unreduced input.
  EXPECT_EQ(s.triangles, 2u);
  EXPECT_NEAR(s.area, 100.0, 1e-12);
  check_coverage(poly, idx);
}

TEST(Earcut, HoleTouchingTheOuterRing) {
  // One corner of the hole lies on the outer ring's bottom side.
  const Polygon poly{square(0, 0, 10), {{3, 3}, {7, 0}, {7, 6}}};
  const std::vector<std::uint32_t> idx = mapbox::earcut<std::uint32_t>(poly);
  const Stats s = check_indices(poly, idx);
  // The hole's area is 6 * 4 / 2 = 12, so 88 must remain.
  EXPECT_NEAR(s.area, polygon_area(poly), 1e-9);
}

TEST(Earcut, HoleOutsideTheOuterRingTakesNoPart) {
  // Beside the outer ring (a ray to the left would reach it) and above it.
  for (const Ring& hole : {square(20, 3, 4), square(20, 20, 4)}) {
    const Polygon poly{square(0, 0, 10), hole};
    const std::vector<std::uint32_t> idx = mapbox::earcut<std::uint32_t>(poly);
    const Stats s = check_indices(poly, idx);
    EXPECT_EQ(s.triangles, 2u);
    // polygon_area would subtract the outside hole and give 84, so the full 100 is written out.
    EXPECT_NEAR(s.area, 100.0, 1e-12);
  }
}

// Random slanted holes in a spiky outer ring, so that bridges meet slanted
// edges, reflex corners and earlier bridges.
TEST(Earcut, RandomHolesInAConcaveRing) {
  std::mt19937 rng(42);
  std::uniform_real_distribution<double> unit(0.0, 1.0);
  for (int round = 0; round < 40; ++round) {
    Polygon poly{star(9 + round % 5, 100, 55)};
    std::vector<std::array<double, 3>> placed;  // centre and radius
    for (int tries = 0; tries < 60 && poly.size() < 14; ++tries) {
      const double r = 3 + 6 * unit(rng);
      const double cx = (unit(rng) - 0.5) * 90;
      const double cy = (unit(rng) - 0.5) * 90;
      // The star's nearest outline points are its inner corners, 55 from the centre, so a hole
      // circle kept within 52 cannot touch the outline.
      if (std::hypot(cx, cy) + r > 52) continue;
      bool clear = true;
      // Hole corners lie on their circle, so circles more than 0.5 apart guarantee that holes
      // neither touch nor overlap.
      for (const auto& q : placed) clear &= std::hypot(cx - q[0], cy - q[1]) > r + q[2] + 0.5;
      if (!clear) continue;
      placed.push_back({cx, cy, r});
      // A slanted triangle or quadrilateral, in either direction.
      const int corners = 3 + static_cast<int>(unit(rng) * 2);
      const double turn = unit(rng) * 2 * kPi;
      Ring hole;
      for (int k = 0; k < corners; ++k) {
        const double t = turn + 2 * kPi * k / corners;
        hole.push_back({cx + r * std::cos(t), cy + r * std::sin(t)});
      }
      poly.push_back(unit(rng) < 0.5 ? hole : reversed(hole));
    }
    const std::vector<std::uint32_t> idx = mapbox::earcut<std::uint32_t>(poly);
    const Stats s = check_indices(poly, idx);
    ASSERT_NEAR(s.area, polygon_area(poly), 1e-9 * polygon_area(poly)) << "round " << round;
    ASSERT_NEAR(std::fabs(s.signed_area), s.area, 1e-9 * s.area) << "round " << round;
    check_coverage(poly, idx);
    // The asserts inside check_coverage return only from that function; without this test the
    // rounds would go on after a failure.
    if (HasFatalFailure()) return;
  }
}

struct DegenerateCase {
  std::string name;
  Polygon polygon;
};

class DegenerateInput : public ::testing::TestWithParam<DegenerateCase> {};

TEST_P(DegenerateInput, GivesNoTriangles) {
  EXPECT_TRUE(mapbox::earcut<std::uint32_t>(GetParam().polygon).empty());
}

constexpr double kNaN = std::numeric_limits<double>::quiet_NaN();
constexpr double kInf = std::numeric_limits<double>::infinity();

// One non-finite coordinate must void the whole result, and a hole must not take the place of an
// empty outer ring.
INSTANTIATE_TEST_SUITE_P(
    Shapes, DegenerateInput,
    ::testing::Values(
        DegenerateCase{"no_rings", {}},
        DegenerateCase{"empty_ring", {Ring{}}},
        DegenerateCase{"one_point", {{{1, 1}}}},
        DegenerateCase{"two_points", {{{0, 0}, {5, 5}}}},
        DegenerateCase{"collinear", {{{0, 0}, {1, 1}, {2, 2}, {3, 3}, {1.5, 1.5}}}},
        DegenerateCase{"same_point", {{{2, 2}, {2, 2}, {2, 2}, {2, 2}}}},
        DegenerateCase{"spike", {{{0, 0}, {10, 0}, {5, 0}}}},
        DegenerateCase{"nan", {{{0, 0}, {kNaN, 0}, {10, 10}}}},
        DegenerateCase{"infinite", {{{0, 0}, {kInf, 0}, {10, 10}}}},
        DegenerateCase{"empty_outer_with_hole", {Ring{}, square(0, 0, 1)}}),
    [](const auto& info) { return info.param.name; });

TEST(Earcut, DegenerateHolesAreIgnored) {
  // None of the three holes encloses any area, so the square must come out as if it stood alone.
  const Polygon poly{square(0, 0, 10), Ring{}, {{5, 5}}, {{1, 1}, {2, 2}, {3, 3}}};
  const std::vector<std::uint32_t> idx = mapbox::earcut<std::uint32_t>(poly);
  const Stats s = check_indices(poly, idx);
  EXPECT_EQ(s.triangles, 2u);
  EXPECT_NEAR(s.area, 100.0, 1e-12);
}

TEST(Earcut, SelfIntersectingInputEndsWithValidIndices) {
  // A bow tie, a pentagram drawn in one stroke and random scribbles: the
  // result is not meaningful, but it ends and only names input points.
  std::vector<Polygon> inputs{
      {{{0, 0}, {10, 10}, {10, 0}, {0, 10}}},
      {{{0, 10}, {6, -8}, {-9.5, 3}, {9.5, 3}, {-6, -8}}},
  };
  std::mt19937 rng(7);
  std::uniform_real_distribution<double> coord(-100.0, 100.0);
  for (int size : {10, 200, 1500}) {
    Ring r;
    for (int i = 0; i < size; ++i) r.push_back({coord(rng), coord(rng)});
    Ring h;
    for (int i = 0; i < size / 10 + 3; ++i) h.push_back({coord(rng) / 4, coord(rng) / 4});
    inputs.push_back({r, h});
  }
  for (const Polygon& poly : inputs) {
    const std::vector<std::uint32_t> idx = mapbox::earcut<std::uint32_t>(poly);
    // Areas are not compared, since crossing edges leave no single expected value; check_indices
    // still tests the index range and the multiple of three.
    check_indices(poly, idx);
  }
}

// Has plain x and y members and no std::get, unlike std::array and std::pair.
struct XY {
  float x;
  float y;
};

TEST(Earcut, AcceptsOtherPointTypesAndIndexTypes) {
  const std::vector<std::vector<std::pair<float, float>>> pairs{{{0, 0}, {4, 0}, {4, 4}, {0, 4}}};
  const std::vector<std::vector<XY>> members{{{0, 0}, {4, 0}, {4, 4}, {0, 4}}};
  const std::vector<std::uint16_t> a = mapbox::earcut<std::uint16_t>(pairs);
  const std::vector<std::uint32_t> b = mapbox::earcut<std::uint32_t>(members);
  EXPECT_EQ(a.size(), 6u);
  ASSERT_EQ(b.size(), 6u);
  EXPECT_EQ(std::vector<std::uint32_t>(a.begin(), a.end()), b);
}

TEST(Earcut, IndexTypeTooNarrowGivesNoTriangles) {
  const Polygon poly{regular(300, 10)};
  // 300 points need indices up to 299, past the 255 of std::uint8_t, so the call must return
  // nothing rather than wrapped indices; std::uint16_t gives the full 298 triangles.
  EXPECT_TRUE(mapbox::earcut<std::uint8_t>(poly).empty());
  EXPECT_EQ(mapbox::earcut<std::uint16_t>(poly).size(), 3u * 298u);
}

}  // namespace
