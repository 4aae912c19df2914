// Keyboard editing of a focused text input, fed frame by frame through the
// window's input record.

#include "ui2/input/text_edit_handler.hpp"

#include <gtest/gtest.h>

#include <functional>
#include <initializer_list>
#include <string>
#include <vector>

#include "../text/textmodel_support.hpp"
#include "ui2/core/context.hpp"
#include "ui2/elements/text_input_edit.hpp"
#include "ui2/input/text_history.hpp"
#include "ui2/input/text_selection_bookmark.hpp"
#include "ui2/popup/modal_stack.hpp"
#include "ui2/popup/popup_manager.hpp"
#include "ui2/runtime/ui_system_input.hpp"
#include "ui2/text/multiline_model_store.hpp"

namespace {

using namespace ui2;
namespace Key = ui2::input::Key;

// The codes rise in alphabetical order from kA to kZ. The last test depends on this when it
// expects collected keys in ascending order.
constexpr uint16_t kA = 4, kC = 6, kD = 7, kK = 14, kL = 15, kV = 25, kX = 27, kY = 28, kZ = 29;
constexpr uint16_t kBackspace = 42, kHome = 74, kPageUp = 75, kDelete = 76, kEnd = 77, kPageDown = 78, kDown = 81,
                   kUp = 82;
constexpr uint16_t kCtrl = Key::LeftCtrl, kShift = Key::LeftShift, kAlt = Key::LeftAlt;

// Fixture with one context, one UIInput and one input record. A test focuses an input, feeds it
// frames of held keys or typed text, and reads back the buffer, the caret and the fake platform's
// clipboard. `input` names the element that the helpers act on; focus() replaces it, add() does
// not.
class Editing : public ::testing::Test {
protected:
    // A UIInput needs the platform for its clipboard and text-input state. A test that assigns a
    // fresh UIInput has to set it again.
    void SetUp() override { ui.set_platform(&platform); }

    ElementId add(std::string_view text, bool multiline = false) {
        const ElementId id = ctx.create("input", 0);
        TextInputTrait t;
        t.buffer.replace_all(text);
        t.multiline = multiline;
        // The callback reads the fixture's flag at the time of the call, so changing `editable`
        // affects the inputs that already exist as well as later ones.
        t.editable = [this] { return editable; };
        ctx.set_trait<TextInputTrait>(id, std::move(t));
        return id;
    }
    // A focused input with the caret at `caret` (the end when negative).
    ElementId focus(std::string_view text, bool multiline = false, int32_t caret = -1) {
        input = add(text, multiline);
        // Offset 0 is a real request, so a negative value is what means "leave the caret at the
        // end". The request has to be pending before the frame below, which applies it.
        if (caret >= 0) {
            trait().caret_request = caret;
            trait().caret_request_pending = true;
        }
        ui.focus(ctx, input);
        // An empty frame lets the handler take up the new input and its caret before the test
        // sends the first key.
        frame({});
        return input;
    }
    // Looks the trait up afresh on each call, so it follows `input` and does not hold a reference
    // while elements are created or destroyed.
    TextInputTrait& trait() { return ctx.trait<TextInputTrait>(input); }
    std::string text() { return trait().buffer.text(); }
    TextEditHandler& edit() { return ui.text_edit_handler(); }

    // Runs one whole frame. begin_frame comes first, so that the keys set after it count as
    // pressed in this frame; typed text goes in beside them, which is how a test combines Ctrl
    // with text.
    void frame(std::initializer_list<uint16_t> held, const char* typed = nullptr) {
        in.begin_frame();
        for (uint16_t k : held) in.set_key(k, true);
        if (typed) in.append_text(typed);
        ui.update(ctx, in, [](const glm::vec2& p) { return p; }, 0.016f);
        // Releases the keys in reverse, so modifiers listed first go up last. Without the release,
        // the same key in the next frame would still be held instead of being a new press.
        for (auto it = std::rbegin(held); it != std::rend(held); ++it) in.set_key(*it, false);
    }
    void type(const char* s) { frame({}, s); }
    // Takes effect at once, without running a frame.
    void select(int32_t anchor, int32_t caret) { edit().select_range(ctx, input, anchor, caret); }

    UIContext ctx;
    UIInput ui;
    input::Input in;
    input::NullUIInputPlatform platform;
    ElementId input = 0;
    bool editable = true;
};

// Follows a ticket through its life: begin_deferred_insert hands out a number,
// deliver_deferred_insert accepts text for it once, and the next frame puts the text at the caret.
// Between these steps the input must not change.
TEST_F(Editing, DeferredTextLandsOnlyWhileTheInputStaysAsItWas) {
    focus("ab");
    const uint32_t ticket = edit().begin_deferred_insert(ctx, input);
    ASSERT_NE(ticket, 0u);
    // A wrong number is refused without harming the ticket that is open, which is delivered
    // further down.
    EXPECT_FALSE(edit().deliver_deferred_insert(ctx, input, ticket + 1, "x"));
    frame({});  // nothing delivered yet: the ticket waits
    EXPECT_TRUE(edit().deferred_insert_pending());
    EXPECT_TRUE(edit().deliver_deferred_insert(ctx, input, ticket, "XY"));
    // The first text has been accepted but not inserted yet, and the ticket is already used up.
    EXPECT_FALSE(edit().deliver_deferred_insert(ctx, input, ticket, "again"));
    frame({});
    EXPECT_EQ(text(), "abXY");
    EXPECT_FALSE(edit().deferred_insert_pending());

    // Typing, a caret move or a reset in between drops the ticket.
    const uint32_t typed = edit().begin_deferred_insert(ctx, input);
    EXPECT_NE(typed, ticket);
    type("c");
    EXPECT_FALSE(edit().deliver_deferred_insert(ctx, input, typed, "z"));
    const uint32_t moved = edit().begin_deferred_insert(ctx, input);
    // The text stays the same here; moving the caret is enough to end the ticket, because the
    // place to insert at is gone.
    select(0, 0);
    EXPECT_FALSE(edit().deliver_deferred_insert(ctx, input, moved, "z"));
    const uint32_t reset = edit().begin_deferred_insert(ctx, input);
    edit().reset_composition(ctx);
    EXPECT_FALSE(edit().deliver_deferred_insert(ctx, input, reset, "z"));
    frame({});
    EXPECT_EQ(text(), "abXYc");

    // Delivered text whose input changed meanwhile never lands.
    const uint32_t late = edit().begin_deferred_insert(ctx, input);
    ASSERT_TRUE(edit().deliver_deferred_insert(ctx, input, late, "z"));
    // The stamp is compared again when the text is about to land, so an accepted delivery can
    // still be dropped.
    trait().text_stamp += 1;  // the owner loaded another text
    frame({});
    EXPECT_EQ(text(), "abXYc");
    EXPECT_FALSE(edit().deferred_insert_pending());

    editable = false;
    // 0 is the answer when no ticket can be given: here for an input that takes no edits, below
    // for no element.
    EXPECT_EQ(edit().begin_deferred_insert(ctx, input), 0u);
    EXPECT_EQ(edit().begin_deferred_insert(ctx, 0), 0u);
}

// A hidden input, one behind a modal and one outside an open popup take no
// keys and no late text; a ticket taken before the cover is dropped.
TEST_F(Editing, ShutOffInputsTakeNeitherKeysNorDeferredText) {
    struct Case {
        const char* name;
        // Plain function pointers, so the lambdas in the table cannot capture anything and receive
        // the context and both elements as arguments.
        void (*shut)(UIContext&, ElementId input, ElementId other);
    };
    const Case cases[] = {
        {"hidden", [](UIContext& c, ElementId id, ElementId) { c.set_active(id, false); }},
        {"behind a modal", [](UIContext& c, ElementId, ElementId other) { detail::register_modal(c, other, true, false); }},
        {"outside a popup",
         [](UIContext& c, ElementId, ElementId other) {
             PopupEntry entry;
             entry.popup_id = other;
             entry.anchor_id = other;
             entry.anchored = false;
             c.popups().entries().push_back(std::move(entry));
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Context and UIInput are both replaced, or the modal of one case would still cover the
        // input of the next.
        ctx = UIContext{};
        ui = UIInput{};
        ui.set_platform(&platform);
        focus("ab");
        const ElementId other = ctx.create("cover", 0);
        const uint32_t ticket = edit().begin_deferred_insert(ctx, input);
        ASSERT_NE(ticket, 0u);
        c.shut(ctx, input, other);
        // The typed letter is ignored, and the frame itself notices that the input is shut off and
        // drops the open ticket. The delivery below therefore fails.
        type("x");
        EXPECT_FALSE(edit().deliver_deferred_insert(ctx, input, ticket, "late"));
        EXPECT_FALSE(edit().deferred_insert_pending());
        EXPECT_EQ(edit().begin_deferred_insert(ctx, input), 0u);
        type("y");
        EXPECT_EQ(text(), "ab");
    }
}

// A run ends where a new word starts, and the space belongs to the run after it. "ab cd" is thus
// two steps, "ab" and " cd", and the first undo gives "ab" without a trailing space.
TEST_F(Editing, TypingRunsAreUndoneAWordAtATime) {
    focus("");
    // Focusing the input has switched on the platform's text input; blurring switches it off
    // again.
    EXPECT_TRUE(platform.text_input_active);
    for (const char* s : {"a", "b", " ", "c", "d"}) type(s);
    EXPECT_EQ(text(), "ab cd");
    frame({kCtrl, kZ});
    EXPECT_EQ(text(), "ab");
    EXPECT_TRUE(ui.consumed_keys().contains(kZ));
    frame({kCtrl, kZ});
    EXPECT_EQ(text(), "");
    frame({kCtrl, kShift, kZ});
    EXPECT_EQ(text(), "ab");
    frame({kCtrl, kY});
    EXPECT_EQ(text(), "ab cd");
    EXPECT_EQ(edit().caret, 5);
    frame({kCtrl, kZ});
    // The undo left "ab" with " cd" waiting to be redone. Typing discards that, so the redo chord
    // changes nothing.
    type("x");  // a new step empties redo
    frame({kCtrl, kY});
    EXPECT_EQ(text(), "abx");
}

TEST_F(Editing, ArrowSealsTheTypingRun) {
    focus("");
    type("a");
    type("b");
    // Moves the caret between a and b and closes the run, so "c" becomes a step of its own.
    // Otherwise the first undo would remove all three letters together.
    frame({Key::Left});
    type("c");
    EXPECT_EQ(text(), "acb");
    frame({kCtrl, kZ});
    EXPECT_EQ(text(), "ab");
    frame({kCtrl, kZ});
    EXPECT_EQ(text(), "");
}

TEST_F(Editing, CtrlSuppressesTypedTextButNotACommittedComposition) {
    focus("x");
    frame({kCtrl}, "q");
    EXPECT_EQ(text(), "x");

    type("y");
    in.set_composition("e");  // an input method shows a pre-edit
    frame({kBackspace});
    EXPECT_EQ(text(), "xy");  // the composition took the key
    EXPECT_TRUE(ui.consumed_keys().contains(kBackspace));
    // The difference from the "q" frame above is the composition that was open one frame earlier.
    // It marks the text arriving now as its result, so the held Ctrl does not block it.
    in.set_composition("");
    frame({kCtrl}, "\xC3\xA9");  // committed while Ctrl is still held
    EXPECT_EQ(text(), "xy\xC3\xA9");
    frame({kCtrl, kZ});
    EXPECT_EQ(text(), "xy");  // the composed text is a step of its own
}

TEST_F(Editing, PastedLineBreaksFollowTheInput) {
    struct Case {
        const char* text;
        bool multiline;
        const char* clip;
        const char* result;
    };
    // A single-line input drops the breaks. A multiline one converts them to the style its text
    // already uses, CRLF in the third row, and uses a plain line feed when the text is empty, even
    // for a lone carriage return.
    const Case cases[] = {
        {"", false, "a\r\nb", "ab"},
        {"x\ny", true, "a\r\nb", "x\nya\nb"},
        {"x\r\ny", true, "a\nb", "x\r\nya\r\nb"},
        {"", true, "a\rb", "a\nb"},
    };
    for (const Case& c : cases) {
        focus(c.text, c.multiline);
        platform.clipboard = c.clip;
        frame({kCtrl, kV});
        EXPECT_EQ(text(), c.result) << c.clip;
        EXPECT_TRUE(ui.consumed_keys().contains(kV));
    }
}

TEST_F(Editing, CharacterLimit) {
    focus("abc");
    trait().max_length = 5;
    // Two characters fit after "abc", so the paste is cut to "vw" instead of being refused as a
    // whole.
    platform.clipboard = "vwxyz";
    frame({kCtrl, kV});
    EXPECT_EQ(text(), "abcvw");
    type("q");  // full: nothing, and no step
    EXPECT_EQ(text(), "abcvw");
    // The input is full, yet the typed letter is accepted because it replaces the five selected
    // characters. The limit applies to the text after the replacement.
    frame({kCtrl, kA});
    type("Z");
    EXPECT_EQ(text(), "Z");
    frame({kCtrl, kZ});
    EXPECT_EQ(text(), "abcvw");
}

TEST_F(Editing, DeletionKeys) {
    struct Case {
        const char* text;
        int32_t caret;
        // Braced lists in the table's initialiser live as long as the table itself, so the loop
        // can still read them.
        std::initializer_list<uint16_t> keys;
        const char* result;
        int32_t caret_after;
    };
    // A CRLF pair goes as one unit from either side, and a three-byte character goes whole: from
    // caret 4 back to 1. Deleting at the edge of the text changes nothing. Ctrl with Delete also
    // takes the space after the word, while Ctrl with Backspace leaves the space before it.
    const Case cases[] = {
        {"a\r\nb", 3, {kBackspace}, "ab", 1},
        {"a\r\nb", 1, {kDelete}, "ab", 1},
        {"ab", 0, {kBackspace}, "ab", 0},
        {"ab", 2, {kDelete}, "ab", 2},
        {"one two", 7, {kCtrl, kBackspace}, "one ", 4},
        {"one two", 0, {kCtrl, kDelete}, "two", 0},
        {"x\xE2\x82\xAC", 4, {kBackspace}, "x", 1},
        {"ab", 1, {kAlt, kBackspace}, "ab", 1},
    };
    for (const Case& c : cases) {
        focus(c.text, true, c.caret);
        frame(c.keys);
        EXPECT_EQ(text(), c.result) << c.text << " at " << c.caret;
        EXPECT_EQ(edit().caret, c.caret_after) << c.text << " at " << c.caret;
    }
}

TEST_F(Editing, MaskedInputsNeverReachTheClipboard) {
    focus("secret");
    trait().mask = "*";
    // A known value beforehand shows whether copy or cut wrote to the clipboard at all.
    platform.clipboard = "before";
    select(0, 6);
    frame({kCtrl, kC});
    frame({kCtrl, kX});
    EXPECT_EQ(platform.clipboard, "before");
    EXPECT_EQ(text(), "secret");  // a cut that cannot copy keeps the text

    trait().mask.clear();
    select(0, 3);
    frame({kCtrl, kX});
    EXPECT_EQ(platform.clipboard, "sec");
    EXPECT_EQ(text(), "ret");
}

TEST_F(Editing, LineCommands) {
    struct Case {
        const char* text;
        int32_t caret;
        std::initializer_list<uint16_t> keys;
        const char* result;
        int32_t caret_after;
        const char* clip;
    };
    // Without a selection the commands act on the caret's line. Cutting the last line also removes
    // the break before it, so "one\ntwo" becomes "one", though the clipboard gets just "two".
    // Duplicating puts the caret at the start of the copy, 8 in "one\ntwo\ntwo". Moving keeps the
    // column: caret 1 in "one" becomes 5 once that line starts at 4. Ctrl+Shift+K deletes like a
    // cut but leaves the clipboard alone.
    const Case cases[] = {
        {"one\ntwo", 5, {kCtrl, kX}, "one", 3, "two"},
        {"one\ntwo\n", 1, {kCtrl, kX}, "two\n", 0, "one\n"},
        {"one\n", 4, {kCtrl, kX}, "one", 3, "\n"},
        {"solo", 2, {kCtrl, kX}, "", 0, "solo"},
        {"one\ntwo", 6, {kCtrl, kC}, "one\ntwo", 6, "two"},
        {"one\ntwo", 5, {kCtrl, kD}, "one\ntwo\ntwo", 8, ""},
        {"one\ntwo\n", 1, {kCtrl, kD}, "one\none\ntwo\n", 4, ""},
        {"one\ntwo\nend", 1, {kAlt, kDown}, "two\none\nend", 5, ""},
        {"one\ntwo", 1, {kAlt, kDown}, "two\none", 5, ""},
        {"one\ntwo", 5, {kCtrl, kShift, kUp}, "two\none", 1, ""},
        {"one\ntwo", 1, {kAlt, kUp}, "one\ntwo", 1, ""},
        {"solo", 1, {kCtrl, kShift, kK}, "", 0, ""},
        {"one\ntwo", 5, {kCtrl, kShift, kK}, "one", 3, ""},
        {"one\ntwo\nend", 5, {kCtrl, kShift, kK}, "one\nend", 4, ""},
    };
    for (const Case& c : cases) {
        focus(c.text, true, c.caret);
        // Emptied for each row, so that an empty expected value proves the command did not write
        // to it.
        platform.clipboard.clear();
        frame(c.keys);
        EXPECT_EQ(text(), c.result) << c.text << " at " << c.caret;
        EXPECT_EQ(edit().caret, c.caret_after) << c.text << " at " << c.caret;
        EXPECT_EQ(platform.clipboard, c.clip) << c.text << " at " << c.caret;
    }
}

TEST_F(Editing, MovingTheFirstLineUpRecordsNothing) {
    focus("one\ntwo", true, 1);
    frame({kAlt, kUp});
    // There is no line above to swap with, and an empty step here would make a later undo appear
    // to do nothing.
    EXPECT_FALSE(can_step_text_history(ctx, input, TextHistoryDirection::Undo));
    frame({kAlt, kDown});
    frame({kCtrl, kZ});
    EXPECT_EQ(text(), "one\ntwo");
}

TEST_F(Editing, SelectLineExtendsOnRepeat) {
    focus("a\nb\nc", true, 0);
    frame({kCtrl, kL});
    // The selection takes in the line break, so it runs from 0 to 2, the start of the next line.
    // That is what lets the repeat continue with the following line while the anchor stays.
    EXPECT_EQ(edit().anchor, 0);
    EXPECT_EQ(edit().caret, 2);
    frame({kCtrl, kL});
    EXPECT_EQ(edit().caret, 4);
}

TEST_F(Editing, TabIndentsAndOutdents) {
    focus("a\n\nb", true);
    trait().tab_inserts_indent = true;
    trait().indent_text = "  ";
    select(0, 4);
    frame({Key::Tab});
    // The empty middle line is indented too. Both ends of the selection shift with the text before
    // them: the anchor from 0 to 2 by one indent, the caret from 4 to 10 by three.
    EXPECT_EQ(text(), "  a\n  \n  b");
    EXPECT_EQ(edit().anchor, 2);
    EXPECT_EQ(edit().caret, 10);  // still after the b
    EXPECT_TRUE(ui.consumed_keys().contains(Key::Tab));
    frame({kShift, Key::Tab});
    EXPECT_EQ(text(), "a\n\nb");

    focus("\tx", true, 2);
    trait().tab_inserts_indent = true;
    // Outdenting takes a leading tab as one level and pulls the caret back by the one byte
    // removed.
    frame({kShift, Key::Tab});
    EXPECT_EQ(text(), "x");
    EXPECT_EQ(edit().caret, 1);
    frame({Key::Tab});
    // With no selection, Tab inserts at the caret instead of at the line start. indent_text was
    // not set on this input, so its default of four spaces is used.
    EXPECT_EQ(text(), "x    ");
}

TEST_F(Editing, EnterSubmitsOnceOrBreaksTheLine) {
    std::vector<std::string> submitted;
    focus("go");
    trait().on_submit = [&](const std::string& s) { submitted.push_back(s); };
    frame({Key::Return});
    // frame() would release the key and make a new press, so this frame is driven by hand.
    // begin_frame turns the press into a held key, and key_repeat then adds just the repeat.
    in.set_key(Key::Return, true);  // held: auto-repeats do not submit again
    in.begin_frame();
    in.key_repeat(Key::Return);
    ui.update(ctx, in, [](const glm::vec2& p) { return p; }, 0.016f);
    in.set_key(Key::Return, false);
    EXPECT_EQ(submitted, std::vector<std::string>{"go"});
    EXPECT_EQ(text(), "go");

    focus("  item", true);
    trait().auto_indent = true;
    frame({Key::Return});
    // Without on_submit, Return in a multiline input breaks the line, and auto_indent copies the
    // two leading spaces to the new one.
    EXPECT_EQ(text(), "  item\n  ");
    // Once a submit callback is set, plain Return submits and Shift+Return is what breaks the
    // line.
    trait().on_submit = [&](const std::string& s) { submitted.push_back(s); };
    frame({kShift, Key::Return});
    EXPECT_EQ(text(), "  item\n  \n  ");
    frame({Key::Return});
    // One submit from the single-line input above and one from this one; the Shift+Return between
    // them added none.
    EXPECT_EQ(submitted.size(), 2u);
}

TEST_F(Editing, Navigation) {
    focus("one two\nthree", true, 5);
    // Offsets in this text: "two" starts at 4, the break is at 7, "three" starts at 8 and the text
    // ends at 13.
    select(1, 5);
    frame({Key::Left});  // collapses to the selection start
    EXPECT_EQ(edit().caret, 1);
    EXPECT_EQ(edit().anchor, 1);
    // The word jump skips the space and lands on the start of the next word.
    frame({kCtrl, Key::Right});
    EXPECT_EQ(edit().caret, 4);
    frame({kShift, kEnd});
    EXPECT_EQ(edit().anchor, 4);
    EXPECT_EQ(edit().caret, 7);  // the end of the line, before its break
    frame({kHome});
    EXPECT_EQ(edit().caret, 0);
    frame({kCtrl, kEnd});
    EXPECT_EQ(edit().caret, 13);
    // With Shift held the anchor stays at 13 while the caret jumps to the start of "three".
    frame({kCtrl, kShift, Key::Left});
    EXPECT_EQ(edit().caret, 8);
    EXPECT_EQ(edit().anchor, 13);

    focus("single");
    frame({kHome});
    EXPECT_EQ(edit().caret, 0);
}

// Multiline inputs move by the visual lines of their laid-out text.
class VisualLines : public Editing {
protected:
    // Does the work of focus() for an input that can be laid out. Engine, size and font are all in
    // place before the first frame, since the visual lines depend on them.
    ElementId laid_out(std::string_view text, int32_t caret) {
        ui.set_text_layout_engine(&stack.engine);
        input = add(text, true);
        ctx.find_element(input)->computed_size = {400.0f, 100.0f};
        LabelTrait label;
        label.style.family.regular = stack.font;
        ctx.set_trait(input, std::move(label));
        trait().caret_request = caret;
        trait().caret_request_pending = true;
        ui.focus(ctx, input);
        frame({});
        return input;
    }
    textmodel_test::TextStack stack;
};

TEST_F(VisualLines, UpAndDownKeepTheColumn) {
    // The lines start at 0, 3 and 8. Column 2 is offset 5 on the middle line, but the last line
    // has one character, so the caret stops at 9, the end of the text.
    laid_out("xx\nxxxx\nx", 2);
    frame({kDown});
    EXPECT_EQ(edit().caret, 5);
    frame({kDown});
    EXPECT_EQ(edit().caret, 9);  // the short last line
    // The caret stands in column 1 now, yet returns to column 2: vertical moves keep the column
    // they began with instead of taking it from the shortened line.
    frame({kUp});
    EXPECT_EQ(edit().caret, 5);  // back in the first column reached
    frame({kDown});
    frame({kDown});
    EXPECT_EQ(edit().caret, 9);  // past the last line: the end
    frame({kShift, kUp});
    EXPECT_EQ(edit().anchor, 9);
    // Ends the selection made by Shift+Up. The three Ups that follow are enough to run past the
    // first line from wherever that leaves the caret.
    frame({Key::Left});
    frame({kUp});
    frame({kUp});
    frame({kUp});
    EXPECT_EQ(edit().caret, 0);  // past the first line: the start

    frame({kDown});
    // Down from offset 0 leads to the line that starts at 3, so End gives 7, in front of its
    // break, and Home gives 3.
    frame({kEnd});
    EXPECT_EQ(edit().caret, 7);
    frame({kHome});
    EXPECT_EQ(edit().caret, 3);
}

TEST_F(VisualLines, PageKeysMoveTheVisibleLinesLessOne) {
    std::string ten = "x";
    // Ten lines of one letter each, so line n starts at offset 2n and a caret offset converts
    // directly into a line number.
    for (int i = 0; i < 9; ++i) ten += "\nx";
    laid_out(ten, 0);
    const float line = text::multiline_model_for(ctx, *ctx.find_element(input), stack.engine).visual_line_height;
    ASSERT_GT(line, 1.0f);
    ctx.find_element(input)->computed_size.y = 5.0f * line + 0.5f;
    frame({kPageDown});
    EXPECT_EQ(edit().caret, 8);  // four lines down
    // One whole line fits, and one less would be no movement at all. The page is then raised to
    // one line: 8 to 6.
    ctx.find_element(input)->computed_size.y = 1.5f * line;
    frame({kPageUp});
    EXPECT_EQ(edit().caret, 6);  // at least one line
}

TEST_F(Editing, ReadOnlyInputsConsumeEditChordsAndStillCopy) {
    focus("one\ntwo", true, 5);
    editable = false;
    for (uint16_t key : {kZ, kY, kX, kV, kD, kK}) {
        frame({kCtrl, key});
        // The chords change nothing but are still consumed, so they do not pass on to other
        // shortcuts while the input has focus.
        EXPECT_TRUE(ui.consumed_keys().contains(key)) << key;
    }
    EXPECT_EQ(text(), "one\ntwo");
    // The caret is in "two" with no selection, so copy takes that line, as it does in an editable
    // input.
    frame({kCtrl, kC});
    EXPECT_EQ(platform.clipboard, "two");
    frame({kCtrl, kA});
    frame({kCtrl, kC});
    EXPECT_EQ(platform.clipboard, "one\ntwo");
    type("typed");
    EXPECT_EQ(text(), "one\ntwo");
}

TEST_F(Editing, BlurKeepsTheSelectionForTheNextFocus) {
    const ElementId first = focus("hello");
    type("i");
    // add() leaves `input` alone, so text() and trait() keep reading the first input while the
    // other one has focus.
    const ElementId other = add("other");
    ui.focus(ctx, other);
    // The focused flags change inside focus() itself; no frame has run since.
    EXPECT_FALSE(ctx.trait<TextInputTrait>(first).focused);
    EXPECT_TRUE(ctx.trait<TextInputTrait>(other).focused);
    ui.blur(ctx);
    EXPECT_FALSE(platform.text_input_active);
    ui.focus(ctx, first);
    EXPECT_EQ(edit().caret, 6);
    type("o");  // the blur closed the earlier run
    frame({kCtrl, kZ});
    // Had the run stayed open across the blur, this undo would have removed the "i" as well.
    EXPECT_EQ(text(), "helloi");

    select(1, 3);
    // Focus passes straight to the other input without a blur() call, and the selection is kept
    // all the same.
    ui.focus(ctx, other);
    ui.focus(ctx, first);
    EXPECT_EQ(edit().anchor, 1);
    EXPECT_EQ(edit().caret, 3);
}

TEST_F(Editing, KeyInterceptEditsAreOneStepAndMovesAreNone) {
    focus("abc", false, 3);
    // The filter sees the keys before the editor does and may change the text and caret through
    // its references. Returning true means that it has handled the key.
    trait().key_filter = [](const input::IUIInputSource& s, GapBuffer& buffer, int& caret) {
        if (s.key_pressed(kHome)) {
            caret = 0;
            return true;
        }
        if (s.key_pressed(kUp)) {
            buffer.insert(0, ">");
            caret = 1;
            return true;
        }
        return false;
    };
    frame({kHome});
    EXPECT_EQ(edit().caret, 0);
    // Home moved the caret but left the text alone, so there is nothing to undo.
    EXPECT_FALSE(can_step_text_history(ctx, input, TextHistoryDirection::Undo));
    frame({kUp});
    EXPECT_EQ(text(), ">abc");
    EXPECT_EQ(edit().caret, 1);
    // One undo takes back the inserted ">", although the filter wrote to the buffer directly.
    frame({kCtrl, kZ});
    EXPECT_EQ(text(), "abc");
}

TEST_F(Editing, QueuedReplacementsApplyOnTheNextFrame) {
    focus("hello world", false, 0);
    // Queues the edit without touching the text. When it is applied, the caret moves from 0 to the
    // end of the new text: 6 + 5 = 11.
    replace_text_range(ctx, input, 6, 11, "there");
    frame({});
    EXPECT_EQ(text(), "hello there");
    EXPECT_EQ(edit().caret, 11);
    EXPECT_EQ(ctx.pending_text_inputs(), 0u);

    replace_text_range(ctx, input, 0, 5, "stale");
    trait().text_stamp += 1;  // another text was loaded meanwhile
    frame({});
    EXPECT_EQ(text(), "hello there");
    // A dropped edit leaves the pending count as well; otherwise the context would go on reporting
    // work that can no longer be done.
    EXPECT_EQ(ctx.pending_text_inputs(), 0u);

    // The text replaced after the edit was queued: its range is of the old text.
    replace_text_range(ctx, input, 6, 11, "world");
    set_text_input_value(ctx, input, "bye");
    frame({});
    EXPECT_EQ(text(), "bye");
    EXPECT_EQ(ctx.pending_text_inputs(), 0u);
}

// Values queued on inputs that are not focused land at the next frame as
// one undo step, hidden inputs included, unless the input takes no edits or
// holds another text since (dropped).
TEST_F(Editing, QueuedValuesReachInputsThatAreNotFocused) {
    struct Case {
        const char* name;
        // Runs between queuing the value and the frame that would apply it. A std::function is
        // used because several of the lambdas capture the fixture.
        std::function<void(ElementId)> after_queue;
        const char* text;
        uint32_t still_queued;
    };
    const Case cases[] = {
        {"applied", [](ElementId) {}, "hello there", 0},
        {"hidden input", [this](ElementId id) { ctx.set_active(id, false); }, "hello there", 0},
        {"no longer editable", [this](ElementId) { editable = false; }, "hello world", 0},
        {"another text loaded", [this](ElementId id) { ctx.trait<TextInputTrait>(id).text_stamp += 1; },
         "hello world", 0},
        {"text replaced since", [this](ElementId id) { set_text_input_value(ctx, id, "bye"); }, "bye", 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // One case clears this flag, which all inputs share, so it is set again before the next
        // one.
        editable = true;
        const ElementId focused = focus("typing", false, 2);
        const ElementId other = add("hello world");
        std::vector<std::string> changes;
        // Records how often the owner is told. An applied value reports once; dropped edits and
        // set_text_input_value report nothing, so "bye" expects no entry.
        ctx.trait<TextInputTrait>(other).on_change = [&](const std::string& s) { changes.push_back(s); };
        replace_text_range(ctx, other, 6, 11, "there");
        c.after_queue(other);
        frame({});
        TextInputTrait& t = ctx.trait<TextInputTrait>(other);
        EXPECT_EQ(t.buffer.text(), c.text);
        EXPECT_EQ(ctx.pending_text_inputs(), c.still_queued);
        EXPECT_EQ(t.pending_edit.has_value(), c.still_queued != 0);
        EXPECT_EQ(changes.size(), c.text == std::string("hello there") ? 1u : 0u);
        EXPECT_EQ(ui.focused_element(), focused);
        EXPECT_EQ(edit().element, focused);
        EXPECT_EQ(edit().caret, 2) << "the edited input's caret stays";
        // Both inputs go before the next case adds its own pair.
        ctx.destroy(other);
        ctx.destroy(focused);
        EXPECT_EQ(ctx.pending_text_inputs(), 0u);
    }

    // A hidden input's value is one undo step, which puts the caret where
    // the edit began.
    editable = true;
    const ElementId hidden = add("abc");
    ctx.set_active(hidden, false);
    // An empty range makes this an insertion: "def" goes in at offset 1 of "abc" and gives
    // "adefbc". Undo then puts caret and anchor back at 1.
    replace_text_range(ctx, hidden, 1, 1, "def");
    frame({});
    EXPECT_EQ(ctx.trait<TextInputTrait>(hidden).buffer.text(), "adefbc");
    EXPECT_TRUE(undo_text_input(ctx, hidden));
    EXPECT_EQ(ctx.trait<TextInputTrait>(hidden).buffer.text(), "abc");
    EXPECT_EQ(text_input_selection(ctx, hidden).caret, 1);
    EXPECT_EQ(text_input_selection(ctx, hidden).anchor, 1);
}

TEST_F(Editing, QueuedValuesAreAllTakenBeforeAnyIsApplied) {
    const ElementId focused = focus("x", false, 0);
    const ElementId a = add("a");
    const ElementId b = add("b");
    const ElementId c = add("c");
    // Applying a's value destroys b (whose value was taken) and queues one on c.
    ctx.trait<TextInputTrait>(a).on_change = [&](const std::string&) {
        // Destroys an element whose queued value is already in the handler's hands, so the value
        // has to be dropped when its turn comes.
        ctx.destroy(b);
        // Queued while the current batch is being applied. Had values been fetched one by one,
        // this one could land in the same frame, and callbacks that queue on each other could keep
        // the step from ending.
        replace_text_range(ctx, c, 0, 1, "C2");
    };
    replace_text_range(ctx, a, 0, 1, "A");
    replace_text_range(ctx, b, 0, 1, "B");
    replace_text_range(ctx, focused, 0, 1, "FF");
    frame({});
    EXPECT_EQ(ctx.trait<TextInputTrait>(a).buffer.text(), "A");
    EXPECT_FALSE(ctx.contains(b));
    EXPECT_EQ(text(), "FF");
    EXPECT_EQ(edit().caret, 2) << "the focused input takes its own value, the caret after it";
    EXPECT_EQ(ctx.trait<TextInputTrait>(c).buffer.text(), "c") << "queued during the step: the next frame";
    // The value for c is the one left: those for a and the focused input were applied, and the one
    // for b went with its element.
    EXPECT_EQ(ctx.pending_text_inputs(), 1u);
    frame({});
    EXPECT_EQ(ctx.trait<TextInputTrait>(c).buffer.text(), "C2");
    EXPECT_EQ(ctx.pending_text_inputs(), 0u);
}

TEST_F(Editing, EditSessionsDeliverLateTextToTheFocusedInput) {
    EXPECT_EQ(ui.begin_edit_session(ctx), 0u) << "nothing focused";
    const ElementId first = focus("ab");
    const uint32_t session = ui.begin_edit_session(ctx);
    ASSERT_NE(session, 0u);
    // A number that does not match is refused and leaves the open session usable; the next commit
    // succeeds.
    EXPECT_FALSE(ui.commit_edit_session(ctx, session + 1, "x"));
    EXPECT_TRUE(ui.commit_edit_session(ctx, session, "cd"));
    EXPECT_FALSE(ui.commit_edit_session(ctx, session, "again"));
    frame({});
    EXPECT_EQ(text(), "abcd");

    // Focus that moves on ends the session.
    const uint32_t moved = ui.begin_edit_session(ctx);
    ASSERT_NE(moved, 0u);
    // Creates and focuses a second input, so `input` now names that one and the late text must
    // reach neither of the two.
    focus("other");
    EXPECT_FALSE(ui.commit_edit_session(ctx, moved, "late"));
    frame({});
    EXPECT_EQ(ctx.trait<TextInputTrait>(first).buffer.text(), "abcd");
    EXPECT_EQ(text(), "other");
}

TEST_F(Editing, HistoriesOfDestroyedInputsAreDropped) {
    const ElementId first = focus("a");
    type("b");
    const ElementId kept = focus("x");
    type("y");
    ASSERT_EQ(undo_state_map(ctx).histories.size(), 2u);
    ctx.destroy(first);
    // The check comes after a frame, since that is when histories without an element are swept
    // out. The one for `kept` has to survive the sweep.
    frame({});
    EXPECT_EQ(undo_state_map(ctx).histories.count(first), 0u);
    EXPECT_EQ(undo_state_map(ctx).histories.count(kept), 1u);
}

TEST_F(Editing, EditsNotifyAndSurviveACallbackThatDestroysTheInput) {
    std::vector<std::string> seen;
    focus("a");
    trait().on_change = [&](const std::string& s) { seen.push_back(s); };
    type("b");
    EXPECT_EQ(seen, std::vector<std::string>{"ab"});
    // The callback removes the input while its edit is still being processed, so the handler
    // cannot use the trait after notifying without looking it up again.
    trait().on_change = [&](const std::string&) { ctx.destroy(input); };
    type("c");
    // One more frame with the element gone, because the handler still has to let go of it.
    frame({});
    EXPECT_FALSE(ctx.contains(input));
}

TEST(TriggeredKeys, ChordsAndCollection) {
    input::Input in;
    in.begin_frame();
    in.set_key(kCtrl, true);
    in.set_key(kAlt, true);
    in.set_key(kC, true);
    EXPECT_FALSE(ctrl_chord_pressed(in, kC));  // Ctrl+Alt+C is no chord
    in.set_key(kAlt, false);
    // C stays down, so the new frame has no press for it. The repeat alone makes it triggered, but
    // a chord needs a fresh press.
    in.begin_frame();
    in.key_repeat(kC);
    EXPECT_TRUE(key_triggered(in, kC));
    EXPECT_FALSE(ctrl_chord_pressed(in, kC));  // repeats never count

    input::ConsumedKeys consumed;
    in.begin_frame();
    // Pressed out of order, with Z first, and collected in ascending order. Ctrl and C are still
    // held from before but are not counted, since neither was pressed or repeated in this frame.
    for (uint16_t k : {kZ, kA, kY, kD, kV}) in.set_key(k, true);
    collect_triggered_keys(in, consumed);
    EXPECT_EQ(consumed.count(), 5u);
    EXPECT_EQ(consumed.keys()[0], kA);
    EXPECT_EQ(consumed.keys()[4], kZ);
}

}  // namespace
