#pragma once

// The one status line shown for the active diagram, and small view-state
// questions the rebuild and the canvas share.

#include <string>
#include <string_view>

#include "app/app_state.hpp"
#include "model/fields/resolved_view.hpp"

namespace app {

// Stores and notifies only when the text differs from the shown one.
void set_status_text(AppState& app, std::string text);
// Assigns (and notifies the readers) only a text that differs.
void set_status_text_if_changed(AppState& app, const std::string& text);
// "<kind's display name>: <summary>".
void set_kind_status(AppState& app, diagram::DiagramType kind, std::string_view summary);
// The summary of the diagram state's kind of diagram, or the fallback when
// the state has none (no diagram, Markdown, an image, a mixed view, a
// valueless state).
void set_diagram_summary_status(AppState& app, diagram::DiagramType kind, std::string fallback);
void refresh_status_line(AppState& app);
// "Canonical: N elements, M relationships" when there is no diagram to sum up.
void build_canonical_summary(AppState& app, const std::string& view_id, const model::ResolvedView& view);

// The kind of the text the editor shows, told by its path and first lines.
diagram::DiagramType current_diagram_kind(const AppState& app);
// The kind a view of the canonical model is drawn as.
diagram::DiagramType diagram_kind_of_view(model::ViewType type) noexcept;
// The same, told apart further by the view's PlantUML subtype.
diagram::DiagramType diagram_kind_of_block(const model::ResolvedView& view);

// The counts after the colon of the status line, one function per state
// type: "5 nodes, 4 edges" (proxies not counted), "3 classes, 2 relations",
// "5 states, 6 transitions", "4 entities, 3 relations", "2 sections, 7
// tasks"; a C4 state's text follows its kind.
std::string flowchart_summary(const FlowchartState& state);
std::string class_diagram_summary(const ClassState& state);
std::string state_diagram_summary(const StateDiagramState& state);
std::string er_diagram_summary(const ErState& state);
std::string gantt_summary(const GanttState& state);
std::string c4_diagram_summary(const C4State& state);

bool is_c4_view_type(model::ViewType type) noexcept;
// The graph of the diagram state, for the kinds drawn from one; null for
// the others and for a valueless state.
FlowchartState* graph_state_part(AppState& app);

}  // namespace app
