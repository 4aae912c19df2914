#pragma once

// The three stages that take the active document's text to a laid-out
// diagram: reading, restoring stored layout, laying out.

#include <string>

#include "app/app_state.hpp"
#include "app/pipeline/build_context.hpp"
#include "app/reading/text_reading.hpp"
#include "diagram/layout/layout_overrides.hpp"

namespace app {

// What the layout stage takes over from a stored layout.
struct LayoutRestoreRecord {
    bool restored = false;
};

// Reads the active document's source text into the canonical slot, when it
// gives a model, and publishes its diagnostics. What the reading holds beside
// the model (graph, gantt chart, its own copy of the diagnostics) is handed back.
TextReading read_document_into_model(AppState& app, const std::string& path);

// Lays the graph out with the engine chosen for the active view, over the
// stored positions, with the context's services. Engine exceptions pass to
// the caller.
void lay_out_flowchart(AppState& app, FlowchartState& state, const diagram::layout::LayoutOverrides& overrides,
                       const pipeline::BuildContext& context);
// Measures with the context's metrics; today is the context's timestamp.
void lay_out_gantt(AppState& app, GanttState& state, const pipeline::BuildContext& context);

// Reads the active document's source text, told by its path (Markdown and
// canonical YAML documents draw no diagram here), into the canonical slot
// and the document state's diagnostics.
void load_active_document(AppState& app, const std::string& path);

// Stored layout of the document in the open project; none is kept yet.
LayoutRestoreRecord restore_document_layout(AppState& app, const std::string& path);
// Saves the manual layout of the document at path through the state's
// writer; true when none is kept.
bool save_manual_layout(AppState& app, const std::string& path);

// Builds the drawable diagram of the read document and lays it out with the
// engine the settings give its kind. A failed layout is recorded as the
// document's layout failure and leaves the diagram without geometry.
void layout_active_document(AppState& app, const LayoutRestoreRecord& restore);

}  // namespace app
