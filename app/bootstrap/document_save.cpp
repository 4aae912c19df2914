/*
 * Chooses the text a save writes, passes it to the storage backend or to the local disk, and
 * brings the saved baseline, the unsaved flag and the change watcher in line with the outcome. A
 * manual save goes from save_document, which picks the text, to save_document_text, which writes
 * it and then the manual layout. save_document_and_sync_editor wraps that path: it flushes a
 * pending rebuild first and copies the written text into the editor last. AutosaveState keeps the
 * text last known to be saved, and the comparisons that pick a text or look for changes run
 * against it.
 */
#include "app/bootstrap/document_save.hpp"

#include <utility>
#include <variant>

#include "app/app_state.hpp"
#include "app/pipeline/document_stages.hpp"
#include "app/pipeline/status_location.hpp"
#include "app/printing/canonical_print.hpp"
#include "app/project/local_document.hpp"
#include "model/canonical_yaml.hpp"
#include "util/write_file_atomic.hpp"

namespace app {

namespace {

using storage::CommitState;

constexpr std::string_view kFallbackReason = "storage refused the write.";
constexpr std::string_view kLayoutNotSaved = "Diagram text saved. Could not save its manual layout: ";

// All three conditions matter: canonical_yaml_or_text dereferences the document without a test of
// its own, so its callers must have passed this check first.
bool model_in_step(const AppState& app) {
    return app.canonical.has_model && app.canonical.document && !app.document_status.yaml_unreadable;
}

// The model speaks for the document at path.
bool model_writes_document(const AppState& app, std::string_view path) {
    // Diagnostics count here but not in is_canonical_model_path. A YAML document with diagnostics
    // is therefore saved as typed, while it still falls under the rule against empty canonical
    // text.
    return model_in_step(app) && is_yaml_path(path) && app.document_status.diagnostics.empty();
}

// The model's canonical YAML; the editor's text when the model cannot be
// written, so a refused write never saves an empty document.
std::string canonical_yaml_or_text(const AppState& app) {
    model::CanonicalWriteResult written = model::write_canonical_yaml(*app.canonical.document);
    if (!written.ok) return app.document_text.text;
    return std::move(written.text);
}

// Until a save is known, saved_text says nothing about storage, so even an equal text does not
// count as saved.
bool text_equals_saved(const AutosaveState& autosave, std::string_view text) {
    return autosave.saved_known && text == autosave.saved_text;
}

// Hands the text to the backend, or writes the file itself without one.
bool write_document(AppState& app, const std::string& path, const std::string& text, bool canonical) {
    // True from the backend means only that it took the text. The write may still be pending or
    // fail, which is why save_document_text asks for the commit state afterwards.
    if (app.storage_backend) return app.storage_backend->write_file(path, text);
    if (canonical) return util::write_file_atomic(path, text, util::FileModePolicy::keep).ok;
    return project::write_local_document(path, text);
}

// Autosave failures in a row raise one notice, until a successful write clears failure_reported. A
// manual save reports each time.
void report_failure_once(AppState& app, std::string_view path, bool autosave) {
    if (autosave && app.autosave.failure_reported) return;
    report_save_failure(app, path);
}

void show_status(AppState& app, std::string text) {
    if (app.document_ui.status_text) app.document_ui.status_text->set(std::move(text));
}

// What a written text changes: the saved baseline, the editor's path, the
// watcher's hash, so the application's own write never reads as an
// outside change.
void record_written_text(AppState& app, const std::string& path, const std::string& text) {
    dispatch_completed_writes(app);
    app.autosave.remember_saved(text);
    app.autosave.failure_reported = false;
    app.editor_document.path = path;
    app.active_path = path;
    // Without a backend the write is already finished here. With one it may still be pending, and
    // the document then stays marked unsaved although the baseline already holds the new text.
    const bool settled = !app.storage_backend || storage::is_saved_state(app.storage_backend->commit_state(path));
    app.editor_document.unsaved = !settled;
    ExternalChangeWatcher& watcher = app.change_watcher;
    if (watcher.path().empty() || watcher.path() == path) {
        // Only the hash is replaced, not the stored write time. The next poll sees a newer time,
        // reads the file, finds the same hash and reports no change.
        watcher.note_own_write(text);
    } else {
        watcher.watch(path, text);  // saved under a new path
    }
}

}  // namespace

// The hash, the text and the flag describe one save and have to change together, because
// differs_from_saved consults all three.
void AutosaveState::remember_saved(std::string_view text) {
    saved_hash = fnv1a32(text);
    saved_text.assign(text);
    saved_known = true;
}

bool AutosaveState::differs_from_saved(std::string_view text) const noexcept {
    if (!saved_known) return true;
    // The hash is compared first, and the full comparison at the end settles the case of two
    // different texts with equal hashes.
    return fnv1a32(text) != saved_hash || text.size() != saved_text.size() || text != saved_text;
}

// Once armed, the timer ignores start. The arming tick counts its own time too: tick(true, 0.5)
// followed by tick(false, 0.25) leaves 0.75 seconds.
void AutosaveState::tick(bool start, float dt) noexcept {
    if (armed) {
        seconds += dt;
    } else if (start) {
        armed = true;
        seconds = dt;
    }
}

bool active_document_is_image(const AppState& app) {
    return std::holds_alternative<ImageState>(app.diagram_state);
}

EditBlockReason edit_block_reason(const AppState& app) {
    // No cloud conflicts are kept and no outside change waits in a dialog
    // yet; a running document mutation blocks every path.
    if (document_mutation_busy(app)) return EditBlockReason::mutation_pending;
    return EditBlockReason::none;
}

bool can_edit_active_document(const AppState& app) { return edit_block_reason(app) == EditBlockReason::none; }

bool is_canonical_model_path(const AppState& app, std::string_view path) {
    return model_in_step(app) && is_yaml_path(path);
}

// Gives the editor's text unless the model may write this path. The model's YAML is used when the
// editor is unsaved or its text has left the baseline. Otherwise the saved text is read and
// written again, and if that yields the same YAML, the saved text is returned byte for byte; a
// file that differs from the canonical form only in spacing thus stays as it is.
std::string document_text_to_save(const AppState& app, std::string_view path) {
    if (!model_writes_document(app, path)) return app.document_text.text;
    std::string yaml = canonical_yaml_or_text(app);
    if (app.editor_document.unsaved) return yaml;
    const AutosaveState& autosave = app.autosave;
    if (!text_equals_saved(autosave, app.document_text.text)) return yaml;
    if (yaml == autosave.saved_text) return yaml;
    // The user's own formatting of an unchanged model is kept.
    model::CanonicalReadResult reread = model::read_canonical_yaml(autosave.saved_text);
    if (!reread.ok) return yaml;
    const model::CanonicalWriteResult rewritten = model::write_canonical_yaml(reread.document);
    if (rewritten.ok && rewritten.text == yaml) return autosave.saved_text;
    return yaml;
}

bool save_document_text(AppState& app, const std::string& path, const std::string& text, bool autosave) {
    const bool canonical = is_canonical_model_path(app, path);
    // Refused without a notice and before anything is written, so the stored document and the
    // baseline stay as they were.
    if (canonical && text.empty()) return false;
    if (!write_document(app, path, text, canonical)) {
        report_failure_once(app, path, autosave);
        return false;
    }
    if (app.storage_backend && app.storage_backend->commit_state(path) == CommitState::failed) {
        // Refused after taking the text: nothing counts as written.
        dispatch_completed_writes(app);
        app.editor_document.unsaved = true;
        app.autosave.forget_saved();
        show_status(app, save_status_text(app, path));
        report_failure_once(app, path, autosave);
        return false;
    }
    record_written_text(app, path, text);
    // An autosave never writes the manual layout.
    if (!autosave && !save_manual_layout(app, path)) {
        app.error_notice.text = std::string(kLayoutNotSaved) + path;
        return false;
    }
    return true;
}

bool save_document(AppState& app, const std::string& path) {
    if (path.empty() || active_document_is_image(app) || app.previewing_local_history || !can_edit_active_document(app)) {
        return false;
    }
    // A manual save writes the model's canonical YAML directly, without the step that keeps the
    // user's formatting. When the condition is false, document_text_to_save takes its first exit
    // and returns the editor's text.
    std::string text = model_writes_document(app, path) ? canonical_yaml_or_text(app) : document_text_to_save(app, path);
    return save_document_text(app, path, text, false);
}

bool save_document_and_sync_editor(AppState& app, ui2::UIContext* ui, const std::string& path) {
    if (path.empty() || active_document_is_image(app) || app.previewing_local_history || !can_edit_active_document(app)) {
        return false;
    }
    // Typed text that still waits for its rebuild would otherwise be missing from the model whose
    // YAML is about to be written.
    flush_pending_rebuild(app, ui);
    if (!save_document(app, path)) return false;
    // The editor shows what was written.
    if (is_canonical_model_path(app, path) && app.autosave.saved_text != app.document_text.text) {
        app.document_text.text = app.autosave.saved_text;
    }
    return true;
}

// Without a backend a path counts as committed and reads "Saved: ". The local-only wording needs
// both a backend and a committed state.
std::string save_status_text(const AppState& app, std::string_view path) {
    std::string text;
    const CommitState state = app.storage_backend ? app.storage_backend->commit_state(path) : CommitState::committed;
    if (state == CommitState::pending) {
        text = "Saving: ";
    } else if (state == CommitState::failed) {
        text = "Save failed: ";
    } else if (state == CommitState::committed && app.storage_backend && app.storage_backend->is_local_only(path)) {
        text = "Saved locally: ";
    } else {
        text = "Saved: ";
    }
    text.append(path);
    return text;
}

// Sets failure_reported for manual saves as well, so an autosave that fails right after one stays
// quiet. With no backend, a.yaml gives: Failed to save "a.yaml": storage refused the write.
void report_save_failure(AppState& app, std::string_view path) {
    app.autosave.failure_reported = true;
    std::string reason = app.storage_backend ? app.storage_backend->last_error() : std::string();
    if (reason.empty()) reason = kFallbackReason;
    std::string text = "Failed to save \"";
    text.append(path);
    text.append("\": ");
    text.append(reason);
    app.error_notice.text = std::move(text);
}

void dispatch_completed_writes(AppState& app) {
    // Nothing listens for finished writes yet; taking them keeps the
    // backend's list from growing.
    if (app.storage_backend) app.storage_backend->take_write_records();
}

// Moves the baseline only. Unlike record_written_text it leaves the editor's path, the unsaved
// flag and the watcher alone.
void note_document_written(AppState& app, std::string_view text) {
    dispatch_completed_writes(app);
    app.autosave.remember_saved(text);
    app.autosave.failure_reported = false;
}

project::ValidatedManifest no_storage_backend_result() {
    project::ValidatedManifest result;
    result.message = "no storage backend";
    return result;
}

}  // namespace app
