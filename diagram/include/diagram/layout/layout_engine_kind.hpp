#pragma once

#include <cstdint>

namespace layout {

// The layout engines a diagram can be laid out with. Stored settings and
// command lines use the ids of the engine table; dumps keep the numbers.
enum class LayoutEngineKind : std::int32_t {
    dagre = 0,
    grid_band = 1,
    elk_layered = 2,
    elk_force = 3,
    elk_stress = 4,
    elk_mrtree = 5,
    elk_radial = 6,
    graphviz = 7,
    activity_tile = 8,
    dagre_self_route = 9,
};

}  // namespace layout
