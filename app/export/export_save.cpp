/*
 * Hands exported bytes to the app's file picker and reports the outcome in the status text.
 * Without a file picker the request is dropped with no message.
 */
#include "app/export/export_save.hpp"

#include <filesystem>

#include "app/app_state.hpp"
#include "app/desktop/file_picker_gate.hpp"

namespace app {

void request_export_save(AppState& app, ui2::UIContext& ui, ExportSaveRequest request) {
    if (!app.file_picker) return;
    FilePickerSaveRequest save;
    save.bytes = std::move(request.bytes);
    // Taken before suggested_name is moved from below; "plan.svg" gives ".svg".
    save.extension = std::filesystem::path(request.suggested_name).extension().string();
    save.suggested_name = std::move(request.suggested_name);
    save.start_folder = std::move(request.start_folder);
    save.source_path = request.source_path.empty() ? app.active_path : std::move(request.source_path);
    // The callback holds this raw pointer, so the status value must outlive the pick; a cancelled
    // pick leaves its text alone.
    ui2::Value<std::string>* shown = app.document_ui.status_text.get();
    app.file_picker->pick_save(app, ui, save, [shown](const FilePickerSaveResult& result) {
        if (shown == nullptr) return;
        switch (result.status) {
            case FilePickerSaveStatus::saved:
            case FilePickerSaveStatus::saved_other: shown->set("Exported: " + result.path); break;
            case FilePickerSaveStatus::failed: shown->set("Export failed: " + result.error); break;
            case FilePickerSaveStatus::cancelled: break;
        }
    });
}

}  // namespace app
