#pragma once

// The layout body of the flowchart family: the engine the build asks for,
// the kind's edge router, the stored geometry laid over the result.

#include "app/edits/diagram_state.hpp"
#include "app/pipeline/build_context.hpp"
#include "app/pipeline/engine_provider.hpp"
#include "diagram/graph.hpp"
#include "diagram/layout/layout_overrides.hpp"

namespace app::detail {

// Lays the graph out and fills out anew: the engine layout, the displayed
// layout with the stored geometry over it, the stored geometry, the node
// index and the graph. The router's live session goes to the build's layout
// context. With a failure slot a std::exception anywhere in the body is
// logged and kept there (the first of a build) and out is left empty;
// without one it passes to the caller. usage, when given, learns which
// engine ran.
FlowchartState& rebuild_flowchart_layout(FlowchartState& out, diagram::DiagramGraph&& graph,
                                         const diagram::layout::LayoutOverrides& stored,
                                         const pipeline::BuildContext& build, pipeline::EngineReport* usage);

}  // namespace app::detail
