#pragma once

// The class diagram view rebuild: the view as a class model and its graph,
// laid out by the class layout, with the tables the canvas draws it from.

#include <string>
#include <vector>

#include "app/edits/diagram_state.hpp"
#include "app/rebuild/graph_state_routines.hpp"
#include "app/rebuild/view_rebuild.hpp"
#include "diagram/classdiag/class_graph.hpp"
#include "diagram/layout/layout_result.hpp"
#include "diagram/render/class_render.hpp"
#include "layout/class/class_layout_request.hpp"
#include "layout/flowchart/engine_stage.hpp"
#include "model/structure/class_names.hpp"

namespace app::detail {

template <>
struct GraphStateHooks<ClassState> {
    static FlowchartState& graph_part(ClassState& state) { return state.flowchart; }
    static const FlowchartState& graph_part(const ClassState& state) { return state.flowchart; }
    static void route_overrides(ClassState& state, const diagram::interaction::GenericOverrides& overrides,
                                const LayoutRunOptions& options) {
        state.apply_stored_geometry(overrides, routing_context_of(options));
    }
    static void after_layout(ClassState& state, const ViewRebuild&) { state.place_relation_end_labels(); }
};

// The class alternative for a Mermaid or PlantUML class view: restored from
// the stored layout, updated in geometry over the previous state, or laid
// out in full; classes keyed by their qualified names. The empty state when
// a guarded stage failed in this build.
DiagramState rebuild_class_state(const ViewRebuild& rebuild);

// The classes, notes and packages of a state's model and graph laid out
// again by the build's engine for the build's diagram kind, without routes.
// With the build's failure slot a failure is kept there (the first of a
// build) and out stays empty; without one it passes.
diagram::layout::StructureLayout& run_class_structure_layout(diagram::layout::StructureLayout& out,
                                                             const diagram::classdiag::ClassDiagramModel& model,
                                                             const diagram::DiagramGraph& graph,
                                                             const pipeline::BuildContext& build);

// The name of the graph node or package an element of a class view
// becomes: a note's node name, a group's package name, else the element's
// qualified name (its name when the map has none).
std::string class_node_key(const model::Element& element, const model::ElementNameMap& names);

// The configuration class frames are fitted with: 16 beside the members
// and a title band of 20; the rest as given.
diagram::layout::LayoutConfig class_frame_config(const diagram::layout::LayoutConfig& config);

// The measuring settings of the class layout for the diagram kind: the
// layout configuration's spacing, the class box metrics, the thread's
// ui font, markup for PlantUML and the Mermaid class format otherwise.
diagram::layout::classdiag::ClassLayoutConfig class_layout_config(diagram::DiagramType kind,
                                                                  const diagram::layout::LayoutConfig& layout);

// The junction of every association class as the renderer draws it.
std::vector<diagram::render::AssociationJunction> class_junctions(const diagram::classdiag::ClassDiagramModel& model,
                                                                  const diagram::DiagramGraph& graph);

}  // namespace app::detail
