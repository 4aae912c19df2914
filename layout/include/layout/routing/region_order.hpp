#pragma once

#include <cstddef>
#include <vector>

#include "layout/engine_kind.hpp"
#include "layout/layout_input.hpp"

namespace diagram {
class DiagramGraph;
}

namespace diagram::statediag {
struct StateDiagramModel;
}

namespace diagram::layout::statediag {

// Ordering constraints between neighbouring regions of every composite state
// whose region axis the flow direction can honour, scope by scope in model
// order and region by region in graph order: same_rank keeps the regions side
// by side across the flow, before puts them one after the other along it. The
// state layout adds them to the input's rank constraints.
std::vector<::layout::LayoutConstraint> region_order_constraints(const diagram::statediag::StateDiagramModel& model,
                                                                 const DiagramGraph& graph);

// The scopes (by index in the model) whose region axis the engine ignores:
// none for the dagre kinds; else each with two regions or more and an axis.
std::vector<std::size_t> scopes_with_unsupported_region_axis(const diagram::statediag::StateDiagramModel& model,
                                                             ::layout::LayoutEngineKind kind);

}  // namespace diagram::layout::statediag
