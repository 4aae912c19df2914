// Detached snapshots of a text input: taken, changed and stepped on their
// own, and restored into an input.

#include "ui2/input/text_input_snapshot.hpp"

#include <gtest/gtest.h>

#include <string>

#include "text_input_fixture.hpp"
#include "ui2/elements/text_input_edit.hpp"
#include "ui2/input/text_selection_bookmark.hpp"

namespace {

using namespace ui2;
using Dir = TextHistoryDirection;

class Snapshots : public ui2_input_test::TextInputTest {};

TEST_F(Snapshots, RoundTripKeepsUndoAndRedo) {
    set_text_input_value_undoable(ctx, input, "one", 0);
    set_text_input_value_undoable(ctx, input, "two", 7);
    // Pushed without changing the buffer, so the text stays "two" and the history stays synced.
    // The stack now holds "hello world", "one" with tag 7, and "typing", whose missing tag is the
    // one reported on top.
    undo_state_map(ctx).history_for(input).push("typing", 0, 0, true, 0);  // an open typing run
    set_text_input_selection(ctx, input, TextInputSelection{1, 2, 0.0f, 30.0f}, false);

    const TextInputSnapshot snap = snapshot_text_input(ctx, input);
    EXPECT_EQ(snap.text, "two");
    EXPECT_EQ(snap.anchor, 1);
    EXPECT_EQ(snap.caret, 2);
    EXPECT_EQ(snap.scroll_y, 30.0f);
    ASSERT_EQ(snap.undo.size(), 3u);
    EXPECT_EQ(snap.top_tag(Dir::Undo), 0u);
    // Taking a snapshot also changes the live input: it closes the typing run, so later typing
    // cannot merge into an entry the snapshot already holds.
    EXPECT_FALSE(undo_state_map(ctx).history_for(input).undo_stack().back().mergeable);  // sealed

    // Empties the live history first, so the three steps counted below must come from the
    // snapshot.
    reset_text_history(ctx, input);
    ASSERT_TRUE(restore_text_input(ctx, input, snap));
    EXPECT_EQ(synced_text_history(ctx, input)->undo_stack().size(), 3u);
    EXPECT_EQ(text_input_selection(ctx, input).caret, 2);
    ASSERT_TRUE(take_pending_text_selection(ctx, input));  // the handler applies it next

    ASSERT_TRUE(undo_text_input(ctx, input));  // the untagged top entry
    EXPECT_EQ(text(), "typing");
    EXPECT_EQ(top_text_history_tag(ctx, input, Dir::Undo), 7u);
}

TEST_F(Snapshots, RestoreRefusesAnotherText) {
    set_text_input_value_undoable(ctx, input, "one", 0);
    TextInputSnapshot snap = snapshot_text_input(ctx, input);
    // Same length as "one", so only a comparison of the contents can tell them apart. The refusal
    // keeps the text but still leaves the input with an empty, synced history.
    snap.text = "onf";
    EXPECT_FALSE(restore_text_input(ctx, input, snap));
    EXPECT_EQ(text(), "one");
    TextUndoHistory* history = synced_text_history(ctx, input);
    ASSERT_NE(history, nullptr);
    EXPECT_FALSE(history->can_undo());

    EXPECT_FALSE(restore_text_input(ctx, 999, snap));
    // An unknown element gives a default snapshot rather than an error.
    const TextInputSnapshot none = snapshot_text_input(ctx, 999);
    EXPECT_TRUE(none.text.empty());
    EXPECT_TRUE(none.undo.empty());
    EXPECT_EQ(none.caret, 0);
    EXPECT_EQ(none.scroll_x, 0.0f);
}

TEST_F(Snapshots, RestoredStacksTrimOnTheNextStep) {
    TextInputSnapshot snap;
    // Restore compares texts, so the snapshot must carry the input's current one.
    snap.text = text();
    for (int i = 0; i < 150; ++i) snap.undo.push_back(TextHistoryRecord{"v" + std::to_string(i), 0, 0, 0});
    ASSERT_TRUE(restore_text_input(ctx, input, snap));
    EXPECT_EQ(synced_text_history(ctx, input)->undo_stack().size(), 150u);
    // Restoring loads all 150 entries untrimmed. This change pushes the 151st, and the depth of
    // 100 then drops the oldest 51.
    set_text_input_value_undoable(ctx, input, "next", 0);
    EXPECT_EQ(synced_text_history(ctx, input)->undo_stack().size(), 100u);
}

TEST_F(Snapshots, ChangesAndStepsWhileDetached) {
    TextInputSnapshot snap;
    snap.text = "hello world";
    snap.caret = snap.anchor = 6;
    snap.scroll_x = 4.0f;
    snap.redo.push_back(TextHistoryRecord{"gone", 0, 0, 0});

    EXPECT_FALSE(snap.set_value_undoable("hello world", 100, 0));
    // With depth 0 there is no entry to carry the tag, so a tagged change is refused. An untagged
    // one still goes through, as the next test shows.
    EXPECT_FALSE(snap.set_value_undoable("x", 0, 9));
    // "brave " goes in at offset 6, where the caret stands, so the caret moves to the end of the
    // insertion at 12.
    ASSERT_TRUE(snap.set_value_undoable("hello brave world", 100, 9));
    EXPECT_TRUE(snap.redo.empty());
    EXPECT_EQ(snap.caret, 12);
    EXPECT_EQ(snap.scroll_x, 4.0f);
    EXPECT_EQ(snap.top_tag(Dir::Undo), 9u);
    EXPECT_TRUE(snap.undo_step_matches("hello brave world", "hello world"));
    EXPECT_FALSE(snap.redo_step_matches("hello brave world", "hello world"));

    // A detached snapshot takes a tagged step itself, with no callback involved, and the caret
    // returns to the recorded 6.
    ASSERT_TRUE(snap.step_history(Dir::Undo));
    EXPECT_EQ(snap.text, "hello world");
    EXPECT_EQ(snap.caret, 6);
    EXPECT_EQ(snap.top_tag(Dir::Undo), 0u);
    EXPECT_EQ(snap.top_tag(Dir::Redo), 9u);
    EXPECT_EQ(snap.top_tag(static_cast<Dir>(5)), 0u);

    // The copy shows that a step with an empty stack changes neither the text nor redo.
    const TextInputSnapshot before = snap;
    EXPECT_FALSE(snap.step_history(Dir::Undo));
    EXPECT_EQ(snap.text, before.text);
    EXPECT_EQ(snap.redo.size(), before.redo.size());
    ASSERT_TRUE(snap.step_history(Dir::Redo));
    EXPECT_EQ(snap.text, "hello brave world");
}

TEST_F(Snapshots, DepthTrimsTheDetachedStack) {
    TextInputSnapshot snap;
    // The texts pushed are "", "0", "1", "2" and "3", each from before its change. Depth 3 keeps
    // the last three, so "1" is at the front.
    for (int i = 0; i < 5; ++i) ASSERT_TRUE(snap.set_value_undoable(std::to_string(i), 3, 0));
    ASSERT_EQ(snap.undo.size(), 3u);
    EXPECT_EQ(snap.undo.front().text, "1");
    ASSERT_TRUE(snap.set_value_undoable("x", 0, 0));  // depth 0 keeps no history
    EXPECT_TRUE(snap.undo.empty());
}

}  // namespace
