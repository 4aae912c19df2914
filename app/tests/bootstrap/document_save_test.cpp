/*
 * Checks how a document's text gets to the storage backend or the local disk, and what the
 * application state says afterwards. Most tests open a document through the save fixture, steer
 * the storage double to refuse, fail, delay or confirm, and then save. They compare the result
 * with the unsaved flag, the text recorded as written, the watcher's hash and the notice shown.
 * Those pieces of state have to agree, because later saves and change checks rely on them.
 * Explicit saves and autosaves share one path, but differ in how often they report failures and in
 * whether they write the layout.
 */
#include "app/bootstrap/document_save.hpp"

#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <string>

#include "tests/bootstrap/save_fixture.hpp"
#include "util/read_whole_file.hpp"

namespace app {
namespace {

using storage::CommitState;
using testing::canonical_flowchart_yaml;
using testing::kCommentedFlowchart;
using testing::open_saved_document;
using testing::SteeredStorage;

// Must differ from the text the documents are opened with. The refusal test expects the watcher's
// hash not to match this text after a failed write.
constexpr std::string_view kEditedFlowchart = "flowchart TD\n    A[Start] --> C[Done]\n";

// Both parts are needed: equal text alone would also pass if the record had been marked unknown
// with its old text left in place.
bool recorded_as_written(const AppState& app, std::string_view text) {
    return app.autosave.saved_known && app.autosave.saved_text == text;
}

// A write the storage refuses, at once or once it took the text, leaves the
// document unsaved and says why.
TEST(DocumentSave, AWriteTheStorageRefusesIsReportedAndNothingCountsAsWritten) {
    struct Case {
        const char* name;
        std::function<void(SteeredStorage&)> arrange;
        std::string notice;
        std::string status;
    };
    // The first two cases are refused at once, so the status line keeps its earlier text. The
    // third is accepted and fails at commit, which changes the status to "Save failed". A refusal
    // that gives no reason gets the fixed wording "storage refused the write."
    const Case cases[] = {
        {"refused with a reason", [](auto& s) { s.accept = false, s.error = "HTTP 503 busy"; },
         "Failed to save \"flow.mmd\": HTTP 503 busy", "Editing"},
        {"refused without one", [](auto& s) { s.accept = false; },
         "Failed to save \"flow.mmd\": storage refused the write.", "Editing"},
        {"taken, then failed", [](auto& s) { s.state = CommitState::failed, s.error = "disk full"; },
         "Failed to save \"flow.mmd\": disk full", "Save failed: flow.mmd"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        auto saved = open_saved_document(kCommentedFlowchart, "flow.mmd");
        AppState& app = saved.app();
        // Steered only after the document is open, so the failure hits the save alone.
        c.arrange(*saved.storage);
        app.editor_document.unsaved = true;
        // A marker text: if it is still there afterwards, the save did not touch the status line.
        app.document_ui.status_text->set("Editing");
        const std::string text(kEditedFlowchart);

        EXPECT_FALSE(save_document_text(app, "flow.mmd", text, false));
        EXPECT_EQ(app.error_notice.text, c.notice);
        EXPECT_TRUE(app.autosave.failure_reported);
        EXPECT_EQ(app.document_ui.status_text->peek(), c.status);
        EXPECT_TRUE(app.editor_document.unsaved);
        EXPECT_FALSE(recorded_as_written(app, text));
        // The watcher must not adopt a text that was never stored. Otherwise it would take the
        // same text, written by another program, for our own.
        EXPECT_NE(app.change_watcher.content_hash(), fnv1a32(text));
    }
}

// Without a storage backend the file is written on the local disk; a
// write that fails there is told as well.
TEST(DocumentSave, LocalWritesWithoutABackendReportTheirFailures) {
    const std::filesystem::path folder = std::filesystem::path(::testing::TempDir()) / "korvane-document-save";
    std::filesystem::remove_all(folder);
    std::filesystem::create_directories(folder);
    // This folder is never created, so a successful write below it would mean that saving creates
    // folders.
    const std::string missing = (folder / "missing").string();
    struct Case {
        const char* name;
        bool canonical;
        std::string path;
        bool written;
    };
    const Case cases[] = {
        {"a diagram text", false, (folder / "flow.mmd").string(), true},
        {"a canonical document", true, (folder / "flow.yaml").string(), true},
        {"a diagram text in a missing folder", false, missing + "/flow.mmd", false},
        {"a canonical document in a missing folder", true, missing + "/flow.yaml", false},
    };
    const std::string yaml = canonical_flowchart_yaml();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The last argument opens the document without a storage backend, which sends the save to
        // the local disk.
        auto saved = open_saved_document(c.canonical ? yaml : std::string(kCommentedFlowchart), c.path, false);
        AppState& app = saved.app();
        const std::string text = c.canonical ? yaml : std::string(kEditedFlowchart);

        EXPECT_EQ(save_document_text(app, c.path, text, false), c.written);
        if (c.written) {
            EXPECT_EQ(util::read_whole_file(c.path).bytes, text);
            EXPECT_TRUE(app.error_notice.text.empty());
        } else {
            // The notice carries the whole path as it was passed in, and the same fallback reason
            // as a backend that gives none.
            EXPECT_EQ(app.error_notice.text, "Failed to save \"" + c.path + "\": storage refused the write.");
        }
    }
    std::filesystem::remove_all(folder);
}

// The text reached the disk but its layout did not: the application still
// knows the text as its own, under the path it went to.
TEST(DocumentSave, TextWrittenWithoutItsLayoutStillCountsAsWritten) {
    auto saved = open_saved_document(kCommentedFlowchart, "old.mmd");
    AppState& app = saved.app();
    int layout_writes = 0;
    // Fails on every call, so the text is stored and only the layout step goes wrong. The counter
    // shows whether a save reached that step.
    app.manual_layout_writer = [&layout_writes](const std::string&) {
        ++layout_writes;
        return false;
    };
    app.editor_document.unsaved = true;
    const std::string text(kEditedFlowchart);

    // The result is false although the text was stored: an explicit save succeeds only when the
    // layout is written as well.
    EXPECT_FALSE(save_document_text(app, "new.mmd", text, false));
    EXPECT_EQ(app.error_notice.text, "Diagram text saved. Could not save its manual layout: new.mmd");
    EXPECT_EQ(saved.storage->writes.size(), 1u);
    // Text, hash and path move on together despite the failed layout. If the hash stayed behind,
    // the next check would report our own write as an outside change.
    EXPECT_TRUE(recorded_as_written(app, text));
    EXPECT_EQ(app.change_watcher.content_hash(), fnv1a32(text));
    EXPECT_EQ(app.active_path, "new.mmd");
    EXPECT_EQ(app.editor_document.path, "new.mmd");
    EXPECT_FALSE(app.editor_document.unsaved);

    // An autosave leaves the layout alone.
    app.error_notice.text.clear();
    // The writer would still fail here, so success and a count that stays at 1 show that the
    // autosave never called it.
    EXPECT_TRUE(save_document_text(app, "new.mmd", text + "\n", true));
    EXPECT_EQ(layout_writes, 1);
    EXPECT_TRUE(app.error_notice.text.empty());
}

TEST(DocumentSave, AWriteTheStorageHasNotConfirmedKeepsTheDocumentUnsaved) {
    auto saved = open_saved_document(kCommentedFlowchart, "flow.mmd");
    AppState& app = saved.app();
    // Pending means the storage took the text but has not confirmed it.
    saved.storage->state = CommitState::pending;
    app.editor_document.unsaved = true;

    // Accepting the text is enough for the call to succeed and for the text to be recorded as
    // ours. The unsaved flag stays set, since the write can still fail.
    EXPECT_TRUE(save_document_text(app, "flow.mmd", std::string(kEditedFlowchart), false));
    EXPECT_TRUE(app.editor_document.unsaved);
    EXPECT_TRUE(recorded_as_written(app, kEditedFlowchart));
    EXPECT_EQ(save_status_text(app, "flow.mmd"), "Saving: flow.mmd");
    EXPECT_TRUE(saved.storage->records.empty());  // taken after the write
}

TEST(DocumentSave, StatusTextsFollowTheStorage) {
    struct Case {
        bool storage;
        CommitState state;
        bool local_only;
        const char* expected;
    };
    // A failure outranks the local-only flag, and so does the settled state; the flag changes the
    // wording only for a committed write. The last row has no backend, so its state is never
    // applied and the text is plainly "Saved".
    const Case cases[] = {
        {true, CommitState::pending, false, "Saving: a.mmd"},
        {true, CommitState::committed, false, "Saved: a.mmd"},
        {true, CommitState::committed, true, "Saved locally: a.mmd"},
        {true, CommitState::settled, true, "Saved: a.mmd"},
        {true, CommitState::failed, true, "Save failed: a.mmd"},
        {false, CommitState::failed, false, "Saved: a.mmd"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.expected);
        AppState app;
        if (c.storage) {
            auto storage = std::make_unique<SteeredStorage>();
            storage->state = c.state;
            storage->local_only = c.local_only;
            app.storage_backend = std::move(storage);
        }
        EXPECT_EQ(save_status_text(app, "a.mmd"), c.expected);
    }
}

// The refusal is silent: explicit save and autosave both return false with no write and no notice.
// For a Mermaid document an empty text is a valid edit and is written as it is.
TEST(DocumentSave, AnEmptyTextIsNeverWrittenForACanonicalDocumentInStepWithItsModel) {
    auto yaml = open_saved_document(canonical_flowchart_yaml(), "flow.yaml");
    EXPECT_FALSE(save_document_text(yaml.app(), "flow.yaml", "", false));
    EXPECT_FALSE(save_document_text(yaml.app(), "flow.yaml", "", true));
    EXPECT_TRUE(yaml.storage->writes.empty());
    EXPECT_TRUE(yaml.app().error_notice.text.empty());

    auto mermaid = open_saved_document(kCommentedFlowchart, "flow.mmd");
    EXPECT_TRUE(save_document_text(mermaid.app(), "flow.mmd", "", false));
    ASSERT_EQ(mermaid.storage->writes.size(), 1u);
    EXPECT_EQ(mermaid.storage->writes[0].second, "");
}

TEST(DocumentSave, FailedAutosavesAreReportedOnceUntilAWriteSucceeds) {
    auto saved = open_saved_document(kCommentedFlowchart, "flow.mmd");
    AppState& app = saved.app();
    SteeredStorage& storage = *saved.storage;
    const std::string text(kEditedFlowchart);
    // Clears the notice first, so the return value tells whether this one autosave raised it. Each
    // call also checks that the save failed.
    const auto autosave_reports = [&] {
        app.error_notice.text.clear();
        EXPECT_FALSE(save_document_text(app, "flow.mmd", text, true));
        return !app.error_notice.text.empty();
    };

    storage.accept = false;
    EXPECT_TRUE(autosave_reports());
    EXPECT_FALSE(autosave_reports());
    storage.accept = true;
    // A failure at commit belongs to the same run of failures as the refusals before it, so it
    // stays quiet too.
    storage.state = CommitState::failed;
    EXPECT_FALSE(autosave_reports());

    // An explicit save reports every failure.
    app.error_notice.text.clear();
    EXPECT_FALSE(save_document_text(app, "flow.mmd", text, false));
    EXPECT_FALSE(app.error_notice.text.empty());

    // A successful write ends the run and clears the flag, so the refusal that follows is reported
    // again.
    storage.state = CommitState::committed;
    EXPECT_TRUE(save_document_text(app, "flow.mmd", text, true));
    EXPECT_FALSE(app.autosave.failure_reported);
    storage.accept = false;
    EXPECT_TRUE(autosave_reports());
}

TEST(DocumentSave, NothingIsSavedWhileTheDocumentMayNotBeEdited) {
    struct Case {
        const char* name;
        std::function<void(AppState&)> arrange;
    };
    // Each case alone must be enough to stop a save. The empty write list shows that both entry
    // points give up before they reach the storage.
    const Case cases[] = {
        {"a document operation runs", [](AppState& app) { app.document_mutation_in_progress = true; }},
        {"a past version is on show", [](AppState& app) { app.previewing_local_history = true; }},
        {"an image is open", [](AppState& app) { app.diagram_state = ImageState{}; }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        auto saved = open_saved_document(kCommentedFlowchart, "flow.mmd");
        c.arrange(saved.app());
        EXPECT_FALSE(save_document(saved.app(), "flow.mmd"));
        EXPECT_FALSE(save_document_and_sync_editor(saved.app(), nullptr, "flow.mmd"));
        EXPECT_TRUE(saved.storage->writes.empty());
    }
    auto saved = open_saved_document(kCommentedFlowchart, "flow.mmd");
    saved.app().document_mutation_in_progress = true;
    EXPECT_EQ(edit_block_reason(saved.app()), EditBlockReason::mutation_pending);
    EXPECT_FALSE(save_document(saved.app(), ""));
}

// The user's own formatting of a model that did not change is written back
// as it was; anything else is the model's canonical text.
TEST(DocumentTextToSave, KeepsTheUsersFormattingOfAnUnchangedModel) {
    const std::string yaml = canonical_flowchart_yaml();
    // The added line is a YAML comment, so both texts describe the same model and differ only in
    // bytes.
    const std::string formatted = "# kept as written\n" + yaml;
    struct Case {
        const char* name;
        std::function<void(AppState&)> arrange;
        std::string expected;
    };
    // The user's text is kept when nothing is unsaved and it equals the last recorded write.
    // Losing either condition gives the canonical text. Reading problems override this even with
    // unsaved edits, because the model may then lack parts of the text.
    const Case cases[] = {
        {"unchanged since the last write", [](AppState&) {}, formatted},
        {"edited since", [](AppState& app) { app.editor_document.unsaved = true; }, yaml},
        {"nothing written is known", [](AppState& app) { app.autosave.forget_saved(); }, yaml},
        {"edited, with reading problems: the text as it is",
         [](AppState& app) {
             app.editor_document.unsaved = true;
             // An empty diagnostic will do: its presence decides, not its content.
             app.document_status.diagnostics.push_back({});
         },
         formatted},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        auto saved = open_saved_document(yaml, "flow.yaml");
        AppState& app = saved.app();
        app.document_text.text = formatted;
        // Text and record start out equal, so each arrangement below disturbs only what its case
        // is about.
        app.autosave.remember_saved(formatted);
        c.arrange(app);
        EXPECT_EQ(document_text_to_save(app, "flow.yaml"), c.expected);
    }

    // A Mermaid document is saved from its text, so its comments survive.
    auto mermaid = open_saved_document(kCommentedFlowchart, "flow.mmd");
    EXPECT_EQ(document_text_to_save(mermaid.app(), "flow.mmd"), kCommentedFlowchart);
}

// The save command writes the model's text and shows it in the editor.
TEST(DocumentSave, TheSaveCommandShowsTheWrittenCanonicalText) {
    const std::string yaml = canonical_flowchart_yaml();
    auto saved = open_saved_document(yaml, "flow.yaml");
    AppState& app = saved.app();
    // The extra comment line is not part of the model. With unsaved edits the canonical text wins,
    // so the line must be gone from both the stored text and the editor.
    app.document_text.text = "# mine\n" + yaml;
    app.editor_document.unsaved = true;

    EXPECT_TRUE(save_document_and_sync_editor(app, nullptr, "flow.yaml"));
    ASSERT_EQ(saved.storage->writes.size(), 1u);
    EXPECT_EQ(saved.storage->writes[0].second, yaml);
    EXPECT_EQ(app.document_text.text, yaml);
    EXPECT_FALSE(app.editor_document.unsaved);
}

}  // namespace
}  // namespace app
