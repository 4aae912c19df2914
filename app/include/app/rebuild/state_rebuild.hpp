#pragma once

// The state diagram view rebuild: the view's state diagram laid out by the
// state layout, and the notes a kept layout has no box for.

#include "app/edits/diagram_state.hpp"
#include "app/pipeline/engine_provider.hpp"
#include "app/rebuild/view_rebuild.hpp"
#include "layout/state/state_layout_config.hpp"

namespace app::detail {

// The state layout's settings for the build: the view's spacing (the layer
// spacing is always 50) and the notation of the build's diagram kind.
diagram::layout::statediag::StateLayoutConfig state_layout_config_for(diagram::DiagramType kind,
                                                                       const diagram::layout::LayoutConfig& config);
// The engine request of the build with the state layout's hints: node and
// rank spacing 50, one component when composites nest, and the rank step of
// the kind's padding.
pipeline::EngineRequest state_engine_request(const pipeline::BuildContext& build, diagram::DiagramType kind,
                                             const diagram::statediag::StateDiagramModel& model);

// Lays the model out and fills a fresh state. A failure the build's slot
// caught gives the empty state; without a slot it passes to the caller.
StateDiagramState rebuild_state_layout(diagram::statediag::StateDiagramModel&& model, diagram::DiagramType kind,
                                       const pipeline::BuildContext& build,
                                       const diagram::layout::LayoutConfig& config, pipeline::EngineReport* usage);

// Every note without a box in the drawn layout gets one beside what it is
// attached to, clear of the boxes there; a note without a usable target
// goes into a column right of the drawing. Boxed notes stay.
void place_state_notes(StateDiagramState& state, const diagram::layout::statediag::StateLayoutConfig& config);

// The dispatcher's entry.
DiagramState rebuild_state_diagram_state(const ViewRebuild& rebuild);

}  // namespace app::detail
