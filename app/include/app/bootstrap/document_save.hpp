#pragma once

// What is written when a document is saved, where it goes, what is kept
// after a write, and how a failed write is told to the user.

#include <cstdint>
#include <string>
#include <string_view>

#include "app/project/project_manifest.hpp"

namespace ui2 {
class UIContext;
}

namespace app {

struct AppState;

// Why the active document may not be edited now; the first that holds wins.
enum class EditBlockReason : std::int32_t {
    none = 0,
    operation_running = 1,  // an operation on the document has not finished
    cloud_conflict = 2,
    external_change = 3,    // an outside change of its file waits for review
    mutation_pending = 4,
};

EditBlockReason edit_block_reason(const AppState& app);
bool can_edit_active_document(const AppState& app);

// The editor's document is an image.
bool active_document_is_image(const AppState& app);

// The active document's model is read from its canonical YAML text at path
// and is in step with it.
bool is_canonical_model_path(const AppState& app, std::string_view path);

// The text a save of path writes: the model's canonical YAML when the model
// speaks for the document, kept in the user's own formatting while the
// model did not change since the last write; otherwise the editor's text.
std::string document_text_to_save(const AppState& app, std::string_view path);

// Writes text to path and, once written, records it as saved. True only
// when the write went through and, for an explicit save, the manual layout
// was saved too. A failed write is reported once per run of failed
// autosaves and every time otherwise.
bool save_document_text(AppState& app, const std::string& path, const std::string& text, bool autosave);

// An explicit save of the document at path.
bool save_document(AppState& app, const std::string& path);
// The save command: takes over a rebuild still waiting for the editor's
// text first, and puts the written text back into the editor when the save
// reformatted it.
bool save_document_and_sync_editor(AppState& app, ui2::UIContext* ui, const std::string& path);

// "Saving: ", "Saved: ", "Saved locally: " or "Save failed: " and the path.
std::string save_status_text(const AppState& app, std::string_view path);

// Puts 'Failed to save "<path>": <reason>' into the error notice.
void report_save_failure(AppState& app, std::string_view path);

// Takes the backend's records of finished writes.
void dispatch_completed_writes(AppState& app);

// For code that wrote the editor's document itself.
void note_document_written(AppState& app, std::string_view text);

// What project creation gives without a storage backend.
project::ValidatedManifest no_storage_backend_result();

}  // namespace app
