/*
 * Carries out requests that other code has left in app.modals, once per call of
 * process_pending_requests. A request is taken with std::exchange, which clears it before the work
 * starts, so a failed one is not repeated on the next call. Opening and archive export wait while
 * a document mutation is busy. The file also builds the save request for a project archive and
 * toggles task items in text.
 */
#include "app/bootstrap/pending_requests.hpp"

#include <filesystem>
#include <utility>

#include "app/bootstrap/frame_work.hpp"
#include "app/bootstrap/window_main.hpp"
#include "app/canvas/inline_edit.hpp"
#include "app/export/project_archive.hpp"
#include "app/pipeline/status_line.hpp"
#include "app/pipeline/status_location.hpp"
#include "app/project/project_root.hpp"
#include "app/project/store_write_transaction.hpp"
#include "app/shell/application_menu.hpp"
#include "ui2/runtime/ui_system_input.hpp"

namespace app {

namespace {

namespace fs = std::filesystem;

void open_requested(AppState& app, ui2::UIContext& ui) {
    // Returns before anything is taken, so both requests stay queued until the document is free.
    if (document_mutation_busy(app)) return;
    // The folder goes first, so a document requested along with it is opened after the project
    // root has been handled.
    if (std::optional<std::string> folder = std::exchange(app.modals.open_folder, std::nullopt)) {
        open_project_root(app, *folder);
    }
    if (std::optional<std::string> path = std::exchange(app.modals.open_document, std::nullopt)) {
        bootstrap::open_document(app, ui, *path);
    }
}

void export_project_archive(AppState& app, ui2::UIContext& ui) {
    if (app.project_root.empty()) return;
    if (!app.storage_backend) {
        set_status_text_if_changed(app, "Project export failed: no storage backend");
        return;
    }
    export_utils::ProjectArchiveResult archive =
        export_utils::build_project_archive(project::make_project_file_store(app.project_root));
    if (!archive.ok) {
        set_status_text_if_changed(app, "Project export failed: " + archive.error);
        return;
    }
    request_export_save(app, ui,
                        project_archive_save_request(app.project_root, app.workspace_root, std::move(archive.bytes)));
}

// Matches lines such as "- [ ] " or "* [x] " from their first character, so an indented item does
// not count. The size check must come first because it guards the fixed indexes.
bool is_task_item(std::string_view line) {
    return line.size() >= 6 && (line[0] == '-' || line[0] == '*') && line[1] == ' ' && line[2] == '[' &&
           (line[3] == ' ' || line[3] == 'x' || line[3] == 'X') && line[4] == ']' && line[5] == ' ';
}

}  // namespace

void process_pending_requests(AppState& app, ui2::UIContext& ui, ui2::UIInput& input, const FrameServices&,
                              MainLoopState&) {
    open_requested(app, ui);
    open_requested_application_menu(ui, app);
    if (std::exchange(app.modals.leave_project, false)) {
        set_status_text_if_changed(app, "Leaving the project is not available in this build");
    }
    if (!document_mutation_busy(app)) {
        if (app.file_picker) app.file_picker->pump(app, ui);
        // Taken only inside this branch; while the document is busy the flag stays set for a later
        // call.
        if (std::exchange(app.modals.archive_export, false)) export_project_archive(app, ui);
    }
    // The request is used up either way, but focus that has since moved to another element is left
    // alone.
    if (const std::uint32_t blur = std::exchange(app.modals.blur, 0u); blur != 0 && input.focused_element() == blur) {
        input.blur(ui);
    }
    take_canvas_edit_requests(app, ui, input);
}

ExportSaveRequest project_archive_save_request(std::string_view project_root, std::string_view workspace_root,
                                               std::vector<std::uint8_t> bytes) {
    ExportSaveRequest request;
    request.bytes = std::move(bytes);
    request.suggested_name = export_utils::default_project_archive_name(project_root);
    request.mime_type = "application/zip";
    fs::path root(project_root);
    // A trailing slash leaves the path without a file name, and its parent is then the same
    // folder: "/a/b/" becomes "/a/b", so the start folder is "/a". For "/" the parent equals the
    // root itself, and the workspace root is used instead.
    if (!root.has_filename() && root.has_parent_path()) root = root.parent_path();
    const fs::path parent = root.parent_path();
    request.start_folder = project_root.empty() || parent.empty() || parent == root ? std::string(workspace_root)
                                                                                    : parent.string();
    return request;
}

// The ordinal counts task items from zero, not lines. With "- [ ] a", a plain line and "- [x] b",
// ordinal 1 clears the mark of b. A negative or too large ordinal returns the text unchanged.
std::string toggle_task_item(std::string_view text, int ordinal) {
    std::string out(text);
    int seen = 0;
    std::size_t start = 0;
    while (start <= out.size()) {
        // find gives npos on a last line without a newline; the minimum turns that into the end of
        // the text.
        const std::size_t end = std::min(out.find('\n', start), out.size());
        // The counter moves only on task items, because && skips it for other lines.
        if (is_task_item(std::string_view(out).substr(start, end - start)) && seen++ == ordinal) {
            char& mark = out[start + 3];
            // One character replaces another, so the length and all other positions stay the same.
            // Both 'x' and 'X' turn into a space.
            mark = mark == ' ' ? 'x' : ' ';
            break;
        }
        if (end == out.size()) break;
        start = end + 1;
    }
    return out;
}

}  // namespace app
