#include "app/bootstrap/autosave.hpp"

#include "app/app_state.hpp"
#include "app/bootstrap/document_save.hpp"
#include "app/edits/canonical_change.hpp"

namespace app {

namespace {

constexpr std::string_view kSavingPrefix = "Saving: ";

}  // namespace

void step_autosave(AppState& app, float dt) {
    refresh_save_status(app);
    AutosaveState& autosave = app.autosave;
    if (active_document_is_image(app) || active_document_in_read_only_area(app) || app.editor_document.path.empty()) {
        autosave.reset_timer();
        return;
    }
    // The timer keeps its count while a past version is shown.
    if (app.previewing_local_history) return;
    autosave.tick(app.editor_document.unsaved, dt);
    // A due write waits for the first frame in which editing is allowed.
    if (autosave.is_due() && can_edit_active_document(app)) {
        autosave_editor_document(app);
        autosave.reset_timer();
    }
}

bool autosave_editor_document(AppState& app) {
    const std::string path = app.editor_document.path;
    if (path.empty() || active_document_is_image(app) || app.previewing_local_history || !can_edit_active_document(app)) {
        return false;
    }
    const std::string text = document_text_to_save(app, path);
    if (app.autosave.differs_from_saved(text)) return save_document_text(app, path, text, true);
    // Already written: only the backend's word on it is new.
    if (!app.storage_backend) {
        app.editor_document.unsaved = false;
        return false;
    }
    const storage::CommitState state = app.storage_backend->commit_state(path);
    app.editor_document.unsaved = !storage::is_saved_state(state);
    if (state != storage::CommitState::failed) return false;
    // A failed write is tried again with the same text.
    app.autosave.forget_saved();
    return save_document_text(app, path, text, true);
}

void refresh_save_status(AppState& app) {
    const AutosaveState& autosave = app.autosave;
    if (!app.storage_backend || !app.editor_document.unsaved || !autosave.saved_known ||
        app.document_text.rebuild_pending) {
        return;
    }
    const storage::CommitState state = app.storage_backend->commit_state(app.active_path);
    if (state == storage::CommitState::pending) return;
    // Changes beyond the last write keep the mark.
    if (autosave.differs_from_saved(document_text_to_save(app, app.active_path))) return;
    if (storage::is_saved_state(state)) app.editor_document.unsaved = false;
    ui2::Value<std::string>* status = app.document_ui.status_text.get();
    if (status == nullptr) return;
    // A status that says anything else is left alone.
    if (status->peek() != std::string(kSavingPrefix) + app.active_path) return;
    status->set(save_status_text(app, app.active_path));
}

}  // namespace app
