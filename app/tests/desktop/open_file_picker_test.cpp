/*
 * Checks which folder the open dialog starts in and where its answer goes. A fake picker takes the
 * request and holds the callback, so the test can look at the app's state before and after the
 * choice is made.
 */
#include "app/desktop/open_file_picker.hpp"

#include <memory>
#include <optional>
#include <string>

#include <gtest/gtest.h>

#include "app/app_state.hpp"
#include "ui2/core/context.hpp"

namespace app {
namespace {

// Keeps the one request it was asked, and its callback.
class AskedPicker final : public IFilePickerGate {
public:
    bool is_available() const override { return true; }
    void pick_save(AppState&, ui2::UIContext&, const FilePickerSaveRequest&, FilePickerSaveCallback) override {}
    void pick_open(AppState&, ui2::UIContext&, const FilePickerRequest& request,
                   FilePickerOpenCallback callback) override {
        asked = request;
        answer = std::move(callback);
    }
    void pump(AppState&, ui2::UIContext&) override {}

    std::optional<FilePickerRequest> asked;
    FilePickerOpenCallback answer;
};

TEST(OpenFilePicker, StartsBesideTheDocumentAndOpensTheChoiceNextFrame) {
    struct Case {
        const char* name;
        const char* active;
        const char* project;
        const char* start;
    };
    const Case cases[] = {
        {"the active document's folder", "/w/docs/a.mmd", "/w", "/w/docs"},
        {"no document: the project root", "", "/w/proj", "/w/proj"},
        {"no project: the workspace folder", "", "", "/w"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ui2::UIContext ui;
        std::unique_ptr<AppState> app = make_app_state();
        auto picker = std::make_unique<AskedPicker>();
        // Taken before the move. The app owns the picker from then on, and the reference stays
        // valid because only the pointer moves, not the object.
        AskedPicker& asked = *picker;
        app->file_picker = std::move(picker);
        app->workspace_root = "/w";
        // The active document wins over the project root, and that over the workspace: in the
        // first case both /w/docs/a.mmd and /w are set, and the start is /w/docs.
        app->active_path = c.active;
        app->project_root = c.project;
        show_open_file_picker(*app, ui);
        ASSERT_TRUE(asked.asked);
        EXPECT_EQ(asked.asked->start_folder, c.start);
        EXPECT_EQ(asked.asked->mode, FilePickerRequest::Mode::open_file);
        ASSERT_FALSE(asked.asked->filters.empty());
        EXPECT_EQ(asked.asked->filters.front().pattern, "*");
        // Asking opens nothing yet. The callback then leaves the chosen path in the modal state.
        EXPECT_FALSE(app->modals.open_document);
        asked.answer("/w/b.mmd");
        EXPECT_EQ(app->modals.open_document, "/w/b.mmd");
    }
}

}  // namespace
}  // namespace app
