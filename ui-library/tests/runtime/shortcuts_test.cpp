/*
 * Checks shortcut dispatch and the focus state without a window. Tests register chords on a
 * UIContext, describe a frame's keys in FakeInput and call dispatch, and the callbacks append
 * names to a shared list that shows which ones fired and in what order. FakeInput is never
 * cleared, so a second dispatch in a test sees the same keys as freshly pressed again. The focus
 * test stands apart and walks one FocusState through a fixed chain of steps.
 */
#include "ui2/runtime/shortcuts.hpp"

#include <gtest/gtest.h>

#include <functional>
#include <map>
#include <string>
#include <vector>

#include "ui2/core/context.hpp"

namespace {

using ui2::KeyMod::Alt;
using ui2::KeyMod::Control;
using ui2::KeyMod::Shift;

// The numeric order A, K, S, Z matters: chords fire by ascending key number, and the order tests
// rely on it.
constexpr uint16_t kA = 4;
constexpr uint16_t kK = 14;
constexpr uint16_t kS = 22;
constexpr uint16_t kZ = 29;

// The frame's raw input as dispatch sees it.
class FakeInput {
public:
    // The key went down this frame with these modifiers held.
    void press(uint16_t key, uint8_t mods) { keys_[key] = {true, mods}; }
    // The key auto-repeated this frame.
    void repeat(uint16_t key, uint8_t mods) { keys_[key] = {false, mods}; }

    // True only for a fresh press; a key recorded by repeat() is present but has down false.
    bool key_pressed(uint16_t key) const {
        auto it = keys_.find(key);
        return it != keys_.end() && it->second.down;
    }
    // Zero stands both for a key that is absent and for one held without modifiers, so a plain-key
    // chord can't be decided from this value alone and needs key_pressed too.
    uint8_t key_pressed_or_repeated(uint16_t key) const {
        auto it = keys_.find(key);
        return it == keys_.end() ? 0 : it->second.mods;
    }

private:
    struct State {
        bool down;
        uint8_t mods;
    };
    // One state per key: a later press or repeat of the same key replaces the earlier one.
    std::map<uint16_t, State> keys_;
};

class Shortcuts : public ::testing::Test {
protected:
    // The consumed keys are taken by value, so the span handed on stays valid for the whole call,
    // even for a temporary list.
    void dispatch(ui2::ElementId focused = 0, std::vector<uint16_t> consumed = {}) {
        ui2::dispatch_shortcuts(ctx, input, focused, std::span<const uint16_t>(consumed));
    }
    // The name is copied into the callback, because the argument is gone by the time a dispatch
    // calls it.
    std::function<void()> record(std::string name) {
        return [this, name] { fired.push_back(name); };
    }

    ui2::UIContext ctx;
    FakeInput input;
    std::vector<std::string> fired;
};

// One row registers a single chord on S and describes one frame; fires is the expected outcome.
struct MatchCase {
    const char* name;
    uint8_t registered;
    bool down;           // pressed this frame (else auto-repeat)
    uint8_t held;        // modifiers recorded with the key
    bool consumed;
    bool fires;
};

// Joins the shared fixture with the table row, so each case starts with its own empty context and
// input.
class ShortcutMatching : public Shortcuts, public ::testing::WithParamInterface<MatchCase> {};

// A chord needs all three: a fresh press, held modifiers equal to the registered ones, and a key
// that no widget consumed. Control registered with Control and Shift held fails, because an extra
// modifier counts as a mismatch.
TEST_P(ShortcutMatching, FiresOnlyOnAnExactFreshChord) {
    const MatchCase& c = GetParam();
    ui2::register_shortcut(ctx, c.registered, kS, record("s"));
    if (c.down) {
        input.press(kS, c.held);
    } else {
        input.repeat(kS, c.held);
    }
    dispatch(0, c.consumed ? std::vector<uint16_t>{kS} : std::vector<uint16_t>{});
    EXPECT_EQ(fired.size(), c.fires ? 1u : 0u);
}

INSTANTIATE_TEST_SUITE_P(
    Chords, ShortcutMatching,
    ::testing::Values(MatchCase{"CtrlS", Control, true, Control, false, true},
                      MatchCase{"PlainKey", 0, true, 0, false, true},
                      MatchCase{"PlainKeyWithShift", 0, true, Shift, false, false},
                      MatchCase{"CtrlChordWithCtrlShift", Control, true, Control | Shift, false,
                                false},
                      MatchCase{"CtrlShiftChord", Control | Shift, true, Control | Shift, false,
                                true},
                      MatchCase{"CtrlChordWithoutCtrl", Control, true, 0, false, false},
                      MatchCase{"AutoRepeat", Control, false, Control, false, false},
                      MatchCase{"ConsumedByWidget", Control, true, Control, true, false},
                      MatchCase{"AltChordWithCtrlAlt", Alt, true, Control | Alt, false, false}),
    [](const ::testing::TestParamInfo<MatchCase>& info) { return std::string(info.param.name); });

TEST_F(Shortcuts, LastRegistrationOfAChordWins) {
    ui2::register_shortcut(ctx, Control, kS, record("first"));
    // The chord is the identity of an entry, so this replaces the first callback instead of adding
    // a second one.
    ui2::register_shortcut(ctx, Control, kS, record("second"));
    input.press(kS, Control);
    dispatch();
    EXPECT_EQ(fired, (std::vector<std::string>{"second"}));
}

TEST_F(Shortcuts, FocusedTextInputTakesTheKeyboard) {
    const ui2::ElementId field = ctx.create(std::string("field"), 0);
    // The trait alone marks the element as a text field; the button below lacks it and leaves
    // shortcuts active.
    ctx.set_trait(field, ui2::TextInputTrait{});
    ASSERT_TRUE(ctx.has_trait<ui2::TextInputTrait>(field));
    const ui2::ElementId button = ctx.create(std::string("button"), 0);
    ui2::register_shortcut(ctx, Control, kS, record("save"));
    // Without a modifier argument the chord is the bare key and matches only when no modifier is
    // held.
    ui2::register_shortcut(ctx, kA, record("a"));
    input.press(kS, Control);
    input.press(kA, 0);

    dispatch(field);
    EXPECT_TRUE(fired.empty());
    // The same two presses are still recorded, so the changed focus is the only reason that both
    // chords fire now.
    dispatch(button);  // focus on something that is not a text field
    EXPECT_EQ(fired.size(), 2u);
}

TEST_F(Shortcuts, SeveralChordsFireInKeyThenModifierOrder) {
    // Registered as Z, K, A but fired by key number 4, 14, 29, so neither registration nor press
    // order decides.
    ui2::register_shortcut(ctx, Control, kZ, record("ctrl-z"));
    ui2::register_shortcut(ctx, Control | Shift, kK, record("ctrl-shift-k"));
    ui2::register_shortcut(ctx, kA, record("a"));
    input.press(kZ, Control);
    input.press(kK, Control | Shift);
    input.press(kA, 0);
    dispatch();
    EXPECT_EQ(fired, (std::vector<std::string>{"a", "ctrl-shift-k", "ctrl-z"}));
}

TEST_F(Shortcuts, CallbacksMayChangeTheTableWhileItIsWalked) {
    // a: removes itself and k's chord, adds s's chord, replaces z's callback.
    ui2::register_shortcut(ctx, kA, [this] {
        fired.push_back("a");
        ui2::unregister_shortcut(ctx, kA);
        ui2::unregister_shortcut(ctx, kK);
        ui2::register_shortcut(ctx, kS, record("s"));
        ui2::register_shortcut(ctx, kZ, record("z-new"));
    });
    ui2::register_shortcut(ctx, kK, record("k"));
    ui2::register_shortcut(ctx, kZ, record("z-old"));
    // All four keys are down, but at the start of the dispatch only A, K and Z have entries. The
    // chords are chosen then, while each callback is looked up at its turn, so K is skipped and Z
    // runs its new one.
    input.press(kA, 0);
    input.press(kK, 0);
    input.press(kS, 0);
    input.press(kZ, 0);

    dispatch();
    // k was removed before its turn; s was not chosen this frame; z runs its
    // current callback.
    EXPECT_EQ(fired, (std::vector<std::string>{"a", "z-new"}));

    fired.clear();
    // A and K are gone from the table and S was added during the first dispatch, so S (22) now
    // fires before Z (29).
    dispatch();
    EXPECT_EQ(fired, (std::vector<std::string>{"s", "z-new"}));
}

TEST_F(Shortcuts, CallbackMayReplaceItselfWhileRunning) {
    int old_runs = 0;
    ui2::register_shortcut(ctx, Control, kS, [this, &old_runs] {
        ++old_runs;
        ui2::register_shortcut(ctx, Control, kS, record("new"));
        // This uses the captured this after the table entry was replaced, so dispatch must keep
        // the running callback alive until it returns.
        fired.push_back("old-still-alive");
    });
    input.press(kS, Control);
    dispatch();
    // The key still counts as pressed, so this second dispatch reaches the replacement, which did
    // not run in the first.
    dispatch();
    EXPECT_EQ(old_runs, 1);
    EXPECT_EQ(fired, (std::vector<std::string>{"old-still-alive", "new"}));
}

TEST_F(Shortcuts, UnregisteringAndDispatchNeverCreateTheRegistry) {
    ui2::unregister_shortcut(ctx, Control, kS);
    input.press(kS, Control);
    dispatch();
    // The lookup gives null until something is registered, so neither call above may allocate a
    // registry as a side effect.
    EXPECT_EQ(ui2::find_shortcut_registry(ctx), nullptr);

    ui2::register_shortcut(ctx, Control, kS, record("s"));
    ui2::unregister_shortcut(ctx, kS);  // other modifiers: unknown chord
    ui2::unregister_shortcut(ctx, Control, kS);
    ASSERT_NE(ui2::find_shortcut_registry(ctx), nullptr);  // stays, empty
    EXPECT_TRUE(ui2::find_shortcut_registry(ctx)->entries().empty());
    dispatch();
    EXPECT_TRUE(fired.empty());
}

TEST_F(Shortcuts, EmptyCallbackThrowsOnDispatch) {
    // Registration takes an empty function without complaint; the error appears only when the
    // chord fires and the call throws to the dispatcher's caller.
    ui2::register_shortcut(ctx, kA, std::function<void()>{});
    input.press(kA, 0);
    EXPECT_THROW(dispatch(), std::bad_function_call);
}

// The op with its id and hint is the input of a step; the remaining fields are the state expected
// after it. The id is unused for Clear, and the hint is used by SetHint only.
struct FocusStep {
    enum Op { Set, SetHint, Clear } op;
    ui2::ElementId id;
    uint32_t hint;
    ui2::ElementId focused, previous;
    uint32_t hint_after;
    bool has_focus, changed;
};

TEST(FocusState, Transitions) {
    // Each step starts from the state left by the one before, so rows can't be reordered. previous
    // takes the focus held before the call: setting 7 after 5 gives previous 5, and setting 9
    // twice gives previous 9 and no change. A set without a hint puts the hint back to 0.
    const FocusStep steps[] = {
        {FocusStep::Set, 5, 0, 5, 0, 0, true, true},
        {FocusStep::SetHint, 7, 3, 7, 5, 3, true, true},
        {FocusStep::Clear, 0, 0, 0, 7, 3, false, true},  // clear keeps the hint
        {FocusStep::Clear, 0, 0, 0, 0, 3, false, false},
        {FocusStep::Set, 9, 0, 9, 0, 0, true, true},
        {FocusStep::Set, 9, 0, 9, 9, 0, true, false},
    };
    ui2::FocusState focus;
    EXPECT_FALSE(focus.has_focus());
    int n = 0;
    for (const FocusStep& s : steps) {
        // Adds the row's index to a failure message, since all rows share the same checks.
        SCOPED_TRACE(n++);
        switch (s.op) {
            case FocusStep::Set: focus.set(s.id); break;
            case FocusStep::SetHint: focus.set(s.id, s.hint); break;
            case FocusStep::Clear: focus.clear(); break;
        }
        EXPECT_EQ(focus.focused, s.focused);
        EXPECT_EQ(focus.previous, s.previous);
        EXPECT_EQ(focus.hint, s.hint_after);
        EXPECT_EQ(focus.has_focus(), s.has_focus);
        EXPECT_EQ(focus.changed(), s.changed);
    }
}

}  // namespace
