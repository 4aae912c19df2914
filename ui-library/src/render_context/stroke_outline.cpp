// Stroke outlines: dashing, widening with round joins and ends, and a union
// of the widened pieces into one outline.

#include <algorithm>
#include <cmath>
#include <stdexcept>
#include <utility>
#include <vector>

#include <clipper2/clipper.h>
#include <glm/geometric.hpp>
#include <glm/vec2.hpp>

#include "ui2/render_context/vector_path.hpp"

namespace ui2 {

namespace {

using Clipper2Lib::PathD;
using Clipper2Lib::PathsD;
using Clipper2Lib::PointD;

// Limits dashes and gaps together, summed over all contours of a path.
constexpr double kMaxDashPieces = 2.0e6;

PointD to_point(glm::vec2 p) { return PointD(static_cast<double>(p.x), static_cast<double>(p.y)); }

// Walks along one contour and cuts it into dashes. The phase and the length left in it carry over
// from segment to segment, so a dash that turns a corner stays one polyline. The dash being built
// sits in current and finished ones in out. The pattern is borrowed and needs at least one entry,
// since the constructor reads dashes[0].
struct DashCutter {
    const float* dashes;
    std::size_t count;
    double scale;
    // Even phases are dashes and odd ones gaps, so an odd pattern must run twice before it
    // repeats: {5, 2, 1} gives 5 on, 2 off, 1 on, 5 off, 2 on, 1 off.
    std::size_t period;  // count, or twice an odd count
    std::size_t phase = 0;
    double left = 0.0;
    PathD current;
    PathsD out;

    DashCutter(const float* d, std::size_t n, double s)
        : dashes(d), count(n), scale(s), period(n % 2 == 0 ? n : 2 * n) {
        left = static_cast<double>(dashes[0]) * scale;
    }

    double phase_length(std::size_t g) const { return static_cast<double>(dashes[g % count]) * scale; }
    bool in_dash() const { return phase % 2 == 0; }

    void segment(glm::vec2 a, glm::vec2 b) {
        const glm::vec2 d = b - a;
        const float l = std::sqrt(d.x * d.x + d.y * d.y);
        // Also skips a NaN length and keeps the division by l below from dividing by zero.
        if (!(l > 0.0f)) return;
        const double len = l;
        const auto at = [&](double pos) {
            const float f = static_cast<float>(pos) / l;
            return to_point(a + d * f);
        };
        double pos = 0.0;
        // Phases of length 0 advance without moving, so bound the number of
        // consecutive empty phases by one full period.
        std::size_t idle = 0;
        while (pos < len) {
            // The exact comparison works because a step that uses up the phase equals left, and
            // the subtraction then gives exactly 0.
            if (left != 0.0) {
                const double step = std::min(left, len - pos);
                if (in_dash()) {
                    // Only a new dash needs its starting point; one carried over already ends
                    // where this segment begins.
                    if (current.empty()) current.push_back(at(pos));
                    current.push_back(at(pos + step));
                }
                left -= step;
                pos += step;
                idle = 0;
            } else {
                if (in_dash()) {
                    // A dash of length 0 ends up here with no points and is kept as a single
                    // point, which the round ends later widen into a dot.
                    if (current.empty()) current.push_back(at(pos));
                    out.push_back(std::move(current));
                    // A moved-from vector has an unspecified state, and the empty() tests rely on
                    // a truly empty one.
                    current.clear();
                }
                phase = (phase + 1) % period;
                left = phase_length(phase);
                if (++idle > period) return;  // every phase is empty
            }
        }
    }

    // Stores the dash that was still open at the end of the contour, including one that ended
    // exactly on the last point.
    void finish() {
        if (!current.empty()) {
            out.push_back(std::move(current));
            current.clear();
        }
    }
};

// Each contour gets a new cutter, so the pattern starts again with a full first dash. A closed
// contour must have at least one point; the caller skips those with fewer than two.
PathsD cut_dashes(const VectorPath::Contour& contour, const float* dashes, std::size_t count, double scale) {
    DashCutter cutter(dashes, count, scale);
    const auto& pts = contour.points;
    const std::size_t n = pts.size();
    for (std::size_t i = 1; i < n; ++i) cutter.segment(pts[i - 1], pts[i]);
    if (contour.closed) cutter.segment(pts[n - 1], pts[0]);
    cutter.finish();
    PathsD dashes_out = std::move(cutter.out);
    // On a closed contour, a last dash that ends where the first begins is one dash running
    // through the start point. With {6, 3} on a perimeter of 40, the pieces 36 to 40 and 0 to 6
    // become one.
    if (contour.closed && dashes_out.size() >= 2) {
        PathD& first = dashes_out.front();
        PathD& last = dashes_out.back();
        if (!first.empty() && !last.empty() && last.back() == first.front()) {
            PathD joined = std::move(last);
            // Skips the first point, which the last dash already holds.
            joined.insert(joined.end(), first.begin() + 1, first.end());
            dashes_out.pop_back();
            dashes_out.front() = std::move(joined);
        }
    }
    return dashes_out;
}

}  // namespace

// Returns the area covered by the stroke as closed contours. Throws std::invalid_argument if the
// width or scale is not finite and positive, if a dash is negative or not finite, or if dashes is
// null with a non-zero count. A dash_count of 0 means a solid stroke.
VectorPath build_stroke_outline(const VectorPath& path, const float* dashes, std::size_t dash_count,
                                float stroke_width, float dash_scale) {
    const auto bad = [] { throw std::invalid_argument("Invalid vector path stroke"); };
    if (!std::isfinite(stroke_width) || !(stroke_width > 0.0f)) bad();
    if (!std::isfinite(dash_scale) || !(dash_scale > 0.0f)) bad();
    if (dash_count > 0 && dashes == nullptr) bad();
    float max_dash = 0.0f;
    for (std::size_t i = 0; i < dash_count; ++i) {
        if (!std::isfinite(dashes[i]) || dashes[i] < 0.0f) bad();
        max_dash = std::max(max_dash, dashes[i]);
    }
    // A pattern whose longest scaled entry is below a quarter of the path's tolerance is too fine
    // to show and is drawn solid: with a tolerance of 0.2 the limit is 0.05.
    bool dashed = dash_count > 0 && static_cast<double>(max_dash) * static_cast<double>(dash_scale) >=
                  static_cast<double>(path.tolerance()) * 0.25;
    if (dashed) {
        // A pattern far finer than the path is long would cut millions of
        // pieces; such a stroke is drawn solid instead.
        double period = 0.0;
        const std::size_t phases = dash_count % 2 == 0 ? dash_count : 2 * dash_count;
        for (std::size_t g = 0; g < phases; ++g) period += static_cast<double>(dashes[g % dash_count]) * dash_scale;
        double length = 0.0;
        for (const auto& contour : path.contours()) {
            const auto& pts = contour.points;
            for (std::size_t i = 1; i < pts.size(); ++i) length += glm::length(glm::dvec2(pts[i] - pts[i - 1]));
            if (contour.closed && pts.size() > 1) length += glm::length(glm::dvec2(pts.front() - pts.back()));
        }
        // Estimates the pieces: a length of 1000 with {3, 2} is 200 periods of two phases, so 400.
        // The negated comparison also turns NaN into a solid stroke.
        if (!(length / period * static_cast<double>(phases) <= kMaxDashPieces)) dashed = false;
    }

    PathsD open_paths;
    PathsD closed_paths;
    for (const auto& contour : path.contours()) {
        if (contour.points.size() < 2) continue;
        if (dashed) {
            // Dashes are open pieces even when they come from a closed contour.
            PathsD pieces = cut_dashes(contour, dashes, dash_count, static_cast<double>(dash_scale));
            for (auto& p : pieces) open_paths.push_back(std::move(p));
        } else {
            PathD p;
            p.reserve(contour.points.size());
            for (glm::vec2 q : contour.points) p.push_back(to_point(q));
            (contour.closed ? closed_paths : open_paths).push_back(std::move(p));
        }
    }

    // The offset applies to both sides of the line, hence half the width.
    const double delta = static_cast<double>(stroke_width) * 0.5;
    // Round parts may stray by 5 percent of the width but by no more than 0.1: a width of 1 gives
    // 0.05, a width of 10 gives 0.1.
    const double arc_tolerance = std::min(0.05 * static_cast<double>(stroke_width), 0.1);
    PathsD widened_open;
    PathsD widened_closed;
    if (!open_paths.empty()) {
        widened_open = Clipper2Lib::InflatePaths(open_paths, delta, Clipper2Lib::JoinType::Round,
                                                 Clipper2Lib::EndType::Round, 2.0, 6, arc_tolerance);
    }
    if (!closed_paths.empty()) {
        // Joined treats each path as a loop and widens it to both sides, which leaves a ring with
        // a hole instead of a filled shape.
        widened_closed = Clipper2Lib::InflatePaths(closed_paths, delta, Clipper2Lib::JoinType::Round,
                                                   Clipper2Lib::EndType::Joined, 2.0, 6, arc_tolerance);
    }

    // Each widening already merges its own pieces, so only bands of both kinds
    // need a union; adding them still checks their range at the union's scale.
    PathsD solution;
    // Six decimal places, the same precision as in the InflatePaths calls.
    Clipper2Lib::ClipperD clipper(6);
    clipper.AddSubject(widened_open);
    clipper.AddSubject(widened_closed);
    if (!widened_open.empty() && !widened_closed.empty()) {
        clipper.Execute(Clipper2Lib::ClipType::Union, Clipper2Lib::FillRule::NonZero, solution);
    } else {
        solution = widened_open.empty() ? std::move(widened_closed) : std::move(widened_open);
    }

    VectorPathBuilder builder;
    for (const PathD& p : solution) {
        // Fewer than three points enclose no area.
        if (p.size() < 3) continue;
        builder.move_to(glm::vec2(static_cast<float>(p[0].x), static_cast<float>(p[0].y)));
        for (std::size_t i = 1; i < p.size(); ++i) {
            builder.line_to(glm::vec2(static_cast<float>(p[i].x), static_cast<float>(p[i].y)));
        }
        builder.close();
    }
    // The outline keeps the tolerance of the source path; with nothing to widen it is built
    // without contours.
    return builder.build(path.tolerance());
}

}  // namespace ui2
