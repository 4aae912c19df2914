// The input frame's pointer routing: which pointer is in charge, modal
// blocking and the press guard, the drag handler chain and the cursor.

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "ui_input_fixture.hpp"
#include "ui2/core/hit_test.hpp"
#include "ui2/popup/modal_stack.hpp"

namespace {

using namespace ui_input_test;
using ui2::input::CursorKind;

// Feeds simulated mouse and touch events through whole input frames and checks which element ends
// up hovered, pressed or clicked, and which cursor reaches the platform. A test builds a small
// element tree, sends events with the fixture's frame, move, press, release and click helpers,
// then reads the input state, the recorded clicks or the returned consumed flag. Modals are
// registered on the context, and drag handlers are fakes whose active flag the test can set. Input
// state carries over between frames, so the order of steps within a test matters.
class Routing : public InputFrame {};

TEST_F(Routing, ActivePointerStaysWhileItsRecordLivesAndANewTouchBeatsTheMouse) {
    const ElementId left = button("left", {0, 0, 50, 50});
    const ElementId right = button("right", {100, 0, 50, 50});
    // The touch at (110, 10) falls inside right, which spans x from 100 to 150, so the pressed
    // element tells which pointer was routed.
    frame([](ui2::input::Input& i) { i.touch_down(7, 110, 10, 1.0f); });
    EXPECT_EQ(ui.input_state().pressed_element, right) << "a touch with no active pointer wins over the mouse";
    frame([](ui2::input::Input& i) {
        // The mouse goes down over left while touch 7 is still held. Had the mouse taken over, the
        // pressed element would change to left.
        i.mouse_move(10, 10);
        i.mouse_button(0, true);
    });
    EXPECT_EQ(ui.input_state().pressed_element, right) << "the active touch keeps the routing";
    // The touch lifts inside the element it pressed, so right gets its click. The mouse still sits
    // at (10, 10), which makes the position check below a check of the pointer in charge.
    frame([](ui2::input::Input& i) { i.touch_up(7, 110, 10); });
    EXPECT_EQ(clicks, (std::vector<ElementId>{right}));
    EXPECT_EQ(ui.input_state().pointer_position, glm::vec2(110, 10)) << "the up position is where it ended";
    (void)left;
}

TEST_F(Routing, HoverFollowsTheTopmostInteractableElement) {
    // The last argument keeps the panel out of hovering. At (50, 50) it is still the hit element,
    // but the hovered element is 0.
    const ElementId panel = box("panel", {0, 0, 100, 100}, 0, 0, false);
    const ElementId inner = button("inner", {10, 10, 20, 20}, panel);
    move({15, 15});
    EXPECT_EQ(ui.hovered_element(), inner);
    EXPECT_EQ(ui.input_state().hit_element, inner);
    move({50, 50});
    EXPECT_EQ(ui.hovered_element(), 0u);
    EXPECT_EQ(ui.input_state().hit_element, panel);
    EXPECT_EQ(ui.input_state().previous_hover_target, inner);
}

TEST_F(Routing, TheHitTestRunsAgainOnlyWhenThePointerMovesOrTheTreeChanges) {
    const ElementId a = button("a", {0, 0, 50, 50});
    ctx.update_layout();  // the new tree's first layout is a change of its own
    int walks = 0;
    // The replacement counts each walk and still runs the real hit test, so the hover and click
    // results stay meaningful.
    ctx.services().hit_test_walk = [&walks](const ui2::ElementTreeView& view, glm::vec2 p) {
        ++walks;
        const auto [interactable, any] = ui2::hit_test_best(view, p);
        // The interactable id goes into the low 32 bits and the topmost id of any kind into the
        // high 32: ids 3 and 5 give 0x0000000500000003. The widening cast must come before the
        // shift, because shifting a 32-bit value by 32 is undefined.
        return static_cast<uint64_t>(interactable) | (static_cast<uint64_t>(any) << 32);
    };
    struct Step {
        const char* name;
        std::function<void()> run;
        // Walks expected from this step alone, not the running total.
        int walks;
    };
    // The steps share state and must run in this order. The click lands on the position of the
    // first look, so it needs no new walk, and the later move by one pixel needs exactly one.
    const Step steps[] = {
        {"first look", [this] { move({10, 10}); }, 1},
        {"still", [this] { frame(); }, 0},
        {"still again", [this] { frame(); }, 0},
        {"press and release in place", [this] { click({10, 10}); }, 0},
        {"moved", [this] { move({11, 10}); }, 1},
        {"tree changed", [this] { ctx.bump_structure_version(); frame(); }, 1},
    };
    for (const Step& step : steps) {
        const int before = walks;
        step.run();
        EXPECT_EQ(walks - before, step.walks) << step.name;
        EXPECT_EQ(ui.hovered_element(), a) << step.name;
    }
    EXPECT_EQ(clicks, (std::vector<ElementId>{a})) << "the cached hit still clicks";
}

TEST_F(Routing, HoverOutsideAModalIsEmptyAndConsumedEveryFrame) {
    const ElementId under = button("under", {0, 0, 50, 50});
    const ElementId modal = box("modal", {100, 100, 50, 50}, 0, 10000);
    // No dismiss callback is passed, so an outside press has nothing to call and the modal stays
    // registered.
    ui2::detail::register_modal(ctx, modal, true, false);
    for (int i = 0; i < 3; ++i) {
        // The x values 10, 11 and 12 all lie over the button below, and each frame has a new
        // position, so an empty result cannot be just a hit kept from a resting pointer.
        const auto result = move({10.0f + static_cast<float>(i), 10});
        EXPECT_TRUE(result.consumed);
        EXPECT_EQ(ui.hovered_element(), 0u);
        EXPECT_EQ(ui.input_state().hit_element, 0u);
    }
    click({10, 10});
    EXPECT_TRUE(clicks.empty());
    EXPECT_EQ(ui2::ModalStack::state_of(ctx, under), ui2::ModalStack::ModalState::Outside);
    EXPECT_TRUE(ui2::ModalStack::is_modal(ctx, modal)) << "a modal without an outside-press closer stays";
}

// A press outside a modal that an outside press dismisses: the modal closes
// at once, yet the pointer stays blocked until it is let go, and its release
// neither clicks nor hovers what lay under the modal.
struct OutsidePressCase {
    const char* name;
    // The test feeds press for one frame, hold for two and release for one.
    std::function<void(ui2::input::Input&)> press, hold, release;
};

// WithParamInterface adds the parameter to a fixture that is already a gtest test. TestWithParam
// would bring in a second testing::Test base.
class OutsidePress : public InputFrame, public ::testing::WithParamInterface<OutsidePressCase> {};

TEST_P(OutsidePress, DismissesTheModalAndKeepsThePointerBlockedUntilReleased) {
    const ElementId under = button("under", {0, 0, 50, 50});
    const ElementId modal = box("modal", {100, 100, 50, 50}, 0, 10000);
    const ElementId inside = button("inside", {105, 105, 20, 20}, modal);
    // The z is set by hand to one above the modal's 10000, so the button and not its parent is on
    // top at (110, 110).
    ctx.find_element(inside)->computed_z = 10001;
    int asked = 0;
    // The callback destroys the modal while the press is still being handled, so the routing has
    // to cope with the element disappearing in mid-frame.
    ui2::detail::register_modal(ctx, modal, true, false, [&] {
        ++asked;
        ui2::detail::unregister_modal(ctx, modal);
        ctx.destroy(modal);
    });
    click({110, 110});
    EXPECT_EQ(asked, 0) << "a press inside never dismisses";
    EXPECT_EQ(clicks, (std::vector<ElementId>{inside}));
    clicks.clear();
    // Parks the mouse over the button below. The right-button case presses without moving first
    // and relies on this position.
    move({10, 10});

    const auto pressed = frame(GetParam().press);
    EXPECT_EQ(asked, 1);
    EXPECT_FALSE(ctx.contains(modal));
    EXPECT_TRUE(pressed.consumed);
    // The modal is already gone and the button below lies under the pointer, yet the dismissing
    // press must not be handed on to it.
    EXPECT_EQ(ui.pressed_element(), 0u);
    // The first hold frame moves the pointer to (12, 12) and the second repeats that position, so
    // the guard is checked both with and without motion.
    for (int i = 0; i < 2; ++i) {
        frame(GetParam().hold);
        EXPECT_EQ(ui.hovered_element(), 0u);
        EXPECT_EQ(ui.input_state().hit_element, 0u);
        EXPECT_EQ(ui.pressed_element(), 0u);
        EXPECT_TRUE(ui.input_state().modal_guard);
    }
    frame(GetParam().release);
    EXPECT_TRUE(clicks.empty());
    EXPECT_EQ(ui.hovered_element(), 0u);
    // The blocked release is not reported through release_consumed. The guard, still set in this
    // frame, is what shows it.
    EXPECT_FALSE(ui.input_state().release_consumed);
    EXPECT_TRUE(ui.input_state().modal_guard);

    move({11, 11});
    EXPECT_EQ(ui.hovered_element(), under) << "the next frame is free again";
    click({11, 11});
    EXPECT_EQ(clicks, (std::vector<ElementId>{under}));
    EXPECT_EQ(asked, 1);
}

// The hold position (12, 12) is still inside the lower button in all three cases, so an empty
// hover comes from the guard and not from having left the button. The touch case keeps id 3
// throughout, as one finger.
INSTANTIATE_TEST_SUITE_P(
    Pointers, OutsidePress,
    ::testing::Values(
        OutsidePressCase{"left_button",
                         [](ui2::input::Input& i) {
                             i.mouse_move(10, 10);
                             i.mouse_button(0, true);
                         },
                         [](ui2::input::Input& i) { i.mouse_move(12, 12); },
                         [](ui2::input::Input& i) { i.mouse_button(0, false); }},
        OutsidePressCase{"right_button", [](ui2::input::Input& i) { i.mouse_button(2, true); },
                         [](ui2::input::Input& i) { i.mouse_move(12, 12); },
                         [](ui2::input::Input& i) { i.mouse_button(2, false); }},
        OutsidePressCase{"touch", [](ui2::input::Input& i) { i.touch_down(3, 10, 10, 1.0f); },
                         [](ui2::input::Input& i) { i.touch_move(3, 12, 12, 1.0f); },
                         [](ui2::input::Input& i) { i.touch_up(3, 12, 12); }}),
    [](const ::testing::TestParamInfo<OutsidePressCase>& info) { return std::string(info.param.name); });

TEST_F(Routing, APressMadeUnderAModalNeverClicksWhatWasBelowIt) {
    button("under", {0, 0, 50, 50});
    const ElementId modal = box("modal", {100, 100, 50, 50}, 0, 10000);
    ui2::detail::register_modal(ctx, modal, true, false);
    press({10, 10});
    ctx.destroy(modal);  // the modal closes while the button is held
    // No new event arrives here: the button is held from before the modal closed, so the guard has
    // to last without the modal.
    const auto held = frame();
    EXPECT_TRUE(ui.input_state().modal_guard);
    EXPECT_TRUE(held.consumed);
    release({10, 10});
    EXPECT_TRUE(clicks.empty());
    EXPECT_TRUE(ui.input_state().modal_guard) << "the release frame is still guarded";
    click({10, 10});
    EXPECT_EQ(clicks.size(), 1u) << "a fresh press ends the guard";
}

TEST_F(Routing, AModalOpeningUnderAHeldPointerCancelsItsDrag) {
    auto drag = std::make_unique<FakeDrag>();
    // The raw pointer is taken before ownership moves into the handler slot. It stays valid while
    // the slot keeps the drag.
    FakeDrag* splitter = drag.get();
    int cancelled = 0;
    ui.element_drag_handlers().splitter.drag = std::move(drag);
    ui.element_drag_handlers().splitter.try_start = [splitter](ui2::UIContext&, const ui2::DragPress&) {
        // An assignment, not a comparison: it marks the fake active and returns true, so the press
        // starts this drag.
        return splitter->active = true;
    };
    ui.element_drag_handlers().splitter.cancel = [splitter, &cancelled](ui2::UIContext&) {
        splitter->active = false;
        ++cancelled;
    };
    press({10, 10});
    EXPECT_TRUE(splitter->active);
    const ElementId modal = box("modal", {100, 100, 50, 50}, 0, 10000);
    ui2::detail::register_modal(ctx, modal, true, false);
    // A frame without new events, so the modal's presence alone has to trigger the cancel.
    frame();
    EXPECT_EQ(cancelled, 1);
    EXPECT_FALSE(splitter->active);
}

TEST_F(Routing, InputResetForgetsThePressAndTheDrag) {
    const ElementId a = button("a", {0, 0, 50, 50});
    press({10, 10});
    EXPECT_EQ(ui.pressed_element(), a);
    // Resets the input source only. The UI side still holds its press until the update below sees
    // the reset.
    in.reset();
    // The update is called directly, with pointer positions mapped unchanged into UI space.
    ui.update(ctx, in, [](const glm::vec2& p) { return p; }, 0.016f);
    EXPECT_EQ(ui.pressed_element(), 0u);
    EXPECT_EQ(ctx.trait<ui2::ButtonTrait>(a).state, ui2::ControlState::Hovered) << "hovered again, no longer pressed";
    // This release has no remembered press to pair with, so no click may follow although it lands
    // on the button.
    release({10, 10});
    EXPECT_TRUE(clicks.empty());
}

TEST_F(Routing, OnlyTheFirstActiveHandlerInChainOrderIsUpdated) {
    // Puts a fake drag into a handler slot, which then owns it, and returns a raw pointer for
    // setting flags and reading counts.
    auto make = [this](ui2::ElementDragHandler& slot) {
        auto drag = std::make_unique<FakeDrag>();
        FakeDrag* raw = drag.get();
        slot.drag = std::move(drag);
        return raw;
    };
    ui2::ElementDragHandlers& h = ui.element_drag_handlers();
    FakeDrag* resizable = make(h.resizable);
    FakeDrag* splitter = make(h.splitter);
    FakeDrag* move_drag = make(h.move);
    // Two handlers are active at once. The splitter comes before move in the chain, so move must
    // get no update.
    splitter->active = move_drag->active = true;
    press({10, 10});
    EXPECT_EQ(splitter->updates, 1);
    EXPECT_EQ(move_drag->updates, 0);
    // Resizable comes earlier still. Once it is active, the splitter's count stays at 1.
    resizable->active = true;
    const auto held = frame();
    EXPECT_EQ(resizable->updates, 1);
    EXPECT_EQ(splitter->updates, 1);
    EXPECT_TRUE(held.consumed);

    // A handler that ends its drag while updating does not take the pointer.
    resizable->active = splitter->active = move_drag->active = false;
    FakeDrag* scrollbar = make(h.scrollbar);
    scrollbar->active = true;
    scrollbar->end_on_update = true;
    EXPECT_FALSE(frame().consumed);
    // The update did run, so the frame is unconsumed because the drag ended and not because the
    // handler was skipped.
    EXPECT_EQ(scrollbar->updates, 1);
}

TEST_F(Routing, CursorFollowsDragsGripsAndTheElementUnderTheMouse) {
    const ElementId text = box("text", {0, 0, 50, 20});
    ctx.set_trait<ui2::TextInputTrait>(text, ui2::TextInputTrait{});
    const ElementId on = button("on", {0, 30, 50, 20});
    const ElementId off = button("off", {0, 60, 50, 20});
    ctx.trait<ui2::ButtonTrait>(off).enabled = false;
    // The caption covers (5, 35) to (15, 45) and takes no hover itself. The probe at (7, 37) must
    // therefore get its hand cursor from the button around it.
    const ElementId label_in_button = box("caption", {5, 35, 10, 10}, on, 0, false);
    box("plain", {0, 90, 50, 20});
    struct Case {
        glm::vec2 at;
        CursorKind want;
    };
    const Case cases[] = {{{10, 10}, CursorKind::Text},
                          {{30, 35}, CursorKind::Hand},
                          {{7, 37}, CursorKind::Hand},
                          {{10, 65}, CursorKind::NotAllowed},
                          {{10, 95}, CursorKind::Default},
                          {{300, 300}, CursorKind::Default}};
    for (const Case& c : cases) {
        // Emptying the list makes the last entry one that was set by this move. The ASSERT then
        // stops the test before back() is called on an empty vector, which is undefined.
        platform.cursors.clear();
        move(c.at);
        ASSERT_FALSE(platform.cursors.empty());
        EXPECT_EQ(platform.cursors.back(), static_cast<uint32_t>(c.want)) << c.at.x << "," << c.at.y;
    }
    (void)label_in_button;

    auto drag = std::make_unique<FakeDrag>();
    FakeDrag* mover = drag.get();
    ui.element_drag_handlers().move.drag = std::move(drag);
    // Hovering without being active is enough. The same point gave the default cursor above, so
    // the change comes from the handler.
    mover->hovering = true;
    mover->kind = CursorKind::Move;
    move({10, 95});
    EXPECT_EQ(platform.cursors.back(), static_cast<uint32_t>(CursorKind::Move)) << "a hovered grip";

    platform.cursors.clear();
    platform.cursor_overridden = true;
    // Even an active drag, which would want its own cursor, must leave an overridden one alone.
    mover->active = true;
    press({10, 95});
    frame();
    EXPECT_TRUE(platform.cursors.empty()) << "an overridden cursor is never set";
}

}  // namespace
