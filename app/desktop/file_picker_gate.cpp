/*
 * Queues a save request and an open request, and shows their dialogs later, when pump runs.
 * pick_save and pick_open only store the request with its callback; pump takes each out of its
 * slot, fills in a start folder and hands it to a dialog function. The answer comes back through a
 * lambda that shares ownership of the request, so it may arrive after pump has returned. For a
 * save the bytes are written here and a status is reported; for an open the chosen path is passed
 * on. The program dialogs at the end build such dialog functions on the ui2 file dialog.
 */
#include "app/desktop/file_picker_gate.hpp"

#include <filesystem>
#include <string_view>

#include "app/app_state.hpp"
#include "app/export/export_file.hpp"
#include "ui2/components/file_dialog.hpp"
#include "util/text.hpp"

namespace app {

std::unique_ptr<IFilePickerGate> make_null_file_picker_gate() { return std::make_unique<NullFilePickerGate>(); }

void DesktopFilePickerGate::pick_save(AppState&, ui2::UIContext&, const FilePickerSaveRequest& request,
                                      FilePickerSaveCallback callback) {
    // The slot holds one request: a second pick_save before the next pump replaces the first,
    // whose callback then never runs.
    pending_ = PendingSave{request, std::move(callback)};
}

void DesktopFilePickerGate::pick_open(AppState&, ui2::UIContext&, const FilePickerRequest& request,
                                      FilePickerOpenCallback callback) {
    pending_open_ = PendingOpen{request, std::move(callback)};
}

void DesktopFilePickerGate::pump_open(AppState& app, ui2::UIContext& ui) {
    if (!pending_open_) return;
    // Shared ownership keeps the request and its callback alive until the dialog answers.
    auto pending = std::make_shared<PendingOpen>(std::move(*pending_open_));
    pending_open_.reset();
    if (!open_dialog_) return;
    FilePickerRequest shown = pending->request;
    if (shown.start_folder.empty()) shown.start_folder = default_dialog_folder(app.active_path, app.project_root);
    open_dialog_(app, ui, shown, [pending](const std::optional<std::string>& path) {
        // A cancelled open calls nothing back, so the callback only ever sees a non-empty path.
        if (!path || path->empty() || !pending->callback) return;
        // Moved out and cleared before the call, so a second answer, even one made from inside the
        // callback, finds nothing to run.
        const FilePickerOpenCallback callback = std::move(pending->callback);
        pending->callback = nullptr;
        callback(*path);
    });
}

void DesktopFilePickerGate::pump(AppState& app, ui2::UIContext& ui) {
    pump_open(app, ui);
    if (!pending_) return;
    // Taken out first: the dialog may queue the next request.
    auto pending = std::make_shared<PendingSave>(std::move(*pending_));
    pending_.reset();
    if (!dialog_) {
        if (pending->callback) {
            pending->callback({FilePickerSaveStatus::failed, {}, "no save dialog is available"});
        }
        return;
    }
    SaveDialogRequest shown;
    shown.start_folder = pending->request.start_folder.empty()
                             ? default_dialog_folder(app.active_path, app.project_root)
                             : pending->request.start_folder;
    shown.file_name = pending->request.suggested_name;
    dialog_(app, ui, shown, [pending](const std::optional<std::string>& path) {
        FilePickerSaveResult result;
        if (!path || path->empty()) {
            result.status = FilePickerSaveStatus::cancelled;
        } else {
            const FilePickerSaveRequest& request = pending->request;
            // A view, not a copy: the bytes belong to pending, which this lambda keeps alive
            // during the write.
            const std::string_view bytes(reinterpret_cast<const char*>(request.bytes.data()), request.bytes.size());
            // An empty error string means the write succeeded; only then does the result carry a
            // path.
            result.error = export_utils::write_export_file(*path, bytes, request.source_path);
            result.status = result.error.empty() ? FilePickerSaveStatus::saved : FilePickerSaveStatus::failed;
            if (result.error.empty()) result.path = *path;
        }
        if (pending->callback) {
            const FilePickerSaveCallback callback = std::move(pending->callback);
            pending->callback = nullptr;
            callback(result);
        }
    });
}

namespace {

// Answered once, whichever way the dialog ends (or fails to open).
void show_file_dialog(ui2::UIContext& ui, ui2::fs::IFileSystem& files, const ui2::FileDialogConfig& config,
                      SaveDialogAnswer answer) {
    // Both dialog callbacks hold copies of give, and the copies share this one slot, so the first
    // answer empties it for the other.
    auto once = std::make_shared<SaveDialogAnswer>(std::move(answer));
    const auto give = [once](const std::optional<std::string>& path) {
        if (!*once) return;
        const SaveDialogAnswer answer = std::move(*once);
        *once = nullptr;
        answer(path);
    };
    ui2::FileDialogCallbacks callbacks;
    callbacks.on_select = [give](const std::string& path) { give(path); };
    callbacks.on_cancel = [give] { give(std::nullopt); };
    // An id of 0 is taken as a dialog that did not open. It answers like a cancel, so the caller
    // is not left waiting.
    if (ui2::open_file_dialog(ui, files, config, std::move(callbacks)) == 0) give(std::nullopt);
}

}  // namespace

ShowSaveDialog program_save_dialog(ui2::fs::IFileSystem& files) {
    // The file system is captured by reference and must outlive the returned function.
    return [&files](AppState&, ui2::UIContext& ui, const SaveDialogRequest& request, SaveDialogAnswer answer) {
        ui2::FileDialogConfig config;
        config.mode = ui2::FileDialogMode::Save;
        config.start_dir = request.start_folder;
        config.default_name = request.file_name;
        // The suggested name decides the only filter: "chart.svg" gives the label "SVG files" with
        // the pattern ".svg", and a name without an extension gives no filter.
        const std::string extension = std::filesystem::path(request.file_name).extension().string();
        if (!extension.empty()) {
            std::string kind = extension.substr(1);
            for (char& c : kind) c = util::ascii_upper(c);
            config.filters.push_back({kind + " files", extension});
        }
        show_file_dialog(ui, files, config, std::move(answer));
    };
}

ShowOpenDialog program_open_dialog(ui2::fs::IFileSystem& files) {
    return [&files](AppState&, ui2::UIContext& ui, const FilePickerRequest& request, SaveDialogAnswer answer) {
        ui2::FileDialogConfig config;
        config.mode = request.mode == FilePickerRequest::Mode::choose_folder ? ui2::FileDialogMode::SelectFolder
                                                                             : ui2::FileDialogMode::Open;
        config.start_dir = request.start_folder;
        config.default_name = request.default_name;
        for (const FilePickerFilter& filter : request.filters) {
            // The "*" of a request becomes an empty pattern; others, such as ".mmd", go through
            // unchanged.
            config.filters.push_back({filter.label, filter.pattern == "*" ? std::string() : filter.pattern});
        }
        show_file_dialog(ui, files, config, std::move(answer));
    };
}

// The folder of the document wins: "/home/a/x.mmd" gives "/home/a". An empty or relative document
// path gives open_folder, which may itself be empty.
std::string default_dialog_folder(const std::string& document_path, const std::string& open_folder) {
    const std::filesystem::path path(document_path);
    if (!document_path.empty() && path.is_absolute() && !path.parent_path().empty()) {
        return path.parent_path().string();
    }
    return open_folder;
}

}  // namespace app
