#pragma once

// The state diagram view rebuild: the view's state diagram laid out by the
// state layout, and the notes a kept layout has no box for.

#include <optional>
#include <vector>

#include "app/edits/diagram_state.hpp"
#include "app/pipeline/engine_provider.hpp"
#include "app/rebuild/graph_state_routines.hpp"
#include "app/rebuild/view_rebuild.hpp"
#include "diagram/render/state_render.hpp"
#include "layout/state/state_layout.hpp"
#include "layout/state/state_layout_config.hpp"

namespace app::detail {

template <>
struct GraphStateHooks<StateDiagramState> {
    static FlowchartState& graph_part(StateDiagramState& state) { return state.flowchart; }
    static const FlowchartState& graph_part(const StateDiagramState& state) { return state.flowchart; }
    static void route_overrides(StateDiagramState& state, const diagram::interaction::GenericOverrides& overrides,
                                const LayoutRunOptions& options) {
        state.apply_stored_geometry(overrides, routing_context_of(options));
    }
    static void after_layout(StateDiagramState& state, const ViewRebuild& rebuild) {
        state.refresh_state_geometry(*rebuild.layout_config);
    }
};

// The engine kind whose positions the selection gave: the request's
// fallback kind when its wrapper fell back, else the requested kind.
layout::LayoutEngineKind effective_engine_kind(const pipeline::EngineSelection& selection,
                                               const pipeline::EngineRequest& request);

// The label sizes the canvas places transition labels with: the measured
// labels, then those the blocks leave out.
std::vector<diagram::render::StateLabelSize> state_label_sizes(const StateDiagramState& state);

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

// The full state layout of the request into out; nothing is caught.
void compute_state_layout_into(std::optional<diagram::layout::statediag::StateLayoutResult>& out,
                               const diagram::layout::statediag::StateLayoutRequest& request,
                               const layout::ILayoutEngine& engine);

// The states of a model laid out again by the build's engine for the build's
// diagram kind, with the state layout's engine hints, without routes. With
// the build's failure slot a failure is kept there (the first of a build)
// and out stays empty; without one it passes.
diagram::layout::StructureLayout& run_state_structure_layout(diagram::layout::StructureLayout& out,
                                                             const diagram::statediag::StateDiagramModel& model,
                                                             const pipeline::BuildContext& build);

// Every note without a box in the drawn layout gets one beside what it is
// attached to, clear of the boxes there; a note without a usable target
// goes into a column right of the drawing. Boxed notes stay.
void place_state_notes(StateDiagramState& state, const diagram::layout::statediag::StateLayoutConfig& config);

// The dispatcher's entry: restored from the stored layout, updated in
// geometry over the previous state, or laid out in full; states keyed by
// import name or name.
DiagramState rebuild_state_diagram_state(const ViewRebuild& rebuild);

}  // namespace app::detail
