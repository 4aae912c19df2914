#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <unordered_map>
#include <vector>

#include "lumaret/layout/entry/layered_records.hpp"
#include "lumaret/layout/router_reserve/corridors.hpp"

// An x for every edge end on its node side: the ends keep their order and a
// common gap, and both ends of an edge with a straight corridor line up.
namespace lumaret::layout::router_reserve {

struct EndConstraint {
    std::optional<Corridor> corridor;
    double target = 0.0;
};

struct SpacedPlacement {
    std::vector<double> values;
    bool feasible = true;  // every gap of d fits within the bounds
};

// Weighted least-squares positions closest to the goals that keep the list
// order with gaps of at least d, within per-item bounds. An empty weight
// list weighs every item 1.
SpacedPlacement placeSpaced(const std::vector<double>& goals, const std::vector<double>& lower,
                            const std::vector<double>& upper, const std::vector<double>& weights, double d);

struct SidePass {
    std::vector<double> positions;  // one per end
    bool done = false;  // false when a side did not fit and lost a corridor
};

// One pass over all sides. A side that cannot fit its ends drops the
// narrowest corridor among them, on both ends of its edge, and ends the pass.
SidePass placeSideEnds(const RouteRecord& layout, std::vector<EndConstraint>& constraints,
                       const std::unordered_map<std::int32_t, std::size_t>& entryOfEdge, const PortParams& params);

// The x of every end, in the order of layout.ends, rounded to hundredths.
std::vector<double> placeEdgeEnds(const RouteRecord& layout, const PortParams& params);

}  // namespace lumaret::layout::router_reserve
