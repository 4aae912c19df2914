#pragma once

#include <span>

#include "lumaret/router/scene.hpp"
#include "lumaret/router/sides.hpp"

// The small geometric tests endpoint seating chooses node sides with: which
// sides of a box face another box, whether the room in front of a side is
// free of other nodes, and which way an end turns on its side.
namespace lumaret::router {

struct FacingSides {
    Side x_side = Side::Right;  // toward the other box along x
    Side y_side = Side::Bottom;  // toward the other box along y
    Side primary = Side::Right;  // across the larger gap
    bool ambiguous = false;      // diagonal, and the two gaps differ by less than a quarter
    bool diagonal = false;       // apart on both axes

    bool operator==(const FacingSides&) const = default;
};

FacingSides facing_sides(const Box& a, const Box& b);
Side facing_side(const Box& a, const Box& b);

// Tests the room in front of node sides against the scene's nodes. The
// tested node and the named other node never block.
struct ObstacleProbe {
    std::span<const SceneNode> nodes;
    float clearance = 0.0f;

    // The whole side, as deep as clearance + depth, widened by the clearance
    // past both ends, overlaps no other node with positive area.
    bool stub_clear(const SceneNode& node, Side side, std::uint32_t other, float depth) const;
    // The same for a lane of half-width clearance around one along position.
    bool lane_clear(const SceneNode& node, Side side, std::uint32_t other, float position, float depth) const;

private:
    bool region_clear(const SceneNode& node, std::uint32_t other, const Box& region) const;
};

// Toward which end of side a of box a the other end lies (-1, 0 or +1), and
// minus that times the free gap between the side and box b.
struct TurnBias {
    float turn = 0.0f;
    float turn_weight = 0.0f;

    bool operator==(const TurnBias&) const = default;
};

TurnBias turn_bias(const Box& a, Side side_a, const Box& b, Side side_b);

}  // namespace lumaret::router
