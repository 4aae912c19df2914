#pragma once

// The three stages that take the active document's text to a laid-out
// diagram: reading, restoring stored layout, laying out.

#include <string>

#include "app/app_state.hpp"
#include "app/pipeline/build_context.hpp"
#include "app/reading/text_reading.hpp"
#include "app/rebuild/view_rebuild.hpp"

namespace app {

// What the layout stage takes over from a stored layout.
struct LayoutRestoreRecord {
    bool restored = false;
};

// Reads the active document's source text into the canonical slot, when it
// gives a model, and publishes its diagnostics. What the reading holds beside
// the model (graph, gantt chart, its own copy of the diagnostics) is handed back.
TextReading read_document_into_model(AppState& app, const std::string& path);

// Measures with the context's metrics; today is the context's timestamp.
void lay_out_gantt(AppState& app, GanttState& state, const pipeline::BuildContext& context);

// Reads the active document's source text, told by its path (Markdown
// documents draw no diagram; canonical YAML is read as the model itself),
// into the canonical slot and the document state's diagnostics. Only a
// gantt chart, which has no canonical model, gets its diagram state here.
void load_active_document(AppState& app, const std::string& path);

// Whether the active view's stored layout places every element and routes
// every relationship, so that the layout restores it.
LayoutRestoreRecord restore_document_layout(AppState& app, const std::string& path);
// Saves the manual layout of the document at path through the state's
// writer; true when none is kept.
bool save_manual_layout(AppState& app, const std::string& path);

// The one road from the model to what the canvas draws and export writes:
// the active canonical view rebuilt and laid out with the engine its choice
// gives and the kind's edge router, the stored geometry over it (restored
// outright when the record says so); a gantt chart with its own layout.
// previous is the view's state before, for seeding new nodes and for the
// geometry-only mode. A failed layout is recorded as the document's layout
// failure and leaves no diagram.
void layout_active_document(AppState& app, const LayoutRestoreRecord& restore, const DiagramState* previous = nullptr,
                            ViewRebuildMode mode = ViewRebuildMode::full);

}  // namespace app
