#include "clipper2/clipper.h"

#include <polyclipping/clipper.hpp>

#include <algorithm>
#include <cmath>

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
  const ClipperLib::Paths input = to_int(paths, scale);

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
  try {
    ClipperLib::Clipper clipper;
    // Paths of fewer than three distinct points are refused and take no part.
    const bool subject = clipper.AddPaths(to_int(subjects_, scale_), ClipperLib::ptSubject, true);
    const bool clip = clipper.AddPaths(to_int(clips_, scale_), ClipperLib::ptClip, true);
    if (!subject && !clip) return true;  // nothing to do: an empty result
    ok = clipper.Execute(ct, solution, ft, ft);
  } catch (const ClipperLib::clipperException&) {
    throw Clipper2Exception(kRangeError);
  }
  if (ok) closed = to_double(solution, scale_);
  return ok;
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
