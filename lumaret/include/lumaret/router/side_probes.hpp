#pragma once

#include <memory>
#include <span>
#include <utility>
#include <vector>

#include "lumaret/router/box_grid.hpp"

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
    ObstacleProbe(std::span<const SceneNode> n, float c, std::shared_ptr<const BoxGrid> g = nullptr)
        : nodes(n), clearance(c), grid(std::move(g)) {}

    std::span<const SceneNode> nodes;
    float clearance = 0.0f;
    // Over the boxes of nodes, in their order; without one every node is tested.
    std::shared_ptr<const BoxGrid> grid;
    mutable std::vector<std::uint32_t> candidates;  // scratch of the tests

    // The whole side, as deep as clearance + depth, widened by the clearance
    // past both ends, overlaps no other node with positive area.
    bool stub_clear(const SceneNode& node, Side side, std::uint32_t other, float depth) const;
    // The same for a lane of half-width clearance around one along position.
    bool lane_clear(const SceneNode& node, Side side, std::uint32_t other, float position, float depth) const;

private:
    bool region_clear(const SceneNode& node, std::uint32_t other, const Box& region) const;
};

// A grid over the nodes' boxes, for ObstacleProbe::grid and the one-bend search.
std::shared_ptr<const BoxGrid> node_box_grid(std::span<const SceneNode> nodes);

// Indices of the nodes whose boxes may overlap the region grown by margin,
// ascending: a superset of those that do, or every index without a grid.
void overlap_candidates(const BoxGrid* grid, std::size_t node_count, const Box& region, float margin,
                        std::vector<std::uint32_t>& out);

// Toward which end of side a of box a the other end lies (-1, 0 or +1), and
// minus that times the free gap between the side and box b.
struct TurnBias {
    float turn = 0.0f;
    float turn_weight = 0.0f;

    bool operator==(const TurnBias&) const = default;
};

TurnBias turn_bias(const Box& a, Side side_a, const Box& b, Side side_b);

}  // namespace lumaret::router
