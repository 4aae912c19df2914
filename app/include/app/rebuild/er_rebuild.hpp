#pragma once

// The ER view rebuild: restored from the stored layout, updated in geometry
// after an edit, or laid out in full by the ER layout, with the tables the
// renderer reads (column widths, relationship of each edge).

#include "app/edits/diagram_state.hpp"
#include "app/rebuild/graph_state_routines.hpp"
#include "app/rebuild/view_rebuild.hpp"
#include "diagram/interaction/generic_overrides.hpp"
#include "layout/er/er_box.hpp"
#include "layout/flowchart/engine_stage.hpp"

namespace app::detail {

template <>
struct GraphStateHooks<ErState> {
    static FlowchartState& graph_part(ErState& state) { return state.flowchart; }
    static const FlowchartState& graph_part(const ErState& state) { return state.flowchart; }
    static void route_overrides(ErState& state, const diagram::interaction::GenericOverrides& overrides,
                                const LayoutRunOptions& options) {
        overlay_stored_geometry(state.flowchart, overrides, routing_context_of(options));
    }
    static void after_layout(ErState&, const ViewRebuild&) {}
};

// The box numbers of ER entities, the engine spacing of the layout
// configuration and the calling thread's metrics.
diagram::layout::erdiag::ErBoxStyle er_box_style(const diagram::layout::LayoutConfig& config);

// A fresh state of the view: its model and graph; nothing placed.
ErState er_state_from_view(const model::ResolvedView& view, diagram::DiagramType kind);

// Lays the state out with the build's engine, router and initial router.
// A failure the build's slot caught hands the state back unplaced.
ErState run_er_layout_of_state(ErState&& state, const ViewRebuild& rebuild);

// The entities of a state's model and graph laid out again by the build's
// engine, without routes. With the build's failure slot a failure is kept
// there (the first of a build) and out stays empty; without one it passes.
diagram::layout::StructureLayout& run_er_structure_layout(diagram::layout::StructureLayout& out,
                                                          const diagram::erdiag::ErDiagramModel& model,
                                                          const diagram::DiagramGraph& graph,
                                                          const pipeline::BuildContext& build);

// The dispatcher's entry: the ER alternative keyed by element name, or the
// empty state when a guarded stage failed.
DiagramState rebuild_er_state(const ViewRebuild& rebuild);

}  // namespace app::detail
