#include "app/bootstrap/pending_requests.hpp"

#include <gtest/gtest.h>

#include "app/bootstrap/frame_work.hpp"
#include "ui2/core/context.hpp"
#include "ui2/runtime/ui_system_input.hpp"

namespace {

TEST(TaskItems, TogglesTheItemOfTheOrdinal) {
    struct Case {
        const char* name;
        const char* text;
        int ordinal;
        const char* expected;
    };
    const Case cases[] = {
        {"a checked item is cleared", "- [ ] a\n* [x] b\n  - [ ] c", 1, "- [ ] a\n* [ ] b\n  - [ ] c"},
        {"an indented line is no item", "- [ ] a\n* [x] b\n  - [ ] c", 2, "- [ ] a\n* [x] b\n  - [ ] c"},
        {"an open item is checked", "- [ ] a\n* [x] b", 0, "- [x] a\n* [x] b"},
        {"a capital X is cleared", "- [X] done", 0, "- [ ] done"},
        {"five bytes are no item", "- [ ]", 0, "- [ ]"},
        {"a plus bullet is no item", "+ [ ] a", 0, "+ [ ] a"},
        {"later items are counted past plain lines", "text\n- [ ] a\n\n- [ ] b\n", 1, "text\n- [ ] a\n\n- [x] b\n"},
        {"no item of that ordinal", "- [ ] a", 3, "- [ ] a"},
        {"a negative ordinal", "- [ ] a", -1, "- [ ] a"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(app::toggle_task_item(c.text, c.ordinal), c.expected);
    }
}

TEST(ArchiveExportRequest, IsOfferedBesideTheProjectFolder) {
    struct Case {
        const char* root;
        const char* name;
        const char* folder;
    };
    const Case cases[] = {
        {"/home/u/work/proj", "proj.zip", "/home/u/work"},
        {"/home/u/work/proj/", "proj.zip", "/home/u/work"},
        {"proj", "proj.zip", "/ws"},
        {"", "project.zip", "/ws"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.root);
        const app::ExportSaveRequest request = app::project_archive_save_request(c.root, "/ws", {1, 2});
        EXPECT_EQ(request.suggested_name, c.name);
        EXPECT_EQ(request.start_folder, c.folder);
        EXPECT_EQ(request.mime_type, "application/zip");
        EXPECT_EQ(request.bytes.size(), 2u);
    }
}

TEST(ArchiveExportRequest, WithoutStorageSaysSoOnce) {
    app::AppState app;
    ui2::UIContext ui;
    ui2::UIInput input;
    app::MainLoopState loop;
    app.project_root = "/home/u/work/proj";
    int notified = 0;
    ui2::Value<std::string>& status = *app.document_ui.status_text;
    const auto take = [&] {
        const std::string before = status.get();
        app.modals.archive_export = true;
        app::process_pending_requests(app, ui, input, {}, loop);
        EXPECT_FALSE(app.modals.archive_export) << "the request is taken";
        if (status.get() != before) ++notified;
    };
    take();
    EXPECT_EQ(status.get(), "Project export failed: no storage backend");
    take();
    EXPECT_EQ(notified, 1) << "the same failure again changes nothing";

    app.project_root.clear();
    status.set("");
    take();
    EXPECT_EQ(status.get(), "") << "no project: nothing to export";
}

TEST(PendingRequests, OpeningWaitsForARunningDocumentOperation) {
    app::AppState app;
    ui2::UIContext ui;
    ui2::UIInput input;
    app::MainLoopState loop;
    app.document_mutation_in_progress = true;
    app.modals.open_document = "/missing/d.mmd";
    app::process_pending_requests(app, ui, input, {}, loop);
    EXPECT_TRUE(app.modals.open_document) << "the request waits";
    app.document_mutation_in_progress = false;
    app::process_pending_requests(app, ui, input, {}, loop);
    EXPECT_FALSE(app.modals.open_document);
    EXPECT_EQ(app.document_ui.status_text->get().rfind("/missing/d.mmd: ", 0), 0u) << "the missing file is said";
}

}  // namespace
