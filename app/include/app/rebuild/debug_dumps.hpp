#pragma once

// The layout debug report of the active diagram: built on demand for the
// graph-based types, kept in the state's slot while live mode is on, and
// printed as text.

#include <cstdio>
#include <optional>

#include "app/app_state.hpp"
#include "diagram/layout/layout_debug_report.hpp"

namespace app {

// The report of a laid-out graph part: its graph and drawn layout, with the
// layers its layered engine left (-1 for a node without one).
diagram::layout::LayoutDebugReport layout_debug_report_of(const FlowchartState& part);

// A report of the active diagram when it is of the function's type and
// laid out (a graph with nodes; for the other three a node index), with
// engine and file left empty; nothing otherwise.
std::optional<diagram::layout::LayoutDebugReport> flowchart_layout_debug_report(const AppState& app);
std::optional<diagram::layout::LayoutDebugReport> class_layout_debug_report(const AppState& app);
std::optional<diagram::layout::LayoutDebugReport> state_diagram_layout_debug_report(const AppState& app);
std::optional<diagram::layout::LayoutDebugReport> er_layout_debug_report(const AppState& app);

// Moves the view generation on and puts the active diagram's report, with
// the engine that laid it out and the document's file name, in the slot
// (emptied when there is none). A valueless state throws
// std::bad_variant_access.
void refresh_layout_debug_report(AppState& app);
// The refresh, only while live mode is on; after rebuilds and geometry updates.
void refresh_live_layout_debug_report(AppState& app);
// Turning live mode on fills the slot at once; turning it off empties it.
void toggle_layout_debug_live(AppState& app);
// Writes the slot's report (refreshed first when empty) and a line break;
// nothing when there is none. Outside live mode the slot is emptied after.
void print_layout_debug_report(AppState& app, std::FILE* out = stderr);

}  // namespace app
