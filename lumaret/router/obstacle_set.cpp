#include "lumaret/router/obstacle_set.hpp"

namespace lumaret::router {

ObstacleIndex ObstacleIndex::build(const std::vector<BoxD>& rectangles) {
    ObstacleIndex index;
    index.grid = build_box_grid(rectangles);
    return index;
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
