#pragma once

// Polygon offsetting and boolean operations on double-precision paths.
// Coordinates are scaled to integers for the computation; the kinds of joins,
// ends, fill rules and operations offered are the ones the application uses.

#include <exception>
#include <string>
#include <utility>
#include <vector>

namespace Clipper2Lib {

struct PointD {
  double x = 0.0;
  double y = 0.0;

  constexpr PointD() = default;
  constexpr PointD(double px, double py) : x(px), y(py) {}

  friend constexpr bool operator==(const PointD&, const PointD&) = default;
};

using PathD = std::vector<PointD>;
using PathsD = std::vector<PathD>;

// How corners of a widened path are shaped.
enum class JoinType { Round };

// How the ends of a widened path are treated: Joined treats the path as a
// closed line (a band on both sides of every edge, including the closing one);
// Round treats it as an open line with round caps.
enum class EndType { Joined, Round };

enum class FillRule { EvenOdd, NonZero };

enum class ClipType { Intersection, Union, Difference };

class Clipper2Exception : public std::exception {
 public:
  explicit Clipper2Exception(std::string message) : message_(std::move(message)) {}
  const char* what() const noexcept override { return message_.c_str(); }

 private:
  std::string message_;
};

// Widens every path by `delta` on both sides. Coordinates are worked on in
// units of 10^-precision; `arc_tolerance` (path units) is the largest distance
// between a true arc and its approximation (<= 0 picks a default). Throws
// Clipper2Exception "Values exceed permitted range" when a scaled coordinate's
// magnitude exceeds 2^61 or is not finite.
PathsD InflatePaths(const PathsD& paths, double delta, JoinType join_type,
                    EndType end_type, double miter_limit = 2.0,
                    int precision = 2, double arc_tolerance = 0.0);

// Boolean operations on closed paths. Coordinates are scaled by the smallest
// power of two above 10^precision (2^20 for precision 6, 2^7 for precision 2).
class ClipperD {
 public:
  explicit ClipperD(int precision = 2);

  // Both throw Clipper2Exception "Values exceed permitted range" when a scaled
  // coordinate's magnitude exceeds 2^61 or is not finite.
  void AddSubject(const PathsD& paths);
  void AddClip(const PathsD& paths);
  void Clear();

  // The result replaces `closed` (and `open`, which stays empty since only
  // closed paths are taken). Returns false when the operation failed.
  bool Execute(ClipType clip_type, FillRule fill_rule, PathsD& closed);
  bool Execute(ClipType clip_type, FillRule fill_rule, PathsD& closed,
               PathsD& open);

 private:
  double scale_;
  PathsD subjects_;
  PathsD clips_;
};

PathsD BooleanOp(ClipType clip_type, FillRule fill_rule,
                 const PathsD& subjects, const PathsD& clips,
                 int precision = 2);

}  // namespace Clipper2Lib
