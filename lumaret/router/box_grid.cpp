/*
 * Sorts boxes into a uniform grid so that a query box can be matched against nearby boxes instead
 * of all of them. build_box_grid sizes the grid from the finite boxes, records each one's cell
 * range and packs the box indices of all cells into one flat array; boxes with a NaN or infinite
 * edge go to a separate list that queries append. query maps its box to cells through the same
 * cell_range, so both sides round and clamp alike. The results are candidates that share a cell,
 * not proven overlaps.
 */
#include "lumaret/router/box_grid.hpp"

#include <algorithm>
#include <cmath>

namespace lumaret::router {

namespace {

constexpr std::int32_t kMaxCellsPerAxis = 1024;
constexpr double kScaleTolerance = 0.00000095367431640625;  // 2^-20

BoxD normalized(const BoxD& b) {
    return {std::min(b.x0, b.x1), std::min(b.y0, b.y1), std::max(b.x0, b.x1), std::max(b.y0, b.y1)};
}

bool all_finite(const BoxD& b) {
    return std::isfinite(b.x0) && std::isfinite(b.y0) && std::isfinite(b.x1) && std::isfinite(b.y1);
}

// The growth scales with the largest coordinate, plus one unit, plus the margin, with a negative
// margin counted as zero. For a largest coordinate of 1048576 and margin 3, each side moves out by
// 1 + 1 + 3 = 5.
BoxD grown(const BoxD& b, double margin) {
    const BoxD n = normalized(b);
    const double largest = std::max({std::fabs(n.x0), std::fabs(n.y0), std::fabs(n.x1), std::fabs(n.y1)});
    const double grow = largest * kScaleTolerance + 1.0 + std::max(margin, 0.0);
    return {n.x0 - grow, n.y0 - grow, n.x1 + grow, n.y1 + grow};
}

// Cell size and count of one axis.
void size_axis(double extent, std::vector<double>& sizes, double target_cells, double& cell, std::int32_t& count) {
    // The cell is the larger of an even split and the median box size, so a typical box spans few
    // cells. Extent 100 with target 16 and median 10 gives base 25, cell 25 and count 5. sizes
    // must not be empty, and nth_element reorders it.
    const double base = extent / std::sqrt(target_cells);
    const auto middle = sizes.begin() + static_cast<std::ptrdiff_t>(sizes.size() / 2);
    std::nth_element(sizes.begin(), middle, sizes.end());
    const double t = std::max(base, *middle);
    if (t > 0.0 && std::isfinite(t)) {
        cell = t;
        count = static_cast<std::int32_t>(std::min<double>(kMaxCellsPerAxis, std::floor(extent / t) + 1.0));
    } else if (extent < 1.0) {
        cell = 1.0;
        count = static_cast<std::int32_t>(std::floor(extent)) + 1;
    } else {
        // Reached when the extent overflowed to infinity; cell_index then gets 0 or NaN from its
        // division and uses cell 0.
        cell = extent;
        count = 2;
    }
}

}  // namespace

bool box_has_nan(const BoxD& b) { return std::isnan(b.x0) || std::isnan(b.y0) || std::isnan(b.x1) || std::isnan(b.y1); }

BoxD padded_box(const BoxD& box, double margin) { return grown(box, margin); }

BoxD segment_box(int axis, double coordinate, double lo, double hi, double margin) {
    // Axis 1 is a segment along x at a fixed y. lo and hi may come in either order, since grown
    // normalizes them.
    const BoxD b = axis == 1 ? BoxD{lo, coordinate, hi, coordinate} : BoxD{coordinate, lo, coordinate, hi};
    return grown(b, margin);
}

std::int32_t BoxGrid::cell_index(int axis, double v) const {
    const double t = axis == 0 ? (v - origin_x) / cell_width : (v - origin_y) / cell_height;
    const std::int32_t n = axis == 0 ? columns : rows;
    // The negated test also sends NaN to cell 0. Clamping both ends before the cast keeps it in
    // range and puts outside values in border cells, where they still meet the boxes there.
    if (!(t >= 0.0)) return 0;
    if (t >= static_cast<double>(n - 1)) return n - 1;
    return static_cast<std::int32_t>(std::floor(t));
}

CellRange BoxGrid::cell_range(const BoxD& box) const {
    const BoxD n = normalized(box);
    return {cell_index(0, n.x0), cell_index(1, n.y0), cell_index(0, n.x1), cell_index(1, n.y1)};
}

BoxGrid build_box_grid(const std::vector<BoxD>& boxes) {
    BoxGrid grid;
    // Sized for every box, unbounded ones included, because query takes the full index count from
    // it.
    grid.box_cells.assign(boxes.size(), CellRange{});
    if (boxes.empty()) return grid;

    std::vector<std::uint32_t> finite;
    for (std::size_t i = 0; i < boxes.size(); ++i) {
        if (all_finite(boxes[i]))
            finite.push_back(static_cast<std::uint32_t>(i));
        else
            grid.unbounded.push_back(static_cast<std::uint32_t>(i));
    }
    if (finite.empty()) return grid;

    double min_x = INFINITY, min_y = INFINITY, max_x = -INFINITY, max_y = -INFINITY;
    std::vector<double> widths, heights;
    widths.reserve(finite.size());
    heights.reserve(finite.size());
    for (std::uint32_t i : finite) {
        const BoxD b = normalized(boxes[i]);
        min_x = std::min(min_x, b.x0);
        min_y = std::min(min_y, b.y0);
        max_x = std::max(max_x, b.x1);
        max_y = std::max(max_y, b.y1);
        widths.push_back(b.x1 - b.x0);
        heights.push_back(b.y1 - b.y0);
    }
    grid.origin_x = min_x;
    grid.origin_y = min_y;
    const double target = std::max<double>(16.0, 4.0 * static_cast<double>(finite.size()));
    size_axis(max_x - min_x, widths, target, grid.cell_width, grid.columns);
    size_axis(max_y - min_y, heights, target, grid.cell_height, grid.rows);
    // Each axis may round up past its share: 5 by 5 is 25 cells against a target of 16, so the
    // columns are halved to 3, giving 15. Rounding up keeps the whole extent covered.
    while (static_cast<double>(grid.columns) * grid.rows > target) {
        if (grid.columns < grid.rows) {
            grid.cell_height *= 2.0;
            grid.rows = (grid.rows + 1) / 2;
        } else {
            grid.cell_width *= 2.0;
            grid.columns = (grid.columns + 1) / 2;
        }
    }

    const std::size_t cells = static_cast<std::size_t>(grid.columns) * static_cast<std::size_t>(grid.rows);
    std::vector<std::uint32_t> counts(cells, 0);
    for (std::uint32_t i : finite) {
        const CellRange r = grid.cell_range(boxes[i]);
        grid.box_cells[i] = r;
        for (std::int32_t row = r.first_row; row <= r.last_row; ++row)
            for (std::int32_t col = r.first_column; col <= r.last_column; ++col)
                ++counts[static_cast<std::size_t>(row) * grid.columns + col];
    }
    // Running totals: counts 2, 0, 1 become starts 0, 2, 2, 3, so cell k owns the entries from
    // cell_start[k] up to cell_start[k + 1].
    grid.cell_start.assign(cells + 1, 0);
    for (std::size_t k = 0; k < cells; ++k) grid.cell_start[k + 1] = grid.cell_start[k] + counts[k];
    grid.cell_boxes.assign(grid.cell_start[cells], 0);
    // Write cursors, one per cell. The fill must walk the same ranges as the count, or entries
    // would spill into a neighbouring cell.
    std::vector<std::uint32_t> next(grid.cell_start.begin(), grid.cell_start.end() - 1);
    for (std::uint32_t i : finite) {
        const CellRange& r = grid.box_cells[i];
        for (std::int32_t row = r.first_row; row <= r.last_row; ++row)
            for (std::int32_t col = r.first_column; col <= r.last_column; ++col)
                grid.cell_boxes[next[static_cast<std::size_t>(row) * grid.columns + col]++] = i;
    }
    return grid;
}

void BoxGrid::query(const BoxD& box, std::vector<std::uint32_t>& out) const {
    out.clear();
    // A NaN edge cannot be placed, so every index is returned, already in ascending order.
    if (box_has_nan(box)) {
        for (std::size_t i = 0; i < box_cells.size(); ++i) out.push_back(static_cast<std::uint32_t>(i));
        return;
    }
    if (columns > 0) {
        const CellRange q = cell_range(box);
        for (std::int32_t row = q.first_row; row <= q.last_row; ++row) {
            for (std::int32_t col = q.first_column; col <= q.last_column; ++col) {
                const std::size_t k = static_cast<std::size_t>(row) * columns + col;
                for (std::uint32_t s = cell_start[k]; s < cell_start[k + 1]; ++s) {
                    const std::uint32_t i = cell_boxes[s];
                    // For a box in columns 1 to 3 and a query over 2 to 5, the shared columns are
                    // 2 and 3, and only 2 reports it.
                    const CellRange& r = box_cells[i];
                    // Report each box once: from the first cell of the overlap.
                    if (col == std::max(r.first_column, q.first_column) && row == std::max(r.first_row, q.first_row))
                        out.push_back(i);
                }
            }
        }
    }
    // Unbounded boxes are in no cell, so this adds no duplicates; the sort makes the order
    // independent of the cell layout.
    out.insert(out.end(), unbounded.begin(), unbounded.end());
    std::sort(out.begin(), out.end());
}

}  // namespace lumaret::router
