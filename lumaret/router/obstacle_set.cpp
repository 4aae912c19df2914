/*
 * Tells whether a segment runs into a scene's node boxes, testing mainly the rectangles that a
 * grid lists near it. The grid yields rectangle numbers rather than boxes, so SegmentTest must
 * point at the same list, in the same order, that build received.
 */
#include "lumaret/router/obstacle_set.hpp"

namespace lumaret::router {

ObstacleIndex ObstacleIndex::build(const std::vector<BoxD>& rectangles) {
    ObstacleIndex index;
    index.grid = build_box_grid(rectangles);
    return index;
}

bool ObstacleIndex::blocks_segment(const BoxD& query, const SegmentTest& test) const {
    if (test.rectangles == nullptr) return false;
    const std::vector<BoxD>& rects = *test.rectangles;
    auto blocks = [&](std::uint32_t i) {
        return i < rects.size() &&
               segment_crosses_box(test.axis, rects[i], test.coordinate, test.from, test.to, test.margin);
    };
    // A NaN bound gives no usable cell range, so this case tests the whole list.
    if (box_has_nan(query)) {
        for (std::uint32_t i = 0; i < rects.size(); ++i)
            if (blocks(i)) return true;
        return false;
    }
    // These are tested before the column check, so they count even when the grid has no cells.
    for (const std::uint32_t i : grid.unbounded)
        if (blocks(i)) return true;
    if (grid.columns <= 0) return false;
    const CellRange range = grid.cell_range(query);
    for (std::int32_t row = range.first_row; row <= range.last_row; ++row) {
        for (std::int32_t col = range.first_column; col <= range.last_column; ++col) {
            // With 5 columns, row 2 and column 3 give k = 13, whose entries run from
            // cell_start[13] up to cell_start[14].
            const std::size_t k = static_cast<std::size_t>(row) * grid.columns + col;
            for (std::uint32_t s = grid.cell_start[k]; s < grid.cell_start[k + 1]; ++s)
                if (blocks(grid.cell_boxes[s])) return true;
        }
    }
    return false;
}

ObstacleSet build_obstacle_set(const Scene& scene) {
    ObstacleSet set;
    set.rectangles.reserve(scene.nodes.size());
    for (const SceneNode& node : scene.nodes) {
        set.rectangles.push_back(BoxD{node.box.x0, node.box.y0, node.box.x1, node.box.y1});
    }
    set.index = ObstacleIndex::build(set.rectangles);
    return set;
}

}  // namespace lumaret::router
