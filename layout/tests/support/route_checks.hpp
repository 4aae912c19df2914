/*
 * Test helpers that check a laid-out edge against the boxes of the two nodes it joins. The route's
 * first point is tested against the source box and its last point against the target box, and the
 * first condition that fails is returned as a message naming the edge. The points between the two
 * ends are not looked at.
 */
#pragma once

#include <cmath>
#include <string>

#include "layout/engines/layout_engine.hpp"

namespace layout::testing {

// Whether the point lies on the border of the box (within half a pixel).
inline bool on_border(glm::vec2 p, const NodeBox& box) {
    constexpr float e = 0.5f;
    const glm::vec2 lo = box.position;
    const glm::vec2 hi = box.position + box.size;
    const bool inside = p.x >= lo.x - e && p.x <= hi.x + e && p.y >= lo.y - e && p.y <= hi.y + e;
    // Being near the line of a side is not enough, since that line runs on past the corners; the
    // inside test cuts it off. For a box from (0, 0) to (100, 40), the point (100.4, 20) passes,
    // (50, 20) fails as interior and (100, 60) fails as outside.
    const bool at_side = std::abs(p.x - lo.x) <= e || std::abs(p.x - hi.x) <= e || std::abs(p.y - lo.y) <= e ||
                         std::abs(p.y - hi.y) <= e;
    return inside && at_side;
}

// The route starts on the source's border and ends on the target's.
inline ::testing::AssertionResult touches_its_nodes(const LayoutOutput& out, std::size_t edge,
                                                    const std::string& source, const std::string& target) {
    // Comes first because front() and back() below need a non-empty route; a single point is
    // refused too.
    if (edge >= out.edge_routes.size() || out.edge_routes[edge].size() < 2) {
        return ::testing::AssertionFailure() << "edge " << edge << " has no route";
    }
    const Polyline& route = out.edge_routes[edge];
    if (!out.nodes.contains(source) || !out.nodes.contains(target)) {
        return ::testing::AssertionFailure() << "no box for " << source << " or " << target;
    }
    if (!on_border(route.front(), out.nodes.at(source))) {
        return ::testing::AssertionFailure() << "edge " << edge << " starts at (" << route.front().x << ", "
                                             << route.front().y << "), off " << source;
    }
    if (!on_border(route.back(), out.nodes.at(target))) {
        return ::testing::AssertionFailure() << "edge " << edge << " ends at (" << route.back().x << ", "
                                             << route.back().y << "), off " << target;
    }
    return ::testing::AssertionSuccess();
}

}  // namespace layout::testing
