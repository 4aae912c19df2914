#pragma once

// The flowchart-family view rebuild: restored from the stored layout,
// updated in geometry after an edit, or laid out in full.

#include <optional>
#include <string_view>

#include "app/edits/diagram_state.hpp"
#include "app/rebuild/view_rebuild.hpp"
#include "diagram/layout/layout_overrides.hpp"
#include "model/bridge/flow_export.hpp"

namespace app::detail {

// The dispatcher's entry: rebuild_flowchart_view keyed by import name or id.
DiagramState rebuild_flowchart_state(const ViewRebuild& rebuild);
// The flowchart alternative, or the empty state when a guarded stage failed
// in this build (or before it in the same build).
DiagramState rebuild_flowchart_view(const ViewRebuild& rebuild, const ElementKeyFn& key_of);

// The view's configuration value of the dotted key (its init directives,
// the last that sets it first, then its front matter) when the whole value
// is a finite number above 0.
std::optional<float> positive_view_config_value(const model::ResolvedView& view, std::string_view key);

// The view as a graph with its stored geometry and key tables.
model_bridge::FlowDiagramBuild convert_flowchart_view(const ViewRebuild& rebuild);
// The subtype and the arrow separation the view's properties and directive
// lines give.
void apply_flowchart_view_settings(FlowchartFamilyState& state, const ViewRebuild& rebuild);
// Seeded positions, into overrides, for the nodes new since the previous
// flowchart state; nothing without one.
void seed_new_flowchart_nodes(const diagram::DiagramGraph& graph, const ViewRebuild& rebuild,
                              diagram::layout::LayoutOverrides& overrides);

// Gives the edges the layout has no route for a simple route around the
// boxes, then routes box to box those still without one (self-loops, edges
// pinned to a port, empty routes); the routes it holds stay.
void route_missing_edges(const diagram::DiagramGraph& graph, const diagram::layout::LayoutConfig& config,
                         diagram::layout::LayoutResult& layout);

// Places every node, subgraph and stored route from the view's stored
// layout; frames without stored boxes fit their members, edges without a
// route go box to box. No engine runs.
void restore_flowchart_layout(FlowchartState& state, const ViewRebuild& rebuild,
                              const diagram::layout::LayoutConfig& config,
                              const diagram::layout::LayoutOverrides* converted);
// The view's stored positions and sizes laid over the state again, moved
// edges routed by the run's router; false only when that stage failed.
bool reapply_flowchart_geometry(FlowchartState& state, const ViewRebuild& rebuild, const ElementKeyFn& key_of);

}  // namespace app::detail
