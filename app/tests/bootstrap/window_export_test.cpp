#include "app/bootstrap/window_export.hpp"

#include <filesystem>
#include <fstream>
#include <unistd.h>

#include <gtest/gtest.h>

#include "app/desktop/file_picker_gate.hpp"
#include "app/pipeline/document_stages.hpp"
#include "ui2/core/context.hpp"
#include "util/read_whole_file.hpp"

namespace {

namespace fs = std::filesystem;

// A save dialog that keeps what it was asked and answers when told to.
struct FakeSaveDialog {
    std::vector<app::SaveDialogRequest> asked;
    app::SaveDialogAnswer answer;

    app::ShowSaveDialog show() {
        return [this](app::AppState&, ui2::UIContext&, const app::SaveDialogRequest& request,
                      app::SaveDialogAnswer reply) {
            asked.push_back(request);
            answer = std::move(reply);
        };
    }
};

class WindowExportTest : public ::testing::Test {
protected:
    void SetUp() override {
        folder_ = fs::temp_directory_path() / ("korvane-window-export-" + std::to_string(::getpid()));
        fs::remove_all(folder_);
        fs::create_directories(folder_);
        app_ = app::make_app_state();
        app_->workspace_root = "/work/space";
        auto gate = std::make_unique<app::DesktopFilePickerGate>(dialog_.show());
        gate_ = gate.get();
        app_->file_picker = std::move(gate);
    }
    void TearDown() override { fs::remove_all(folder_); }

    // The document read and laid out under the path.
    void open(const std::string& path, const std::string& text = "flowchart TD\n  A --> B\n") {
        std::ofstream(path, std::ios::binary) << text;
        app_->active_path = path;
        app_->document_text.text = text;
        app::load_active_document(*app_, path);
        app::layout_active_document(*app_, app::restore_document_layout(*app_, path));
    }
    std::string status() { return app_->document_ui.status_text->get(); }

    fs::path folder_;
    std::unique_ptr<app::AppState> app_;
    app::DesktopFilePickerGate* gate_ = nullptr;
    FakeSaveDialog dialog_;
    ui2::UIContext ui_;
};

TEST_F(WindowExportTest, SuggestedNameAndStartFolderFollowTheDocument) {
    struct Case {
        const char* document;
        const char* extension;
        const char* name;
        const char* folder;
    };
    const Case cases[] = {
        {"", ".png", "untitled.png", "/work/space"},
        {"", ".svg", "untitled.svg", "/work/space"},
        {"/projects/docs/flow.mmd", ".png", "flow.png", "/projects/docs"},
        {"/projects/docs/flow.mmd", ".svg", "flow.svg", "/projects/docs"},
        {"flow.mmd", ".png", "flow.png", "/work/space"},
        {"/projects/docs/flow.final.mmd", ".png", "flow.final.png", "/projects/docs"},
        {"/projects/docs/.hidden", ".png", ".hidden.png", "/projects/docs"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.document) + " " + c.extension);
        app_->active_path = c.document;
        const app::ExportHookResult result = app::hand_export_to_save(*app_, ui_, {'x'}, c.extension);
        EXPECT_TRUE(result.ok);
        EXPECT_EQ(result.message, "");
        gate_->pump(*app_, ui_);
        ASSERT_FALSE(dialog_.asked.empty());
        EXPECT_EQ(dialog_.asked.back().file_name, c.name);
        EXPECT_EQ(dialog_.asked.back().start_folder, c.folder);
    }
}

TEST_F(WindowExportTest, SvgSavedThroughTheDialogAndReported) {
    open((folder_ / "flow.mmd").string());
    const app::ExportHookResult result = app::bootstrap::export_svg_hook(*app_, ui_);
    ASSERT_TRUE(result.ok) << result.message;
    EXPECT_TRUE(dialog_.asked.empty()) << "the dialog opens on a later frame";
    gate_->pump(*app_, ui_);
    ASSERT_EQ(dialog_.asked.size(), 1u);
    EXPECT_EQ(dialog_.asked[0].file_name, "flow.svg");
    const std::string chosen = (folder_ / "out.svg").string();
    dialog_.answer(chosen);
    const util::FileReadResult written = util::read_whole_file(chosen);
    ASSERT_TRUE(written.ok()) << written.message;
    EXPECT_NE(written.bytes.find("<svg"), std::string::npos);
    EXPECT_EQ(status(), "Exported: " + chosen);
}

TEST_F(WindowExportTest, CancelFailureAndNothingToExport) {
    // No diagram: nothing is queued, whatever the SVG result said.
    const app::ExportHookResult none = app::bootstrap::export_svg_hook(*app_, ui_);
    EXPECT_FALSE(none.ok);
    EXPECT_EQ(none.message, "Nothing to export");
    EXPECT_FALSE(gate_->has_pending());
    EXPECT_EQ(app::hand_export_to_save(*app_, ui_, {}, ".png").message, "Nothing to export");
    EXPECT_FALSE(gate_->has_pending());

    open((folder_ / "flow.mmd").string());
    ASSERT_TRUE(app::bootstrap::export_svg_hook(*app_, ui_).ok);
    gate_->pump(*app_, ui_);
    dialog_.answer(std::nullopt);
    EXPECT_EQ(status(), "") << "a cancelled dialog says nothing";

    ASSERT_TRUE(app::bootstrap::export_svg_hook(*app_, ui_).ok);
    gate_->pump(*app_, ui_);
    dialog_.answer(folder_.string());
    EXPECT_EQ(status().rfind("Export failed: ", 0), 0u) << status();

    ASSERT_TRUE(app::bootstrap::export_svg_hook(*app_, ui_).ok);
    gate_->pump(*app_, ui_);
    dialog_.answer(app_->active_path);
    EXPECT_EQ(status().rfind("Export failed: ", 0), 0u) << "the document itself is never overwritten";
    EXPECT_EQ(util::read_whole_file((folder_ / "flow.mmd").string()).bytes, "flowchart TD\n  A --> B\n");
}

TEST(FilePickerGate, ANewerRequestReplacesOneNotShownAndNoDialogFails) {
    app::AppState state;
    ui2::UIContext ui;
    FakeSaveDialog dialog;
    app::DesktopFilePickerGate gate(dialog.show());
    int first_called = 0;
    gate.pick_save(state, ui, {{'a'}, "a.png", ".png", "/f", ""},
                   [&](const app::FilePickerSaveResult&) { ++first_called; });
    gate.pick_save(state, ui, {{'b'}, "b.png", ".png", "", ""}, {});
    gate.pump(state, ui);
    gate.pump(state, ui);
    ASSERT_EQ(dialog.asked.size(), 1u) << "one request waits at a time, and is shown once";
    EXPECT_EQ(dialog.asked[0].file_name, "b.png");
    EXPECT_EQ(first_called, 0);

    app::DesktopFilePickerGate without_dialog;
    app::FilePickerSaveResult got;
    without_dialog.pick_save(state, ui, {{'a'}, "a.png", ".png", "", ""},
                             [&](const app::FilePickerSaveResult& result) { got = result; });
    without_dialog.pump(state, ui);
    EXPECT_EQ(got.status, app::FilePickerSaveStatus::failed) << "a request is never dropped unsaid";
    EXPECT_FALSE(got.error.empty());
}

TEST(FilePickerGate, DefaultDialogFolder) {
    EXPECT_EQ(app::default_dialog_folder("/p/docs/a.mmd", "/open"), "/p/docs");
    EXPECT_EQ(app::default_dialog_folder("docs/a.mmd", "/open"), "/open") << "a relative path is no start";
    EXPECT_EQ(app::default_dialog_folder("", "/open"), "/open");
    EXPECT_EQ(app::default_dialog_folder("", ""), "");
}

}  // namespace
