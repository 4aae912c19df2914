#pragma once

// Internal pieces of the router: the visibility grid, the route search and nudging.

#include <avoid/geometry.h>

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <memory>
#include <vector>

namespace Avoid::detail {

inline constexpr double kEps = 1e-9;
// Beyond this the grid and the search state would take gigabytes; such scenes are refused.
inline constexpr std::size_t kMaxGridVertices = std::size_t{16} << 20;

enum Dir : int { kRight = 0, kLeft = 1, kDown = 2, kUp = 3 };

inline int reverseDir(int d) {
    return d ^ 1;
}
inline bool horizontalDir(int d) {
    return d < 2;
}
inline ConnDirFlags dirFlag(int d) {
    static constexpr ConnDirFlags flags[4] = {ConnDirRight, ConnDirLeft, ConnDirDown, ConnDirUp};
    return flags[d];
}

// A shape grown by the buffer distance; routes stay out of its open interior.
struct Obstacle {
    double l, t, r, b;
    unsigned int shape;
    double grow = 0;  // how far the shape's own box was grown

    bool containsOpen(const Point& p) const {
        return p.x > l + kEps && p.x < r - kEps && p.y > t + kEps && p.y < b - kEps;
    }
    Obstacle shapeBox() const { return {l + grow, t + grow, r - grow, b - grow, shape, 0}; }
};

// Does the axis-aligned segment pq enter the open interior of o?
bool segmentEnters(const Point& p, const Point& q, const Obstacle& o);
// Does the segment pq meet the closed box?
bool segmentMeets(const Point& p, const Point& q, const Box& box);

// Drops repeated points and the middle point of colinear runs.
std::vector<Point> simplifyRoute(const std::vector<Point>& pts);

// Removes small steps (a segment shorter than `limit` between two segments that head the
// same way) by lining one neighbour up with the other, where that stays clear of the
// obstacles. The end points never move.
void straightenJogs(std::vector<Point>& pts, const std::vector<Obstacle>& obstacles, double limit);

// The orthogonal visibility graph in grid form: a vertical line through every
// interesting x (obstacle sides, pins, free ends) and a horizontal line through every
// interesting y, cut where they run inside an obstacle. Crossings are the vertices.
struct Grid {
    std::vector<double> xs, ys;
    std::size_t nx = 0, ny = 0;
    // bit 0: vertex inside an obstacle; bit 1: edge to +x blocked; bit 2: edge to +y blocked.
    std::vector<std::uint8_t> flags;
    // Routes already placed, per vertex: straight passes through it in each axis, and use
    // of the edges to +x and +y.
    struct Use {
        std::uint16_t passH, passV, useH, useV;
    };
    std::vector<Use> use;

    // Adds the obstacle sides and a frame of lines `margin` outside everything.
    void build(const std::vector<Obstacle>& obstacles, std::vector<double> xcoords,
               std::vector<double> ycoords, double margin);
    // Keeps only the stretches of line that some generator point lies on: an obstacle
    // corner, the frame, or one of `generators` (where connector ends meet the grid, and
    // the corners of routes that are kept). The rest is left out of the graph.
    void keepVisible(const std::vector<Obstacle>& obstacles, const std::vector<Point>& generators);
    // Calls fn for each obstacle that may reach the box [x0, x1] x [y0, y1]; those left out
    // are more than a unit away from it. `obstacles` must be the list the grid was built
    // from (a list of another length gets every obstacle).
    template <class F>
    void forObstaclesNear(const std::vector<Obstacle>& obstacles, double x0, double x1, double y0, double y1,
                          F&& fn) const;
    int xIndex(double x) const;  // exact match or -1
    int yIndex(double y) const;
    std::size_t node(std::size_t i, std::size_t j) const { return j * nx + i; }
    // Records a placed route for crossing and shared-path costs.
    void addRoute(const std::vector<Point>& pts);

private:
    // The obstacles the grid was built from, by their left side, and the widest of them;
    // the rest of each one's box beside it, so that a look-up reads no obstacle it skips.
    struct Extent {
        double r, t, b;
    };
    std::vector<double> lefts_;
    std::vector<Extent> extents_;
    std::vector<std::uint32_t> byLeft_;
    double widest_ = 0;
};

template <class F>
void Grid::forObstaclesNear(const std::vector<Obstacle>& obstacles, double x0, double x1, double y0, double y1,
                            F&& fn) const {
    if (byLeft_.size() != obstacles.size()) {
        for (const Obstacle& o : obstacles) fn(o);
        return;
    }
    const double margin = 1 + 4 * kEps * (std::abs(x0) + std::abs(x1));
    const double yMargin = 1 + 4 * kEps * (std::abs(y0) + std::abs(y1));
    const double left = x0 - margin, top = y0 - yMargin, bottom = y1 + yMargin;
    auto k = static_cast<std::size_t>(std::lower_bound(lefts_.begin(), lefts_.end(), x0 - widest_ - margin) -
                                      lefts_.begin());
    for (; k < lefts_.size() && lefts_[k] <= x1 + margin; ++k) {
        const Extent& e = extents_[k];
        if (e.r >= left && e.t <= bottom && e.b >= top) fn(obstacles[byLeft_[k]]);
    }
}

// One way into or out of a connector end: from the pin or point `at`, straight in `dir`
// (away from the end) to the grid vertex `node`.
struct Terminal {
    Point at;
    Point node;
    int dir = kRight;
    double escape = 0;
    int pin = -1;            // index into the end's candidate pins, -1 for a free point
    unsigned int shape = 0;  // the end's shape, 0 for a free point
    bool open = false;       // false: no way out to the grid (a straight line may still reach)
    // The grid lines through `node` on the grid the way was found over; -1 where not known.
    int column = -1, row = -1;
};

// Finds the way out of `at` in `dir`: through the obstacles that hold `at`, to the first
// grid vertex beyond them. False when another obstacle is in the way; `out` then still
// holds the end and the direction.
// The margins of the obstacles that hold `at` may be crossed, but not the shapes inside
// them, other than `ownShape` (0 for a free point).
bool escapeTerminal(const Grid& grid, const std::vector<Obstacle>& obstacles, const Point& at, int dir,
                    Terminal& out, unsigned int ownShape = 0);

struct Costs {
    double segment = 0;
    double crossing = 0;
    double shared = 0;
};

struct SearchResult {
    bool found = false;
    std::vector<Point> points;  // from the source end to the target end
    int srcPin = -1;
    int dstPin = -1;
};

// Min-heap entry of the search: the estimate's bits (non-negative floats order like their
// bits) above the state, so that one integer comparison orders by estimate and then by state.
struct HeapEntry {
    std::uint64_t key;
    float g;
};

// The binary min-heap of the standard library (std::push_heap and std::pop_heap ordered by
// key), step for step, so that entries with equal keys come out in the same order.
inline void heapPush(std::vector<HeapEntry>& heap, const HeapEntry& entry) {
    heap.push_back(entry);
    HeapEntry* h = heap.data();
    auto hole = static_cast<std::ptrdiff_t>(heap.size()) - 1;
    std::ptrdiff_t parent = (hole - 1) / 2;
    while (hole > 0 && h[parent].key > entry.key) {
        h[hole] = h[parent];
        hole = parent;
        parent = (hole - 1) / 2;
    }
    h[hole] = entry;
}

// The heap must not be empty.
inline HeapEntry heapPop(std::vector<HeapEntry>& heap) {
    HeapEntry* h = heap.data();
    const auto len = static_cast<std::ptrdiff_t>(heap.size()) - 1;
    const HeapEntry top = h[0];
    const HeapEntry value = h[len];
    std::ptrdiff_t hole = 0, child = 0;
    while (child < (len - 1) / 2) {
        child = 2 * (child + 1);
        child -= h[child].key > h[child - 1].key ? 1 : 0;
        h[hole] = h[child];
        hole = child;
    }
    if ((len & 1) == 0 && child == (len - 2) / 2) {
        child = 2 * (child + 1);
        h[hole] = h[child - 1];
        hole = child - 1;
    }
    std::ptrdiff_t parent = (hole - 1) / 2;
    while (hole > 0 && h[parent].key > value.key) {
        h[hole] = h[parent];
        hole = parent;
        parent = (hole - 1) / 2;
    }
    h[hole] = value;
    heap.pop_back();
    return top;
}

// Best-first search over the grid, from any source terminal to any target terminal.
class Search {
public:
    // Expansions a search makes exactly before it turns greedy: rounded down to a power of
    // two within [kMinExactBudget, kMaxExactBudget].
    void setExactBudget(std::size_t expansions);
    std::size_t exactBudget() const { return exact_; }
    static constexpr std::size_t kMinExactBudget = 256;
    static constexpr std::size_t kMaxExactBudget = 8192;

    SearchResult run(const Grid& grid, const std::vector<Obstacle>& obstacles,
                     const std::vector<Terminal>& src, const std::vector<Terminal>& dst, const Costs& costs);

    // Per state (vertex and direction of arrival): best cost so far, and a tag holding the
    // search generation, the direction at the previous vertex and a seed bit.
    struct Cell {
        float g;
        std::uint32_t tag;
    };

private:
    struct FreeCells {
        void operator()(Cell* p) const { std::free(p); }
    };
    // Zero-filled on allocation: a zero tag is generation 0, which no search uses, so the
    // pages are only touched where searches go.
    std::unique_ptr<Cell[], FreeCells> cells_;
    std::size_t cellCount_ = 0;
    std::uint32_t generation_ = 0;
    std::size_t exact_ = kMaxExactBudget;
    // Buffers kept between searches, so that each does not allocate its own.
    struct Scratch;
    struct FreeScratch {
        void operator()(Scratch* p) const;
    };
    std::unique_ptr<Scratch, FreeScratch> scratch_;
};

// A route handed to nudging, with what its ends are attached to.
struct NudgeRoute {
    std::vector<Point> pts;
    bool srcOnShape = false;  // false: the end is a free point and stays put
    bool dstOnShape = false;
    Box srcBox;  // the shape's own box (not grown)
    Box dstBox;
};

struct NudgeSettings {
    double distance = 4;
    double buffer = 0;  // how far the obstacles were grown from their shapes
    bool atShapes = false;
    bool touching = false;
};

// Spreads parallel segments that share a channel, within the free space around them.
void nudgeRoutes(std::vector<NudgeRoute>& routes, const std::vector<Obstacle>& obstacles,
                 const NudgeSettings& settings);

}  // namespace Avoid::detail
