#include "lumaret/layout/edges/boundary_point.hpp"

#include <cmath>

namespace lumaret::layout {

Point rectBoundaryPoint(const CentredBox& box, const Point& point) {
    const double dx = point.x - box.x;
    const double dy = point.y - box.y;
    double w = box.width / 2.0;
    double h = box.height / 2.0;
    // No direction to leave by: the edge ends where it points, at the centre.
    if (dx == 0.0 && dy == 0.0) return Point{box.x, box.y};
    if (std::abs(dy) * w > std::abs(dx) * h) {
        if (dy < 0.0) h = -h;
        return Point{box.x + h * dx / dy, box.y + h};
    }
    if (dx < 0.0) w = -w;
    return Point{box.x + w, box.y + w * dy / dx};
}

namespace acyclic {

greedy_fas::WeightFn edgeWeight(const Graph& g) {
    return [&g](const EdgeObj& e) { return g.edgeConst(e)->weight; };
}

}  // namespace acyclic

}  // namespace lumaret::layout
