// Whole-text changes made by the application: change ranges, undoable
// replacements, tagged steps, edit scopes and the undo dispatcher.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "text_input_fixture.hpp"
#include "ui2/elements/text_input_edit.hpp"
#include "ui2/input/text_history.hpp"
#include "ui2/input/text_selection_bookmark.hpp"

namespace {

using namespace ui2;
using Dir = TextHistoryDirection;

TEST(TextChangeRange, NeverSplitsCharactersOrPairs) {
    struct Case {
        std::string old_text, new_text;
        // Start of the change, its end in the old text, and its end in the new text, all in bytes.
        TextChangeRange range;
    };
    // The shared start is matched first, then the shared end in what is left: "aaa" to "aa" shares
    // two bytes, so the change is the third, {2, 3, 2}. A cut inside a character or a CR LF pair
    // moves outwards. "a\rb" and "a\r\nb" share two bytes, but offset 2 would split the new pair,
    // so the change starts at 1. Equal texts give an empty range at their end.
    const Case cases[] = {
        {"hello world", "hello brave world", {6, 6, 12}},
        {"hello brave world", "hello world", {6, 12, 6}},
        {"a\r\nb", "a\r\nc", {3, 4, 4}},
        {"a\rb", "a\r\nb", {1, 2, 3}},
        {"x\xC3\xA9", "x\xC3\xA8", {1, 3, 3}},
        {"same", "same", {4, 4, 4}},
        {"", "abc", {0, 0, 3}},
        {"abc", "", {0, 3, 0}},
        {"aaa", "aa", {2, 3, 2}},
        {"\xC3\xA9x", "\xC3\xA8x", {0, 2, 2}},  // the suffix cannot start inside a character
        {"a\nb", "a\r\nb", {1, 2, 3}},          // nor between the CR and LF of a pair
    };
    for (const Case& c : cases) {
        EXPECT_EQ(text_change_range(c.old_text, c.new_text), c.range) << c.old_text << " -> " << c.new_text;
    }
}

class ValueEdits : public ui2_input_test::TextInputTest {
protected:
    void select(int32_t anchor, int32_t caret) {
        set_text_input_selection(ctx, input, TextInputSelection{anchor, caret, 0, 0}, false);
    }
    int32_t caret() { return text_input_selection(ctx, input).caret; }
    int32_t anchor() { return text_input_selection(ctx, input).anchor; }
};

TEST_F(ValueEdits, UndoableReplacementCarriesTheSelection) {
    // The anchor at 2 lies before the change and stays. The caret at 6 is where "brave " goes in,
    // so it moves to the end of the insertion, 12.
    select(2, 6);
    ASSERT_TRUE(set_text_input_value_undoable(ctx, input, "hello brave world", 0));
    EXPECT_EQ(caret(), 12);
    EXPECT_EQ(anchor(), 2);

    select(9, 9);  // inside the removed "brave "
    ASSERT_TRUE(set_text_input_value_undoable(ctx, input, "hello world", 0));
    // Offset 9 no longer has a matching place, so the caret goes to the end of the replacement,
    // which is 6 because nothing was put in.
    EXPECT_EQ(caret(), 6);

    ASSERT_TRUE(undo_text_input(ctx, input));
    EXPECT_EQ(text(), "hello brave world");
    // Undo brings back the recorded caret instead of mapping the current one, which would have
    // given another offset than 9.
    EXPECT_EQ(caret(), 9);
    ASSERT_TRUE(undo_text_input(ctx, input));
    EXPECT_EQ(text(), "hello world");
    EXPECT_EQ(anchor(), 2);
    EXPECT_FALSE(undo_text_input(ctx, input));
    ASSERT_TRUE(redo_text_input(ctx, input));
    EXPECT_EQ(text(), "hello brave world");
}

TEST_F(ValueEdits, RefusalsChangeNothing) {
    EXPECT_FALSE(set_text_input_value_undoable(ctx, input, "hello world", 0));  // same text
    trait().undo_depth = 0;
    // A depth of 0 leaves no entry to hold the tag, so the change is refused as a whole and the
    // text stays.
    EXPECT_FALSE(set_text_input_value_undoable(ctx, input, "other", 42));
    EXPECT_EQ(text(), "hello world");
    trait().undo_depth = 100;
    editable = false;
    // Undoable changes and steps respect the read-only state, while the plain setter below ignores
    // it. Both return false when the text would stay the same.
    EXPECT_FALSE(set_text_input_value_undoable(ctx, input, "other", 0));
    EXPECT_FALSE(undo_text_input(ctx, input));
    EXPECT_TRUE(set_text_input_value(ctx, input, "read-only fill"));  // the application may fill it
    EXPECT_EQ(text(), "read-only fill");
    EXPECT_FALSE(set_text_input_value(ctx, input, "read-only fill"));
    EXPECT_FALSE(set_text_input_value_undoable(ctx, 999, "x", 0));
    EXPECT_FALSE(undo_text_input(ctx, 999));
}

TEST_F(ValueEdits, PlainValueForgetsTheHistory) {
    set_text_input_value_undoable(ctx, input, "one", 0);
    // A plain replacement records no step and resets the history. Keeping "one" would let undo
    // jump over a change it knows nothing about.
    set_text_input_value(ctx, input, "two");
    EXPECT_FALSE(can_step_text_history(ctx, input, Dir::Undo));
    EXPECT_FALSE(undo_text_input(ctx, input));
    EXPECT_EQ(text(), "two");
}

TEST_F(ValueEdits, TaggedStepsGoToTheApplication) {
    std::vector<std::pair<Dir, unsigned long>> tagged;
    std::vector<Dir> fallbacks;
    trait().on_tagged_history_step = [&](Dir d, unsigned long tag) { tagged.emplace_back(d, tag); };
    trait().on_history_fallback = [&](Dir d) { fallbacks.push_back(d); };

    ASSERT_TRUE(set_text_input_value_undoable(ctx, input, "tagged", 42));
    EXPECT_EQ(top_text_history_tag(ctx, input, Dir::Undo), 42u);
    // The input does not carry out a tagged step. It passes direction and tag to the callback,
    // leaves text and stacks as they are, and returns false. The entry has not moved to redo, so
    // the redo request below finds nothing and goes to the fallback.
    EXPECT_FALSE(undo_text_input(ctx, input));
    EXPECT_EQ(text(), "tagged");
    ASSERT_EQ(tagged.size(), 1u);
    EXPECT_EQ(tagged[0], std::make_pair(Dir::Undo, 42ul));
    EXPECT_TRUE(fallbacks.empty());

    EXPECT_FALSE(redo_text_input(ctx, input));  // nothing to redo: the fallback
    ASSERT_EQ(fallbacks.size(), 1u);
    EXPECT_EQ(fallbacks[0], Dir::Redo);
}

TEST_F(ValueEdits, DispatcherOrder) {
    int fallbacks = 0;
    trait().on_history_fallback = [&](Dir) { ++fallbacks; };

    // A map without an entry for the input: the first request only resets.
    const ElementId other = add_input("x");
    // Changing the second input creates the map, while the first still has no entry in it. The
    // first request only sets up an empty history; the second finds it synced and empty and calls
    // the fallback.
    set_text_input_value_undoable(ctx, other, "y", 0);
    EXPECT_TRUE(dispatch_text_history_step(ctx, input, Dir::Undo));
    EXPECT_EQ(fallbacks, 0);
    EXPECT_TRUE(dispatch_text_history_step(ctx, input, Dir::Undo));
    EXPECT_EQ(fallbacks, 1);

    set_text_input_value_undoable(ctx, input, "step", 0);
    // True means the request has been dealt with; false leaves it to the caller, here because an
    // untagged step is waiting.
    EXPECT_FALSE(dispatch_text_history_step(ctx, input, Dir::Undo));  // the caller steps it

    trait().buffer.insert(0, "!");  // behind the map's back: reset, nothing else
    EXPECT_FALSE(undo_text_input(ctx, input));
    EXPECT_EQ(text(), "!step");
    EXPECT_EQ(fallbacks, 1);

    trait().on_history_fallback = nullptr;
    // The reset above left a synced, empty history, and without a fallback there is no one to pass
    // the request to, so the answer is false.
    EXPECT_FALSE(dispatch_text_history_step(ctx, input, Dir::Undo));
}

TEST_F(ValueEdits, CallbackMayReplaceItself) {
    int calls = 0;
    trait().on_history_fallback = [&](Dir) {
        ++calls;
        // This drops the stored callback while it is still running, so the dispatcher has to keep
        // its own hold on it until the call returns.
        trait().on_history_fallback = nullptr;
    };
    // Ensures an empty, synced history, so the first undo reaches the fallback instead of being
    // spent on a reset.
    reset_text_history(ctx, input);
    EXPECT_FALSE(undo_text_input(ctx, input));
    EXPECT_FALSE(undo_text_input(ctx, input));
    EXPECT_EQ(calls, 1);
}

TEST_F(ValueEdits, ScopeMakesOneStep) {
    {
        TextInputEditScope outer(ctx, input);
        EXPECT_NE(outer.token(), 0u);
        ASSERT_TRUE(set_text_input_value_undoable(ctx, input, "one", 0));
        {
            TextInputEditScope inner(ctx, input);
            // A nested scope joins the open one and shares its token. Closing it records nothing;
            // the step from "hello world" to "two" is recorded when the outer scope ends.
            EXPECT_EQ(inner.token(), outer.token());
            ASSERT_TRUE(set_text_input_value_undoable(ctx, input, "two", 0));
        }
        EXPECT_FALSE(set_text_input_value_undoable(ctx, input, "three", 5));  // tags refused in a scope
        EXPECT_FALSE(undo_text_input(ctx, input));
        EXPECT_EQ(top_text_history_tag(ctx, input, Dir::Undo), 0u);
    }
    const auto* history = synced_text_history(ctx, input);
    ASSERT_NE(history, nullptr);
    EXPECT_EQ(history->undo_stack().size(), 1u);
    ASSERT_TRUE(undo_text_input(ctx, input));
    EXPECT_EQ(text(), "hello world");

    {
        TextInputEditScope round_trip(ctx, input);
        set_text_input_value_undoable(ctx, input, "away", 0);
        set_text_input_value_undoable(ctx, input, "hello world", 0);
    }
    // The text at the end equals the text at the start, so the scope records no step. The redo
    // entry from the undo above survives, since only a recorded step would clear it.
    EXPECT_FALSE(can_step_text_history(ctx, input, Dir::Undo));
    EXPECT_TRUE(can_step_text_history(ctx, input, Dir::Redo));
}

TEST_F(ValueEdits, ScopeDroppedByAReset) {
    {
        TextInputEditScope scope(ctx, input);
        set_text_input_value_undoable(ctx, input, "inside", 0);
        set_text_input_value(ctx, input, "replaced");  // ends the capture
        // The two scopes close in reverse order, the newer one first. The older one then holds a
        // token that no longer matches a capture, so closing it must not record "inside" or
        // disturb anything else.
        TextInputEditScope newer(ctx, input);          // a fresh scope with its own token
        EXPECT_NE(newer.token(), scope.token());
    }
    EXPECT_FALSE(can_step_text_history(ctx, input, Dir::Undo));
    EXPECT_TRUE(undo_state_map(ctx).captures.empty());

    editable = false;
    TextInputEditScope inert(ctx, input);
    // Token 0 marks a scope that never opened, here because the input is read-only.
    EXPECT_EQ(inert.token(), 0u);
}

TEST_F(ValueEdits, StepMatches) {
    set_text_input_value_undoable(ctx, input, "mine", 3);
    // The texts are the one the input holds now and the one the step would lead to; both must
    // match. The query does not take the step, so it can be repeated.
    EXPECT_TRUE(undo_step_matches(ctx, input, "mine", "hello world"));
    EXPECT_FALSE(undo_step_matches(ctx, input, "other", "hello world"));
    EXPECT_FALSE(undo_step_matches(ctx, input, "mine", "other"));
    EXPECT_FALSE(redo_step_matches(ctx, input, "mine", "hello world"));
    editable = false;
    EXPECT_FALSE(undo_step_matches(ctx, input, "mine", "hello world"));
    editable = true;
    // The buffer ends up with identical text, yet the history no longer counts as synced.
    // Comparing texts alone would miss this change.
    trait().buffer.replace_all("mine");  // same text, but not told
    EXPECT_FALSE(undo_step_matches(ctx, input, "mine", "hello world"));
}

}  // namespace
