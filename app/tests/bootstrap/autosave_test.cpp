/*
 * Drives the autosave timer frame by frame against a fake storage that records writes and whose
 * commit state the tests choose. An edit marks the document unsaved, the next frame arms the
 * timer, and later frames add their time until a second has passed and the text is written. The
 * tests cover the conditions that stop, hold or delay this, the retry after a failed write, and
 * how the status line follows a save whose outcome arrives later.
 */
#include "app/bootstrap/autosave.hpp"

#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "app/bootstrap/document_save.hpp"
#include "tests/bootstrap/save_fixture.hpp"

namespace app {
namespace {

using storage::CommitState;
using testing::kCommentedFlowchart;
using testing::open_saved_document;

constexpr std::string_view kEditedFlowchart = "flowchart TD\n    A[Start] --> C[Done]\n";
// A quarter is exact in binary, so four frames add up to exactly one second without rounding.
constexpr float kFrame = 0.25f;

// One frame as the main loop runs it: frame time only while armed.
void frame(AppState& app, float dt = kFrame) { step_autosave(app, app.autosave.armed ? dt : 0.0f); }

// The editor's text changed and is not written yet.
void edit(AppState& app, std::string_view text) {
    app.document_text.text = std::string(text);
    // Set by hand because no editor runs here; this flag is what lets the next frame arm the
    // timer.
    app.editor_document.unsaved = true;
}

TEST(Autosave, TheDocumentIsWrittenOneSecondAfterItBecameUnsaved) {
    auto saved = open_saved_document(kCommentedFlowchart, "flow.mmd");
    AppState& app = saved.app();
    edit(app, kEditedFlowchart);

    frame(app);  // arms the timer
    for (int i = 0; i < 3; ++i) frame(app);
    EXPECT_TRUE(saved.storage->writes.empty());
    EXPECT_FLOAT_EQ(app.autosave.seconds, 0.75f);

    // The arming frame added no time, so this fifth frame brings the sum from 0.75 to 1.0 and
    // triggers the write.
    frame(app);
    ASSERT_EQ(saved.storage->writes.size(), 1u);
    EXPECT_EQ(saved.storage->writes[0].second, kEditedFlowchart);
    EXPECT_FALSE(app.autosave.armed);
    EXPECT_FALSE(app.editor_document.unsaved);

    // Nothing more without a change.
    for (int i = 0; i < 8; ++i) frame(app);
    EXPECT_EQ(saved.storage->writes.size(), 1u);
}

TEST(Autosave, ContinuousTypingIsWrittenAboutOnceASecond) {
    auto saved = open_saved_document(kCommentedFlowchart, "flow.mmd");
    AppState& app = saved.app();
    for (int i = 0; i < 10; ++i) {
        // The growing number of newlines makes each text different, as typing would. A new edit
        // does not restart the timer, otherwise nothing would be written during the loop.
        edit(app, std::string(kEditedFlowchart) + std::string(static_cast<std::size_t>(i), '\n'));
        frame(app);
    }
    // Armed at frame 1, written at frames 5 and 10.
    ASSERT_EQ(saved.storage->writes.size(), 2u);
    EXPECT_EQ(saved.storage->writes[1].second, app.document_text.text);
}

TEST(Autosave, DocumentsThatAreNeverWrittenKeepTheTimerAtZero) {
    struct Case {
        const char* name;
        std::function<void(AppState&)> arrange;
    };
    const Case cases[] = {
        {"an image", [](AppState& app) { app.diagram_state = ImageState{}; }},
        {"a read-only file", [](AppState& app) { app.read_only_area.file = app.active_path; }},
        {"no document in the editor", [](AppState& app) { app.editor_document.path.clear(); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        auto saved = open_saved_document(kCommentedFlowchart, "flow.mmd");
        AppState& app = saved.app();
        edit(app, kEditedFlowchart);
        // Applied after the edit, so the document is already marked unsaved and only the arranged
        // condition can keep the timer from arming.
        c.arrange(app);
        for (int i = 0; i < 8; ++i) frame(app);
        EXPECT_TRUE(saved.storage->writes.empty());
        EXPECT_FALSE(app.autosave.armed);
        EXPECT_EQ(app.autosave.seconds, 0.0f);
    }
}

TEST(Autosave, APastVersionOnShowHoldsTheTimerAndABlockedEditDelaysTheWrite) {
    auto saved = open_saved_document(kCommentedFlowchart, "flow.mmd");
    AppState& app = saved.app();
    edit(app, kEditedFlowchart);
    frame(app);
    // The first frame armed the timer and this one adds 0.25, the value that must survive the
    // preview unchanged.
    frame(app);
    app.previewing_local_history = true;
    for (int i = 0; i < 8; ++i) frame(app);
    EXPECT_TRUE(app.autosave.armed);
    EXPECT_FLOAT_EQ(app.autosave.seconds, 0.25f);

    app.previewing_local_history = false;
    // Unlike a preview, a running mutation lets the time run on: the timer becomes due but the
    // write waits.
    app.document_mutation_in_progress = true;
    for (int i = 0; i < 8; ++i) frame(app);
    EXPECT_TRUE(saved.storage->writes.empty());
    EXPECT_TRUE(app.autosave.is_due());

    app.document_mutation_in_progress = false;
    // The timer is already due, so one frame is enough once the mutation ends.
    frame(app);
    EXPECT_EQ(saved.storage->writes.size(), 1u);
}

// A write the storage failed is tried again with the same text, and told once.
TEST(Autosave, AFailedWriteIsRetriedWithTheSameTextAndReportedOnce) {
    auto saved = open_saved_document(kCommentedFlowchart, "flow.mmd");
    AppState& app = saved.app();
    saved.storage->state = CommitState::failed;
    edit(app, kEditedFlowchart);
    int reports = 0;
    for (int i = 0; i < 15; ++i) {
        frame(app);
        if (!app.error_notice.text.empty()) ++reports;
        // Cleared after each frame so that a repeated report would be counted again instead of
        // hiding behind the old text.
        app.error_notice.text.clear();
    }
    // Each failure starts a fresh round of one arming frame and four timed ones, so 15 frames give
    // writes at frames 5, 10 and 15.
    ASSERT_EQ(saved.storage->writes.size(), 3u);
    for (const auto& write : saved.storage->writes) EXPECT_EQ(write.second, kEditedFlowchart);
    EXPECT_EQ(reports, 1);
    EXPECT_TRUE(app.editor_document.unsaved);

    saved.storage->state = CommitState::committed;
    // One more full round: frame 16 arms and frame 20 writes.
    for (int i = 0; i < 5; ++i) frame(app);
    EXPECT_EQ(saved.storage->writes.size(), 4u);
    EXPECT_FALSE(app.editor_document.unsaved);
    EXPECT_FALSE(app.autosave.failure_reported);
}

TEST(Autosave, TheSavingStatusTurnsIntoTheOutcomeOnceTheStorageSettles) {
    struct Case {
        CommitState state;
        const char* status_before;
        const char* status_after;
        bool unsaved_after;
    };
    // The last row shows that a settled save replaces only its own saving message. Another text on
    // the status line stays, while the unsaved mark is cleared all the same.
    const Case cases[] = {
        {CommitState::committed, "Saving: flow.mmd", "Saved: flow.mmd", false},
        {CommitState::failed, "Saving: flow.mmd", "Save failed: flow.mmd", true},
        {CommitState::pending, "Saving: flow.mmd", "Saving: flow.mmd", true},
        {CommitState::committed, "Computing layout…", "Computing layout…", false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.status_after);
        auto saved = open_saved_document(kCommentedFlowchart, "flow.mmd");
        AppState& app = saved.app();
        // The save has to start as pending, so that its outcome is still open when the refresh
        // looks at it.
        saved.storage->state = CommitState::pending;
        edit(app, kEditedFlowchart);
        ASSERT_TRUE(save_document_text(app, "flow.mmd", app.document_text.text, true));
        // Puts the row's text in place of whatever the save itself displayed.
        app.document_ui.status_text->set(c.status_before);

        saved.storage->state = c.state;
        refresh_save_status(app);
        EXPECT_EQ(app.document_ui.status_text->peek(), c.status_after);
        EXPECT_EQ(app.editor_document.unsaved, c.unsaved_after);
    }
}

}  // namespace
}  // namespace app
