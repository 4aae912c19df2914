#pragma once

// A restored view's edges routed once more, the stored positions kept.

#include "app/edits/diagram_state.hpp"
#include "app/pipeline/build_context.hpp"
#include "diagram/graph.hpp"

namespace app::detail {

// The build asks for it, its engine routes in-house, and the graph has no
// fork or join bar.
bool wants_route_pass(const pipeline::BuildContext& build, const diagram::DiagramGraph& graph);

// Fresh routes for every edge of both layouts from the kind's edge router,
// whose session the build's layout context keeps; a guarded stage whose
// failure lands in the build's slot.
void run_route_pass(FlowchartState& state, const pipeline::BuildContext& build);

}  // namespace app::detail
