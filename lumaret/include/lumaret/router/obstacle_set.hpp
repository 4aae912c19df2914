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

struct ObstacleIndex {
    BoxGrid grid;

    static ObstacleIndex build(const std::vector<BoxD>& rectangles);

    // Candidate positions whose cells meet the box, ascending.
    void query(const BoxD& box, std::vector<std::uint32_t>& out) const { grid.query(box, out); }
    std::size_t size() const { return grid.box_count(); }
};

struct ObstacleSet {
    std::vector<BoxD> rectangles;  // one per scene node, in scene order
    ObstacleIndex index;
};

ObstacleSet build_obstacle_set(const Scene& scene);

}  // namespace lumaret::router
