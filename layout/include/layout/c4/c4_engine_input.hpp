#pragma once

// The engine input of a C4 diagram: a node per element, a group per
// boundary, an edge per relationship with its direction hint, the layout-only
// relations, notes and rank constraints.

#include <span>

#include "diagram/c4/c4_model.hpp"
#include "diagram/layout/layout_config.hpp"
#include "layout/c4/c4_engine_types.hpp"
#include "diagram/layout/c4_layout_tables.hpp"
#include "layout/routing/routing_options.hpp"

namespace diagram::layout::c4 {

// Takes sizes from the measured tables; every element alias of the tables
// and every boundary must have an entry. Relationships with an end that is
// neither a node nor a group of the input are left out.
C4EngineInput build_c4_layout_input(const diagram::c4::C4DiagramModel& model, const C4PlacementTables& tables,
                                    const diagram::c4::C4LayoutConfig& config, const LayoutConfig& layout_config,
                                    const RoutingOptions& engine_routing,
                                    std::span<const diagram::c4::C4RelationshipLabel> labels);

}  // namespace diagram::layout::c4
