#include "clipper2/clipper.h"

#include <polyclipping/clipper.hpp>

#include <algorithm>
#include <cmath>
#include <vector>

namespace Clipper2Lib {
namespace {

constexpr const char* kRangeError = "Values exceed permitted range";
constexpr double kMaxScaled = 0x1p61;  // largest scaled coordinate magnitude
constexpr int kMaxPrecision = 8;

void check_precision(int precision) {
  if (precision < -kMaxPrecision || precision > kMaxPrecision)
    throw Clipper2Exception("Precision out of range");
}

ClipperLib::cInt to_int(double v, double scale) {
  const double s = v * scale;
  if (!(std::fabs(s) <= kMaxScaled)) throw Clipper2Exception(kRangeError);
  return static_cast<ClipperLib::cInt>(std::llround(s));
}

ClipperLib::Paths to_int(const PathsD& paths, double scale) {
  ClipperLib::Paths out;
  out.reserve(paths.size());
  for (const PathD& path : paths) {
    ClipperLib::Path& p = out.emplace_back();
    p.reserve(path.size());
    for (const PointD& pt : path) p.emplace_back(to_int(pt.x, scale), to_int(pt.y, scale));
  }
  return out;
}

PathsD to_double(const ClipperLib::Paths& paths, double scale) {
  PathsD out;
  out.reserve(paths.size());
  for (const ClipperLib::Path& path : paths) {
    PathD& p = out.emplace_back();
    p.reserve(path.size());
    for (const ClipperLib::IntPoint& pt : path)
      p.emplace_back(static_cast<double>(pt.X) / scale, static_cast<double>(pt.Y) / scale);
  }
  return out;
}

// Clipper 1 sweeps a horizontal line upwards through the input, and at every
// vertex it visits each edge the line crosses. A long horizontal edge (a
// diagram connector) is crossed hundreds of times by every horizontal line
// but only a few times by a vertical one. This estimates the mean crossing
// count in both directions, each edge widened by `pad` on every side (the
// offset distance), and tells whether the vertical sweep is the cheaper one.
// Open paths have no edge from their last point back to the first.
bool sweep_is_cheaper_along_x(const std::vector<const ClipperLib::Paths*>& groups, double pad,
                              bool closed) {
  double min_x = 0.0, max_x = 0.0, min_y = 0.0, max_y = 0.0;
  double span_x = 0.0;  // sum of the edges' widths
  double span_y = 0.0;  // sum of the edges' heights
  bool any = false;
  for (const ClipperLib::Paths* paths : groups)
    for (const ClipperLib::Path& path : *paths) {
      const std::size_t n = path.size();
      for (std::size_t i = 0; i < n; ++i) {
        const double x = static_cast<double>(path[i].X);
        const double y = static_cast<double>(path[i].Y);
        if (!any) {
          min_x = max_x = x;
          min_y = max_y = y;
          any = true;
        }
        min_x = std::min(min_x, x);
        max_x = std::max(max_x, x);
        min_y = std::min(min_y, y);
        max_y = std::max(max_y, y);
        if (i + 1 == n && !closed && n > 1) break;
        const ClipperLib::IntPoint& next = path[(i + 1) % n];
        span_x += std::fabs(static_cast<double>(next.X) - x) + 2.0 * pad;
        span_y += std::fabs(static_cast<double>(next.Y) - y) + 2.0 * pad;
      }
    }
  if (!any) return false;
  const double crossings_x = span_x / (max_x - min_x + 2.0 * pad + 1.0);
  const double crossings_y = span_y / (max_y - min_y + 2.0 * pad + 1.0);
  return crossings_x * 2.0 < crossings_y;
}

// A quarter turn, exact on integers. Turning (rather than mirroring) keeps
// every path's orientation and the direction in which round parts are
// stepped, so a turned run gives the turned result of an unturned one.
void turn_left(ClipperLib::Paths& paths) {
  for (ClipperLib::Path& path : paths)
    for (ClipperLib::IntPoint& pt : path) pt = ClipperLib::IntPoint(-pt.Y, pt.X);
}

void turn_right(ClipperLib::Paths& paths) {
  for (ClipperLib::Path& path : paths)
    for (ClipperLib::IntPoint& pt : path) pt = ClipperLib::IntPoint(pt.Y, -pt.X);
}

// Checks every coordinate without converting (subjects are kept as given).
void check_range(const PathsD& paths, double scale) {
  for (const PathD& path : paths)
    for (const PointD& pt : path) {
      to_int(pt.x, scale);
      to_int(pt.y, scale);
    }
}

ClipperLib::ClipType to_clip_type(ClipType t) {
  switch (t) {
    case ClipType::Intersection: return ClipperLib::ctIntersection;
    case ClipType::Union: return ClipperLib::ctUnion;
    case ClipType::Difference: return ClipperLib::ctDifference;
  }
  throw Clipper2Exception("Unknown clip type");
}

ClipperLib::PolyFillType to_fill_type(FillRule r) {
  switch (r) {
    case FillRule::EvenOdd: return ClipperLib::pftEvenOdd;
    case FillRule::NonZero: return ClipperLib::pftNonZero;
  }
  throw Clipper2Exception("Unknown fill rule");
}

ClipperLib::EndType to_end_type(EndType e) {
  switch (e) {
    case EndType::Joined: return ClipperLib::etClosedLine;
    case EndType::Round: return ClipperLib::etOpenRound;
  }
  throw Clipper2Exception("Unknown end type");
}

}  // namespace

PathsD InflatePaths(const PathsD& paths, double delta, JoinType join_type,
                    EndType end_type, double miter_limit, int precision,
                    double arc_tolerance) {
  check_precision(precision);
  if (join_type != JoinType::Round) throw Clipper2Exception("Unknown join type");
  const ClipperLib::EndType end = to_end_type(end_type);
  const double scale = std::pow(10.0, precision);
  const double scaled_delta = delta * scale;
  if (!(std::fabs(scaled_delta) <= kMaxScaled)) throw Clipper2Exception(kRangeError);
  ClipperLib::Paths input = to_int(paths, scale);
  // A turned path widens into the turned band, so the sweep may run along
  // whichever axis is cheaper.
  const bool turned =
      sweep_is_cheaper_along_x({&input}, std::fabs(scaled_delta), end == ClipperLib::etClosedLine);
  if (turned) turn_left(input);

  // Without a tolerance, allow 0.2% of the offset (at least a quarter unit), so
  // that a large offset at a fine precision does not produce huge arcs.
  const double scaled_tolerance =
      arc_tolerance > 0.0 && std::isfinite(arc_tolerance)
          ? arc_tolerance * scale
          : std::max(0.25, std::fabs(scaled_delta) * 0.002);

  ClipperLib::Paths solution;
  try {
    ClipperLib::ClipperOffset offset(miter_limit, scaled_tolerance);
    offset.AddPaths(input, ClipperLib::jtRound, end);
    offset.Execute(solution, scaled_delta);
  } catch (const ClipperLib::clipperException&) {
    throw Clipper2Exception(kRangeError);
  }
  if (turned) turn_right(solution);
  return to_double(solution, scale);
}

ClipperD::ClipperD(int precision) {
  check_precision(precision);
  // The smallest power of two above 10^precision keeps scaling exact.
  scale_ = std::ldexp(1.0, std::ilogb(std::pow(10.0, precision)) + 1);
}

void ClipperD::AddSubject(const PathsD& paths) {
  check_range(paths, scale_);
  subjects_.insert(subjects_.end(), paths.begin(), paths.end());
}

void ClipperD::AddClip(const PathsD& paths) {
  check_range(paths, scale_);
  clips_.insert(clips_.end(), paths.begin(), paths.end());
}

void ClipperD::Clear() {
  subjects_.clear();
  clips_.clear();
}

bool ClipperD::Execute(ClipType clip_type, FillRule fill_rule, PathsD& closed) {
  const ClipperLib::ClipType ct = to_clip_type(clip_type);
  const ClipperLib::PolyFillType ft = to_fill_type(fill_rule);
  closed.clear();
  ClipperLib::Paths solution;
  bool ok = false;
  bool turned = false;
  try {
    ClipperLib::Paths subjects = to_int(subjects_, scale_);
    ClipperLib::Paths clips = to_int(clips_, scale_);
    turned = sweep_is_cheaper_along_x({&subjects, &clips}, 0.0, true);
    if (turned) {
      turn_left(subjects);
      turn_left(clips);
    }
    ClipperLib::Clipper clipper;
    // Paths of fewer than three distinct points are refused and take no part.
    const bool subject = clipper.AddPaths(subjects, ClipperLib::ptSubject, true);
    const bool clip = clipper.AddPaths(clips, ClipperLib::ptClip, true);
    if (!subject && !clip) return true;  // nothing to do: an empty result
    ok = clipper.Execute(ct, solution, ft, ft);
  } catch (const ClipperLib::clipperException&) {
    throw Clipper2Exception(kRangeError);
  }
  if (!ok) return false;
  if (turned) turn_right(solution);
  closed = to_double(solution, scale_);
  return true;
}

bool ClipperD::Execute(ClipType clip_type, FillRule fill_rule, PathsD& closed,
                       PathsD& open) {
  open.clear();
  return Execute(clip_type, fill_rule, closed);
}

PathsD BooleanOp(ClipType clip_type, FillRule fill_rule, const PathsD& subjects,
                 const PathsD& clips, int precision) {
  ClipperD clipper(precision);
  clipper.AddSubject(subjects);
  clipper.AddClip(clips);
  PathsD result;
  clipper.Execute(clip_type, fill_rule, result);
  return result;
}

}  // namespace Clipper2Lib
