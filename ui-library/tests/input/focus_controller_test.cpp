// Keyboard focus: the focus controller's transitions, focus by press, Tab
// navigation and the keyboard element's callbacks.

#include "ui2/input/focus_controller.hpp"

#include <string>
#include <vector>

#include "ui_input_fixture.hpp"
#include "ui2/core/log.hpp"

namespace {

using namespace ui_input_test;
using ui2::FocusReason;
namespace Key = ui2::input::Key;

class Focus : public InputFrame {
protected:
    // A focusable element with a keyboard trait that logs its focus changes.
    ElementId keyed(const char* name, glm::vec4 rect, ElementId parent = 0) {
        const ElementId id = box(name, rect, parent);
        ctx.find_element(id)->trait_bits |= ui2::ElementFlag::Focusable;
        ui2::KeyHandlerTrait k;
        // The lambda keeps the `name` pointer, not a copy of the text, so a caller must pass a
        // string that outlives the element; the tests pass literals.
        k.on_focus_changed = [this, name](bool on) { changes.push_back(std::string(name) + (on ? "+" : "-")); };
        ctx.set_trait<ui2::KeyHandlerTrait>(id, std::move(k));
        return id;
    }
    // Callbacks in the order they fired: "a+" when a gained focus, "a-" when it lost it.
    std::vector<std::string> changes;
};

// Moving focus from a to b first tells a that it lost focus, and a answers by asking for c. That
// nested request wins: focus ends on c, and b is told neither of a gain nor of a loss.
TEST_F(Focus, ARequestMadeDuringABlurReplacesThePendingOne) {
    const ElementId a = keyed("a", {0, 0, 10, 10});
    const ElementId b = keyed("b", {20, 0, 10, 10});
    const ElementId c = keyed("c", {40, 0, 10, 10});
    ui.focus(ctx, a);
    // Swapped in after a has gained focus, so "a+" is already logged; the new callback logs
    // nothing, which is why "a-" is missing from the expected list.
    ctx.trait<ui2::KeyHandlerTrait>(a).on_focus_changed = [&](bool on) {
        if (!on) ui.focus(ctx, c);
    };
    ui.focus(ctx, b);
    EXPECT_EQ(ui.focused_element(), c);
    EXPECT_EQ(changes, (std::vector<std::string>{"a+", "c+"}));
    (void)b;
}

// The same stale id is requested twice while a holds focus, and the reason decides the result:
// Programmatic leaves a alone, Restore takes the focus away from it.
TEST_F(Focus, RestoreTowardsADestroyedElementClearsFocus) {
    const ElementId a = keyed("a", {0, 0, 10, 10});
    const ElementId gone = keyed("gone", {20, 0, 10, 10});
    ui.focus(ctx, a);
    ctx.destroy(gone);
    ui.focus(ctx, gone, FocusReason::Programmatic);
    EXPECT_EQ(ui.focused_element(), a) << "a request for a missing element is dropped";
    ui.focus(ctx, gone, FocusReason::Restore);
    EXPECT_EQ(ui.focused_element(), 0u);
    EXPECT_EQ(changes, (std::vector<std::string>{"a+", "a-"}));
}

TEST_F(Focus, TabWrapsBothWaysAndIgnoresCtrlAndAlt) {
    const ElementId a = keyed("a", {0, 0, 10, 10});
    const ElementId b = keyed("b", {20, 0, 10, 10});
    const ElementId c = keyed("c", {40, 0, 10, 10});
    struct Step {
        std::initializer_list<uint16_t> mods;
        ElementId want;
    };
    // Each step starts from the focus the one before it left, so their order matters. Tab walks a,
    // b, c and wraps to a; Shift+Tab then wraps back to c and goes on to b. The last three rows
    // expect b again because Ctrl or Alt leaves the focus where it is.
    const Step steps[] = {{{}, a},
                          {{}, b},
                          {{}, c},
                          {{}, a},
                          {{Key::LeftShift}, c},
                          {{Key::RightShift}, b},
                          {{Key::LeftCtrl}, b},
                          {{Key::LeftAlt}, b},
                          {{Key::LeftCtrl, Key::LeftShift}, b}};
    int n = 0;
    for (const Step& s : steps) {
        key(Key::Tab, s.mods);
        EXPECT_EQ(ui.focused_element(), s.want) << "step " << n++;
    }
    ui.blur(ctx);
    key(Key::Tab, {Key::LeftShift});
    EXPECT_EQ(ui.focused_element(), c) << "Shift+Tab with nothing focused goes to the last";
}

TEST_F(Focus, TabSkipsInactiveExcludedAndModalBlockedElements) {
    const ElementId a = keyed("a", {0, 0, 10, 10});
    const ElementId hidden = keyed("hidden", {20, 0, 10, 10});
    const ElementId excluded = keyed("excluded", {40, 0, 10, 10});
    const ElementId plain = box("plain", {60, 0, 10, 10});
    ctx.set_active(hidden, false);
    ctx.find_element(excluded)->layout_excluded = true;
    // Of the four elements just a qualifies: `hidden` is inactive, `excluded` is out of the
    // layout, and `plain` got neither the Focusable bit nor a key handler here.
    EXPECT_EQ(ui2::tab_order(ctx), (std::vector<ElementId>{a}));
    const ElementId modal = box("modal", {0, 50, 100, 100}, 0, 10000);
    const ElementId inside = keyed("inside", {0, 60, 10, 10}, modal);
    ui2::detail::register_modal(ctx, modal, true, false);
    EXPECT_EQ(ui2::tab_order(ctx), (std::vector<ElementId>{inside}));
    (void)plain;
}

TEST_F(Focus, ADeepTreeIsCutAtSixtyFourLevelsWithOneLinePerSkippedChild) {
    ElementId parent = 0;
    std::vector<ElementId> chain;
    for (int depth = 0; depth < 70; ++depth) {
        // Each element is the child of the previous one, so chain[i] sits at depth i: indexes 0 to
        // 63 are visited and 64 to 69 are not.
        parent = keyed("level", {0, 0, 10, 10}, parent);
        chain.push_back(parent);
    }
    const std::vector<ElementId> order = ui2::tab_order(ctx);
    EXPECT_EQ(order, std::vector<ElementId>(chain.begin(), chain.begin() + 64));
    // chain[64] is the skipped child that gets the line; the five elements below it are not
    // reached and add none.
    EXPECT_EQ(log.count(ui2::log::Level::Error, "for_each_by_index: depth 64 exceeded at index"), 1u)
        << "one skipped child, its subtree unvisited";
}

TEST_F(Focus, APressFocusesTheNearestKeyboardAncestorAndAPressElsewhereBlurs) {
    const ElementId tree = keyed("tree", {0, 0, 100, 100});
    box("row", {10, 10, 50, 10}, tree, 0, false);
    box("outside", {200, 0, 50, 50});
    // (20, 15) falls on `row`, which has no key handler, so the focus climbs to its parent `tree`.
    click({20, 15});
    EXPECT_EQ(ui.focused_element(), tree);
    click({220, 10});
    EXPECT_EQ(ui.focused_element(), 0u);
    EXPECT_EQ(changes, (std::vector<std::string>{"tree+", "tree-"}));
}

TEST_F(Focus, KeyboardElementGetsItsKeysAndItsTextInput) {
    const ElementId a = keyed("a", {0, 0, 10, 10});
    std::vector<uint16_t> keys;
    ui2::KeyHandlerTrait& k = ctx.trait<ui2::KeyHandlerTrait>(a);
    // Set before focus() so that gaining focus turns on the platform's text input; blur() turns it
    // off again.
    k.wants_text_input = 1;
    k.on_key = [&](const ui2::input::IUIInputSource& source, ui2::input::ConsumedKeys& consumed) {
        if (source.key_pressed(Key::Return)) {
            keys.push_back(Key::Return);
            consumed.add(Key::Return);
        }
    };
    ui.focus(ctx, a);
    EXPECT_TRUE(platform.is_text_input_active());
    key(Key::Return);
    EXPECT_EQ(keys, (std::vector<uint16_t>{Key::Return}));
    EXPECT_TRUE(ui.consumed_keys().contains(Key::Return));
    ui.blur(ctx);
    EXPECT_FALSE(platform.is_text_input_active());
}

TEST_F(Focus, FocusedElementDestroyedWithoutBlurIsReportedAndCleared) {
    const ElementId a = keyed("a", {0, 0, 10, 10});
    ui.focus(ctx, a);
    ctx.destroy(a);
    frame();
    EXPECT_EQ(ui.focused_element(), 0u);
    const std::string want = "UIInput: focused element id=" + std::to_string(a) + " destroyed without blur, clearing focus";
    EXPECT_EQ(log.count(ui2::log::Level::Warn, want), 1u);
}

TEST_F(Focus, TextInputKeepsFocusOnTabWhenItTakesTabOrComposes) {
    const ElementId field = box("field", {0, 0, 100, 20});
    ctx.find_element(field)->trait_bits |= ui2::ElementFlag::Focusable;
    ctx.set_trait<ui2::TextInputTrait>(field, ui2::TextInputTrait{});
    const ElementId next = keyed("next", {0, 30, 10, 10});
    ui.focus(ctx, field);
    frame([](ui2::input::Input& i) {
        i.set_composition("ka");
        i.set_key(Key::Tab, true);
        i.set_key(Key::Tab, false);
    });
    EXPECT_EQ(ui.focused_element(), field) << "Tab during a composition";
    frame([](ui2::input::Input& i) { i.set_composition(""); });
    ctx.trait<ui2::TextInputTrait>(field).tab_inserts_indent = true;
    key(Key::Tab);
    EXPECT_EQ(ui.focused_element(), field);
    ctx.trait<ui2::TextInputTrait>(field).tab_inserts_indent = false;
    // With the indent flag off again the same key moves on to `next`, so it was the flag that held
    // the focus in the step before.
    key(Key::Tab);
    EXPECT_EQ(ui.focused_element(), next);
}

TEST_F(Focus, APressFocusesATextInputAndAPressOutsideEndsItsEditing) {
    const ElementId field = box("field", {0, 0, 100, 20});
    ctx.set_trait<ui2::TextInputTrait>(field, ui2::TextInputTrait{});
    const ElementId label = box("label", {0, 50, 100, 20}, 0, 0, false);
    click({10, 10});
    // Three views of one state have to agree: the focused id, the platform's text input and the
    // trait's own flag.
    EXPECT_EQ(ui.focused_element(), field);
    EXPECT_TRUE(platform.is_text_input_active());
    EXPECT_TRUE(ctx.trait<ui2::TextInputTrait>(field).focused);
    click({10, 55});
    EXPECT_EQ(ui.focused_element(), 0u);
    EXPECT_FALSE(platform.is_text_input_active());
    EXPECT_FALSE(ctx.trait<ui2::TextInputTrait>(field).focused);
    (void)label;
}

// The controller runs alone, with a callback that records the request and leaves `focused` as it
// is. The value stays 5 even after blur(), which shows that the callback, not the controller, owns
// the change.
TEST(FocusController, ForwardsEveryRequestAndNeedsAnOwner) {
    ui2::UIContext ctx;
    ElementId focused = 5;
    std::vector<std::pair<ElementId, FocusReason>> calls;
    ui2::FocusController controller(focused, [&](ui2::UIContext&, ElementId id, FocusReason reason) {
        calls.emplace_back(id, reason);
    });
    // 5 is already the focused id, yet the request is still passed on; the controller filters no
    // duplicates.
    controller.focus(ctx, 5, FocusReason::Keyboard);
    controller.blur(ctx);
    EXPECT_EQ(controller.focused_element(), 5u);
    ASSERT_EQ(calls.size(), 2u);
    EXPECT_EQ(calls[0], std::make_pair(ElementId{5}, FocusReason::Keyboard));
    EXPECT_EQ(calls[1], std::make_pair(ElementId{0}, FocusReason::Programmatic));
    // `{}` makes an empty std::function, which the constructor refuses by ending the process.
    // EXPECT_DEATH runs it in a child process, so the test itself goes on.
    EXPECT_DEATH(ui2::FocusController(focused, {}), "focus controller requires a transition owner");
}

}  // namespace
