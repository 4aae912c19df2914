/*
 * Checks when the editor's problem toasts appear, change and go away. Tables cover the pure
 * decision and text functions. The fixtures store diagnostics, a layout failure, a refusal or
 * write notes in the app state, then call the matching update function, which stands in for one
 * frame. An update weighs what is stored now against what earlier calls remembered, so the order
 * of storing, updating, closing and expiring decides each result. Toast buttons leave requests in
 * the shared diagnostics state, and the last fixture carries them out through
 * handle_diagnostics_requests.
 */
#include "app/editor/diagnostics_toasts.hpp"

#include <gtest/gtest.h>

#include "app/pipeline/document_status.hpp"
#include "tests/editor/diagnostics_fixture.hpp"
#include "ui2/elements/text_input_edit.hpp"

namespace app {
namespace {

using diagram::parser::ParseError;
using diagram::parser::ParseErrorKind;
using diagram::parser::Severity;

ParseError lost(int line, int end_line = 0, ParseErrorKind kind = ParseErrorKind::Unrecognised) {
    ParseError d;
    d.line = line;
    d.end_line = end_line;
    d.kind = kind;
    d.severity = Severity::Warning;
    d.message = "not read";
    return d;
}

PendingLocation reason(LocationCode code, int line, std::string path = {}, std::string message = {}) {
    PendingLocation r;
    r.code = code;
    r.line = line;
    r.target_path = std::move(path);
    r.message = std::move(message);
    return r;
}

// Mirrors the key the code under test builds for a lost line: the kind's name, the 0x1F separator,
// then the line's text. No line number goes in, which is why a line that only moves keeps its key.
std::string key_of(std::string_view text) {
    return std::string(diagram::parser::parse_error_kind_name(ParseErrorKind::Unrecognised)) + "\x1F" +
           std::string(text);
}

// ---- lost lines

TEST(EvaluateLostLines, DecisionsAndKeys) {
    const std::string a = key_of("a"), b = key_of("b");
    // The keys field is what the decision hands back to be remembered as acknowledged, so it is
    // checked even when no toast is due.
    struct Case {
        const char* name;
        std::vector<LostLineEntry> entries;
        std::vector<std::string> acknowledged;
        std::optional<std::uint32_t> caret;
        bool force;
        bool shown;
        LostLinesAction action;
        std::vector<std::string> keys;
    };
    const Case cases[] = {
        {"nothing lost, toast shown", {}, {a}, std::nullopt, false, true, LostLinesAction::dismiss, {}},
        {"nothing lost, no toast", {}, {a}, std::nullopt, false, false, LostLinesAction::none, {}},
        {"the line under the caret is spared", {{a, 3, 3}}, {}, 3u, false, false, LostLinesAction::none, {}},
        {"the caret inside a range spares it", {{a, 3, 6}}, {}, 5u, false, false, LostLinesAction::none, {}},
        {"force spares nothing", {{a, 3, 3}}, {}, 3u, true, false, LostLinesAction::show, {a}},
        {"a new line shows and is acknowledged", {{a, 3, 3}, {b, 7, 7}}, {a}, 1u, false, false,
         LostLinesAction::show, {a, b}},
        {"acknowledged keys no longer present are dropped", {{b, 7, 7}}, {a, b}, std::nullopt, false, false,
         LostLinesAction::none, {b}},
        {"two identical lines are two keys", {{a, 3, 3}, {a, 9, 9}}, {a}, std::nullopt, false, false,
         LostLinesAction::show, {a, a}},
        {"the hidden twin keeps only the acknowledged one", {{a, 3, 3}, {a, 9, 9}}, {a}, 9u, false, false,
         LostLinesAction::none, {a}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        LostLinesInput input;
        // The input only points at the entries and the acknowledged keys, so both must stay alive
        // and unmoved until evaluate_lost_lines returns.
        input.entries = c.entries.data();
        input.count = c.entries.size();
        input.acknowledged = &c.acknowledged;
        input.caret_line = c.caret;
        input.force = c.force;
        input.toast_shown = c.shown;
        const LostLinesDecision decision = evaluate_lost_lines(input);
        EXPECT_EQ(decision.action, c.action);
        EXPECT_EQ(decision.keys, c.keys);
    }
}

TEST(EvaluateLostLines, KeysSortByteWiseWithPrefixesFirst) {
    // Upper case sorts before lower case because B is byte 0x42 and a is 0x61. The repeated a must
    // survive the sort, as the duplicate count matters to the decision.
    const std::vector<LostLineEntry> entries = {{"ab", 1, 1}, {"a", 2, 2}, {"B", 3, 3}, {"a", 4, 4}};
    EXPECT_EQ(sorted_lost_line_keys(entries.data(), entries.size()), (std::vector<std::string>{"B", "a", "a", "ab"}));
}

class LostLinesToastTest : public testing::DiagnosticsViewTest {
protected:
    // The text goes in before the diagnostics, so that their line numbers already refer to the
    // text in place when they are stored.
    void read(std::string text, std::vector<ParseError> diagnostics) {
        app->document_text.text = std::move(text);
        set_document_diagnostics(*app, std::move(diagnostics));
    }
    void update(std::optional<std::uint32_t> caret) { update_lost_lines_toast(*app, ui, caret); }
    std::uint32_t toast() const { return app->diagnostics_ui.lost_lines_toast_id; }
};

// Lines count from 1, so lost(3) is "foo bar" and lost(4) is "baz qux".
constexpr const char* kText = "graph TD\nA-->B\nfoo bar\nbaz qux\n";

TEST_F(LostLinesToastTest, TheLineBeingTypedWaitsUntilTheCaretLeavesIt) {
    read(kText, {lost(3)});
    update(3u);
    EXPECT_EQ(toasts(), 0);
    update(3u);
    EXPECT_EQ(toasts(), 0);
    update(2u);
    ASSERT_NE(toast(), 0u);
    EXPECT_EQ(toast_message(toast()), "1 line not read");
    EXPECT_EQ(toast_kind(toast()), ui2::ToastKind::Warning);
    EXPECT_EQ(action_label(toast()), "Details");
    update(2u);
    update(1u);
    EXPECT_EQ(toasts(), 1);
}

TEST_F(LostLinesToastTest, AMovedLineKeepsItsKeyAndAnEditedOneGetsANewOne) {
    read(kText, {lost(3)});
    update(std::nullopt);
    ASSERT_EQ(toasts(), 1);
    expire_toasts();
    ASSERT_EQ(toasts(), 0);
    read("graph TD\nX\nA-->B\nfoo bar\n", {lost(4)});
    update(std::nullopt);
    EXPECT_EQ(toasts(), 0) << "the line moved down, its text is the same";
    read("graph TD\nX\nA-->B\nfoo baz\n", {lost(4)});
    update(std::nullopt);
    EXPECT_EQ(toasts(), 1);
}

TEST_F(LostLinesToastTest, ClosingAcknowledgesTheLineUnderTheCaretToo) {
    read(kText, {lost(3), lost(4)});
    update(3u);
    ASSERT_NE(toast(), 0u);
    EXPECT_EQ(toast_message(toast()), "2 lines not read");
    close_toast(toast());
    EXPECT_EQ(toast(), 0u);
    EXPECT_TRUE(state().lost_lines_acknowledge_requested);
    update(3u);  // takes the acknowledgement the close asked for
    update(1u);  // the caret leaves line 3
    EXPECT_EQ(toasts(), 0);
}

TEST_F(LostLinesToastTest, ATimeOutAcknowledgesOnlyWhatWasAnnounced) {
    read(kText, {lost(3), lost(4)});
    update(3u);
    ASSERT_NE(toast(), 0u);
    expire_toasts();
    EXPECT_EQ(toast(), 0u);
    EXPECT_FALSE(state().lost_lines_acknowledge_requested);
    update(3u);
    update(1u);
    EXPECT_EQ(toasts(), 1) << "line 3 was spared, not announced";
}

// A rising count rewrites the message of the toast already on screen. The id must stay the same,
// since a second toast would stack up beside the first.
TEST_F(LostLinesToastTest, AShownToastFollowsTheCount) {
    read(kText, {lost(3)});
    update(std::nullopt);
    const std::uint32_t id = toast();
    ASSERT_NE(id, 0u);
    read(kText, {lost(3), lost(4)});
    update(std::nullopt);
    EXPECT_EQ(toast(), id);
    EXPECT_EQ(toasts(), 1);
    EXPECT_EQ(toast_message(id), "2 lines not read");
    read(kText, {lost(3), lost(4)});
    update(std::nullopt);
    EXPECT_EQ(toast_message(id), "2 lines not read");
}

// Keys of lines that are gone are dropped from the acknowledged list. If they stayed, the same
// mistake made again after being fixed would pass without a word.
TEST_F(LostLinesToastTest, FixingTheLinesRemovesTheToastAndForgetsTheirKeys) {
    read(kText, {lost(3)});
    update(std::nullopt);
    ASSERT_EQ(toasts(), 1);
    read(kText, {});
    update(std::nullopt);
    EXPECT_EQ(toasts(), 0);
    EXPECT_TRUE(state().acknowledged_lost_lines["/p/flow.mmd"].empty());
    read(kText, {lost(3)});
    update(std::nullopt);
    EXPECT_EQ(toasts(), 1);
}

// Text and diagnostics stay the same here and only the active path changes. Acknowledged keys are
// stored by path, so one line can be new in one document and already known in the other.
TEST_F(LostLinesToastTest, EachDocumentKeepsItsOwnAcknowledgedLines) {
    read(kText, {lost(3)});
    update(std::nullopt);
    ASSERT_EQ(toasts(), 1);
    app->active_path = "/p/other.mmd";
    update(std::nullopt);
    EXPECT_EQ(toasts(), 1) << "the same line is new in the other document";
    EXPECT_EQ(state().evaluated_document, "/p/other.mmd");
    expire_toasts();
    app->active_path = "/p/flow.mmd";
    update(std::nullopt);
    EXPECT_EQ(toasts(), 0) << "the first document's line was acknowledged";
}

// The toast speaks of the document it was raised for, so it has to go when another one without
// lost lines becomes active.
TEST_F(LostLinesToastTest, SwitchingDocumentsDismissesTheToast) {
    read(kText, {lost(3)});
    update(std::nullopt);
    ASSERT_EQ(toasts(), 1);
    app->active_path = "/p/clean.mmd";
    read("graph TD\n", {});
    update(std::nullopt);
    EXPECT_EQ(toasts(), 0);
    EXPECT_EQ(toast(), 0u);
}

TEST_F(LostLinesToastTest, ARecheckSparesNotEvenTheCaretLine) {
    read(kText, {lost(3)});
    acknowledge_lost_lines(*app);
    update(3u);  // no new revision yet: the arming stays
    EXPECT_EQ(toasts(), 0);
    EXPECT_TRUE(state().recheck_armed);
    read(kText, {lost(3)});  // the saved text comes back
    update(3u);
    EXPECT_EQ(toasts(), 1);
    EXPECT_FALSE(state().recheck_armed);
}

// The stored diagnostics are emptied, which would normally take the toast down. During a preview
// the update leaves both the toast and what it remembers as they were.
TEST_F(LostLinesToastTest, NothingIsEvaluatedWhileAHistorySnapshotIsPreviewed) {
    read(kText, {lost(3)});
    update(std::nullopt);
    ASSERT_EQ(toasts(), 1);
    app->previewing_local_history = true;
    read(kText, {});
    update(std::nullopt);
    EXPECT_EQ(toasts(), 1);
}

// ---- layout failure

TEST(LayoutFailureToastText, TextAndChangeClasses) {
    const LayoutFailure router{"router", "no path", LayoutStage::edge_routing};
    EXPECT_EQ(layout_failure_text(router), "Layout failed (router): no path");
    EXPECT_EQ(layout_failure_text({"", "", LayoutStage::engine_layout}), "Layout failed (): ");
    const LayoutFailure other_stage{"router", "no path", LayoutStage::override_apply};
    const LayoutFailure other_message{"router", "no path!", LayoutStage::edge_routing};
    // The first argument is the current failure and the second the one toasted before. The result
    // is 0 for no change, 1 for a failure to announce and 2 for a failure that has gone. A
    // difference in stage or message alone is enough for 1.
    EXPECT_EQ(classify_layout_failure_change(std::nullopt, std::nullopt), 0);
    EXPECT_EQ(classify_layout_failure_change(router, router), 0);
    EXPECT_EQ(classify_layout_failure_change(router, std::nullopt), 1);
    EXPECT_EQ(classify_layout_failure_change(router, other_stage), 1);
    EXPECT_EQ(classify_layout_failure_change(router, other_message), 1);
    EXPECT_EQ(classify_layout_failure_change(std::nullopt, router), 2);
}

class LayoutFailureToastTest : public testing::DiagnosticsViewTest {
protected:
    // Stores the failure and runs one update, so each call stands for a frame in which a layout
    // finished with this outcome.
    void fail(std::optional<LayoutFailure> failure) {
        set_layout_failure(*app, std::move(failure));
        update_layout_failure_toast(*app, ui);
    }
    std::uint32_t toast() const { return app->diagnostics_ui.layout_failure_toast_id; }
};

// The last failure toasted is remembered apart from the toast itself. That is why closing the
// toast does not bring the same failure back.
TEST_F(LayoutFailureToastTest, OneToastPerDistinctFailure) {
    const LayoutFailure first{"router", "no path", LayoutStage::edge_routing};
    fail(first);
    const std::uint32_t id = toast();
    ASSERT_NE(id, 0u);
    EXPECT_EQ(toast_message(id), "Layout failed (router): no path");
    EXPECT_EQ(toast_kind(id), ui2::ToastKind::Error);
    EXPECT_EQ(action_label(id), "Details");
    close_toast(id);
    fail(first);
    fail(first);
    EXPECT_EQ(toasts(), 0) << "closed, and the same failure stays";

    // Only the stage differs, so the toast would read the same as the closed one, but it still
    // counts as another failure.
    fail(LayoutFailure{"router", "no path", LayoutStage::override_apply});
    const std::uint32_t second = toast();
    EXPECT_NE(second, 0u);
    fail(LayoutFailure{"router", "other", LayoutStage::override_apply});
    EXPECT_NE(toast(), second);
    EXPECT_EQ(toasts(), 1) << "the old toast goes in the frame the new one comes";

    // A frame without a failure also forgets the remembered one, which lets the very first failure
    // be announced again below.
    fail(std::nullopt);
    EXPECT_EQ(toasts(), 0);
    EXPECT_EQ(toast(), 0u);
    fail(first);
    EXPECT_EQ(toasts(), 1) << "a failure that comes back is announced again";
}

TEST_F(LayoutFailureToastTest, DetailsAsksForTheProblemsAndKeepsTheFailureToasted) {
    const LayoutFailure failure{"gantt", "bad date", LayoutStage::engine_layout};
    fail(failure);
    choose_action(toast());
    EXPECT_TRUE(state().problems_requested);
    // Dismissing from code resets the stored id just as a user's close does. The remembered
    // failure is left standing, so the next layout with the same failure stays quiet.
    ui2::dismiss_toast(ui, toast());
    EXPECT_EQ(toast(), 0u);
    fail(failure);
    EXPECT_EQ(toasts(), 0);
    EXPECT_EQ(state().toasted_layout_failure, failure);
}

// ---- blocked edit

TEST(RewriteToastTexts, BlockedEditWriteLossAndCanonicalise) {
    EXPECT_EQ(blocked_edit_toast_text(reason(LocationCode::problem, 12)), "Canvas edit blocked: line 12 is not read");
    EXPECT_EQ(blocked_edit_toast_text(reason(LocationCode::edit_refused, 0, {}, "no notes")),
              "Canvas edit blocked: the text cannot say this: no notes");

    // The text names at most three notes and counts the rest, so five notes give "a; b; c (and 2
    // more)". With a count of 0 the pointer is not needed and may be null.
    std::vector<diagram::text::WriteNote> notes;
    for (const char* m : {"a", "b", "c", "d", "e"}) notes.push_back({"", m, diagram::text::WriteNoteCode::NotationLoss});
    EXPECT_EQ(write_loss_toast_text(notes.data(), 5), "The text could not say everything: a; b; c (and 2 more)");
    EXPECT_EQ(write_loss_toast_text(notes.data(), 3), "The text could not say everything: a; b; c");
    EXPECT_EQ(write_loss_toast_text(notes.data(), 1), "The text could not say everything: a");
    EXPECT_EQ(write_loss_toast_text(nullptr, 0), "The text could not say everything: ");

    const std::vector<CanonicalizeFailure> failures = {
        {0, "line 3 is not read", 3, reason(LocationCode::problem, 3)},
        {0, "second", 0, std::nullopt},
        {0, "third", 9, std::nullopt},
        {0, "fourth", 14, std::nullopt},
    };
    EXPECT_EQ(canonicalize_failure_text(failures.data(), failures.size()),
              "Could not rewrite diagram source: line 3 is not read; second; line 9: third (and 1 more)");
    const std::vector<CanonicalizeFailure> reason_without_line = {
        {0, "fix the text first", 4, reason(LocationCode::problem, 0)}};
    EXPECT_EQ(canonicalize_failure_text(reason_without_line.data(), 1),
              "Could not rewrite diagram source: line 4: fix the text first");
}

class BlockedEditToastTest : public testing::DiagnosticsViewTest {
protected:
    // Kept apart from update() so that a test can store several refusals within one frame.
    void refuse(PendingLocation r) { app->set_pending_location(std::move(r)); }
    void update() { update_blocked_edit_toast(*app, ui); }
    std::uint32_t toast() const { return app->diagnostics_ui.blocked_edit_toast_id; }
};

TEST_F(BlockedEditToastTest, GoToLineOnlyForReasonsWithALine) {
    struct Case {
        PendingLocation reason;
        bool jump;
    };
    const Case cases[] = {
        {reason(LocationCode::problem, 12), true},
        {reason(LocationCode::included_content, 4), true},
        {reason(LocationCode::unrewritable, 2), true},
        {reason(LocationCode::problem, 0), false},
        {reason(LocationCode::rebuild_pending, 3), false},
        {reason(LocationCode::yaml_unreadable, 3), false},
        {reason(LocationCode::line_leaves_block, 3), false},
        {reason(LocationCode::file_not_open, 3, "a.mmd"), false},
        {reason(LocationCode::file_changed, 3, "a.mmd"), false},
        {reason(LocationCode::edit_refused, 3, {}, "m"), false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(static_cast<int>(c.reason.code));
        // Clears the previous case's reason and its toast first, so that the toast checked below
        // belongs to this case.
        app->set_pending_location(std::nullopt);
        update();
        ASSERT_EQ(toasts(), 0);
        refuse(c.reason);
        update();
        ASSERT_NE(toast(), 0u);
        EXPECT_EQ(toast_kind(toast()), ui2::ToastKind::Error);
        EXPECT_EQ(has_action(toast()), c.jump);
        EXPECT_EQ(action_label(toast()), c.jump ? "Go to line" : "");
    }
}

// The button only stores the line for a later jump. The toast stays so that its message can still
// be read while the line is being corrected.
TEST_F(BlockedEditToastTest, GoToLineLeavesTheToastUp) {
    refuse(reason(LocationCode::problem, 12));
    update();
    const std::uint32_t id = toast();
    EXPECT_EQ(toast_message(id), "Canvas edit blocked: line 12 is not read");
    choose_action(id);
    EXPECT_EQ(state().jump_to_line_request, 12);
    update();
    EXPECT_EQ(toast(), id);
    EXPECT_EQ(toasts(), 1);
}

// Storing a refusal counts as a new attempt even when it equals the last one. While its toast is
// up nothing changes, but after a close it raises a new toast. Updates alone never do, though the
// stored reason is still there.
TEST_F(BlockedEditToastTest, ATryAgainAfterClosingShowsItAgainButATimeOutAloneDoesNot) {
    const PendingLocation r = reason(LocationCode::problem, 5);
    refuse(r);
    update();
    const std::uint32_t first = toast();
    refuse(r);  // the same refusal while it shows
    update();
    EXPECT_EQ(toast(), first);
    close_toast(first);
    update();
    EXPECT_EQ(toasts(), 0);
    refuse(r);
    update();
    EXPECT_EQ(toasts(), 1) << "the user tried again";
    expire_toasts();
    update();
    update();
    EXPECT_EQ(toasts(), 0) << "a time-out does not bring it back";
}

// There is one slot for the reason, so the second refusal overwrites the first before any update
// sees it.
TEST_F(BlockedEditToastTest, TheLastReasonOfAFrameWinsAndNewDiagnosticsClearIt) {
    refuse(reason(LocationCode::problem, 5));
    refuse(reason(LocationCode::unrewritable, 7));
    update();
    EXPECT_EQ(toasts(), 1);
    EXPECT_EQ(toast_message(toast()), "Canvas edit blocked: line 7 cannot be rewritten");

    // Storing diagnostics also drops the pending reason, as its line number belonged to the text
    // before the edit. The remembered reason goes as well, so the same refusal starts afresh.
    set_document_diagnostics(*app, {});  // the source was edited
    update();
    EXPECT_EQ(toasts(), 0);
    EXPECT_FALSE(state().toasted_write_loss_reason);
    refuse(reason(LocationCode::unrewritable, 7));
    update();
    EXPECT_EQ(toasts(), 1);
}

// ---- write loss and canonicalise

TEST_F(BlockedEditToastTest, EveryRewriteRaisesTheWriteLossToastAnew) {
    // Makes an equal list on each call, so that the second store differs from the first in nothing
    // but being a new store.
    const auto notes = [] {
        return std::vector<diagram::text::WriteNote>{{"", "lost a note", diagram::text::WriteNoteCode::NotationLoss}};
    };
    update_write_loss_toast(*app, ui);
    EXPECT_EQ(toasts(), 0);
    set_write_loss_entries(*app, notes());
    update_write_loss_toast(*app, ui);
    const std::uint32_t first = state().write_loss_toast_id;
    ASSERT_NE(first, 0u);
    EXPECT_EQ(toast_message(first), "The text could not say everything: lost a note");
    EXPECT_EQ(toast_kind(first), ui2::ToastKind::Warning);
    EXPECT_FALSE(has_action(first));
    update_write_loss_toast(*app, ui);
    EXPECT_EQ(state().write_loss_toast_id, first) << "no store, no change";

    // The toast follows the act of storing, not the content. The same loss after another rewrite
    // is news again, so the old toast is replaced and one remains.
    set_write_loss_entries(*app, notes());
    update_write_loss_toast(*app, ui);
    EXPECT_NE(state().write_loss_toast_id, first);
    EXPECT_EQ(toasts(), 1);

    set_write_loss_entries(*app, {});
    update_write_loss_toast(*app, ui);
    EXPECT_EQ(toasts(), 0);
    // An empty store over an empty list must not raise the revision, or readers that watch it
    // would see a change on every lossless rewrite.
    const std::uint64_t revision = app->status_counters.revision;
    set_write_loss_entries(*app, {});
    EXPECT_EQ(app->status_counters.revision, revision) << "empty over empty changes nothing";
}

TEST_F(BlockedEditToastTest, ACanonicaliseToastStaysUntilClosedOrReplaced) {
    state().canonicalize_request = CanonicalizeToastRequest{"Could not rewrite diagram source: x", 0};
    update_canonicalize_toast(*app, ui);
    const std::uint32_t first = state().canonicalize_toast_id;
    ASSERT_NE(first, 0u);
    EXPECT_FALSE(state().canonicalize_request);
    EXPECT_FALSE(has_action(first));
    EXPECT_EQ(toast_kind(first), ui2::ToastKind::Error);
    expire_toasts();
    EXPECT_EQ(toasts(), 1) << "persistent";

    state().canonicalize_request = CanonicalizeToastRequest{"Could not rewrite diagram source: line 9: y", 9};
    update_canonicalize_toast(*app, ui);
    EXPECT_EQ(toasts(), 1);
    const std::uint32_t second = state().canonicalize_toast_id;
    EXPECT_NE(second, first);
    EXPECT_EQ(toast_message(second), "Could not rewrite diagram source: line 9: y");
    EXPECT_EQ(action_label(second), "Go to line");
    choose_action(second);
    EXPECT_EQ(state().jump_to_line_request, 9);
    close_toast(second);
    EXPECT_EQ(state().canonicalize_toast_id, 0u);
}

// ---- requests

class DiagnosticsRequestsTest : public testing::DiagnosticsViewTest {
protected:
    DiagnosticsRequestsTest() {
        state().problems_section.shown = [this] { return section_shown; };
        state().problems_section.show = [this] {
            ++shows;
            section_shown = true;
        };
    }
    void handle() { handle_diagnostics_requests(*app, ui, input); }

    ui2::UIInput input;
    bool section_shown = false;
    int shows = 0;
};

// The one toast at the start is the layout failure's, since the lost line is spared. Details must
// still acknowledge that line, otherwise moving the caret away would announce a problem just
// looked at.
TEST_F(DiagnosticsRequestsTest, DetailsAcknowledgesDismissesAndRevealsTheProblems) {
    app->document_text.text = kText;
    set_document_diagnostics(*app, {lost(3)});
    update_lost_lines_toast(*app, ui, 3u);  // spared: only the current entries know it
    set_layout_failure(*app, LayoutFailure{"router", "m", LayoutStage::edge_routing});
    update_layout_failure_toast(*app, ui);
    ASSERT_EQ(toasts(), 1);
    state().problems_requested = true;
    handle();
    EXPECT_FALSE(state().problems_requested);
    EXPECT_EQ(toasts(), 0);
    EXPECT_EQ(state().layout_failure_toast_id, 0u);
    EXPECT_EQ(state().acknowledged_lost_lines["/p/flow.mmd"], std::vector<std::string>{key_of("foo bar")});
    EXPECT_EQ(shows, 1);

    // A Details request shows the section only when it is hidden, whereas a footer request calls
    // show even when it is open. Both flags are cleared once handled, so a request acts once.
    state().problems_requested = true;
    handle();
    EXPECT_EQ(shows, 1) << "the Problems section is open already";
    state().footer_problems_requested = true;
    handle();
    EXPECT_EQ(shows, 2) << "the footer switches every time";
    EXPECT_FALSE(state().footer_problems_requested);
}

TEST_F(DiagnosticsRequestsTest, AJumpPutsTheEditorCaretOnTheLine) {
    ui2::ElementBuilder editor;
    editor.name("mermaid_input").text_input(theme.ui_font.regular, 13).multiline();
    app->editor.element = ui.create(std::move(editor), 0);
    ui2::TextInputTrait* text = ui.try_trait<ui2::TextInputTrait>(app->editor.element);
    ASSERT_NE(text, nullptr);
    text->buffer.replace_all("a\nbb\nccc\n");
    app->canvas_has_focus = true;

    // A request made during a preview is thrown away rather than kept, so the caret does not jump
    // unexpectedly when the preview ends.
    app->previewing_local_history = true;
    state().jump_to_line_request = 3;
    handle();
    EXPECT_FALSE(state().jump_to_line_request);
    EXPECT_FALSE(text->caret_request_pending) << "dropped while a snapshot is previewed";
    EXPECT_TRUE(app->canvas_has_focus);

    app->previewing_local_history = false;
    state().jump_to_line_request = 3;
    handle();
    EXPECT_TRUE(text->caret_request_pending);
    EXPECT_EQ(text->caret_request, 5);
    EXPECT_FALSE(app->canvas_has_focus);
}

}  // namespace
}  // namespace app
