#pragma once

// The three stages that take the active document's text to a laid-out
// diagram: reading, restoring stored layout, laying out.

#include <string>

#include "app/app_state.hpp"

namespace app {

// What the layout stage takes over from a stored layout.
struct LayoutRestoreRecord {
    bool restored = false;
};

// Reads the active document's source text, told by its path (Markdown and
// canonical YAML documents draw no diagram here), into the canonical slot
// and the document state's diagnostics.
void load_active_document(AppState& app, const std::string& path);

// Stored layout of the document in the open project; none is kept yet.
LayoutRestoreRecord restore_document_layout(AppState& app, const std::string& path);

// Builds the drawable diagram of the read document and lays it out with the
// engine the settings give its kind. A failed layout is recorded as the
// document's layout failure and leaves the diagram without geometry.
void layout_active_document(AppState& app, const LayoutRestoreRecord& restore);

// Local time as "YYYY-MM-DDTHH:MM:SS", the gantt charts' today.
std::string local_timestamp_now();

}  // namespace app
