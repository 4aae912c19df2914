#pragma once

// The active diagram state as the alternative of one type; null when the
// state holds another, and for a valueless state.

#include "app/app_state.hpp"

namespace app {

FlowchartFamilyState* active_flowchart_state(AppState& app) noexcept;
const FlowchartFamilyState* active_flowchart_state(const AppState& app) noexcept;
ClassState* active_class_state(AppState& app) noexcept;
const ClassState* active_class_state(const AppState& app) noexcept;
StateDiagramState* active_state_diagram_state(AppState& app) noexcept;
const StateDiagramState* active_state_diagram_state(const AppState& app) noexcept;
ErState* active_er_state(AppState& app) noexcept;
const ErState* active_er_state(const AppState& app) noexcept;
GanttState* active_gantt_state(AppState& app) noexcept;
const GanttState* active_gantt_state(const AppState& app) noexcept;
C4State* active_c4_state(AppState& app) noexcept;
const C4State* active_c4_state(const AppState& app) noexcept;

// A node that stands for the subgraph of its name.
bool is_proxy_node(const diagram::DiagramGraph& graph, const diagram::DiagramNode& node) noexcept;

}  // namespace app
