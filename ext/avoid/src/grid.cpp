/*
 * Builds the routing grid, thins it out, counts placed routes on it and joins route ends to it,
 * and also tidies routes held as point lists. Grid::build comes first: it sorts the lines, marks
 * blocked edges in flags and fills the left-sorted obstacle index behind forObstaclesNear.
 * keepVisible then blocks further edges, and addRoute leaves blocked edges uncounted, so its
 * counts depend on the flags at the time of the call. escapeTerminal uses the lines and the
 * obstacle index but not the flags. Lines are looked up by exact equality, so a coordinate must
 * reach the grid and the look-ups as the same double.
 */
#include "engine.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <numeric>
#include <string>

namespace Avoid::detail {

bool segmentEnters(const Point& p, const Point& q, const Obstacle& o) {
    // Running along a side, or touching a corner, stays outside.
    const double x0 = std::min(p.x, q.x), x1 = std::max(p.x, q.x);
    const double y0 = std::min(p.y, q.y), y1 = std::max(p.y, q.y);
    // Compares the segment's extent with the box shrunk by kEps on each side. With l = 0 and r =
    // 10, a vertical segment at x = 10 fails x0 < r - kEps and stays outside, while one at x = 9
    // enters if the y ranges overlap too.
    return x0 < o.r - kEps && x1 > o.l + kEps && y0 < o.b - kEps && y1 > o.t + kEps;
}

bool segmentMeets(const Point& p, const Point& q, const Box& box) {
    const double x0 = std::min(p.x, q.x), x1 = std::max(p.x, q.x);
    const double y0 = std::min(p.y, q.y), y1 = std::max(p.y, q.y);
    // Touching counts here and there is no tolerance, unlike in segmentEnters.
    return x0 <= box.max.x && x1 >= box.min.x && y0 <= box.max.y && y1 >= box.min.y;
}

std::vector<Point> simplifyRoute(const std::vector<Point>& pts) {
    std::vector<Point> out;
    out.reserve(pts.size());
    for (const Point& p : pts) {
        // Dropping repeats first keeps zero-length segments out of the colinear test below, where
        // they would match in either axis.
        if (!out.empty() && out.back() == p) continue;
        if (out.size() >= 2) {
            const Point& a = out[out.size() - 2];
            const Point& b = out.back();
            const bool colinearX = a.x == b.x && b.x == p.x;
            const bool colinearY = a.y == b.y && b.y == p.y;
            if (colinearX || colinearY) {
                out.back() = p;
                // A route that doubles back can land on the point before the one just replaced.
                // For (0, 0), (5, 0), (0, 0) the last two entries become equal, and one of them
                // has to go to keep the output free of repeats.
                if (out.size() >= 2 && out[out.size() - 2] == p) out.pop_back();
                continue;
            }
        }
        out.push_back(p);
    }
    return out;
}

void straightenJogs(std::vector<Point>& pts, const std::vector<Obstacle>& obstacles, double limit) {
    // An end segment may cross the obstacles that hold its end; no other segment may.
    const auto clear = [&](const Point& p, const Point& q, bool first, bool last) {
        for (const Obstacle& o : obstacles) {
            // An obstacle counts at its grown size unless the matching end of the route lies in
            // it. Then just the shape's own box counts, and even that is waived when it holds the
            // end. With a shape from 0 to 10 grown by 4, an end at x = 12 may cross the margin out
            // to 14 but not cut through the shape.
            const bool exempt =
                (first && o.containsOpen(pts.front())) || (last && o.containsOpen(pts.back()));
            if (!exempt) {
                if (segmentEnters(p, q, o)) return false;
                continue;
            }
            const Obstacle inner = o.shapeBox();
            const bool container =
                (first && inner.containsOpen(pts.front())) || (last && inner.containsOpen(pts.back()));
            if (!container && segmentEnters(p, q, inner)) return false;
        }
        return true;
    };
    bool changed = true;
    // A round makes one move at most, since simplifyRoute shifts the indices and the scan must
    // start over. One call therefore removes no more than eight steps.
    for (int round = 0; changed && round < 8; ++round) {
        changed = false;
        for (std::size_t k = 1; k + 2 < pts.size(); ++k) {
            // Segment k runs from pts[k] to pts[k + 1]; both ends are bends.
            const Point& a = pts[k];
            const Point& b = pts[k + 1];
            const bool vertical = a.x == b.x;
            const double length = vertical ? std::abs(b.y - a.y) : std::abs(b.x - a.x);
            if (length <= 0 || length >= limit) continue;
            const Point& before = pts[k - 1];
            const Point& after = pts[k + 2];
            // Signed travel across the step before and after it. For (0, 0), (10, 0), (10, 3),
            // (30, 3) the values are 10 and 20, so both neighbours head right and can share a
            // line. With (2, 3) as the last point they are 10 and -8, a turn back that has to
            // stay.
            const double inBefore = vertical ? a.x - before.x : a.y - before.y;
            const double inAfter = vertical ? after.x - b.x : after.y - b.y;
            if (inBefore * inAfter <= 0) continue;  // a U, not a step
            // Move the following segment onto the line of the one before, or the other way.
            for (int side = 0; side < 2 && !changed; ++side) {
                // Side 0 moves the segment after the step, side 1 the one before it. For (0, 0),
                // (10, 0), (10, 3), (30, 3), (30, 20) with k = 1, side 0 puts (10, 3) and (30, 3)
                // on y = 0, and simplifying leaves (0, 0), (30, 0), (30, 20).
                const bool moveAfter = side == 0;
                const std::size_t m = moveAfter ? k + 1 : k;            // first point of the moved segment
                if (moveAfter ? k + 3 >= pts.size() : k < 2) continue;  // never the end segments
                const double line = vertical ? (moveAfter ? a.y : b.y) : (moveAfter ? a.x : b.x);
                Point p = pts[moveAfter ? m : m - 1];
                Point q = pts[moveAfter ? m + 1 : m];
                (vertical ? p.y : p.x) = line;
                (vertical ? q.y : q.x) = line;
                // Moving a segment also stretches or shortens the next one along, which ends at
                // far, so that one is checked too. It gets the exemption for route ends if far is
                // the first or last point.
                const Point& far = moveAfter ? pts[m + 2] : pts[m - 2];
                const bool farIsEnd = moveAfter ? m + 3 == pts.size() : m == 2;
                if (!clear(p, q, false, false) ||
                    !clear(moveAfter ? q : p, far, !moveAfter && farIsEnd, moveAfter && farIsEnd))
                    continue;
                pts[moveAfter ? m : m - 1] = p;
                pts[moveAfter ? m + 1 : m] = q;
                // This replaces the storage that a, b, before and after refer to. Setting changed
                // ends both inner loops before they are read again.
                pts = simplifyRoute(pts);
                changed = true;
            }
            if (changed) break;
        }
    }
}

namespace {

void sortUnique(std::vector<double>& v) {
    std::sort(v.begin(), v.end());
    // Removes exact duplicates; lines that differ by a rounding error both stay.
    v.erase(std::unique(v.begin(), v.end()), v.end());
}

// Index of the first value not below x, or v.size() if there is none; v must be sorted.
std::size_t lowerIndex(const std::vector<double>& v, double x) {
    return static_cast<std::size_t>(std::lower_bound(v.begin(), v.end(), x) - v.begin());
}

void bump(std::uint16_t& c) {
    // Stops at 65535, because wrapping to 0 would make the busiest places look unused.
    if (c < std::numeric_limits<std::uint16_t>::max()) ++c;
}

}  // namespace

void Grid::build(const std::vector<Obstacle>& obstacles, std::vector<double> xcoords,
                 std::vector<double> ycoords, double margin) {
    xs = std::move(xcoords);
    ys = std::move(ycoords);
    for (const Obstacle& o : obstacles) {
        xs.push_back(o.l);
        xs.push_back(o.r);
        ys.push_back(o.t);
        ys.push_back(o.b);
    }
    sortUnique(xs);
    sortUnique(ys);
    // The frame lines lie strictly outside the sorted range because margin is positive, so adding
    // them at the two ends keeps the order that the binary searches need.
    if (!xs.empty() && !ys.empty() && margin > 0) {
        // A frame around everything, so that routes can always go round the outside.
        const double x0 = xs.front() - margin, x1 = xs.back() + margin;
        const double y0 = ys.front() - margin, y1 = ys.back() + margin;
        xs.insert(xs.begin(), x0);
        xs.push_back(x1);
        ys.insert(ys.begin(), y0);
        ys.push_back(y1);
    }
    // Checked before the per-vertex arrays are allocated. 4096 x 4096 lines is exactly the limit
    // and still passes. Before throwing, nx and ny are zeroed, so xIndex and yIndex find nothing.
    if (xs.size() * ys.size() > kMaxGridVertices) {
        const std::size_t cols = xs.size(), rows = ys.size();
        xs.clear();
        ys.clear();
        nx = ny = 0;
        throw Error("scene too large to route: " + std::to_string(cols) + " x " + std::to_string(rows) +
                    " grid lines");
    }
    nx = xs.size();
    ny = ys.size();
    byLeft_.resize(obstacles.size());
    std::iota(byLeft_.begin(), byLeft_.end(), 0u);
    std::sort(byLeft_.begin(), byLeft_.end(), [&](std::uint32_t a, std::uint32_t b) {
        // Ties go by list position, which makes the order in which forObstaclesNear visits
        // obstacles repeatable.
        return obstacles[a].l != obstacles[b].l ? obstacles[a].l < obstacles[b].l : a < b;
    });
    lefts_.resize(obstacles.size());
    extents_.resize(obstacles.size());
    widest_ = 0;
    for (std::size_t k = 0; k < byLeft_.size(); ++k) {
        const Obstacle& o = obstacles[byLeft_[k]];
        lefts_[k] = o.l;
        extents_[k] = {o.r, o.t, o.b};
        // Lets a look-up skip on the left side alone: if the widest obstacle is 50, one starting
        // before x = 150 ends before x = 200.
        widest_ = std::max(widest_, o.r - o.l);
    }
    const std::size_t n = nx * ny;
    flags.assign(n, 0);
    use.assign(n, Use{0, 0, 0, 0});
    for (const Obstacle& o : obstacles) {
        const std::size_t ia = lowerIndex(xs, o.l), ib = lowerIndex(xs, o.r);
        const std::size_t ja = lowerIndex(ys, o.t), jb = lowerIndex(ys, o.b);
        // A box without width or height blocks nothing, though its sides have still become grid
        // lines.
        if (ib <= ia || jb <= ja) continue;  // no interior
        for (std::size_t j = ja; j <= jb && j < ny; ++j) {
            // For an obstacle over columns 2 to 5 and rows 1 to 3, the vertices inside are columns
            // 3 and 4 of row 2. Edges to +x are blocked in row 2 from columns 2, 3 and 4, and
            // edges to +y in columns 3 and 4 from rows 1 and 2. Its sides stay open, so routes can
            // run along them.
            const bool innerRow = j > ja && j < jb;
            for (std::size_t i = ia; i <= ib && i < nx; ++i) {
                const bool innerCol = i > ia && i < ib;
                std::uint8_t& f = flags[node(i, j)];
                if (innerRow && innerCol) f |= 1;
                if (innerRow && i < ib) f |= 2;
                if (innerCol && j < jb) f |= 4;
            }
        }
    }
}

void Grid::keepVisible(const std::vector<Obstacle>& obstacles, const std::vector<Point>& generators) {
    if (nx == 0 || ny == 0) return;
    std::vector<std::vector<double>> onRow(ny), onColumn(nx);
    const auto add = [&](double x, double y) {
        // The two axes are independent: a point that lies on a row but on no column still keeps
        // its stretch of that row.
        const int i = xIndex(x), j = yIndex(y);
        if (j >= 0) onRow[static_cast<std::size_t>(j)].push_back(x);
        if (i >= 0) onColumn[static_cast<std::size_t>(i)].push_back(y);
    };
    for (const Obstacle& o : obstacles) {
        add(o.l, o.t);
        add(o.r, o.t);
        add(o.l, o.b);
        add(o.r, o.b);
    }
    add(xs.front(), ys.front());
    add(xs.back(), ys.front());
    add(xs.front(), ys.back());
    add(xs.back(), ys.back());
    for (const Point& p : generators) add(p.x, p.y);

    // Cuts every run of free edges along a line that holds no generator.
    for (std::size_t j = 0; j < ny; ++j) {
        std::vector<double>& gens = onRow[j];
        std::sort(gens.begin(), gens.end());
        std::size_t i = 0;
        while (i + 1 < nx) {
            if (flags[node(i, j)] & 2) {
                ++i;
                continue;
            }
            // A run ends at the first blocked edge or the last column, and both of its end
            // vertices belong to it. With xs 0, 10, 20, 30 and the edge from 10 blocked, the runs
            // are 0 to 10 and 20 to 30. A lone generator at 20 keeps the second, and the first is
            // cut by setting bit 1 at column 0.
            const std::size_t start = i;
            while (i + 1 < nx && !(flags[node(i, j)] & 2)) ++i;
            const auto g = std::lower_bound(gens.begin(), gens.end(), xs[start]);
            if (g == gens.end() || *g > xs[i]) {
                for (std::size_t k = start; k < i; ++k) flags[node(k, j)] |= 2;
            }
        }
    }
    // Same again for columns, with bit 2. The row pass touched bit 1 alone, so it has no effect on
    // the runs found here.
    for (std::size_t i = 0; i < nx; ++i) {
        std::vector<double>& gens = onColumn[i];
        std::sort(gens.begin(), gens.end());
        std::size_t j = 0;
        while (j + 1 < ny) {
            if (flags[node(i, j)] & 4) {
                ++j;
                continue;
            }
            const std::size_t start = j;
            while (j + 1 < ny && !(flags[node(i, j)] & 4)) ++j;
            const auto g = std::lower_bound(gens.begin(), gens.end(), ys[start]);
            if (g == gens.end() || *g > ys[j]) {
                for (std::size_t k = start; k < j; ++k) flags[node(i, k)] |= 4;
            }
        }
    }
}

int Grid::xIndex(double x) const {
    const std::size_t i = lowerIndex(xs, x);
    // Past the last line the index equals nx, so the bound has to be tested before xs is read.
    return i < nx && xs[i] == x ? static_cast<int>(i) : -1;
}

int Grid::yIndex(double y) const {
    const std::size_t j = lowerIndex(ys, y);
    return j < ny && ys[j] == y ? static_cast<int>(j) : -1;
}

// Adds to the counts until build clears them. Segments that are slanted, or that lie on no grid
// line, leave no trace.
void Grid::addRoute(const std::vector<Point>& pts) {
    for (std::size_t k = 0; k + 1 < pts.size(); ++k) {
        const Point& p = pts[k];
        const Point& q = pts[k + 1];
        if (p.y == q.y && p.x != q.x) {
            const int j = yIndex(p.y);
            if (j < 0) continue;
            const double a = std::min(p.x, q.x), b = std::max(p.x, q.x);
            for (std::size_t i = lowerIndex(xs, a); i < nx && xs[i] <= b; ++i) {
                const std::size_t v = node(i, static_cast<std::size_t>(j));
                if (flags[v] & 1) continue;
                // Strictly between the ends, so a bend or an end is no straight pass. A segment
                // from 0 to 20 over xs 0, 10, 20 counts a pass at 10 and use of the edges from 0
                // and 10. An extra point in the middle of a straight run would lose the pass
                // there.
                if (xs[i] > a && xs[i] < b) bump(use[v].passH);
                if (i + 1 < nx && xs[i + 1] <= b && !(flags[v] & 2)) bump(use[v].useH);
            }
        } else if (p.x == q.x && p.y != q.y) {
            const int i = xIndex(p.x);
            if (i < 0) continue;
            const double a = std::min(p.y, q.y), b = std::max(p.y, q.y);
            for (std::size_t j = lowerIndex(ys, a); j < ny && ys[j] <= b; ++j) {
                const std::size_t v = node(static_cast<std::size_t>(i), j);
                if (flags[v] & 1) continue;
                if (ys[j] > a && ys[j] < b) bump(use[v].passV);
                if (j + 1 < ny && ys[j + 1] <= b && !(flags[v] & 4)) bump(use[v].useV);
            }
        }
    }
}

bool escapeTerminal(const Grid& grid, const std::vector<Obstacle>& obstacles, const Point& at, int dir,
                    Terminal& out, unsigned int ownShape) {
    // Clears what an earlier call left, including pin, which goes back to -1; a caller that needs
    // pin has to set it afterwards.
    out = Terminal{};
    out.shape = ownShape;
    out.at = at;
    out.node = at;
    out.dir = dir;
    // Leave every obstacle that holds the end (its own shape, and shapes overlapping it).
    double exit = horizontalDir(dir) ? at.x : at.y;
    const auto leave = [&](const Obstacle& o) {
        if (!o.containsOpen(at)) return;
        switch (dir) {
            case kRight:
                exit = std::max(exit, o.r);
                break;
            case kLeft:
                exit = std::min(exit, o.l);
                break;
            case kDown:
                exit = std::max(exit, o.b);
                break;
            default:
                exit = std::min(exit, o.t);
                break;
        }
    };
    grid.forObstaclesNear(obstacles, at.x, at.x, at.y, at.y, leave);
    Point node = at;
    const std::vector<double>& line = horizontalDir(dir) ? grid.xs : grid.ys;
    std::vector<double>::const_iterator reached;
    if (dir == kRight || dir == kDown) {
        reached = std::lower_bound(line.begin(), line.end(), exit);
        if (reached == line.end()) return false;
    } else {
        reached = std::upper_bound(line.begin(), line.end(), exit);
        if (reached == line.begin()) return false;
        --reached;
    }
    (horizontalDir(dir) ? node.x : node.y) = *reached;
    const int along = static_cast<int>(reached - line.begin());
    const int across = horizontalDir(dir) ? grid.yIndex(node.y) : grid.xIndex(node.x);
    // The end must itself lie on a crossing grid line, or node would be no vertex. Its coordinate
    // therefore has to be among those given to build.
    if (across < 0) return false;
    bool blocked = false;
    const auto check = [&](const Obstacle& o) {
        if (blocked) return;
        if (o.containsOpen(at)) {
            // A shape that holds the end itself (a container) may be crossed as well.
            const Obstacle inner = o.shapeBox();
            // Leaving through the margin of a neighbour is allowed, but not through the
            // neighbour's own shape, unless that shape holds the end or is the end's own.
            if (o.shape != ownShape && !inner.containsOpen(at) && segmentEnters(at, node, inner)) blocked = true;
            return;
        }
        if (segmentEnters(at, node, o) || o.containsOpen(node)) blocked = true;
    };
    grid.forObstaclesNear(obstacles, std::min(at.x, node.x), std::max(at.x, node.x), std::min(at.y, node.y),
                          std::max(at.y, node.y), check);
    if (blocked) return false;
    out.open = true;
    out.node = node;
    // along indexes the axis of travel, so it is the column for horizontal directions and the row
    // for vertical ones.
    out.column = horizontalDir(dir) ? along : across;
    out.row = horizontalDir(dir) ? across : along;
    out.escape = std::abs(horizontalDir(dir) ? node.x - at.x : node.y - at.y);
    return true;
}

}  // namespace Avoid::detail
