#include <clipper2/clipper.h>

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <limits>
#include <string>
#include <vector>

namespace {

using namespace Clipper2Lib;

constexpr double kPi = 3.14159265358979323846;
constexpr const char* kRangeMessage = "Values exceed permitted range";

double signed_area(const PathD& p) {
  double a = 0.0;
  for (std::size_t i = 0, j = p.size() - 1; i < p.size(); j = i++)
    a += p[j].x * p[i].y - p[i].x * p[j].y;
  return a / 2.0;
}

// Clipper results give outer paths one orientation and holes the other, so the
// signed sum is the covered area.
double area(const PathsD& paths) {
  double a = 0.0;
  for (const PathD& p : paths) a += signed_area(p);
  return std::fabs(a);
}

// Even-odd containment over all result paths.
bool covers(const PathsD& paths, PointD pt) {
  bool inside = false;
  for (const PathD& p : paths)
    for (std::size_t i = 0, j = p.size() - 1; i < p.size(); j = i++)
      if ((p[i].y > pt.y) != (p[j].y > pt.y) &&
          pt.x < (p[j].x - p[i].x) * (pt.y - p[i].y) / (p[j].y - p[i].y) + p[i].x)
        inside = !inside;
  return inside;
}

PathD square(double x, double y, double side) {
  return {{x, y}, {x + side, y}, {x + side, y + side}, {x, y + side}};
}

PathD reversed(PathD p) { return PathD(p.rbegin(), p.rend()); }

struct InflateCase {
  std::string name;
  PathsD paths;
  double delta;
  EndType end;
  double expected_area;
  std::vector<PointD> inside;
  std::vector<PointD> outside;
};

class Inflate : public ::testing::TestWithParam<InflateCase> {};

TEST_P(Inflate, WidensByDeltaOnBothSides) {
  const InflateCase& c = GetParam();
  // A fine arc tolerance keeps the round parts close to true arcs.
  const PathsD out = InflatePaths(c.paths, c.delta, JoinType::Round, c.end, 2.0, 6, 0.001);
  EXPECT_NEAR(area(out), c.expected_area, 0.01 * c.expected_area);
  for (const PointD& p : c.inside) EXPECT_TRUE(covers(out, p)) << p.x << ", " << p.y;
  for (const PointD& p : c.outside) EXPECT_FALSE(covers(out, p)) << p.x << ", " << p.y;
}

INSTANTIATE_TEST_SUITE_P(
    Shapes, Inflate,
    ::testing::Values(
        // A capsule: 10 x 2 band plus two half discs.
        InflateCase{"open_line_round_ends", {{{0, 0}, {10, 0}}}, 1.0, EndType::Round, 20.0 + kPi,
                    {{5, 0.9}, {5, -0.9}, {-0.9, 0}, {10.9, 0}},
                    {{5, 1.1}, {-1.1, 0}, {10.75, 0.75}}},
        // A zero-length dash becomes a round dot of diameter 2 * delta.
        InflateCase{"single_point_dot", {{{5, 5}}}, 1.5, EndType::Round, kPi * 2.25,
                    {{5, 5}, {6.4, 5}, {5, 3.6}}, {{6.6, 5}, {6.1, 6.1}}},
        // A corner joined round: two bands and a quarter disc outside the corner.
        InflateCase{"open_corner", {{{0, 0}, {10, 0}, {10, 10}}}, 1.0, EndType::Round,
                    20.0 + 20.0 - 1.0 + 1.25 * kPi,
                    {{10.6, -0.6}, {9.5, 0.5}}, {{10.9, -0.9}, {8, 2}}},
        // A closed square widened as a line gives a ring: 12 x 12 with round
        // corners, minus the 8 x 8 inside.
        InflateCase{"closed_square_ring", {square(0, 0, 10)}, 1.0, EndType::Joined,
                    144.0 - 4.0 + kPi - 64.0,
                    {{0, 5}, {10.9, 5}, {5, -0.9}, {-0.6, -0.6}},
                    {{5, 5}, {2, 2}, {-0.9, -0.9}, {11.1, 5}}},
        // Orientation of a closed line does not matter.
        InflateCase{"closed_square_reversed", {reversed(square(0, 0, 10))}, 1.0, EndType::Joined,
                    144.0 - 4.0 + kPi - 64.0, {{0, 5}}, {{5, 5}}},
        // Two crossing lines merge into one outline without double cover.
        InflateCase{"crossing_lines", {{{0, 5}, {10, 5}}, {{5, 0}, {5, 10}}}, 0.5, EndType::Round,
                    2.0 * (10.0 + kPi * 0.25) - 1.0, {{5, 5}, {1, 5}, {5, 9}}, {{4, 4}}}),
    [](const auto& info) { return info.param.name; });

// Shapes far wider than tall, next to their tall twins (x and y swapped).
// Each run must give the same region, mirrored, and the same orientation of
// outer paths (positive signed area) and holes.
PathD zigzag(int segments, double pitch, double height) {
  PathD p{{0, 0}};
  for (int i = 1; i <= segments; ++i) p.push_back({i * pitch, i % 2 == 0 ? 0.0 : height});
  return p;
}

PathsD dashes_along_x(int count, double length, double gap, double y) {
  PathsD out;
  for (int i = 0; i < count; ++i) out.push_back({{i * (length + gap), y}, {i * (length + gap) + length, y}});
  return out;
}

PathsD squares_along_x(int count, double side, double pitch) {
  PathsD out;
  for (int i = 0; i < count; ++i) out.push_back(square(i * pitch, 0, side));
  return out;
}

PointD swapped(PointD p) { return {p.y, p.x}; }

PathsD swapped(const PathsD& paths) {
  PathsD out;
  for (const PathD& path : paths) {
    PathD& q = out.emplace_back();
    for (const PointD& pt : path) q.push_back(swapped(pt));
  }
  return out;
}

double signed_sum(const PathsD& paths) {
  double a = 0.0;
  for (const PathD& p : paths) a += signed_area(p);
  return a;
}

struct WideCase {
  std::string name;
  PathsD paths;
  double delta;
  EndType end;
  double expected_area;  // 0: only compared between the twins
  std::vector<PointD> inside;
  std::vector<PointD> outside;
};

class InflateWide : public ::testing::TestWithParam<WideCase> {};

TEST_P(InflateWide, MatchesItsTallTwin) {
  const WideCase& c = GetParam();
  const PathsD wide = InflatePaths(c.paths, c.delta, JoinType::Round, c.end, 2.0, 6, 0.001);
  const PathsD tall = InflatePaths(swapped(c.paths), c.delta, JoinType::Round, c.end, 2.0, 6, 0.001);
  EXPECT_GT(signed_sum(wide), 0.0);
  EXPECT_GT(signed_sum(tall), 0.0);
  EXPECT_NEAR(signed_sum(wide), signed_sum(tall), 1e-4 * signed_sum(tall));
  if (c.expected_area > 0.0) {
    EXPECT_NEAR(signed_sum(wide), c.expected_area, 1e-3 * c.expected_area);
  }
  for (const PointD& p : c.inside) {
    EXPECT_TRUE(covers(wide, p)) << p.x << ", " << p.y;
    EXPECT_TRUE(covers(tall, swapped(p))) << p.x << ", " << p.y;
  }
  for (const PointD& p : c.outside) {
    EXPECT_FALSE(covers(wide, p)) << p.x << ", " << p.y;
    EXPECT_FALSE(covers(tall, swapped(p))) << p.x << ", " << p.y;
  }
}

// Turned a quarter round, a shape widens into the turned band point for
// point: round parts keep their vertices, even at a coarse arc tolerance.
TEST_P(InflateWide, TurningMovesNoVertex) {
  const WideCase& c = GetParam();
  PathsD turned;
  for (const PathD& path : c.paths) {
    PathD& q = turned.emplace_back();
    for (const PointD& pt : path) q.push_back({-pt.y, pt.x});
  }
  const PathsD wide = InflatePaths(c.paths, c.delta, JoinType::Round, c.end, 2.0, 6, 0.1 * c.delta);
  const PathsD tall = InflatePaths(turned, c.delta, JoinType::Round, c.end, 2.0, 6, 0.1 * c.delta);
  std::vector<PointD> a;
  std::vector<PointD> b;
  for (const PathD& p : wide) a.insert(a.end(), p.begin(), p.end());
  for (const PathD& p : tall)
    for (const PointD& pt : p) b.push_back({pt.y, -pt.x});
  ASSERT_EQ(a.size(), b.size());
  const auto by_x = [](const PointD& l, const PointD& r) { return l.x < r.x || (l.x == r.x && l.y < r.y); };
  std::sort(a.begin(), a.end(), by_x);
  std::sort(b.begin(), b.end(), by_x);
  for (const PointD& p : a) {
    bool found = false;
    for (auto it = std::lower_bound(b.begin(), b.end(), PointD{p.x - 1e-5, -1e300}, by_x);
         it != b.end() && it->x <= p.x + 1e-5 && !found; ++it)
      found = std::fabs(it->y - p.y) <= 1e-5;
    EXPECT_TRUE(found) << p.x << ", " << p.y;
  }
}

INSTANTIATE_TEST_SUITE_P(
    Shapes, InflateWide,
    ::testing::Values(
        // Beyond 1074 units the scaled coordinates leave 32 bits.
        WideCase{"long_line", {{{5000, 20}, {7000, 20}}}, 0.75, EndType::Round, 2000 * 1.5 + kPi * 0.5625,
                 {{6000, 20.7}, {4999.3, 20}, {7000.7, 20}}, {{6000, 20.8}, {6000, 19.2}, {4999.2, 20}}},
        WideCase{"zigzag", {zigzag(200, 12, 9)}, 0.75, EndType::Round, 0.0,
                 {{6, 4.5}, {18, 4.5}, {2394, 4.5}, {24, -0.7}}, {{12, 4.5}, {6, 9.9}, {2400, 9.9}}},
        WideCase{"dashes", dashes_along_x(300, 6, 4, 3), 0.75, EndType::Round, 300 * (6 * 1.5 + kPi * 0.5625),
                 {{3, 3.7}, {2993, 3}, {1000.5, 3}}, {{8, 3}, {2998, 3}, {3, 3.8}}},
        // A band round a wide rectangle keeps its hole.
        WideCase{"ring", {{{0, 0}, {3000, 0}, {3000, 10}, {0, 10}}}, 1.0, EndType::Joined,
                 3002 * 12 - 4 + kPi - 2998 * 8, {{1500, 0.9}, {1500, 10.9}, {-0.9, 5}}, {{1500, 5}, {1500, 11.1}}},
        // So does each of a row of rings.
        WideCase{"rings", squares_along_x(100, 10, 30), 1.0, EndType::Joined, 100 * (144 - 4 + kPi - 64),
                 {{2970, 5}, {2975, 10.9}, {2969.4, -0.6}}, {{2975, 5}, {2969.2, -0.8}, {2990, 5}}}),
    [](const auto& info) { return info.param.name; });

TEST(ClipperD, WideRegionsMatchTheirTallTwins) {
  // A row of 40 x 4 bars, each overlapping the next by 10 (3010 long in all),
  // and a row of 2 x 2 squares, one in each bar.
  PathsD bars;
  for (int i = 0; i < 100; ++i) bars.push_back({{i * 30.0, 0}, {i * 30.0 + 40, 0}, {i * 30.0 + 40, 4}, {i * 30.0, 4}});
  PathsD holes;
  for (int i = 0; i < 100; ++i) holes.push_back(square(i * 30.0 + 5, 1, 2));
  struct Case {
    const char* name;
    ClipType op;
    FillRule rule;
    PathsD clips;
    double expected_area;
    PointD inside;
    PointD outside;
  };
  const Case cases[] = {
      {"union", ClipType::Union, FillRule::NonZero, {}, 3010.0 * 4, {2000, 2}, {2000, 4.5}},
      // The 99 overlaps of 10 are covered twice.
      {"union_even_odd", ClipType::Union, FillRule::EvenOdd, {}, (4000.0 - 2 * 990) * 4, {2005, 2}, {2045, 2}},
      {"difference", ClipType::Difference, FillRule::NonZero, holes, 3010.0 * 4 - 100 * 4, {2003, 2}, {2016, 2}},
      {"intersection", ClipType::Intersection, FillRule::NonZero, holes, 100 * 4.0, {2016, 2}, {2003, 2}},
  };
  for (const Case& c : cases) {
    const PathsD wide = BooleanOp(c.op, c.rule, bars, c.clips, 6);
    const PathsD tall = BooleanOp(c.op, c.rule, swapped(bars), swapped(c.clips), 6);
    EXPECT_NEAR(signed_sum(wide), c.expected_area, 1e-6) << c.name;
    EXPECT_NEAR(signed_sum(tall), c.expected_area, 1e-6) << c.name;
    EXPECT_TRUE(covers(wide, c.inside)) << c.name;
    EXPECT_TRUE(covers(tall, swapped(c.inside))) << c.name;
    EXPECT_FALSE(covers(wide, c.outside)) << c.name;
    EXPECT_FALSE(covers(tall, swapped(c.outside))) << c.name;
  }
}

TEST(InflatePaths, ArcToleranceBoundsTheApproximation) {
  // The dot's polygon lies inside the true circle and no further than the
  // tolerance from it.
  for (double tol : {0.1, 0.01}) {
    const PathsD out = InflatePaths({{{0, 0}}}, 1.0, JoinType::Round, EndType::Round, 2.0, 6, tol);
    ASSERT_EQ(out.size(), 1u);
    for (const PointD& p : out[0]) EXPECT_LE(std::hypot(p.x, p.y), 1.0 + 1e-6);
    EXPECT_GE(area(out), kPi * (1.0 - 2.0 * tol) * (1.0 - 2.0 * tol));
    EXPECT_LE(area(out), kPi);
  }
}

TEST(InflatePaths, EmptyInputGivesNothing) {
  EXPECT_TRUE(InflatePaths({}, 1.0, JoinType::Round, EndType::Round, 2.0, 6, 0.1).empty());
  EXPECT_TRUE(InflatePaths({PathD{}}, 1.0, JoinType::Round, EndType::Joined, 2.0, 6, 0.1).empty());
}

struct RangeCase {
  std::string name;
  double coordinate;
  bool throws;
};

class InflateRange : public ::testing::TestWithParam<RangeCase> {};

// At precision 6 a coordinate may be at most 2^61 / 10^6 (about 2.306e12).
TEST_P(InflateRange, RejectsCoordinatesBeyondTheScaledRange) {
  const PathsD paths{{{GetParam().coordinate, 0}, {GetParam().coordinate, 10}}};
  auto run = [&] { return InflatePaths(paths, 1.0, JoinType::Round, EndType::Round, 2.0, 6, 0.1); };
  if (GetParam().throws) {
    EXPECT_THAT(run, ::testing::ThrowsMessage<Clipper2Exception>(::testing::StrEq(kRangeMessage)));
  } else {
    EXPECT_FALSE(run().empty());
  }
}

INSTANTIATE_TEST_SUITE_P(
    Coordinates, InflateRange,
    ::testing::Values(RangeCase{"small", 1000.0, false}, RangeCase{"just_inside", 2.3e12, false},
                      RangeCase{"just_outside", 2.31e12, true}, RangeCase{"negative_outside", -2.31e12, true},
                      RangeCase{"nan", std::numeric_limits<double>::quiet_NaN(), true},
                      RangeCase{"infinite", std::numeric_limits<double>::infinity(), true}),
    [](const auto& info) { return info.param.name; });

TEST(InflatePaths, RejectsAnUnusableDeltaOrPrecision) {
  const PathsD paths{{{0, 0}, {1, 0}}};
  EXPECT_THROW(InflatePaths(paths, std::numeric_limits<double>::quiet_NaN(), JoinType::Round,
                            EndType::Round, 2.0, 6, 0.1),
               Clipper2Exception);
  EXPECT_THROW(InflatePaths(paths, 1.0, JoinType::Round, EndType::Round, 2.0, 9, 0.1), Clipper2Exception);
  EXPECT_THROW(ClipperD(-9), Clipper2Exception);
}

TEST(ClipperD, UnionOfSubjectsAddedInTwoCalls) {
  // Open-line bands and closed-line bands go in as two batches of subjects.
  const PathsD open = InflatePaths({{{0, 5}, {20, 5}}}, 1.0, JoinType::Round, EndType::Round, 2.0, 6, 0.01);
  const PathsD closed = InflatePaths({square(0, 0, 10)}, 1.0, JoinType::Round, EndType::Joined, 2.0, 6, 0.01);
  ClipperD clipper(6);
  clipper.AddSubject(open);
  clipper.AddSubject(closed);
  PathsD result;
  PathsD open_result{{{1, 1}}};
  ASSERT_TRUE(clipper.Execute(ClipType::Union, FillRule::NonZero, result, open_result));
  EXPECT_TRUE(open_result.empty());
  // The union covers both bands once: their sum minus the overlap.
  EXPECT_LT(area(result), area(open) + area(closed) - 1.0);
  EXPECT_GT(area(result), std::max(area(open), area(closed)));
  for (PointD p : {PointD{5, 5}, PointD{15, 5}, PointD{0, 9}, PointD{20.9, 5}})
    EXPECT_TRUE(covers(result, p)) << p.x << ", " << p.y;
  for (PointD p : {PointD{5, 2}, PointD{5, 8}, PointD{15, 7}})
    EXPECT_FALSE(covers(result, p)) << p.x << ", " << p.y;
}

TEST(ClipperD, ExecuteCanRunAgainAndClearEmpties) {
  ClipperD clipper(6);
  clipper.AddSubject({square(0, 0, 10), square(5, 5, 10)});
  PathsD first;
  PathsD second;
  ASSERT_TRUE(clipper.Execute(ClipType::Union, FillRule::NonZero, first));
  ASSERT_TRUE(clipper.Execute(ClipType::Union, FillRule::EvenOdd, second));
  EXPECT_NEAR(area(first), 175.0, 1e-9);
  EXPECT_NEAR(area(second), 150.0, 1e-9);
  clipper.Clear();
  ASSERT_TRUE(clipper.Execute(ClipType::Union, FillRule::NonZero, first));
  EXPECT_TRUE(first.empty());
}

class ClipperDRange : public ::testing::TestWithParam<RangeCase> {};

// The union scales by 2^20, so a coordinate may be at most 2^41 (about 2.199e12).
TEST_P(ClipperDRange, RejectsCoordinatesBeyondTheScaledRange) {
  const double c = GetParam().coordinate;
  ClipperD clipper(6);
  const PathsD paths{{{c, 0}, {c + 1, 0}, {c, 1}}};
  if (GetParam().throws) {
    EXPECT_THAT([&] { clipper.AddSubject(paths); },
                ::testing::ThrowsMessage<Clipper2Exception>(::testing::StrEq(kRangeMessage)));
    EXPECT_THAT([&] { clipper.AddClip(paths); },
                ::testing::ThrowsMessage<Clipper2Exception>(::testing::StrEq(kRangeMessage)));
  } else {
    clipper.AddSubject(paths);
    PathsD out;
    EXPECT_TRUE(clipper.Execute(ClipType::Union, FillRule::NonZero, out));
    EXPECT_EQ(out.size(), 1u);
  }
}

INSTANTIATE_TEST_SUITE_P(
    Coordinates, ClipperDRange,
    ::testing::Values(RangeCase{"just_inside", 2.19e12, false}, RangeCase{"just_outside", 2.2e12, true},
                      RangeCase{"nan", std::numeric_limits<double>::quiet_NaN(), true}),
    [](const auto& info) { return info.param.name; });

struct BooleanCase {
  std::string name;
  ClipType op;
  FillRule rule;
  PathsD subjects;
  PathsD clips;
  double expected_area;
  std::vector<PointD> inside;
  std::vector<PointD> outside;
};

class Boolean : public ::testing::TestWithParam<BooleanCase> {};

TEST_P(Boolean, GivesTheExpectedRegion) {
  const BooleanCase& c = GetParam();
  const PathsD out = BooleanOp(c.op, c.rule, c.subjects, c.clips, 2);
  EXPECT_NEAR(area(out), c.expected_area, 1e-6);
  for (const PointD& p : c.inside) EXPECT_TRUE(covers(out, p)) << p.x << ", " << p.y;
  for (const PointD& p : c.outside) EXPECT_FALSE(covers(out, p)) << p.x << ", " << p.y;
}

const PathsD kA{square(0, 0, 10)};
const PathsD kB{square(5, 5, 10)};
// A 10 x 10 square with a 4 x 4 hole, the hole written in the same direction.
const PathsD kFrame{square(0, 0, 10), square(3, 3, 4)};

INSTANTIATE_TEST_SUITE_P(
    Operations, Boolean,
    ::testing::Values(
        BooleanCase{"union", ClipType::Union, FillRule::EvenOdd, kA, kB, 175.0, {{2, 2}, {12, 12}, {7, 7}}, {{12, 2}}},
        BooleanCase{"difference", ClipType::Difference, FillRule::EvenOdd, kA, kB, 75.0, {{2, 2}, {8, 2}},
                    {{7, 7}, {12, 12}}},
        BooleanCase{"difference_reversed", ClipType::Difference, FillRule::EvenOdd, kB, kA, 75.0, {{12, 12}},
                    {{7, 7}, {2, 2}}},
        BooleanCase{"intersection", ClipType::Intersection, FillRule::EvenOdd, kA, kB, 25.0, {{7, 7}},
                    {{2, 2}, {12, 12}}},
        BooleanCase{"disjoint_intersection", ClipType::Intersection, FillRule::EvenOdd, kA, {square(20, 20, 1)},
                    0.0, {}, {{5, 5}}},
        // Even-odd makes the inner square a hole whatever its direction;
        // non-zero fills it when both run the same way.
        BooleanCase{"frame_even_odd", ClipType::Union, FillRule::EvenOdd, kFrame, {}, 84.0, {{1, 1}}, {{5, 5}}},
        BooleanCase{"frame_non_zero", ClipType::Union, FillRule::NonZero, kFrame, {}, 100.0, {{1, 1}, {5, 5}}, {}},
        BooleanCase{"frame_non_zero_opposite", ClipType::Union, FillRule::NonZero,
                    {square(0, 0, 10), reversed(square(3, 3, 4))}, {}, 84.0, {{1, 1}}, {{5, 5}}},
        // A shape cut by the band of its own stroke: the fill inside the band
        // and the part of the band over the shape.
        BooleanCase{"shape_minus_band", ClipType::Difference, FillRule::EvenOdd, {square(0, 0, 10)},
                    {square(-1, -1, 12), square(1, 1, 8)}, 64.0, {{5, 5}}, {{0.5, 5}, {-0.5, 5}}},
        BooleanCase{"shape_and_band", ClipType::Intersection, FillRule::EvenOdd, {square(0, 0, 10)},
                    {square(-1, -1, 12), square(1, 1, 8)}, 36.0, {{0.5, 5}}, {{5, 5}, {-0.5, 5}}},
        BooleanCase{"empty_subjects", ClipType::Union, FillRule::EvenOdd, {}, {}, 0.0, {}, {{0, 0}}}),
    [](const auto& info) { return info.param.name; });

TEST(BooleanOp, WorksInUnitsOfThePrecision) {
  // At precision 2 coordinates are kept to 1/128: a 0.001 sliver vanishes
  // while a 0.1 one stays.
  const PathsD thin{{{0, 0}, {10, 0}, {10, 0.001}, {0, 0.001}}};
  const PathsD wide{{{0, 0}, {10, 0}, {10, 0.1}, {0, 0.1}}};
  EXPECT_TRUE(BooleanOp(ClipType::Union, FillRule::EvenOdd, thin, {}, 2).empty());
  EXPECT_NEAR(area(BooleanOp(ClipType::Union, FillRule::EvenOdd, wide, {}, 2)), 1.0, 10.0 / 128.0);
  EXPECT_NEAR(area(BooleanOp(ClipType::Union, FillRule::EvenOdd, thin, {}, 6)), 0.01, 1e-5);
}

TEST(BooleanOp, RejectsCoordinatesBeyondTheScaledRange) {
  // Precision 2 scales by 2^7, so a coordinate may be at most 2^54 (about 1.8e16).
  const PathsD ok{{{1.7e16, 0}, {1.7e16 + 1024, 0}, {1.7e16, 1024}}};
  const PathsD too_far{{{1.9e16, 0}, {1.9e16 + 1024, 0}, {1.9e16, 1024}}};
  EXPECT_EQ(BooleanOp(ClipType::Union, FillRule::EvenOdd, ok, {}, 2).size(), 1u);
  EXPECT_THAT([&] { BooleanOp(ClipType::Union, FillRule::EvenOdd, too_far, {}, 2); },
              ::testing::ThrowsMessage<Clipper2Exception>(::testing::StrEq(kRangeMessage)));
  EXPECT_THAT([&] { BooleanOp(ClipType::Difference, FillRule::EvenOdd, kA, too_far, 2); },
              ::testing::ThrowsMessage<Clipper2Exception>(::testing::StrEq(kRangeMessage)));
}

}  // namespace
