#pragma once

// The application's save picker: a feature queues one request with its
// callback, the gate shows the dialog on a later frame and writes the bytes
// to the chosen path.

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace ui2 {
class UIContext;
namespace fs {
class IFileSystem;
}
}

namespace app {

struct AppState;

struct FilePickerSaveRequest {
    std::vector<std::uint8_t> bytes;  // the whole file
    std::string suggested_name;
    std::string extension;     // with its dot; carried along
    std::string start_folder;  // empty: the default start folder
    std::string source_path;   // never overwritten by the save
};

// 1 is a success no gate gives; readers take it as saved.
enum class FilePickerSaveStatus : std::int32_t { saved = 0, saved_other = 1, cancelled = 2, failed = 3 };

struct FilePickerSaveResult {
    FilePickerSaveStatus status = FilePickerSaveStatus::cancelled;
    std::string path;   // when saved
    std::string error;  // when failed
};

using FilePickerSaveCallback = std::function<void(const FilePickerSaveResult&)>;

struct FilePickerFilter {
    std::string label;
    std::string pattern;  // ".zip", or "*" for every file
};

// What an open picker is asked.
struct FilePickerRequest {
    enum class Mode : std::int32_t { open_file = 0, choose_folder = 2 };

    std::vector<FilePickerFilter> filters;
    std::string start_folder;  // empty: the default start folder
    std::string default_name;
    Mode mode = Mode::open_file;
};

// Called with the chosen path; not called when the user cancels.
using FilePickerOpenCallback = std::function<void(const std::string&)>;

class IFilePickerGate {
public:
    virtual ~IFilePickerGate() = default;
    virtual bool is_available() const = 0;
    // Queues the request; the callback runs at most once, on the UI thread.
    virtual void pick_save(AppState& app, ui2::UIContext& ui, const FilePickerSaveRequest& request,
                           FilePickerSaveCallback callback) = 0;
    // Queues an open picker; the callback runs at most once, on the UI thread.
    virtual void pick_open(AppState& app, ui2::UIContext& ui, const FilePickerRequest& request,
                           FilePickerOpenCallback callback) = 0;
    // Once per frame: shows the waiting request.
    virtual void pump(AppState& app, ui2::UIContext& ui) = 0;
};

// No picker: requests are dropped.
class NullFilePickerGate final : public IFilePickerGate {
public:
    bool is_available() const override { return false; }
    void pick_save(AppState&, ui2::UIContext&, const FilePickerSaveRequest&, FilePickerSaveCallback) override {}
    void pick_open(AppState&, ui2::UIContext&, const FilePickerRequest&, FilePickerOpenCallback) override {}
    void pump(AppState&, ui2::UIContext&) override {}
};

std::unique_ptr<IFilePickerGate> make_null_file_picker_gate();

// What the save dialog is asked: where to start, the name to offer.
struct SaveDialogRequest {
    std::string start_folder;
    std::string file_name;
};

// The save dialog: shows the request and answers once, with the chosen path
// or none when the user cancelled.
using SaveDialogAnswer = std::function<void(const std::optional<std::string>& path)>;
using ShowSaveDialog = std::function<void(AppState&, ui2::UIContext&, const SaveDialogRequest&, SaveDialogAnswer)>;

// The program's own Save dialog over the file system (which must outlive
// it), offering the request's name and a filter of its extension; the
// dialog asks before it overwrites.
ShowSaveDialog program_save_dialog(ui2::fs::IFileSystem& files);

// The open dialog: shows the request and answers once, with the chosen path
// or none when the user cancelled.
using ShowOpenDialog =
    std::function<void(AppState&, ui2::UIContext&, const FilePickerRequest&, SaveDialogAnswer)>;
ShowOpenDialog program_open_dialog(ui2::fs::IFileSystem& files);

// The window's gate. A newer request replaces one not shown yet, whose
// callback is dropped uncalled.
class DesktopFilePickerGate final : public IFilePickerGate {
public:
    DesktopFilePickerGate() = default;
    explicit DesktopFilePickerGate(ShowSaveDialog dialog) : dialog_(std::move(dialog)) {}

    void set_save_dialog(ShowSaveDialog dialog) { dialog_ = std::move(dialog); }
    void set_open_dialog(ShowOpenDialog dialog) { open_dialog_ = std::move(dialog); }

    bool is_available() const override { return true; }
    void pick_save(AppState& app, ui2::UIContext& ui, const FilePickerSaveRequest& request,
                   FilePickerSaveCallback callback) override;
    void pick_open(AppState& app, ui2::UIContext& ui, const FilePickerRequest& request,
                   FilePickerOpenCallback callback) override;
    // Without a dialog a waiting save fails with a message and a waiting
    // open picker is dropped.
    void pump(AppState& app, ui2::UIContext& ui) override;

    bool has_pending() const noexcept { return pending_.has_value() || pending_open_.has_value(); }

private:
    struct PendingSave {
        FilePickerSaveRequest request;
        FilePickerSaveCallback callback;
    };
    struct PendingOpen {
        FilePickerRequest request;
        FilePickerOpenCallback callback;
    };
    void pump_open(AppState& app, ui2::UIContext& ui);

    std::optional<PendingSave> pending_;
    std::optional<PendingOpen> pending_open_;
    ShowSaveDialog dialog_;
    ShowOpenDialog open_dialog_;
};

// The folder a dialog starts in: the document's folder when its path is
// absolute and has one, else the open folder (possibly empty).
std::string default_dialog_folder(const std::string& document_path, const std::string& open_folder);

}  // namespace app
