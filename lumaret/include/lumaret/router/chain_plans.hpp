#pragma once

#include <cstdint>
#include <utility>
#include <vector>

#include "lumaret/router/scene.hpp"
#include "lumaret/router/sides.hpp"

// Chain plans: an edge routed along the layered structure, out of the side
// facing the target's rank, across each channel between, through each band
// between where its dummy chain passed, and into the facing side.
namespace lumaret::router {

enum class ChainFailure : std::uint8_t {
    none = 0,            // also: the scene has no structure (a refusal's reason)
    same_node = 1,
    unranked = 2,        // the source or the target has no rank entry
    other_domain = 3,
    domain_direction = 4,  // the domain runs across the structure's direction
    same_rank = 5,
    no_band_or_channel = 6,
    chain_misses_band = 7,  // no chain point inside an intermediate band
    too_close = 8,          // the shaped route passes too close to another node
    short_first_leg = 9,    // no room for the source marker
    unknown_edge = 10,      // the scene has no edge of the id
    missing_node = 11,      // an end node has no box
    missing_seat = 12,      // an end has no seat
};

struct ChainPlan {
    std::uint32_t edge = 0;
    std::uint32_t source = 0;
    std::uint32_t target = 0;
    std::uint32_t domain = 0;
    std::uint32_t component = 0;
    std::int32_t step = 1;        // +1: the target's band comes after the source's
    std::vector<double> crossings;  // cross coordinate in each band between, in travel order
    std::vector<std::pair<double, double>> channel_spans;  // one per gap crossed
    Side source_side = Side::Bottom;
    Side target_side = Side::Top;
    float source_marker_len = 0.0f;

    bool operator==(const ChainPlan&) const = default;
};

struct ChainRefusal {
    std::uint32_t edge = 0;
    ChainFailure reason = ChainFailure::none;

    bool operator==(const ChainRefusal&) const = default;
};

// Each listed edge ends in exactly one list; both keep the list's order.
struct ChainPlanSet {
    std::vector<ChainPlan> plans;
    std::vector<ChainRefusal> refusals;

    bool operator==(const ChainPlanSet&) const = default;
};

// An id the scene lacks is refused, never thrown on.
ChainPlanSet plan_chains(const Scene& scene, const std::vector<std::uint32_t>& edges);

// The first plan of the edge in list order, or null.
const ChainPlan* find_chain_plan(const std::vector<ChainPlan>& plans, std::uint32_t edge);

}  // namespace lumaret::router
