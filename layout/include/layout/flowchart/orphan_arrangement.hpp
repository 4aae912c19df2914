#pragma once

#include <cstdint>

#include "diagram/diagram_type.hpp"

namespace layout {
struct LayoutInput;
}

namespace diagram::layout {

// How nodes without edges are handed to the engine.
enum class OrphanArrangement : std::uint32_t {
    ToEngine = 0,  // as they are
    Chained = 1,   // each linked to the one c places on, c = ceil(sqrt(count)) and at least 2
};

// Chained for PlantUML component and class diagrams.
OrphanArrangement orphan_arrangement_for_kind(DiagramType kind) noexcept;

namespace flowchart {

// Adds, per group (ungrouped nodes first), one "comes before" constraint from
// each orphan to the orphan c places after it, so that they fill a grid.
void arrange_orphans(::layout::LayoutInput& input, OrphanArrangement arrangement);

}  // namespace flowchart
}  // namespace diagram::layout
