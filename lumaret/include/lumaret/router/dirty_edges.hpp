#pragma once

#include <cstdint>
#include <vector>

#include "lumaret/router/records.hpp"

// After nodes move: the edges whose routes must be computed again.
namespace lumaret::router {

struct DirtyEdges {
    std::vector<std::uint32_t> edge_ids;  // ascending, no repeats
    std::uint32_t touching_count = 0;     // attached to a moved node
    std::uint32_t crossing_count = 0;     // previous route enters a moved node's grown box

    bool operator==(const DirtyEdges&) const = default;
};

// A node moved when its id is new or any box value differs (NaN counts as
// different). Dirty: the edges of the new scene attached to a moved node,
// and those whose previous route runs a positive length through a moved
// node's box grown by the clearance. Reads only config.clearance.
DirtyEdges find_dirty_edges(const Scene& previous, const Scene& next, const std::vector<EdgeRoute>& previous_routes,
                            const Config& config);

}  // namespace lumaret::router
