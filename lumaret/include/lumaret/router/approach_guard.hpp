#pragma once

#include <cstdint>
#include <span>

#include "lumaret/router/scene.hpp"
#include "lumaret/router/sides.hpp"

// The zone in front of an edge's target side that a route may not cross on
// its way in, and the directions in which a route may leave its source and
// enter its target. The lattice searches carry one per edge.
namespace lumaret::router {

// A box that holds no point: (+inf, +inf, -inf, -inf).
Box empty_guard_box();

struct ApproachGuard {
    Point source_dir;  // outward direction of the source side; (0, 0) for none
    Point target_dir;  // outward direction of the target side
    Box keep_out = empty_guard_box();
    Box tip_line = empty_guard_box();     // exempt from keep_out
    Box front_strip = empty_guard_box();  // exempt from keep_out

    // Strictly inside keep_out (by more than 0.001) and in neither exemption.
    bool blocks(Point p) const;
    // The tests of blocks along one axis: bit 0 strictly inside keep_out,
    // bit 1 inside tip_line, bit 2 inside front_strip. A point is blocked
    // when its two axes' bits, and-ed, come to kBlockedBits.
    static constexpr std::uint8_t kBlockedBits = 1;
    std::uint8_t x_bits(float x) const;
    std::uint8_t y_bits(float y) const;
    // The step points back into the source node.
    bool runs_backward(Point step) const;
    // The step moves away from the target node.
    bool leaves_target(Point step) const;

    bool operator==(const ApproachGuard&) const = default;
};

// The keep-out band in front of the target side is depth deep and as long as
// the side grown by margin at both ends. When the first of the points (the
// source tip) lies inside it, the line through it and the part right in
// front of the side stay open so that the route can leave.
ApproachGuard build_approach_guard(Side source_side, Side target_side, const Box& target, std::span<const Point> points,
                                   float margin, float depth);

// The axis a route runs along at a point; the values number the search's
// states at a lattice node.
enum class AxisClass : std::uint8_t { none = 0, x = 1, y = 2 };

// x for a horizontal direction (|x| > 0.001), y for a vertical one, else none.
AxisClass axis_class(Point direction);

}  // namespace lumaret::router
