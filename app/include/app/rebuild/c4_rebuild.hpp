#pragma once

// The C4 view rebuild: restored from the stored layout, updated in geometry
// after an edit, or laid out in full by the C4 layout, and the tables the
// canvas, the renderer and the C4 editors read.

#include <cstdint>

#include "app/edits/diagram_state.hpp"
#include "app/rebuild/c4_scene.hpp"
#include "app/rebuild/graph_state_routines.hpp"
#include "app/rebuild/view_rebuild.hpp"
#include "diagram/interaction/generic_overrides.hpp"
#include "diagram/render/c4_render.hpp"
#include "layout/pipeline/pipeline_step.hpp"
#include "layout/pipeline/routing_pipeline.hpp"

namespace app::detail {

template <>
struct GraphStateHooks<C4State> {
    static FlowchartState& graph_part(C4State& state) { return state.flowchart; }
    static const FlowchartState& graph_part(const C4State& state) { return state.flowchart; }
    static void route_overrides(C4State& state, const diagram::interaction::GenericOverrides& overrides,
                                const LayoutRunOptions& options);
    static void after_layout(C4State&, const ViewRebuild&) {}
};

// The C4 kind of the view's type; context for a type that is no C4 kind.
C4Kind c4_kind_of_view(const model::ResolvedView& view);
// C4-PlantUML labels are read as inline markup, Mermaid C4 labels as plain text.
diagram::LabelTextFormat c4_label_format(diagram::DiagramType kind) noexcept;
// The diagram type that a C4 kind is laid out and routed as.
diagram::DiagramType c4_layout_kind(C4Kind kind) noexcept;

// Parent and children tables afresh from the model, in model order; an
// item at the top level has the empty parent.
void fill_c4_parent_tables(C4State& state);
// One slot per relationship: its edge, 0 for none.
void fill_edges_of_relationships(C4State& state);
// Boundary alias to subgraph id for the graph's named subgraphs.
void fill_subgraph_ids(C4State& state);

// A fresh state of the view: model, settings, graph and boundary header
// sizes; nothing placed.
C4State c4_state_from_view(const model::ResolvedView& view);

// Lays the state out with the build's engine through the C4 layout and moves
// the result's tables into it. A failure the build's slot caught hands the
// state back as it came.
C4State run_c4_layout(C4State&& state, const ViewRebuild& rebuild);

// The dispatcher's entry: rebuild_c4_view keyed by import name or name.
DiagramState rebuild_c4_state(const ViewRebuild& rebuild);
// The C4 alternative, or the empty state when a guarded stage failed.
DiagramState& rebuild_c4_view(DiagramState& result, const ViewRebuild& rebuild, const ElementKeyFn& key_of);

// The stored geometry laid over the engine layout with the routing
// context's configuration (the frame values from the C4 settings); the
// element texts are laid out again in their new boxes.
diagram::layout::StepStatus overlay_c4_stored_geometry(C4State& state,
                                                       const diagram::interaction::GenericOverrides& stored,
                                                       const diagram::layout::DragRoutingContext& routing);

}  // namespace app::detail
