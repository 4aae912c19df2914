#pragma once

#include <cstdint>

#include "diagram/layout/route_geometry.hpp"

namespace diagram::layout {

// One route end on one side of one node, with the keys that order the ends
// of that side.
struct TerminalEntry {
    std::uint32_t edge_id = 0;
    float order_key = 0.0f;
    float turn_key = 0.0f;  // 0, 0.5 or 1
    float far_key = 0.0f;
    std::uint8_t at_start = 0;  // 1: the route's first point
};

// Spreads the route ends sharing a side of a node evenly along it, ordered
// by where each route heads. With tidy the bends the moves leave are
// straightened again. With affected, only edges touching one of those nodes
// change, though the others keep their slot. Not re-entrant on one thread.
void spread_terminals(LayoutResult& geometry, const EdgeEndMap& ends, bool tidy, const NodeIdSet* affected);

}  // namespace diagram::layout
