/*
 * Steps back and forth through the edit history of an open document and checks the text, model,
 * graph, history position and layout notice afterwards. Each test opens its own document, applies
 * commands through apply_canonical_change, and only then calls undo or redo. The outcomes covered
 * are a step taken, a step refused before it starts, and a step taken back because its rebuild
 * failed. No UI context is needed, so null is passed throughout.
 */
#include "app/edits/history_navigation.hpp"

#include <gtest/gtest.h>

#include "tests/edits/edit_fixture.hpp"

namespace app {
namespace {

using testing::kCommentedFlowchart;
using testing::move_node;
using testing::open_document;
using testing::rename;
using testing::snapshot;

// Any non-empty text would serve the test below, which only looks at whether the notice is still
// there.
constexpr std::string_view kGridBandNotice = "ELK layout failed \xE2\x80\x94 grid-band fallback applied.";

TEST(HistoryNavigation, UndoAndRedoGiveBackTheUsersText) {
    auto open = open_document(kCommentedFlowchart);
    AppState& app = *open.app;
    ASSERT_EQ(apply_canonical_change(app, nullptr, rename(app, "B", "Verify")), EditResult::Applied);
    const std::string edited = app.document_text.text;
    // Guards the checks below: if the rename had left the text alone, undo would pass without
    // doing anything.
    ASSERT_NE(edited, kCommentedFlowchart);

    EXPECT_EQ(undo(app, nullptr), EditResult::Applied);
    EXPECT_EQ(app.document_text.text, kCommentedFlowchart);
    // The graph comes from a rebuild, so this shows that undo refreshed the diagram as well as the
    // text.
    EXPECT_EQ((*graph_state_part(app.diagram_state)).graph.find_node_by_name("B")->label, "Check");
    EXPECT_EQ(redo(app, nullptr), EditResult::Applied);
    EXPECT_EQ(app.document_text.text, edited);
    // A second undo after the redo shows that redo left the history entry usable.
    EXPECT_EQ(undo(app, nullptr), EditResult::Applied);
    EXPECT_EQ(app.document_text.text, kCommentedFlowchart);
}

TEST(HistoryNavigation, UndoOfAMoveLeavesTheText) {
    auto open = open_document(kCommentedFlowchart);
    AppState& app = *open.app;
    ASSERT_EQ(apply_canonical_change(app, nullptr, move_node(app, "C")), EditResult::Applied);
    // Appended without setting rebuild_pending, since undo would otherwise answer Blocked. A move
    // is not part of the text, so undoing it must not bring back an older text and lose this line.
    app.document_text.text += "    %% typed since\n";
    const std::string typed = app.document_text.text;

    EXPECT_EQ(undo(app, nullptr), EditResult::Applied);
    EXPECT_EQ(app.document_text.text, typed);
}

TEST(HistoryNavigation, StepsThatCannotBeTakenChangeNothing) {
    struct Case {
        const char* name;
        // Plain function pointers are enough because the lambdas capture nothing. Each runs after
        // one rename has been applied, so there is exactly one entry to undo and none to redo.
        void (*arrange)(AppState&);
        EditResult (*step)(AppState&, ui2::UIContext*);
        EditResult expected;
    };
    const Case cases[] = {
        {"redo at the end", [](AppState&) {}, redo, EditResult::NothingToStep},
        {"undo before the start", [](AppState& app) { undo(app, nullptr); }, undo, EditResult::NothingToStep},
        {"a past version on show", [](AppState& app) { app.previewing_local_history = true; }, undo,
         EditResult::ReadOnly},
        {"a document operation is running", [](AppState& app) { app.document_mutation_in_progress = true; }, undo,
         EditResult::Blocked},
        {"typed text waits for its rebuild", [](AppState& app) { app.document_text.rebuild_pending = true; }, undo,
         EditResult::Blocked},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        auto open = open_document(kCommentedFlowchart);
        AppState& app = *open.app;
        ASSERT_EQ(apply_canonical_change(app, nullptr, rename(app, "B", "Verify")), EditResult::Applied);
        c.arrange(app);
        // Taken after arrange, because the "undo before the start" case already uses up its one
        // entry there. Only the step under test lies between the two snapshots.
        const testing::EditSnapshot before = snapshot(app);
        EXPECT_EQ(c.step(app, nullptr), c.expected);
        EXPECT_EQ(snapshot(app), before);
    }
}

TEST(HistoryNavigation, AStepWhoseRebuildFailsIsTakenBack) {
    auto open = open_document(kCommentedFlowchart);
    AppState& app = *open.app;
    ASSERT_EQ(apply_canonical_change(app, nullptr, rename(app, "B", "Verify")), EditResult::Applied);
    const std::string edited = app.document_text.text;
    const std::string model = model::write_canonical_yaml(*app.canonical.document).text;
    const std::uint64_t revision = app.history.revision();
    // Set only now, since opening the document and applying the rename both need a working engine.
    open.engines->fail = true;

    EXPECT_EQ(undo(app, nullptr), EditResult::RebuildFailed);
    EXPECT_EQ(app.document_text.text, edited);
    EXPECT_EQ(model::write_canonical_yaml(*app.canonical.document).text, model);
    // Positions count from zero: 0 is the single rename entry, still applied after the failed
    // undo.
    EXPECT_EQ(app.history.current(), 0);
    // One for the undo and one for taking it back. This is why the test compares fields one by one
    // instead of whole snapshots.
    EXPECT_EQ(app.history.revision(), revision + 2);
}

// Undo rebuilds as the entry it reverts asks, not as the entry before it:
// a reverted label edit is more than geometry, and clears a stale notice.
TEST(HistoryNavigation, UndoRebuildsWithTheRevertedEntrysImpact) {
    struct Case {
        const char* name;
        bool label_edit_last;
        bool notice_cleared;
    };
    // In the first case undo reverts the rename, which asks for a full rebuild, and the notice
    // goes. In the second it reverts the move, which is geometry alone, and the notice stays even
    // though the entry before it is a rename.
    const Case cases[] = {
        {"a label edit after a move", true, true},
        {"a move after a label edit", false, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        auto open = open_document(kCommentedFlowchart);
        AppState& app = *open.app;
        if (c.label_edit_last) {
            ASSERT_EQ(apply_canonical_change(app, nullptr, move_node(app, "C")), EditResult::Applied);
            ASSERT_EQ(apply_canonical_change(app, nullptr, rename(app, "B", "Verify")), EditResult::Applied);
        } else {
            ASSERT_EQ(apply_canonical_change(app, nullptr, rename(app, "B", "Verify")), EditResult::Applied);
            ASSERT_EQ(apply_canonical_change(app, nullptr, move_node(app, "C")), EditResult::Applied);
        }
        // Set after both edits, so only the undo can be what clears it.
        app.layout_notice = std::string(kGridBandNotice);
        ASSERT_EQ(undo(app, nullptr), EditResult::Applied);
        EXPECT_EQ(app.layout_notice.empty(), c.notice_cleared);
    }
}

}  // namespace
}  // namespace app
