/*
 * Builds the grid of lines that routes run on and answers the queries searches make of it.
 * Coordinates are gathered from grown node boxes, seeds and either the layout structure or the
 * gaps between boxes, then crossed into a grid whose edges are closed where a grown box lies. A
 * node's index is its row times the column count plus its column. Each edge has one flag, stored
 * at its left or upper node: 2k for the edge to the right, 2k + 1 for the one to the next row. The
 * geometry and search space classes read the finished lattice by these rules.
 */
#include "lumaret/router/lattice.hpp"

#include <algorithm>
#include <cmath>
#include <limits>
#include <set>

namespace lumaret::router {

namespace {

constexpr float kTolerance = 0.001f;

struct Span {
    float lo = 0.0f;
    float hi = 0.0f;
};

bool finite_box(const Box& b) {
    return std::isfinite(b.x0) && std::isfinite(b.y0) && std::isfinite(b.x1) && std::isfinite(b.y1);
}

// Joins spans that overlap or lie within the tolerance of each other. For example, 0 to 10 and 8
// to 20 become 0 to 20, while 25 to 30 stays separate. The result is sorted, with a real gap
// between neighbours.
std::vector<Span> merge_intervals(std::vector<Span> spans) {
    std::sort(spans.begin(), spans.end(),
              [](const Span& a, const Span& b) { return a.lo < b.lo || (a.lo == b.lo && a.hi < b.hi); });
    std::vector<Span> merged;
    for (const Span& s : spans) {
        if (merged.empty() || s.lo > merged.back().hi + kTolerance)
            merged.push_back(s);
        else
            merged.back().hi = std::max(merged.back().hi, s.hi);
    }
    return merged;
}

// Compacts in place: the write position cannot overtake the read position. Of lines closer
// together than the tolerance, the lowest survives.
void sort_unique_lines(std::vector<float>& lines) {
    std::sort(lines.begin(), lines.end());
    std::size_t kept = 0;
    for (float v : lines)
        if (kept == 0 || v > lines[kept - 1] + kTolerance) lines[kept++] = v;
    lines.resize(kept);
}

// Drops NaN and infinity, since a NaN would break the ordering that the later sorts and binary
// searches rely on.
void append_finite(std::vector<float>& lines, std::span<const float> values) {
    for (float v : values)
        if (std::isfinite(v)) lines.push_back(v);
}

// One line per full 12 units of width, held between 1 and 3: a width of 5 gives 1, 30 gives 2 and
// 100 gives 3. The limits are applied before the cast, so a very large width does not overflow the
// integer.
int gap_line_count(float width) {
    const float n = std::trunc(width / 12.0f);
    return n < 1.0f ? 1 : (n > 3.0f ? 3 : static_cast<int>(n));
}

// Adds midlines to the gap lo..hi until it holds n lines inside, splitting
// the widest stretch first. The list stays unsorted.
void fill_gap(int n, std::vector<float>& lines, float lo, float hi) {
    std::vector<float> scratch{lo};
    for (float v : lines)
        if (v > lo + kTolerance && v < hi - kTolerance) scratch.push_back(v);
    // Lines already inside the gap count towards n; those within the tolerance of either end do
    // not.
    const int interior = static_cast<int>(scratch.size()) - 1;
    scratch.push_back(hi);
    if (interior >= n) return;
    std::sort(scratch.begin() + 1, scratch.end() - 1);
    // Each midline goes into scratch as well, so the next round sees the split. An empty gap of 0
    // to 40 with n 3 gets 20, then 10, as the first of two equal stretches, then 30.
    for (int added = 0; added < n - interior; ++added) {
        std::size_t widest = 0;
        for (std::size_t i = 1; i + 1 < scratch.size(); ++i)
            if (scratch[i + 1] - scratch[i] > scratch[widest + 1] - scratch[widest]) widest = i;
        const float mid = 0.5f * (scratch[widest] + scratch[widest + 1]);
        lines.push_back(mid);
        scratch.insert(scratch.begin() + static_cast<std::ptrdiff_t>(widest) + 1, mid);
    }
}

void fill_merged_gaps(const std::vector<Span>& merged, std::vector<float>& lines) {
    // Works on the spaces between neighbouring spans only, so a scene with fewer than two merged
    // spans gets no midlines.
    for (std::size_t i = 0; i + 1 < merged.size(); ++i) {
        const float lo = merged[i].hi;
        const float hi = merged[i + 1].lo;
        fill_gap(gap_line_count(hi - lo), lines, lo, hi);
    }
    sort_unique_lines(lines);
}

// Channel midlines for the list the channels run across, the layout's edge
// columns for the other one.
void add_structure_lines(const SceneStructure& s, bool x_axis, std::vector<float>& lines) {
    // For a vertical structure the channels supply the y lines and the chain points the x lines;
    // otherwise the roles swap.
    if (x_axis != s.vertical) {
        for (const RankChannel& c : s.channels)
            if (std::isfinite(c.lo) && std::isfinite(c.hi) && c.lo <= c.hi)
                fill_gap(gap_line_count(c.hi - c.lo), lines, c.lo, c.hi);
    } else {
        std::set<float> present(lines.begin(), lines.end());
        for (const EdgeChain& chain : s.chains) {
            for (const Point& p : chain.points) {
                const float v = x_axis ? p.x : p.y;
                if (!std::isfinite(v)) continue;
                // Finds the first known line not below v minus the tolerance; if that is also no
                // more than v plus the tolerance, the point adds nothing new. Inserting accepted
                // values at once applies the same test among the chain points.
                const auto it = present.lower_bound(v - kTolerance);
                if (it != present.end() && *it <= v + kTolerance) continue;
                present.insert(v);
                lines.push_back(v);
            }
        }
    }
    sort_unique_lines(lines);
}

// The line nearest v: index and distance; the lower index on a tie.
std::pair<std::uint32_t, float> nearest_line(const std::vector<float>& lines, float v) {
    std::size_t i = static_cast<std::size_t>(std::lower_bound(lines.begin(), lines.end(), v) - lines.begin());
    if (i == lines.size()) i = lines.size() - 1;
    float d = std::fabs(lines[i] - v);
    if (i > 0 && std::fabs(v - lines[i - 1]) <= d) {
        --i;
        d = std::fabs(v - lines[i]);
    }
    return {static_cast<std::uint32_t>(i), d};
}

// The stretch from a to b overlaps lo..hi by more than the tolerance.
bool overlaps(float a, float b, float lo, float hi) {
    return std::min(std::max(a, b), hi) - std::max(std::min(a, b), lo) > kTolerance;
}

// Closes every lattice edge that runs through the box grown by the margin.
void close_blocked_edges(Lattice& lat, const Box& box, float margin) {
    const std::uint32_t ncols = lat.ncols();
    const std::uint32_t nrows = lat.nrows();
    const float gx0 = box.x0 - margin, gx1 = box.x1 + margin;
    const float gy0 = box.y0 - margin, gy1 = box.y1 + margin;

    // Rows that cross the grown box: the horizontal edges through it.
    const auto first_row = std::upper_bound(lat.ys.begin(), lat.ys.end(), gy0) - lat.ys.begin();
    // Starts one column early, because the edge that begins left of the grown box can still run
    // into it. The maximum covers a box that starts before the first line.
    const auto first_col = std::max<std::ptrdiff_t>(
        0, (std::upper_bound(lat.xs.begin(), lat.xs.end(), gx0) - lat.xs.begin()) - 1);
    for (auto r = static_cast<std::uint32_t>(first_row); r < nrows && lat.ys[r] < gy1; ++r) {
        const float y = lat.ys[r];
        // A row on the border of the grown box stays open, so routes may run exactly at the
        // clearance. For a box from 100 to 140 with margin 10, rows at 90 and 150 stay open and
        // one at 120 is closed along the box's width.
        if (!(y > gy0 + kTolerance && y < gy1 - kTolerance)) continue;
        for (auto c = static_cast<std::uint32_t>(first_col); c + 1 < ncols && lat.xs[c] < gx1; ++c)
            if (overlaps(lat.xs[c], lat.xs[c + 1], gx0, gx1)) lat.open[2 * (std::uint64_t{r} * ncols + c)] = 0;
    }
    // Columns that cross it: the vertical edges through it.
    const auto first_c = std::upper_bound(lat.xs.begin(), lat.xs.end(), gx0) - lat.xs.begin();
    // The same step back as for the columns, here for the vertical edge that begins above the box.
    const auto first_r = std::max<std::ptrdiff_t>(
        0, (std::upper_bound(lat.ys.begin(), lat.ys.end(), gy0) - lat.ys.begin()) - 1);
    for (auto c = static_cast<std::uint32_t>(first_c); c < ncols && lat.xs[c] < gx1; ++c) {
        const float x = lat.xs[c];
        if (!(x > gx0 + kTolerance && x < gx1 - kTolerance)) continue;
        for (auto r = static_cast<std::uint32_t>(first_r); r + 1 < nrows && lat.ys[r] < gy1; ++r)
            if (overlaps(lat.ys[r], lat.ys[r + 1], gy0, gy1)) lat.open[2 * (std::uint64_t{r} * ncols + c) + 1] = 0;
    }
}

}  // namespace

// Fills both lists from scratch, each sorted and without near duplicates. The order matters: the
// outer border and the seeds go in first, so the gap filling can count them and add only the
// midlines that are still lacking.
void lattice_lines(const Scene& scene, const Config& config, const LatticeSeeds& seeds, std::vector<float>& xs,
                   std::vector<float>& ys) {
    xs.clear();
    ys.clear();
    const float c = config.clearance;
    std::vector<Span> x_spans, y_spans;
    for (const SceneNode& node : scene.nodes) {
        const Box& b = node.box;
        // A box with a NaN or infinite side is left out here and again when edges are closed.
        if (!finite_box(b)) continue;
        x_spans.push_back({b.x0 - c, b.x1 + c});
        y_spans.push_back({b.y0 - c, b.y1 + c});
    }
    const std::vector<Span> mx = merge_intervals(std::move(x_spans));
    const std::vector<Span> my = merge_intervals(std::move(y_spans));
    // The outermost sides of all grown boxes become lines, which gives routes a way round the
    // whole scene. The zeros stand in for an empty list and are not added.
    for (float v : {mx.empty() ? 0.0f : mx.front().lo, mx.empty() ? 0.0f : mx.back().hi})
        if (!mx.empty() && std::isfinite(v)) xs.push_back(v);
    for (float v : {my.empty() ? 0.0f : my.front().lo, my.empty() ? 0.0f : my.back().hi})
        if (!my.empty() && std::isfinite(v)) ys.push_back(v);
    sort_unique_lines(xs);
    sort_unique_lines(ys);

    append_finite(xs, seeds.tip_xs);
    append_finite(xs, seeds.seat_xs);
    append_finite(ys, seeds.tip_ys);
    append_finite(ys, seeds.seat_ys);
    sort_unique_lines(xs);
    sort_unique_lines(ys);

    // Without a structure, mode 1 falls back to filling the gaps between boxes.
    if (config.lattice_mode == 1 && scene.structure) {
        add_structure_lines(*scene.structure, true, xs);
        add_structure_lines(*scene.structure, false, ys);
    } else {
        fill_merged_gaps(mx, xs);
        fill_merged_gaps(my, ys);
    }
}

// Crosses the lines into a grid, opens the edges, closes those inside grown boxes and then derives
// the link masks, in that order, since the masks are read off the final flags. Too many nodes give
// a lattice without lines and with over_budget set.
Lattice build_lattice(const Scene& scene, const Config& config, const LatticeSeeds& seeds, std::uint64_t node_budget) {
    Lattice lat;
    lattice_lines(scene, config, seeds, lat.xs, lat.ys);
    const std::uint64_t ncols = lat.xs.size();
    const std::uint64_t nrows = lat.ys.size();
    // The cap of a third of the largest signed 32-bit value also keeps 2k + 1 within 32 bits for
    // every node k, which open_edges relies on.
    const std::uint64_t limit = std::min<std::uint64_t>(node_budget, std::numeric_limits<std::int32_t>::max() / 3);
    if (ncols * nrows > limit) {
        lat.xs.clear();
        lat.ys.clear();
        lat.over_budget = true;
        return lat;
    }
    lat.grid.resize(ncols * nrows);
    for (std::uint64_t r = 0; r < nrows; ++r) {
        Point* const row = lat.grid.data() + r * ncols;
        const float y = lat.ys[r];
        for (std::uint64_t col = 0; col < ncols; ++col) row[col] = {lat.xs[col], y};
    }
    // Every edge open but those leaving the last column or the last row.
    lat.open.assign(2 * ncols * nrows, 1);
    // Node k + 1 of the last column would be the first node of the next row, so an open flag there
    // would join two unrelated nodes.
    for (std::uint64_t r = 0; r < nrows; ++r) lat.open[2 * (r * ncols + ncols - 1)] = 0;
    for (std::uint64_t col = 0; col < ncols; ++col) lat.open[2 * ((nrows - 1) * ncols + col) + 1] = 0;
    for (const SceneNode& node : scene.nodes)
        if (finite_box(node.box)) close_blocked_edges(lat, node.box, config.clearance);
    lat.links.assign(ncols * nrows, 0);
    const std::uint8_t* const open = lat.open.data();
    std::uint8_t* const links = lat.links.data();
    // The flags of the last column and the last row are 0, so only the
    // steps to the left and up need a bound.
    for (std::uint64_t r = 0, k = 0; r < nrows; ++r) {
        for (std::uint64_t col = 0; col < ncols; ++col, ++k) {
            // The edge to the left belongs to the previous node and the edge upwards to the node
            // one row before, so their flags are read there.
            const unsigned left = col > 0 ? open[2 * (k - 1)] : 0u;
            const unsigned up = r > 0 ? open[2 * (k - ncols) + 1] : 0u;
            // Bit values are 1 for left, 2 for right, 4 for up and 8 for down: a node open to the
            // right and downwards gets 10.
            links[k] = static_cast<std::uint8_t>((left != 0) | (open[2 * k] != 0) << 1 | (up != 0) << 2 |
                                                 (open[2 * k + 1] != 0) << 3);
        }
    }
    return lat;
}

// Snaps to the nearest column and row however far away they are, so the result need not lie close
// to p.
std::optional<std::uint32_t> Lattice::locate(Point p) const {
    if (xs.empty() || ys.empty()) return std::nullopt;
    const auto [col, dx] = nearest_line(xs, p.x);
    const auto [row, dy] = nearest_line(ys, p.y);
    // The negated comparison rejects NaN as well as infinite distances.
    if (!(dx + dy < std::numeric_limits<float>::max())) return std::nullopt;
    return row * ncols() + col;
}

LatticeStats Lattice::stats() const {
    LatticeStats s{ncols(), nrows(), node_count(), 0};
    // Each edge has a single flag, so this counts none of them twice.
    for (std::uint8_t f : open) s.open_edges += f != 0;
    return s;
}

// Lists each open edge once, from its left or upper node to the other end.
std::vector<std::pair<std::uint32_t, std::uint32_t>> Lattice::open_edges() const {
    std::vector<std::pair<std::uint32_t, std::uint32_t>> out;
    for (std::uint32_t k = 0; k < grid.size(); ++k) {
        if (open[2 * k]) out.emplace_back(k, k + 1);
        if (open[2 * k + 1]) out.emplace_back(k, k + ncols());
    }
    return out;
}

LadderGeometry::~LadderGeometry() = default;
SearchSpace::~SearchSpace() = default;

std::span<const float> LatticeLadderGeometry::columns() const { return lattice_->xs; }
std::span<const float> LatticeLadderGeometry::rows() const { return lattice_->ys; }

std::optional<LatticeCell> LatticeLadderGeometry::locate_cell(Point p) const {
    const std::optional<std::uint32_t> k = lattice_->locate(p);
    if (!k) return std::nullopt;
    // Undoes the index formula: with 5 columns, node 13 is column 3, row 2. The cell takes its
    // column first.
    return LatticeCell{*k % lattice_->ncols(), *k / lattice_->ncols()};
}

Point LatticeLadderGeometry::cell_position(LatticeCell cell) const {
    return lattice_->grid[std::uint64_t{cell.row} * lattice_->ncols() + cell.col];
}

// Steps node by node from a to b, which must share a row or a column, and stops at the first
// closed edge or guarded point. In that case reached stays false and length covers only the part
// walked. The guard is asked about each node entered but not about the start, and equal cells
// count as reached with length zero.
LadderWalk LatticeLadderGeometry::walk(LatticeCell a, LatticeCell b, const ApproachGuard& guard) const {
    const std::int64_t ncols = lattice_->ncols();
    const bool same_row = a.row == b.row;
    const std::int64_t step = same_row ? 1 : ncols;
    const std::size_t flag = same_row ? 0 : 1;
    std::int64_t count = same_row ? std::int64_t{b.col} - a.col : std::int64_t{b.row} - a.row;
    LadderWalk result;
    std::int64_t e = std::int64_t{a.row} * ncols + a.col;
    const std::int64_t dir = count < 0 ? -1 : 1;
    const std::int64_t nodes = static_cast<std::int64_t>(lattice_->grid.size());
    for (; count != 0; count -= dir) {
        const std::int64_t next = e + dir * step;
        // Going left or up, the flag sits at the node being entered. With 5 columns, the step from
        // node 8 to 7 reads flag 14.
        const std::int64_t edge_from = dir > 0 ? e : next;
        // The range check has to come first, as the index may be negative or past the end.
        if (next < 0 || next >= nodes || !lattice_->open[2 * edge_from + flag]) return result;
        const Point from = lattice_->grid[e];
        const Point to = lattice_->grid[next];
        if (guard.blocks(to)) return result;
        result.length += std::fabs(to.x - from.x) + std::fabs(to.y - from.y);
        e = next;
    }
    result.reached = true;
    return result;
}

std::uint64_t LatticeSearchSpace::node_count() const { return lattice_->grid.size(); }

Point LatticeSearchSpace::node_position(std::uint32_t node) const { return lattice_->grid[node]; }

std::optional<std::uint32_t> LatticeSearchSpace::locate_node(Point p) const { return lattice_->locate(p); }

// Writes the reachable neighbours in the order left, right, up, down and returns how many there
// are; entries past that number are left untouched. The node k must lie inside the grid.
std::uint32_t LatticeSearchSpace::neighbours(std::uint32_t k, Neighbour (&out)[4]) const {
    const Lattice& lat = *lattice_;
    const std::uint32_t n = lat.ncols();
    const std::uint64_t count = lat.grid.size();
    const Point p = lat.grid[k];
    std::uint32_t found = 0;
    const auto add = [&](std::uint32_t v) {
        const Point q = lat.grid[v];
        out[found++] = {v, q, std::fabs(q.x - p.x) + std::fabs(q.y - p.y)};
    };
    // The column test stops the step from wrapping into the row before: with 5 columns, node 10
    // starts a row and node 9 ends the previous one.
    if (k % n > 0 && lat.open[2 * (k - 1)]) add(k - 1);
    if (k % n + 1 < n && lat.open[2 * k]) add(k + 1);
    if (k >= n && lat.open[2 * (k - n) + 1]) add(k - n);
    // The sum is made in 64 bits so that it cannot wrap before it is compared with the node count.
    if (std::uint64_t{k} + n < count && lat.open[2 * k + 1]) add(k + n);
    return found;
}

}  // namespace lumaret::router
