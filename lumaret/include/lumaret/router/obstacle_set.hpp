#pragma once

#include <cstdint>
#include <vector>

#include "lumaret/router/box_grid.hpp"
#include "lumaret/router/scene.hpp"
#include "lumaret/router/segments.hpp"

// The node boxes of a scene as obstacles, with a grid index over them. Query
// answers are positions in the rectangle list, which are also positions in
// the scene's node list.
namespace lumaret::router {

// A segment on an axis (0: vertical at x = coordinate, 1: horizontal at
// y = coordinate) from one run coordinate to another, tested against the
// rectangles grown by the margin.
struct SegmentTest {
    int axis = 0;
    double coordinate = 0.0;
    double from = 0.0;
    double to = 0.0;
    double margin = 0.0;
    const std::vector<BoxD>* rectangles = nullptr;
};

struct ObstacleIndex {
    BoxGrid grid;

    static ObstacleIndex build(const std::vector<BoxD>& rectangles);

    // Candidate positions whose cells meet the box, ascending.
    void query(const BoxD& box, std::vector<std::uint32_t>& out) const { grid.query(box, out); }
    std::size_t size() const { return grid.box_count(); }
    // Whether some rectangle listed for the query box's cells blocks the
    // segment (segment_crosses_box); a query box with a NaN tests them all.
    bool blocks_segment(const BoxD& query, const SegmentTest& test) const;
};

struct ObstacleSet {
    std::vector<BoxD> rectangles;  // one per scene node, in scene order
    ObstacleIndex index;
};

ObstacleSet build_obstacle_set(const Scene& scene);

}  // namespace lumaret::router
