#pragma once

#include <cstdint>
#include <optional>
#include <vector>

#include "lumaret/layout/entry/layered_records.hpp"
#include "lumaret/layout/router_reserve/port_layout.hpp"

// Straight corridors between the two end nodes of an edge, and the edge ends
// grouped by node side in the order they should sit along it.
namespace lumaret::layout::router_reserve {

struct EdgeChain;
struct RankedBox;

struct PortParams {
    double track_spacing = 12.0;  // largest gap between neighbouring ends on a side
    double clearance = 20.0;      // obstacles are inflated by clearance - clearance_epsilon
    double clearance_epsilon = 0.01;
    double side_margin = 6.0;     // inset of a corridor from both boxes, and of ends from a side's ends
    double pinned_weight = 50.0;  // weight of an end that should not move
    std::int32_t align_rounds = 12;
    double scan_step = 1.0;       // between tested x positions
};

// The reserve's pitch and margin with the usual values for the rest.
PortParams makePortParams(const RouterTrackReserve& reserve);

// A scan tests at most this many positions: a wider overlap is sampled with
// a proportionally larger step.
inline constexpr double kMaxCorridorSamples = 4096.0;

// The widest run of x positions, inset from both end boxes, where one
// vertical segment joins the facing sides of the chain's end nodes clear of
// every other box; none for a chain with bend points.
std::optional<Corridor> findStraightCorridor(const EdgeChain& chain, const std::vector<RankedBox>& obstacles,
                                             const PortParams& params);

// Both ends of every chain (ascending edge id), each on its node's side,
// every side's ends sorted along it. corridors holds one entry per chain.
RouteRecord collectEdgeEnds(const std::vector<EdgeChain>& chains, const std::vector<std::optional<Corridor>>& corridors);

}  // namespace lumaret::layout::router_reserve
