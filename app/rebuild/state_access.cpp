/*
 * Gives typed access to the diagram state held by the application. Each accessor returns a pointer
 * into the variant when it holds that type and null otherwise, so callers can test and use it in
 * one step. The pointers own nothing, and they become invalid once the variant switches to another
 * type.
 */
#include "app/rebuild/state_access.hpp"

#include <variant>

namespace app {

FlowchartFamilyState* active_flowchart_state(AppState& app) noexcept {
    return std::get_if<FlowchartFamilyState>(&app.diagram_state);
}
const FlowchartFamilyState* active_flowchart_state(const AppState& app) noexcept {
    return std::get_if<FlowchartFamilyState>(&app.diagram_state);
}
ClassState* active_class_state(AppState& app) noexcept { return std::get_if<ClassState>(&app.diagram_state); }
const ClassState* active_class_state(const AppState& app) noexcept {
    return std::get_if<ClassState>(&app.diagram_state);
}
StateDiagramState* active_state_diagram_state(AppState& app) noexcept {
    return std::get_if<StateDiagramState>(&app.diagram_state);
}
const StateDiagramState* active_state_diagram_state(const AppState& app) noexcept {
    return std::get_if<StateDiagramState>(&app.diagram_state);
}
ErState* active_er_state(AppState& app) noexcept { return std::get_if<ErState>(&app.diagram_state); }
const ErState* active_er_state(const AppState& app) noexcept { return std::get_if<ErState>(&app.diagram_state); }
GanttState* active_gantt_state(AppState& app) noexcept { return std::get_if<GanttState>(&app.diagram_state); }
const GanttState* active_gantt_state(const AppState& app) noexcept {
    return std::get_if<GanttState>(&app.diagram_state);
}
C4State* active_c4_state(AppState& app) noexcept { return std::get_if<C4State>(&app.diagram_state); }
const C4State* active_c4_state(const AppState& app) noexcept { return std::get_if<C4State>(&app.diagram_state); }

// Tells whether a node merely stands in for a subgraph of the same name. If the graph has both a
// node and a subgraph named "Group", the node is the proxy. An unnamed node is not one.
bool is_proxy_node(const diagram::DiagramGraph& graph, const diagram::DiagramNode& node) noexcept {
    return !node.name.empty() && graph.has_subgraph_named(node.name);
}

}  // namespace app
