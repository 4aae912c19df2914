/*
 * Moves apart parallel route segments of different routes that run closer together than the wanted
 * distance. One pass handles the vertical segments and a second the horizontal ones, which start
 * from the points as the first pass left them. A pass turns the routes into segments with a range
 * each may move in, joins near, overlapping ones into groups, orders each group to avoid crossings
 * and spreads it by a least-squares fit. The results are written straight back into the routes'
 * points, and simplifyRoute runs on each route at the end.
 */
#include "engine.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <limits>
#include <numeric>

namespace Avoid::detail {

namespace {

constexpr double kInfD = std::numeric_limits<double>::infinity();

struct Seg {
    std::size_t route;
    std::size_t index;  // the segment runs from pts[index] to pts[index + 1]
    double pos;         // its coordinate across the channel
    double lo, hi;      // its extent along the channel
    // False when the segment ends at a free point, or at a shape while atShapes is off. It then
    // still holds its place in a group, but its points are not written.
    bool movable;
    // The range the segment may shift in across the channel; a side stays infinite until an
    // obstacle or the box of an attached shape narrows it.
    double minPos, maxPos;
    int turnLo, turnHi;  // where the route goes at each end: -1 lower, +1 higher, 0 it ends
};

int sign(double v) {
    return v > 0 ? 1 : (v < 0 ? -1 : 0);
}

// Joins segment indices into groups. The smaller root always becomes the parent, so a group's root
// is its lowest index, which the grouping in nudgeAxis relies on.
struct UnionFind {
    std::vector<std::size_t> parent;
    explicit UnionFind(std::size_t n) : parent(n) { std::iota(parent.begin(), parent.end(), 0); }
    std::size_t find(std::size_t a) {
        while (parent[a] != a) a = parent[a] = parent[parent[a]];
        return a;
    }
    void unite(std::size_t a, std::size_t b) {
        a = find(a);
        b = find(b);
        if (a != b) parent[std::max(a, b)] = std::min(a, b);
    }
};

// Which of two overlapping segments should lie lower, so that their routes do not cross:
// -1 when a goes below b, +1 when above, 0 when nothing tells.
int vote(const Seg& a, const Seg& b) {
    // At each end, the segment that stops within the other's extent decides by its turn. With a
    // over 0 to 10 and b over 5 to 20, b turning higher at 5 gives -1 and a turning lower at 10
    // another -1, so a goes below. Where both stop together, their turns are compared.
    int v = 0;
    if (a.lo > b.lo + kEps)
        v += a.turnLo;
    else if (b.lo > a.lo + kEps)
        v -= b.turnLo;
    else if (a.turnLo != b.turnLo)
        v += sign(a.turnLo - b.turnLo);
    if (a.hi < b.hi - kEps)
        v += a.turnHi;
    else if (b.hi < a.hi - kEps)
        v -= b.turnHi;
    else if (a.turnHi != b.turnHi)
        v += sign(a.turnHi - b.turnHi);
    return sign(v);
}

struct Block {
    double sum, w;
    std::size_t count;
};

// Least-squares positions for a chain that must keep `gap` between neighbours, within
// [lo, hi]: pool adjacent violators on the shifted targets, then clamp. `blocks` and `out`
// are the caller's buffers.
void spreadChain(const std::vector<double>& target, const std::vector<double>& weight, double gap, double lo,
                 double hi, std::vector<Block>& blocks, std::vector<double>& out) {
    const std::size_t k = target.size();
    blocks.clear();
    for (std::size_t i = 0; i < k; ++i) {
        // Taking i * gap off each target turns "at least gap apart" into "not decreasing". Targets
        // 10 and 10 with gap 4 become 10 and 6, which are out of order and pool to 8; adding the
        // shifts back gives 8 and 12.
        blocks.push_back({(target[i] - static_cast<double>(i) * gap) * weight[i], weight[i], 1});
        while (blocks.size() >= 2) {
            Block& b = blocks.back();
            Block& a = blocks[blocks.size() - 2];
            if (a.sum / a.w <= b.sum / b.w) break;
            a.sum += b.sum;
            a.w += b.w;
            a.count += b.count;
            blocks.pop_back();
        }
    }
    const double qlo = lo;
    // Room for the k - 1 gaps above the first position. k must be at least 1, as the unsigned k -
    // 1 would wrap.
    const double qhi = hi - static_cast<double>(k - 1) * gap;
    out.clear();
    for (const Block& b : blocks) {
        // The inner max keeps the clamp's bounds in order when the room falls short, since
        // std::clamp needs low <= high.
        const double q = std::clamp(b.sum / b.w, qlo, std::max(qlo, qhi));
        // out.size() is the index in the whole chain, not in the block, so it undoes the shift
        // made above.
        for (std::size_t c = 0; c < b.count; ++c) out.push_back(q + static_cast<double>(out.size()) * gap);
    }
}

void nudgeAxis(std::vector<NudgeRoute>& routes, const std::vector<Obstacle>& obstacles,
               const NudgeSettings& settings, bool vertical) {
    // Coordinates as (across, along): x and y for vertical segments, y and x otherwise.
    const auto across = [vertical](const Point& p) { return vertical ? p.x : p.y; };
    const auto along = [vertical](const Point& p) { return vertical ? p.y : p.x; };

    // The obstacles by where they start along the channel, so that a segment visits only
    // those beside it.
    std::vector<std::uint32_t> byLo(obstacles.size());
    std::iota(byLo.begin(), byLo.end(), 0u);
    const auto loOf = [vertical](const Obstacle& o) { return vertical ? o.t : o.l; };
    std::sort(byLo.begin(), byLo.end(), [&](std::uint32_t a, std::uint32_t b) {
        const double la = loOf(obstacles[a]), lb = loOf(obstacles[b]);
        return la != lb ? la < lb : a < b;
    });
    // Their far end along the channel and their sides across it, in the same order.
    struct Span {
        double hi, a, b;
    };
    std::vector<double> los(obstacles.size());
    std::vector<Span> spans(obstacles.size());
    // The longest obstacle bounds how far back one can start and still reach a segment: with 50
    // here and a segment from 200, those starting before 149 cannot matter.
    double longest = 0;
    for (std::size_t k = 0; k < byLo.size(); ++k) {
        const Obstacle& o = obstacles[byLo[k]];
        los[k] = loOf(o);
        spans[k] = vertical ? Span{o.b, o.l, o.r} : Span{o.r, o.t, o.b};
        longest = std::max(longest, vertical ? o.b - o.t : o.r - o.l);
    }

    std::vector<Seg> segs;
    for (std::size_t r = 0; r < routes.size(); ++r) {
        const std::vector<Point>& pts = routes[r].pts;
        const std::size_t n = pts.size();
        for (std::size_t i = 0; i + 1 < n; ++i) {
            const Point& p = pts[i];
            const Point& q = pts[i + 1];
            // Skips segments that run across this channel, which the other pass handles, and those
            // of no length.
            if (across(p) != across(q) || along(p) == along(q)) continue;
            Seg s{
                r,     i, across(p), std::min(along(p), along(q)), std::max(along(p), along(q)), true, -kInfD,
                kInfD, 0, 0};
            // Moving an end segment moves the route's end with it, so a free end pins it down,
            // while an end on a shape may slide only within the shape's box. A route of one
            // segment is attached at both ends and gets both limits.
            const auto attach = [&](bool onShape, const Box& box) {
                if (!onShape || !settings.atShapes) {
                    s.movable = false;
                    return;
                }
                s.minPos = std::max(s.minPos, vertical ? box.min.x : box.min.y);
                s.maxPos = std::min(s.maxPos, vertical ? box.max.x : box.max.y);
            };
            if (i == 0) attach(routes[r].srcOnShape, routes[r].srcBox);
            if (i + 2 == n) attach(routes[r].dstOnShape, routes[r].dstBox);
            // Start far enough back to meet every obstacle that reaches past s.lo.
            const double slack = 1 + 4 * kEps * (std::abs(s.lo) + std::abs(s.hi) + longest);
            for (auto k = static_cast<std::size_t>(std::lower_bound(los.begin(), los.end(), s.lo - longest - slack) -
                                                   los.begin());
                 k < los.size() && los[k] < s.hi - kEps; ++k) {
                const Span& o = spans[k];
                if (!(o.hi > s.lo + kEps)) continue;
                const double oa = o.a, ob = o.b;
                if (ob <= s.pos + kEps) {
                    s.minPos = std::max(s.minPos, ob);
                } else if (oa >= s.pos - kEps) {
                    s.maxPos = std::min(s.maxPos, oa);
                } else {
                    // Inside the grown margin (an end leaving its shape, or a route squeezed
                    // between shapes): keep out of the shape itself.
                    const double ra = oa + settings.buffer, rb = ob - settings.buffer;
                    if (rb <= s.pos + kEps)
                        s.minPos = std::max(s.minPos, rb);
                    else if (ra >= s.pos - kEps)
                        s.maxPos = std::min(s.maxPos, ra);
                }
            }
            // The points may run either way along the channel, so the neighbour beyond the lower
            // end is pts[i - 1] or pts[i + 2].
            const bool loFirst = along(p) < along(q);
            if (loFirst ? i > 0 : i + 2 < n)
                s.turnLo = sign(across(loFirst ? pts[i - 1] : pts[i + 2]) - s.pos);
            if (loFirst ? i + 2 < n : i > 0)
                s.turnHi = sign(across(loFirst ? pts[i + 2] : pts[i - 1]) - s.pos);
            segs.push_back(s);
        }
    }
    if (segs.size() < 2) return;

    std::vector<std::size_t> order(segs.size());
    std::iota(order.begin(), order.end(), 0);
    std::sort(order.begin(), order.end(), [&](std::size_t a, std::size_t b) {
        if (segs[a].pos != segs[b].pos) return segs[a].pos < segs[b].pos;
        return a < b;
    });
    const double gap = settings.distance;
    UnionFind groups(segs.size());
    for (std::size_t x = 0; x < order.size(); ++x) {
        const Seg& a = segs[order[x]];
        for (std::size_t y = x + 1; y < order.size(); ++y) {
            const Seg& b = segs[order[y]];
            // The order is by position, so no later segment can be nearer.
            if (b.pos - a.pos >= gap - kEps) break;
            // Segments of one route are not joined directly, but can still share a group through
            // another route's segment.
            if (a.route == b.route) continue;
            bool overlap = a.lo < b.hi - kEps && b.lo < a.hi - kEps;
            if (!overlap && settings.touching && std::abs(a.pos - b.pos) <= kEps)
                overlap = std::abs(a.hi - b.lo) <= kEps || std::abs(b.hi - a.lo) <= kEps;
            if (overlap) groups.unite(order[x], order[y]);
        }
    }
    // The groups one after another, by their first segment, each in segment order (a group's
    // root is its first segment).
    std::vector<std::size_t> start(segs.size() + 1, 0), grouped(segs.size());
    // Counts go one place up, so that the running sum leaves group r in start[r] to start[r + 1].
    // With 0 and 2 joined and 1 alone, start becomes 0, 2, 3, 3, and index 2, not a root, has an
    // empty range.
    for (std::size_t i = 0; i < segs.size(); ++i) ++start[groups.find(i) + 1];
    for (std::size_t i = 0; i < segs.size(); ++i) start[i + 1] += start[i];
    {
        std::vector<std::size_t> fill(start.begin(), start.end() - 1);
        for (std::size_t i = 0; i < segs.size(); ++i) grouped[fill[groups.find(i)]++] = i;
    }

    // Buffers for one group at a time.
    std::vector<std::size_t> group, chain;
    std::vector<int> key;
    std::vector<double> target, weight, placed;
    std::vector<Block> blocks;
    for (std::size_t root = 0; root < segs.size(); ++root) {
        if (start[root + 1] - start[root] < 2) continue;
        group.assign(grouped.begin() + static_cast<std::ptrdiff_t>(start[root]),
                     grouped.begin() + static_cast<std::ptrdiff_t>(start[root + 1]));
        // Votes are summed only among segments at exactly the same position; those already apart
        // keep their order.
        key.assign(group.size(), 0);
        for (std::size_t a = 0; a < group.size(); ++a) {
            for (std::size_t b = 0; b < group.size(); ++b) {
                if (a != b && segs[group[a]].pos == segs[group[b]].pos)
                    key[a] += vote(segs[group[a]], segs[group[b]]);
            }
        }
        chain.resize(group.size());
        std::iota(chain.begin(), chain.end(), 0);
        std::sort(chain.begin(), chain.end(), [&](std::size_t a, std::size_t b) {
            const Seg& sa = segs[group[a]];
            const Seg& sb = segs[group[b]];
            if (sa.pos != sb.pos) return sa.pos < sb.pos;
            if (key[a] != key[b]) return key[a] < key[b];
            // Route and index settle what is left, so equal input gives equal output.
            if (sa.route != sb.route) return sa.route < sb.route;
            return sa.index < sb.index;
        });
        // One range for the whole group, common to its movable members: 0 to 20 and 12 to 30 leave
        // 12 to 20. If nothing is common, the group stays as it is.
        double lo = -kInfD, hi = kInfD;
        bool anyMovable = false;
        for (std::size_t m : group) {
            if (!segs[m].movable) continue;
            anyMovable = true;
            lo = std::max(lo, segs[m].minPos);
            hi = std::min(hi, segs[m].maxPos);
        }
        if (!anyMovable || lo > hi) continue;
        double spacing = gap;
        const double k = static_cast<double>(group.size() - 1);
        // Squeezes the spacing to fit: three segments with 6 units of room and distance 4 end up 3
        // apart. An open side needs no squeezing.
        if (std::isfinite(lo) && std::isfinite(hi)) spacing = std::min(gap, (hi - lo) / k);
        if (spacing <= kEps) continue;
        target.clear();
        weight.clear();
        for (std::size_t c : chain) {
            const Seg& s = segs[group[c]];
            target.push_back(s.pos);
            // The heavy weight makes fixed segments hold still in the fit, so the movable ones
            // give way around them.
            weight.push_back(s.movable ? 1.0 : 1e6);
        }
        spreadChain(target, weight, spacing, lo, hi, blocks, placed);
        for (std::size_t c = 0; c < chain.size(); ++c) {
            const Seg& s = segs[group[chain[c]]];
            if (!s.movable) continue;
            // Both ends get the same coordinate to keep the segment straight; the neighbouring
            // segments share these points and stretch along.
            const double p = std::clamp(placed[c], s.minPos, s.maxPos);
            std::vector<Point>& pts = routes[s.route].pts;
            (vertical ? pts[s.index].x : pts[s.index].y) = p;
            (vertical ? pts[s.index + 1].x : pts[s.index + 1].y) = p;
        }
    }
}

}  // namespace

void nudgeRoutes(std::vector<NudgeRoute>& routes, const std::vector<Obstacle>& obstacles,
                 const NudgeSettings& settings) {
    if (settings.distance > 0) {
        nudgeAxis(routes, obstacles, settings, true);
        nudgeAxis(routes, obstacles, settings, false);
    }
    for (NudgeRoute& r : routes) r.pts = simplifyRoute(r.pts);
}

}  // namespace Avoid::detail
