// Text undo history: the stacks on their own, then the per-context map that
// keeps an input's history honest against changes it was not told about.

#include "ui2/input/text_history.hpp"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "ui2/core/context.hpp"

namespace {

using namespace ui2;
using Dir = TextHistoryDirection;

std::vector<std::string> texts(const TextUndoHistory::Stack& stack) {
    std::vector<std::string> out;
    for (const auto& e : stack) out.push_back(e.text);
    return out;
}

TEST(TextUndoHistory, TypingRunIsOneStep) {
    TextUndoHistory h;
    h.push("", 0, 0, true, 0);
    // The first push stores the text from before the typing; this one and the next find a
    // mergeable entry on top and are dropped. One undo therefore goes from "abc" straight back to
    // "".
    h.push("a", 1, 1, true, 0);
    h.push("ab", 2, 2, true, 0);
    ASSERT_EQ(h.undo_stack().size(), 1u);
    // The stacks hold only earlier states, so undo needs the live text and selection from the
    // caller. It puts them on the redo stack, or redo would have nothing to return to.
    const auto state = h.undo("abc", 3, 3);
    ASSERT_TRUE(state);
    EXPECT_EQ(state->text, "");
    EXPECT_EQ(texts(h.redo_stack()), std::vector<std::string>{"abc"});
    EXPECT_EQ(h.redo_stack().back().caret, 3);

    // After a seal the next mergeable push opens a new step.
    h.push("", 0, 0, true, 0);
    h.seal();
    h.push("x", 1, 1, true, 0);
    EXPECT_EQ(texts(h.undo_stack()), (std::vector<std::string>{"", "x"}));
}

TEST(TextUndoHistory, MergingAndRedo) {
    TextUndoHistory h;
    h.push("a", 1, 1, true, 0);
    // A push that is not mergeable gets its own entry even on an open run. The undo below removes
    // it and uncovers "a" with its flag still set, which is what lets "a2" join.
    h.push("ab", 2, 2, false, 0);
    ASSERT_TRUE(h.undo("abc", 3, 3));
    ASSERT_TRUE(h.undo_stack().back().mergeable);
    h.push("a2", 0, 0, true, 0);  // joins the open run: redo survives
    EXPECT_EQ(h.undo_stack().size(), 1u);
    EXPECT_TRUE(h.can_redo());
    h.push("a3", 0, 0, false, 0);  // a recorded step empties it
    EXPECT_FALSE(h.can_redo());
    EXPECT_EQ(h.undo_stack().size(), 2u);

    // A tagged push never merges, even onto an open run.
    TextUndoHistory t;
    t.push("a", 0, 0, true, 0);
    // The push asks to merge, but the tag overrides that: the entry is stored as not mergeable, so
    // later typing cannot disappear into a step that carries a tag.
    t.push("b", 0, 0, true, 5);
    ASSERT_EQ(t.undo_stack().size(), 2u);
    EXPECT_FALSE(t.undo_stack().back().mergeable);
    EXPECT_EQ(t.undo_stack().back().tag, 5u);
}

TEST(TextUndoHistory, DepthLimits) {
    TextUndoHistory h(3);
    // Five pushes at depth 3 drop the oldest two. The undo then moves past "5", leaving "3" and
    // "4", and depth 1 drops "3".
    for (const char* s : {"1", "2", "3", "4", "5"}) h.push(s, 0, 0, false, 0);
    EXPECT_EQ(texts(h.undo_stack()), (std::vector<std::string>{"3", "4", "5"}));
    h.undo("6", 0, 0);
    h.set_depth(1);
    EXPECT_EQ(texts(h.undo_stack()), std::vector<std::string>{"4"});
    EXPECT_TRUE(h.can_redo());  // redo is never trimmed
    // Depth 0 is a case of its own: it empties both stacks, redo included, and later pushes are
    // discarded.
    h.set_depth(0);
    EXPECT_FALSE(h.can_undo());
    EXPECT_FALSE(h.can_redo());
    h.push("7", 0, 0, false, 0);
    EXPECT_FALSE(h.can_undo());
    EXPECT_FALSE(h.undo("x", 0, 0));
    EXPECT_FALSE(h.redo("x", 0, 0));
}

TEST(TextUndoHistory, TagsTravelWithTheirStep) {
    TextUndoHistory h;
    // The arguments after the text are caret, then anchor, as the results below show: caret 1,
    // anchor 2.
    h.push("before", 1, 2, false, 7);
    const auto undone = h.undo("after", 3, 4);
    ASSERT_TRUE(undone);
    EXPECT_EQ(undone->caret, 1);
    EXPECT_EQ(undone->anchor, 2);
    // A tag belongs to the change between two texts, not to one text. Undo hands it to the redo
    // entry holding "after", and redo hands it back.
    EXPECT_EQ(h.redo_stack().back().tag, 7u);
    const auto redone = h.redo("before", 1, 2);
    ASSERT_TRUE(redone);
    EXPECT_EQ(redone->text, "after");
    EXPECT_EQ(h.undo_stack().back().tag, 7u);
}

TEST(TextUndoHistory, ExportAndImportDropMerging) {
    TextUndoHistory h;
    h.push("a", 1, 0, true, 0);
    h.push("b", 1, 1, false, 3);
    const auto records = export_text_history(h.undo_stack());
    ASSERT_EQ(records.size(), 2u);
    EXPECT_EQ(records[0], (TextHistoryRecord{"a", 1, 0, 0}));
    EXPECT_EQ(records[1], (TextHistoryRecord{"b", 1, 1, 3}));
    auto stack = import_text_history(records);
    ASSERT_EQ(stack.size(), 2u);
    // Records have no merge flag, so an entry pushed as mergeable comes back closed and new typing
    // cannot join it.
    EXPECT_FALSE(stack.front().mergeable);

    TextUndoHistory other;
    TextUndoHistory::Stack empty;
    // Both arguments must be named variables, because load writes the previous stacks into them.
    // This history had none, so the two-entry stack comes back empty.
    other.load(stack, empty);
    EXPECT_EQ(other.undo_stack().size(), 2u);
    EXPECT_TRUE(stack.empty());  // the old stacks come back to the caller
}

class TextHistoryMap : public ::testing::Test {
protected:
    void SetUp() override {
        input = ctx.create("input", 0);
        TextInputTrait t;
        t.buffer.replace_all("hello");
        // The callback reads the fixture's flag on each call, so a test can switch the input to
        // read-only without setting the trait again.
        t.editable = [this] { return editable; };
        ctx.set_trait<TextInputTrait>(input, std::move(t));
    }
    TextInputTrait& trait() { return ctx.trait<TextInputTrait>(input); }
    // Records one tagged step the way the edit operations do.
    void record(uint64_t tag) {
        // The order matters: the old text is pushed before the buffer changes, and the history is
        // marked as synced last. Without that mark the next sync would take the change for an
        // outside one and drop the step.
        undo_state_map(ctx).history_for(input).push(trait().buffer.text(), 0, 0, false, tag);
        trait().buffer.replace_all("changed");
        mark_text_history_synced(ctx, input);
    }

    UIContext ctx;
    ElementId input = 0;
    bool editable = true;
};

TEST_F(TextHistoryMap, ReadingCreatesNothing) {
    EXPECT_EQ(synced_text_history(ctx, input), nullptr);
    EXPECT_FALSE(can_step_text_history(ctx, input, Dir::Undo));
    EXPECT_EQ(top_text_history_tag(ctx, input, Dir::Undo), 0u);
    EXPECT_FALSE(sync_text_history(ctx, input, trait()));
    // This check comes last so that it covers the four queries above: none of them may create the
    // map just to answer.
    EXPECT_EQ(find_undo_state_map(ctx), nullptr);
}

TEST_F(TextHistoryMap, TopTagHidesWhileTheHistoryCannotBeTrusted) {
    // Starts from an empty, synced history, so the tag seen below can only come from the recorded
    // step.
    reset_text_history(ctx, input);
    record(9);
    EXPECT_EQ(top_text_history_tag(ctx, input, Dir::Undo), 9u);
    EXPECT_TRUE(can_step_text_history(ctx, input, Dir::Undo));
    EXPECT_FALSE(can_step_text_history(ctx, input, Dir::Redo));

    // A capture put in by hand plays the part of an open edit scope. It only hides the step: tag 9
    // is back once the capture is gone and the input is editable.
    undo_state_map(ctx).captures[input] = TextEditCapture{"x", 0, 0, 1, 1};
    EXPECT_EQ(top_text_history_tag(ctx, input, Dir::Undo), 0u);  // a scope is open
    EXPECT_FALSE(sync_text_history(ctx, input, trait()));      // and sync leaves it alone
    undo_state_map(ctx).captures.clear();

    editable = false;
    EXPECT_EQ(top_text_history_tag(ctx, input, Dir::Undo), 0u);
    editable = true;
    EXPECT_EQ(top_text_history_tag(ctx, input, Dir::Undo), 9u);

    // Nothing marks this insert as synced. The tag is hidden even before sync runs; sync then
    // drops the history, returns true for having done so, and has nothing left to do the second
    // time.
    trait().buffer.insert(0, "!");  // changed behind the map's back
    EXPECT_EQ(top_text_history_tag(ctx, input, Dir::Undo), 0u);
    EXPECT_TRUE(sync_text_history(ctx, input, trait()));
    EXPECT_FALSE(undo_state_map(ctx).history_for(input).can_undo());
    EXPECT_FALSE(sync_text_history(ctx, input, trait()));  // synced again
}

TEST_F(TextHistoryMap, ResetLeavesAnEmptySyncedHistory) {
    reset_text_history(ctx, input);
    record(0);
    undo_state_map(ctx).captures[input] = TextEditCapture{"x", 0, 0, 1, 4};
    reset_text_history(ctx, input);
    EXPECT_TRUE(undo_state_map(ctx).captures.empty());
    TextUndoHistory* h = synced_text_history(ctx, input);
    // A null result would mean there is no history to rely on. After a reset the pointer must be
    // valid and the history merely empty, so that new steps can be recorded at once.
    ASSERT_NE(h, nullptr);
    EXPECT_FALSE(h->can_undo());
    record(0);
    EXPECT_TRUE(can_step_text_history(ctx, input, Dir::Undo));
}

}  // namespace
