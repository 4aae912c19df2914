// Building a path: validation, curve flattening and even-odd fill
// triangulation of nested closed contours.

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdint>
#include <limits>
#include <stdexcept>
#include <vector>

#include <earcut.hpp>

#include "ui2/render_context/vector_path.hpp"

namespace ui2 {

namespace {

using Verb = VectorPath::Verb;
using Command = VectorPath::Command;
using Contour = VectorPath::Contour;
using FillTriangle = VectorPath::FillTriangle;

// Depth at which a curve piece that is still not flat makes flattening throw instead of recursing
// further.
constexpr int kMaxSubdivision = 24;

bool finite(glm::vec2 v) { return std::isfinite(v.x) && std::isfinite(v.y); }

// Drops a point exactly equal to the previous one, so no zero-length edge enters the contour.
// Points that merely lie close together are kept.
void append_point(Contour& contour, glm::vec2 p) {
    if (!contour.points.empty()) {
        const glm::vec2 last = contour.points.back();
        if (last.x == p.x && last.y == p.y) return;
    }
    contour.points.push_back(p);
}

// Projects q onto the line through a and d and clamps to the segment; a zero-length chord leaves a
// as the nearest point. For a = (0,0), d = (10,0) and q = (13,4), t is 1.3, so d is nearest and
// the distance is 5.
float distance_to_segment(glm::vec2 q, glm::vec2 a, glm::vec2 d) {
    const glm::vec2 chord = d - a;
    const float l2 = chord.x * chord.x + chord.y * chord.y;
    glm::vec2 nearest = a;
    if (l2 > 0.0f) {
        const float t = ((q.x - a.x) * chord.x + (q.y - a.y) * chord.y) / l2;
        if (t > 1.0f) {
            nearest = d;
        } else if (t >= 0.0f) {
            nearest = a + chord * t;
        }
    }
    const glm::vec2 e = q - nearest;
    return std::sqrt(e.x * e.x + e.y * e.y);
}

// Halves the curve until both control points lie within tolerance of the chord. The curve stays
// inside the hull of its four points, so it is then that close as well. Only the end point is
// appended, so the caller must already have a in the contour.
void flatten_cubic(Contour& contour, glm::vec2 a, glm::vec2 b, glm::vec2 c, glm::vec2 d, float tolerance,
                   int level) {
    const float db = distance_to_segment(b, a, d);
    const float dc = distance_to_segment(c, a, d);
    if (tolerance >= std::max(db, dc)) {
        append_point(contour, d);
        return;
    }
    // Tested after the flatness check, so a piece that is flat at this very level is still
    // accepted.
    if (level == kMaxSubdivision) throw std::invalid_argument("Vector path exceeds subdivision limit");
    const glm::vec2 ab = (a + b) * 0.5f;
    const glm::vec2 bc = (b + c) * 0.5f;
    const glm::vec2 cd = (c + d) * 0.5f;
    const glm::vec2 abc = (ab + bc) * 0.5f;
    const glm::vec2 bcd = (bc + cd) * 0.5f;
    // The curve's own midpoint. The left half appends it as its end, and the right half starts
    // from it without adding it again.
    const glm::vec2 m = (abc + bcd) * 0.5f;
    // The left half must go first, because points are appended in the order in which the outline
    // is walked.
    flatten_cubic(contour, a, ab, abc, m, tolerance, level + 1);
    flatten_cubic(contour, m, bcd, cd, d, tolerance, level + 1);
}

// Sums cross products around the ring, with the modulo supplying the closing edge. The square
// (0,0), (1,0), (1,1), (0,1) gives +1 and its reverse gives -1, so callers that need only the size
// take the absolute value.
float signed_area(const std::vector<glm::vec2>& pts) {
    float a = 0.0f;
    const std::size_t n = pts.size();
    for (std::size_t j = 0; j < n; ++j) {
        const glm::vec2 p = pts[j];
        const glm::vec2 q = pts[(j + 1) % n];
        a += p.x * q.y - p.y * q.x;
    }
    return 0.5f * a;
}

// Even-odd crossing test against one contour, without a boundary band.
bool crossing_inside(const std::vector<glm::vec2>& pts, glm::vec2 p) {
    bool odd = false;
    const std::size_t n = pts.size();
    // Starting j at the last point tests the closing edge first. For an empty contour n - 1 wraps,
    // but the loop body never runs.
    for (std::size_t i = 0, j = n - 1; i < n; j = i++) {
        const glm::vec2 pi = pts[i];
        const glm::vec2 pj = pts[j];
        // An end exactly at p.y counts as below, so a vertex shared by two edges is not counted
        // twice when the outline passes through it. Horizontal edges fail the first test, which
        // keeps the division away from zero.
        if ((pi.y > p.y) != (pj.y > p.y) && p.x < pi.x + (p.y - pi.y) * (pj.x - pi.x) / (pj.y - pi.y)) odd = !odd;
    }
    return odd;
}

// Holds the same points twice: nested rings for earcut and a flat list for reading results back.
// Both must keep the same order, since earcut's indices count through the rings one after another.
struct Polygon {
    std::vector<std::vector<std::array<double, 2>>> rings;
    std::vector<glm::vec2> vertices;
    std::vector<std::pair<uint32_t, uint32_t>> ranges;  // [start, end) per ring
};

void add_ring(Polygon& poly, const Contour& contour) {
    auto& ring = poly.rings.emplace_back();
    ring.reserve(contour.points.size());
    const auto start = static_cast<uint32_t>(poly.vertices.size());
    for (glm::vec2 p : contour.points) {
        ring.push_back({static_cast<double>(p.x), static_cast<double>(p.y)});
        poly.vertices.push_back(p);
    }
    poly.ranges.emplace_back(start, static_cast<uint32_t>(poly.vertices.size()));
}

// Walks from next(from) towards to; true when every vertex met lies on the
// segment from..to within 1e-5.
bool collinear_walk(const Polygon& poly, uint32_t start, uint32_t end, uint32_t from, uint32_t to) {
    const auto next = [&](uint32_t k) { return k + 1 == end ? start : k + 1; };
    const glm::vec2 a = poly.vertices[from];
    const glm::vec2 b = poly.vertices[to];
    // For neighbouring vertices the walk can reach to at once, without testing any point, and
    // reports true.
    for (uint32_t k = next(from); k != to; k = next(k)) {
        if (k == from) return false;  // to is not on this ring
        if (distance_to_segment(poly.vertices[k], a, b) > 1e-5f) return false;
    }
    return true;
}

// Tells whether a triangle side runs along the outline. Both directions are tried, since i may
// come before or after j on the ring, and straight runs count even if points between them were
// left out. In a square, side 0-2 fails both ways because vertices 1 and 3 lie off it. A side
// joining two different rings is internal and yields false.
bool outline_edge(const Polygon& poly, uint32_t i, uint32_t j) {
    for (const auto& [start, end] : poly.ranges) {
        if (i < start || i >= end || j < start || j >= end) continue;
        return collinear_walk(poly, start, end, i, j) || collinear_walk(poly, start, end, j, i);
    }
    return false;
}

// Starts inverted, so the first point replaces all four limits.
struct Box {
    float min_x = std::numeric_limits<float>::max();
    float min_y = std::numeric_limits<float>::max();
    float max_x = std::numeric_limits<float>::lowest();
    float max_y = std::numeric_limits<float>::lowest();
    // The crossing's x is computed with rounding and may land a few ulps
    // outside [min_x, max_x]; rejection on x keeps this much distance.
    // Infinite (no rejection on x) when coordinates are so large that the
    // crossing's arithmetic may overflow.
    double x_slack = 0.0;
};

Box bounds(const std::vector<glm::vec2>& pts) {
    Box b;
    for (glm::vec2 p : pts) {
        b.min_x = std::min(b.min_x, p.x);
        b.min_y = std::min(b.min_y, p.y);
        b.max_x = std::max(b.max_x, p.x);
        b.max_y = std::max(b.max_y, p.y);
    }
    const double ax = std::max(std::fabs(static_cast<double>(b.min_x)), std::fabs(static_cast<double>(b.max_x)));
    const double ay = std::max(std::fabs(static_cast<double>(b.min_y)), std::fabs(static_cast<double>(b.max_y)));
    // For x from -50 to 100, ax is 100 and the slack is about 0.002. The tiny added term keeps the
    // slack above zero when all x are 0.
    b.x_slack = std::max(ax, ay) < 1e18 ? 1e-5 * 2.0 * ax + 1e-30 : std::numeric_limits<double>::infinity();
    return b;
}

// False only where crossing_inside is false for sure. A crossing needs an
// edge with one end above p and one at or below it. Such edges come in even
// numbers, so with p left of the contour all of them cross and cancel out;
// with p right of it none crosses.
bool may_contain(const Box& b, glm::vec2 p) {
    // Follows the half-open y test of crossing_inside: a point level with min_y can still meet a
    // crossing edge, while one level with max_y has no end above it.
    if (!(p.y < b.max_y) || p.y < b.min_y) return false;
    const double x = static_cast<double>(p.x);
    return !(x > static_cast<double>(b.max_x) + b.x_slack) && !(x < static_cast<double>(b.min_x) - b.x_slack);
}

// Nests the closed contours by containment and fills those at even depth, each with its direct
// children as holes. Contours at odd depth appear only as holes, so an island inside a hole, at
// depth 2, becomes a polygon of its own. Containment is judged by a contour's first point alone,
// which is enough only if contours do not cross.
void triangulate(const std::vector<Contour>& contours, std::vector<FillTriangle>& out) {
    struct Info {
        std::size_t contour;
        float area;
        Box box;
        int parent = -1;
    };
    // Parents, by_area and holes all index this list, not contours; the contour field leads back
    // to the points.
    std::vector<Info> fillable;
    for (std::size_t c = 0; c < contours.size(); ++c) {
        const Contour& ct = contours[c];
        if (!ct.closed || ct.points.size() < 3) continue;
        const float a = std::fabs(signed_area(ct.points));
        // Slivers below this area are neither filled nor cut out as holes. A NaN area fails the
        // comparison too and is left out.
        if (a > 1e-7f) fillable.push_back(Info{c, a, bounds(ct.points)});
    }
    const std::size_t f = fillable.size();

    // The parent is the smallest strictly larger contour holding the first
    // point, the earlier one among equal areas: with candidates ordered by
    // (area, order) it is the first one that holds the point.
    std::vector<uint32_t> by_area(f);
    for (std::size_t i = 0; i < f; ++i) by_area[i] = static_cast<uint32_t>(i);
    std::sort(by_area.begin(), by_area.end(), [&](uint32_t l, uint32_t r) {
        if (fillable[l].area != fillable[r].area) return fillable[l].area < fillable[r].area;
        return l < r;
    });
    for (std::size_t x = 0; x < f; ++x) {
        const float ax = fillable[x].area;
        const glm::vec2 first = contours[fillable[x].contour].points.front();
        // Skips every contour of equal or smaller area, including x itself. No contour can become
        // its own parent, and two identical contours do not nest in each other.
        auto it = std::upper_bound(by_area.begin(), by_area.end(), ax,
                                   [&](float a, uint32_t y) { return a < fillable[y].area; });
        for (; it != by_area.end(); ++it) {
            const Info& cand = fillable[*it];
            // Areas at the float maximum or overflowed to infinity never make
            // a parent.
            if (!(cand.area < std::numeric_limits<float>::max())) break;
            // The cheap box test comes first because the crossing test visits every point of the
            // candidate.
            if (!may_contain(cand.box, first)) continue;
            if (crossing_inside(contours[cand.contour].points, first)) {
                fillable[x].parent = static_cast<int>(*it);
                break;
            }
        }
    }

    // Holes of each contour, in contour order.
    std::vector<uint32_t> hole_start(f + 1, 0);
    for (const Info& info : fillable) {
        if (info.parent >= 0) ++hole_start[static_cast<std::size_t>(info.parent) + 1];
    }
    // Turns counts into start positions. With four contours whose parents are -1, 0, 0 and 2, the
    // counts 0, 2, 0, 1, 0 become 0, 2, 2, 3, 3: contour 0 owns holes[0..2) and contour 2 owns
    // holes[2..3).
    for (std::size_t x = 0; x < f; ++x) hole_start[x + 1] += hole_start[x];
    std::vector<uint32_t> holes(hole_start[f]);
    {
        // A copy serves as write cursors, since hole_start is still needed to find each range
        // afterwards.
        std::vector<uint32_t> next = hole_start;
        for (std::size_t h = 0; h < f; ++h) {
            const int parent = fillable[h].parent;
            if (parent >= 0) holes[next[static_cast<std::size_t>(parent)]++] = static_cast<uint32_t>(h);
        }
    }

    for (std::size_t x = 0; x < f; ++x) {
        // Parents always have a strictly larger area, so the chain ends.
        int depth = 0;
        for (int p = fillable[x].parent; p >= 0; p = fillable[static_cast<std::size_t>(p)].parent) ++depth;
        if (depth % 2 != 0) continue;
        Polygon poly;
        // The outer ring has to be added first, because earcut treats every later ring as a hole.
        add_ring(poly, contours[fillable[x].contour]);
        for (uint32_t k = hole_start[x]; k < hole_start[x + 1]; ++k) {
            add_ring(poly, contours[fillable[holes[k]].contour]);
        }
        const std::vector<uint32_t> idx = mapbox::earcut<uint32_t>(poly.rings);
        for (std::size_t t = 0; t + 2 < idx.size(); t += 3) {
            const uint32_t i0 = idx[t];
            const uint32_t i1 = idx[t + 1];
            const uint32_t i2 = idx[t + 2];
            FillTriangle tri;
            tri.a = poly.vertices[i0];
            tri.b = poly.vertices[i1];
            tri.c = poly.vertices[i2];
            // The flags separate sides on the outline from the internal cuts made by
            // triangulation.
            tri.edge_ab = outline_edge(poly, i0, i1);
            tri.edge_bc = outline_edge(poly, i1, i2);
            tri.edge_ca = outline_edge(poly, i2, i0);
            out.push_back(tri);
        }
    }
}

}  // namespace

// Replays the commands into contours, flattening curves on the way, then triangulates the closed
// ones. Everything is built in a local Data object, so an exception leaves no half-built path
// behind. Contours that are never closed are kept but get no fill.
VectorPath VectorPath::from_commands(std::vector<Command> commands, float tolerance) {
    if (!std::isfinite(tolerance) || !(tolerance > 0.0f)) {
        throw std::invalid_argument("Invalid vector path tolerance");
    }
    auto data = std::make_shared<Data>();
    std::vector<Contour>& contours = data->contours;
    glm::vec2 current{0.0f};
    bool open = false;
    for (const Command& cmd : commands) {
        // All three points are checked whatever the verb, so control points that a line does not
        // use must be finite as well.
        if (!finite(cmd.point) || !finite(cmd.control1) || !finite(cmd.control2)) {
            throw std::invalid_argument("Non-finite vector path");
        }
        if (cmd.verb == Verb::MoveTo) {
            Contour& c = contours.emplace_back();
            c.points.push_back(cmd.point);
            current = cmd.point;
            open = true;
            continue;
        }
        // Close also clears open, so a further contour needs its own MoveTo.
        if (!open) throw std::invalid_argument("Vector path must start with move_to");
        Contour& c = contours.back();
        switch (cmd.verb) {
            case Verb::LineTo:
                append_point(c, cmd.point);
                current = cmd.point;
                break;
            case Verb::QuadTo: {
                // Raises the quadratic to an equal cubic by placing each control two thirds of the
                // way from an end to the shared control. On one axis, 0, 3, 6 becomes 0, 2, 4, 6.
                const glm::vec2 c1 = current + (cmd.control1 - current) * 0.6666667f;
                const glm::vec2 c2 = cmd.point + (cmd.control1 - cmd.point) * 0.6666667f;
                flatten_cubic(c, current, c1, c2, cmd.point, tolerance, 0);
                current = cmd.point;
                break;
            }
            case Verb::CubicTo:
                flatten_cubic(c, current, cmd.control1, cmd.control2, cmd.point, tolerance, 0);
                current = cmd.point;
                break;
            case Verb::Close: {
                c.closed = true;
                // Removes an end point that repeats the start, because the area and crossing loops
                // wrap around by themselves. The size check keeps at least one point, which the
                // front() call below relies on.
                if (c.points.size() > 1) {
                    const glm::vec2 a = c.points.front();
                    const glm::vec2 b = c.points.back();
                    if (a.x == b.x && a.y == b.y) c.points.pop_back();
                }
                current = c.points.front();
                open = false;
                break;
            }
            default:
                break;
        }
    }
    triangulate(contours, data->fill_triangles);
    // Moved only now, because the loop above reads the commands by reference.
    data->commands = std::move(commands);
    data->tolerance = tolerance;
    return VectorPath(std::shared_ptr<const Data>(std::move(data)));
}

}  // namespace ui2
