/*
 * Checks how dropdowns react to the pointer and the keyboard, and how focus moves into an open
 * list and back. Most tests fill an InputState or a key frame by hand and call one processor
 * directly; the last one goes through the installed hooks. Opening or closing a dropdown does not
 * move focus by itself: update_dropdown_focus has to run afterwards, and it compares the open
 * popup with the one it tracked before. Key handlers return whether they took the key, and they
 * refuse elements that are hidden, behind a modal or outside the topmost popup.
 */
#include "ui2/components/dropdown_input.hpp"

#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

#include "ui2/components/dropdown.hpp"
#include "ui2/containers/modal.hpp"
#include "ui2/input/text_edit_handler.hpp"
#include "ui2/popup/popup_manager.hpp"
#include "ui2/runtime/processors.hpp"
#include "ui2/runtime/ui_system_input.hpp"
#include "widget_fixture.hpp"

namespace {

using ui2::ElementId;
using ui2::InputState;
using Strings = std::vector<std::string>;
namespace Key = ui2::input::Key;
namespace dropdown_input = ui2::dropdown_input;

// The members keys and input play separate parts: keys holds the key events that the handlers
// read, while input owns the focus and the text selection that update_dropdown_focus changes.
class DropdownInputTest : public WidgetFixture {
protected:
    // The hook table is global, so hooks installed by one test would otherwise stay active in the
    // tests that follow.
    ~DropdownInputTest() override { ui2::runtime::widget_hooks() = {}; }

    // The list starts with no selection (-1). A choice is logged as name, index and text, for
    // example "dd:1:two".
    ElementId dropdown(const std::string& name, glm::vec2 at, bool searchable = false) {
        ui2::ElementBuilder b;
        b.name(name).position(at).width(ui2::Size::fixed(120)).height(ui2::Size::fixed(24));
        b.dropdown(Strings{"one", "two", "three"}, -1, [this, name](int index, const std::string& text) {
            chosen.push_back(name + ":" + std::to_string(index) + ":" + text);
        });
        const ElementId id = ctx.create(std::move(b), 0);
        ctx.trait<ui2::DropdownTrait>(id).searchable = searchable ? 1 : 0;
        ctx.update_layout();
        return id;
    }
    // The text goes straight into the buffer of the trait, so a selection such as 2 to 5 has
    // characters to cover.
    ElementId text_field(const std::string& name, glm::vec2 at, const std::string& text) {
        ui2::ElementBuilder b;
        b.name(name).position(at).width(ui2::Size::fixed(150)).height(ui2::Size::fixed(24));
        b.text_input(ui2::FontHandle{}, 14);
        const ElementId id = ctx.create(std::move(b), 0);
        ctx.trait<ui2::TextInputTrait>(id).buffer.replace_all(text);
        ctx.update_layout();
        return id;
    }
    bool hovered(ElementId id) { return ctx.trait<ui2::DropdownTrait>(id).hovered; }
    bool open(ElementId id) { return ui2::dropdown_open(ctx, id); }

    // A fresh input frame with one key going down, Ctrl held when asked.
    void press(uint16_t key, bool ctrl = false) {
        keys.begin_frame();
        if (ctrl) keys.set_key(Key::LeftCtrl, true);
        keys.set_key(key, true);
        // The key and Ctrl are both up again before a handler looks at the frame. The handlers
        // must therefore work from the recorded press and its modifiers, not from what is held at
        // the end. Ctrl goes down before the key and up after it for the same reason.
        keys.set_key(key, false);
        if (ctrl) keys.set_key(Key::LeftCtrl, false);
    }
    // Only the focus is set, so a result cannot come from a hit or a press.
    InputState focused_on(ElementId id) {
        InputState s;
        s.focused_element = id;
        return s;
    }

    ui2::input::Input keys;
    ui2::UIInput input;
    std::vector<std::string> chosen;
};

// ---------------------------------------------------------------- pointer

TEST_F(DropdownInputTest, HoverFollowsTheElementUnderThePointer) {
    const ElementId a = dropdown("a", {10, 10});
    const ElementId b = dropdown("b", {10, 60});
    const ElementId plain = box("plain", {300, 10}, {50, 50});
    struct Step {
        ElementId previous, hit;
        bool a_hovered, b_hovered;
    };
    // The steps form a chain: the previous element of each is the hit of the one before, and the
    // hover flags carry over between them. Reordering the rows would break the expected values.
    const Step steps[] = {
        {0, a, true, false},
        {a, a, true, false},      // no change: nothing touched
        {a, b, false, true},      // one frame from one dropdown to the other
        {b, plain, false, false}, // onto an element without a dropdown
        {plain, a, true, false},
        {a, 0, false, false},     // onto empty space
    };
    for (const Step& s : steps) {
        InputState st;
        st.previous_hit_element = s.previous;
        st.hit_element = s.hit;
        dropdown_input::update_dropdown_pointer(ctx, st);
        EXPECT_EQ(hovered(a), s.a_hovered) << s.previous << " -> " << s.hit;
        EXPECT_EQ(hovered(b), s.b_hovered) << s.previous << " -> " << s.hit;
    }
}

TEST_F(DropdownInputTest, APressOnADropdownTogglesIt) {
    const ElementId dd = dropdown("dd", {10, 10});
    const ElementId plain = box("plain", {300, 10}, {50, 50});
    InputState st;
    // With the previous and the current hit equal there is no hover change, so the press alone
    // causes what follows.
    st.hit_element = st.previous_hit_element = dd;
    st.pointer_pressed = true;
    dropdown_input::update_dropdown_pointer(ctx, st);
    EXPECT_TRUE(open(dd));
    // The same state still carries the press, so a second call acts as a second click and closes
    // the list.
    dropdown_input::update_dropdown_pointer(ctx, st);
    EXPECT_FALSE(open(dd));

    st.hit_element = st.previous_hit_element = plain;
    dropdown_input::update_dropdown_pointer(ctx, st);
    EXPECT_FALSE(ctx.has_popups());
    // Onto empty space with a press: the hover is cleared, nothing opens.
    st.previous_hit_element = dd;
    st.hit_element = 0;
    dropdown_input::update_dropdown_pointer(ctx, st);
    EXPECT_FALSE(ctx.has_popups());
}

TEST_F(DropdownInputTest, ADisabledDropdownNeitherHoversNorOpens) {
    const ElementId dd = dropdown("dd", {10, 10});
    ctx.trait<ui2::DropdownTrait>(dd).enabled = false;
    InputState st;
    // The previous hit is left unset, so this one frame both enters the dropdown and presses it,
    // and the disabled flag has to stop both effects.
    st.hit_element = dd;
    st.pointer_pressed = true;
    dropdown_input::update_dropdown_pointer(ctx, st);
    EXPECT_FALSE(hovered(dd));
    EXPECT_FALSE(open(dd));
}

// ---------------------------------------------------------------- dropdown keys

TEST_F(DropdownInputTest, ActivationKeysWithoutModifiersToggleTheFocusedDropdown) {
    struct Case {
        uint16_t key;
        bool ctrl;
        bool toggles;
    };
    const Case cases[] = {
        {Key::Return, false, true}, {Key::KeypadEnter, false, true}, {Key::Space, false, true},
        {Key::Return, true, false}, {Key::Space, true, false},       {Key::Tab, false, false},
    };
    // The return value must match the toggle, because a key that is not taken, such as Tab or
    // Ctrl+Return, has to remain available to others.
    for (const Case& c : cases) {
        const ElementId dd = dropdown("dd", {10, 10});
        press(c.key, c.ctrl);
        EXPECT_EQ(dropdown_input::handle_dropdown_keys(ctx, focused_on(dd), keys), c.toggles) << c.key;
        EXPECT_EQ(open(dd), c.toggles) << c.key;
        // Destroying the dropdown also takes its open list away. A list left open would be the
        // topmost popup and would block the keys of the next case.
        ctx.destroy(dd);
    }
}

TEST_F(DropdownInputTest, KeysReachOnlyAShownReachableDropdown) {
    const ElementId dd = dropdown("dd", {10, 10});
    const ElementId plain = box("plain", {300, 10}, {50, 50});
    // One Return press serves all the calls below, since the handlers do not remove it from the
    // frame. Each refusal is thus due to the focus or the state of the element, not to a missing
    // key.
    press(Key::Return);
    EXPECT_FALSE(dropdown_input::handle_dropdown_keys(ctx, focused_on(plain), keys));
    EXPECT_FALSE(dropdown_input::handle_dropdown_keys(ctx, focused_on(0), keys));

    // An inactive dropdown can still be the focused element in the state, so the handler has to
    // check that it is shown.
    ctx.set_active(dd, false);
    EXPECT_FALSE(dropdown_input::handle_dropdown_keys(ctx, focused_on(dd), keys));
    ctx.set_active(dd, true);

    const ui2::ModalIds modal = ui2::open_modal(ctx, ui2::ElementBuilder{}.build(), {}, {});
    EXPECT_FALSE(dropdown_input::handle_dropdown_keys(ctx, focused_on(dd), keys)) << "behind a modal";
    // The modal is closed first, so that the next refusal can come only from the other open popup.
    ui2::close_modal(ctx, modal.overlay);

    // Outside the topmost popup: another dropdown's list is open.
    const ElementId other = dropdown("other", {10, 200});
    ui2::open_dropdown(ctx, other);
    EXPECT_FALSE(dropdown_input::handle_dropdown_keys(ctx, focused_on(dd), keys));
    EXPECT_FALSE(open(dd));
}

// ---------------------------------------------------------------- list box keys

TEST_F(DropdownInputTest, UpDownAndReturnDriveTheFocusedListBox) {
    for (bool searchable : {false, true}) {
        SCOPED_TRACE(searchable);
        chosen.clear();
        const ElementId dd = dropdown("dd", {10, 10}, searchable);
        ui2::open_dropdown(ctx, dd);
        const ElementId list = ui2::dropdown_list_box(ctx, dd);
        // A searchable dropdown puts the focus in its search field, and the list must respond to
        // the same keys from there.
        const ElementId focus = searchable ? ui2::dropdown_search_input(ctx, dd) : list;
        ASSERT_NE(focus, 0u);

        press(Key::Down);
        EXPECT_TRUE(dropdown_input::handle_list_box_keys(ctx, focused_on(focus), keys));
        // The first Down goes from no selection (-1) to row 0, and this one to row 1.
        press(Key::Down);
        dropdown_input::handle_list_box_keys(ctx, focused_on(focus), keys);
        EXPECT_EQ(ui2::list_box_selected_index(ctx, list), 1);
        press(Key::Up, true);  // no modifier test for the list
        dropdown_input::handle_list_box_keys(ctx, focused_on(focus), keys);
        EXPECT_EQ(ui2::list_box_selected_index(ctx, list), 0);

        // Up and Down in one frame: -1 first, then +1.
        keys.begin_frame();
        for (uint16_t k : {Key::Up, Key::Down}) {
            keys.set_key(k, true);
            keys.set_key(k, false);
        }
        // From row 0, Up has nowhere to go and stays at 0, then Down reaches 1. In the opposite
        // order the result would be row 0, so this check fixes the order of the two steps.
        dropdown_input::handle_list_box_keys(ctx, focused_on(focus), keys);
        EXPECT_EQ(ui2::list_box_selected_index(ctx, list), 1);

        // Enter picks the selected row: the callback runs once with index 1, and the list closes.
        press(Key::KeypadEnter);
        EXPECT_TRUE(dropdown_input::handle_list_box_keys(ctx, focused_on(focus), keys));
        EXPECT_EQ(chosen, Strings{"dd:1:two"});
        EXPECT_FALSE(open(dd));
        ctx.destroy(dd);
    }
}

TEST_F(DropdownInputTest, ListBoxKeysNeedFocusInsideAReachableList) {
    const ElementId dd = dropdown("dd", {10, 10});
    const ElementId plain = box("plain", {300, 10}, {50, 50});
    press(Key::Down);
    EXPECT_FALSE(dropdown_input::handle_list_box_keys(ctx, focused_on(plain), keys)) << "no list box yet";

    // A list box outside the open popup is not driven, even when focused.
    const ElementId outside = ui2::list_box(ctx, box("holder", {400, 300}, {100, 100}), Strings{"x", "y"}, {}, {});
    ui2::open_dropdown(ctx, dd);
    const ElementId list = ui2::dropdown_list_box(ctx, dd);
    EXPECT_FALSE(dropdown_input::handle_list_box_keys(ctx, focused_on(outside), keys));
    EXPECT_EQ(ui2::list_box_selected_index(ctx, outside), -1);
    // Focus outside the popup does not fall back to the open list, so its selection stays at -1.
    EXPECT_FALSE(dropdown_input::handle_list_box_keys(ctx, focused_on(plain), keys));
    EXPECT_EQ(ui2::list_box_selected_index(ctx, list), -1);

    // Space toggles a focused dropdown but does not pick a row in a list.
    press(Key::Space);
    EXPECT_FALSE(dropdown_input::handle_list_box_keys(ctx, focused_on(list), keys)) << "not a list key";
}

// ---------------------------------------------------------------- focus hand-off

TEST_F(DropdownInputTest, OpeningMovesFocusIntoThePopupAndClosingGivesItBack) {
    const ElementId field = text_field("field", {10, 200}, "hello world");
    // The anchor is 2 and the caret 5, both of which must come back when the popup closes.
    input.focus_text(ctx, field, 2, 5);
    // The stamp identifies the text that the selection belongs to. It is stored with the focus
    // record, so a later change of the text can be noticed.
    const uint64_t stamp = ctx.trait<ui2::TextInputTrait>(field).text_stamp;
    // The second round does not set the focus again. It relies on the first having given back both
    // the field and its selection.
    for (bool searchable : {false, true}) {
        SCOPED_TRACE(searchable);
        const ElementId dd = dropdown("dd", {10, 10}, searchable);
        const ElementId popup = ui2::open_dropdown(ctx, dd);
        // The call opening the popup has no access to the UIInput, so the focus moves only in this
        // step.
        dropdown_input::update_dropdown_focus(ctx, input);

        const dropdown_input::DropdownFocus* f = dropdown_input::find_dropdown_focus(ctx);
        ASSERT_NE(f, nullptr);
        const ElementId target = searchable ? ui2::dropdown_search_input(ctx, dd) : ui2::dropdown_list_box(ctx, dd);
        EXPECT_EQ(f->popup, popup);
        EXPECT_EQ(f->owner, dd);
        EXPECT_EQ(f->focus_target, target);
        EXPECT_EQ(f->prev_focus, field);
        EXPECT_EQ(f->prev_text_stamp, stamp);
        EXPECT_EQ(f->prev_selection_anchor, 2);
        EXPECT_EQ(f->prev_selection_caret, 5);
        EXPECT_EQ(input.focused_element(), target);

        // Picking a row closes the popup with focus still inside it.
        ui2::list_box_activate(ctx, ui2::dropdown_list_box(ctx, dd), 0);
        dropdown_input::update_dropdown_focus(ctx, input);
        // A popup of 0 means that nothing is tracked. The record itself still exists, so callers
        // test the field and not just the pointer.
        EXPECT_EQ(dropdown_input::find_dropdown_focus(ctx)->popup, 0u);
        EXPECT_EQ(input.focused_element(), field);
        EXPECT_EQ(input.text_edit_handler().anchor, 2);
        EXPECT_EQ(input.text_edit_handler().caret, 5);
        ctx.destroy(dd);
    }
}

TEST_F(DropdownInputTest, ARebuiltTextGetsFocusBackWithoutItsOldSelection) {
    const ElementId field = text_field("field", {10, 200}, "hello world");
    input.focus_text(ctx, field, 2, 5);
    const ElementId dd = dropdown("dd", {10, 10});
    ui2::open_dropdown(ctx, dd);
    dropdown_input::update_dropdown_focus(ctx, input);
    // A changed stamp stands for a text that was rebuilt while the popup was open. The offsets 2
    // and 5 may no longer fit it, so only the focus is restored.
    ctx.trait<ui2::TextInputTrait>(field).text_stamp += 1;
    ui2::close_dropdown(ctx, dd);
    dropdown_input::update_dropdown_focus(ctx, input);
    EXPECT_EQ(input.focused_element(), field);
    // The check rules out the old selection but leaves open where the caret ends up.
    EXPECT_FALSE(input.text_edit_handler().anchor == 2 && input.text_edit_handler().caret == 5);
}

TEST_F(DropdownInputTest, FocusLeavingThePopupClosesItAndStaysWhereItWent) {
    const ElementId first = text_field("first", {10, 200}, "abc");
    const ElementId second = text_field("second", {10, 260}, "def");
    input.focus(ctx, first);
    const ElementId dd = dropdown("dd", {10, 10});
    ui2::open_dropdown(ctx, dd);
    dropdown_input::update_dropdown_focus(ctx, input);
    // Focus has to be in the popup first, or the move to the second field would not count as
    // leaving it.
    ASSERT_NE(input.focused_element(), first);

    input.focus(ctx, second);  // a click into another field
    // The popup closes because focus left it, and the earlier field must not get the focus back,
    // or the user's click into the second field would be undone.
    dropdown_input::update_dropdown_focus(ctx, input);
    EXPECT_FALSE(open(dd));
    EXPECT_EQ(input.focused_element(), second);
    EXPECT_EQ(dropdown_input::find_dropdown_focus(ctx)->popup, 0u);
}

TEST_F(DropdownInputTest, FocusMovingInsideThePopupKeepsItOpen) {
    const ElementId dd = dropdown("dd", {10, 10}, true);
    ui2::open_dropdown(ctx, dd);
    dropdown_input::update_dropdown_focus(ctx, input);
    // The search field and the list both lie inside the popup, so moving between them is not a
    // departure.
    input.focus(ctx, ui2::dropdown_list_box(ctx, dd));
    dropdown_input::update_dropdown_focus(ctx, input);
    EXPECT_TRUE(open(dd));
    // Having no focus at all is not the same as focus on another element: only the latter closes
    // the popup.
    input.blur(ctx);  // focus on nothing: left alone
    dropdown_input::update_dropdown_focus(ctx, input);
    EXPECT_TRUE(open(dd));
}

TEST_F(DropdownInputTest, AModalOverThePopupEndsTheTrackingAndTheNextPopupIsTaken) {
    const ElementId field = text_field("field", {10, 200}, "abc");
    input.focus(ctx, field);
    const ElementId a = dropdown("a", {10, 10});
    ui2::open_dropdown(ctx, a);
    dropdown_input::update_dropdown_focus(ctx, input);
    const ElementId tracked = dropdown_input::find_dropdown_focus(ctx)->popup;
    ASSERT_NE(tracked, 0u);

    // The modal hides the popup from the focus code without closing it. The tracking must end
    // here, but without the usual return of focus, since the field can no longer be reached.
    const ui2::ModalIds modal = ui2::open_modal(ctx, ui2::ElementBuilder{}.build(), {}, {});
    dropdown_input::update_dropdown_focus(ctx, input);
    EXPECT_EQ(dropdown_input::find_dropdown_focus(ctx)->popup, 0u);
    EXPECT_TRUE(open(a)) << "covering a popup does not close it";
    EXPECT_NE(input.focused_element(), field) << "the field is behind the modal";

    // A dropdown inside the modal opens: the focus goes there.
    ui2::ElementBuilder inner;
    inner.name("inner").width(ui2::Size::fixed(100)).height(ui2::Size::fixed(24));
    inner.dropdown(Strings{"x"}, -1, {});
    // The parent is the modal's content, which keeps this dropdown reachable while the modal is
    // open.
    const ElementId in_modal = ctx.create(std::move(inner), modal.content);
    ctx.update_layout();
    const ElementId popup = ui2::open_dropdown(ctx, in_modal);
    dropdown_input::update_dropdown_focus(ctx, input);
    // The new popup is taken up although the first dropdown was left open, because the earlier
    // step cleared the record.
    EXPECT_EQ(dropdown_input::find_dropdown_focus(ctx)->popup, popup);
    EXPECT_EQ(input.focused_element(), ui2::dropdown_list_box(ctx, in_modal));
}

TEST_F(DropdownInputTest, InstalledHooksRunTheProcessors) {
    ui2::install_dropdown_input_hooks();
    const auto& hooks = ui2::runtime::widget_hooks();
    // All three hooks must be set: one for pointer and dropdown keys, one for list keys and one
    // for the focus update.
    ASSERT_TRUE(hooks.dropdowns && hooks.list_boxes && hooks.refresh_dropdown_focus);
    const ElementId dd = dropdown("dd", {10, 10});
    InputState st;
    st.hit_element = dd;
    st.pointer_pressed = true;
    // The frame holds no key events, so only the press in the state can open the dropdown.
    keys.begin_frame();
    EXPECT_FALSE(hooks.dropdowns(ctx, st, keys)) << "a press is never reported as consumed";
    EXPECT_TRUE(open(dd));
    // This has to run before the key below, as it moves the focus to the list and the list hook
    // acts only on a focused list.
    hooks.refresh_dropdown_focus(ctx, input);
    EXPECT_EQ(input.focused_element(), ui2::dropdown_list_box(ctx, dd));
    press(Key::Down);
    EXPECT_TRUE(hooks.list_boxes(ctx, focused_on(input.focused_element()), keys));
}

}  // namespace
