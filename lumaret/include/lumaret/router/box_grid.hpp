#pragma once

#include <cstdint>
#include <vector>

#include "lumaret/router/segments.hpp"

// A uniform grid over a list of boxes, built once and then only read: a
// query answers the indices of the boxes whose cells meet the query box.
namespace lumaret::router {

struct CellRange {
    std::int32_t first_column = 0;
    std::int32_t first_row = 0;
    std::int32_t last_column = -1;
    std::int32_t last_row = -1;

    bool operator==(const CellRange&) const = default;
};

struct BoxGrid {
    double origin_x = 0.0;
    double origin_y = 0.0;
    double cell_width = 1.0;
    double cell_height = 1.0;
    std::int32_t columns = 0;  // both 0 when no box is finite
    std::int32_t rows = 0;
    std::vector<CellRange> box_cells;          // per input box; empty for a non-finite one
    std::vector<std::uint32_t> cell_start;     // columns x rows + 1 offsets into cell_boxes
    std::vector<std::uint32_t> cell_boxes;     // box indices by cell, ascending within a cell
    std::vector<std::uint32_t> unbounded;      // boxes with a non-finite value: every query has them

    // Clears out and fills it with the candidate indices, ascending. A query
    // box with a NaN answers every index.
    void query(const BoxD& box, std::vector<std::uint32_t>& out) const;
    // The first and last cell the normalised box covers, clamped to the grid.
    CellRange cell_range(const BoxD& box) const;
    // The clamped column (axis 0) or row (axis 1) of a coordinate.
    std::int32_t cell_index(int axis, double v) const;
    std::size_t box_count() const { return box_cells.size(); }
};

// Corners may come in any order. At most 1024 cells a side, about four
// cells per box and at least 16.
BoxGrid build_box_grid(const std::vector<BoxD>& boxes);

bool box_has_nan(const BoxD& box);
// The normalised box grown by max(margin, 0) + 1 + (largest magnitude) x 2^-20.
BoxD padded_box(const BoxD& box, double margin);
// The normalised box of a segment (axis 1 horizontal at y = coordinate, axis
// 0 vertical at x = coordinate) grown as padded_box grows a box.
BoxD segment_box(int axis, double coordinate, double lo, double hi, double margin);

}  // namespace lumaret::router
