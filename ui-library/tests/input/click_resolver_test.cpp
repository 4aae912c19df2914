// Press, release and hover of buttons, toggles and plain elements, as the
// input frame resolves them.

#include "ui2/input/click_resolver.hpp"

#include <string>

#include "ui_input_fixture.hpp"

namespace {

using namespace ui_input_test;
using ui2::ButtonTrait;
using ui2::ToggleTrait;

// Gives these tests a suite name of their own; the input helpers, the context and the click log
// come from the base fixture.
class Clicks : public InputFrame {};

// Runs two clicks per case and varies one condition at a time, so a failing row points to the
// condition that broke.
TEST_F(Clicks, RepeatedReleasesCountUpToThreeByTimeDistanceAndElement) {
    struct Case {
        const char* name;
        float gap;        // seconds between the two releases
        float distance;   // units between them
        bool same;        // the second click is on the same button
        int doubles;      // on_double_click calls
    };
    // The time limit lies between 0.3 and 0.5 s and the distance limit between 3 and 6 units. The
    // last row does not use its distance: its second click goes to the other button at (70, 10).
    const Case cases[] = {
        {"quick and close", 0.3f, 3.0f, true, 1},
        {"too far apart", 0.3f, 6.0f, true, 0},
        {"too slow", 0.5f, 3.0f, true, 0},
        {"another button", 0.3f, 0.0f, false, 0},
    };
    for (const Case& c : cases) {
        // Each case gets a new context and a new input layer. Otherwise the last click of one row
        // could count as the first click of the next.
        ui2::UIContext fresh;
        ctx = std::move(fresh);
        ui = ui2::UIInput{};
        clicks.clear();
        const ElementId a = button("a", {0, 0, 50, 50});
        button("b", {60, 0, 50, 50});
        int doubles = 0;
        ctx.trait<ButtonTrait>(a).on_double_click = [&] { ++doubles; };
        click({10, 10});
        // The click detector's timer runs with the frames after the first release.
        const glm::vec2 second = c.same ? glm::vec2(10.0f + c.distance, 10.0f) : glm::vec2(70.0f, 10.0f);
        // The gap is meant from release to release, so the 0.016 s of the release frame is taken
        // off here: 0.3 s becomes 0.284 s before the press.
        press(second, c.gap - 0.016f);
        release(second);
        EXPECT_EQ(doubles, c.doubles) << c.name;
        // A double click replaces the plain click instead of adding to it. A row with one double
        // therefore logs one plain click, the others two.
        EXPECT_EQ(clicks.size(), 2u - static_cast<size_t>(c.doubles)) << c.name;
    }
}

TEST_F(Clicks, AThirdQuickClickIsPlainAndTheCountStaysAtThree) {
    const ElementId a = button("a", {0, 0, 50, 50});
    int doubles = 0;
    ctx.trait<ButtonTrait>(a).on_double_click = [&] { ++doubles; };
    // The second click is the double and the other four are plain. If the count started again
    // after three, the fifth click would be a second double.
    for (int i = 0; i < 5; ++i) click({10, 10});
    EXPECT_EQ(doubles, 1);
    EXPECT_EQ(clicks.size(), 4u);
}

TEST_F(Clicks, ReleasingElsewhereCancelsThePress) {
    const ElementId a = button("a", {0, 0, 50, 50});
    box("b", {60, 0, 50, 50});
    press({10, 10});
    EXPECT_EQ(ctx.trait<ButtonTrait>(a).state, ui2::ControlState::Pressed);
    // The release lands on b, which was not pressed. Neither element gets a click, and a leaves
    // its pressed state all the same.
    const auto result = release({70, 10});
    EXPECT_TRUE(clicks.empty());
    EXPECT_EQ(result.clicked, 0u);
    EXPECT_EQ(ctx.trait<ButtonTrait>(a).state, ui2::ControlState::Normal);
    EXPECT_EQ(ui.pressed_element(), 0u);
}

TEST_F(Clicks, MouseReleaseLeavesTheButtonHoveredATouchReleaseNormal) {
    const ElementId a = button("a", {0, 0, 50, 50});
    click({10, 10});
    EXPECT_EQ(ctx.trait<ButtonTrait>(a).state, ui2::ControlState::Hovered);
    // The tap is about 14 units from the mouse click, too far to join it as a double click, so it
    // logs a second plain click. A lifted finger leaves no pointer over the button, hence Normal
    // and not Hovered.
    frame([](ui2::input::Input& i) { i.touch_down(3, 20, 20, 1.0f); });
    frame([](ui2::input::Input& i) { i.touch_up(3, 20, 20); });
    EXPECT_EQ(clicks.size(), 2u);
    EXPECT_EQ(ctx.trait<ButtonTrait>(a).state, ui2::ControlState::Normal);
}

TEST_F(Clicks, RadiosOfAGroupAreExclusiveAndACheckedRadioIgnoresClicks) {
    std::vector<std::string> changes;
    // Each radio logs its name with + or - when its value changes, so the list shows the order of
    // the callbacks as well as the values.
    const auto radio = [&](const char* name, glm::vec4 rect, bool checked) {
        const ElementId id = box(name, rect);
        ToggleTrait t;
        t.kind = ui2::ChoiceKind::Radio;
        t.group = "g";
        t.checked = checked;
        t.on_change = [&changes, name](bool on) { changes.push_back(std::string(name) + (on ? "+" : "-")); };
        ctx.set_trait<ToggleTrait>(id, std::move(t));
        return id;
    };
    const ElementId a = radio("a", {0, 0, 20, 20}, true);
    const ElementId b = radio("b", {30, 0, 20, 20}, false);
    const ElementId other = box("c", {60, 0, 20, 20});
    // This radio is checked in a group of its own, so that it would show if a click cleared radios
    // outside the clicked group.
    ToggleTrait lone;
    lone.kind = ui2::ChoiceKind::Radio;
    lone.group = "h";
    lone.checked = true;
    ctx.set_trait<ToggleTrait>(other, std::move(lone));
    click({5, 5});
    EXPECT_TRUE(changes.empty());
    click({35, 5});
    // The radio that loses its mark reports first, so the group has no moment in which callbacks
    // have announced two checked radios.
    EXPECT_EQ(changes, (std::vector<std::string>{"a-", "b+"}));
    EXPECT_FALSE(ctx.trait<ToggleTrait>(a).checked);
    EXPECT_TRUE(ctx.trait<ToggleTrait>(b).checked);
    EXPECT_TRUE(ctx.trait<ToggleTrait>(other).checked) << "another group changed";
}

TEST_F(Clicks, CheckboxFlipsOnEachClick) {
    const ElementId box_id = box("check", {0, 0, 20, 20});
    std::vector<bool> seen;
    // The kind is left at its default, which acts as a checkbox and starts unchecked.
    ToggleTrait t;
    t.on_change = [&](bool on) { seen.push_back(on); };
    ctx.set_trait<ToggleTrait>(box_id, std::move(t));
    // Both clicks hit the same spot in quick succession, and the second one still flips the box: a
    // toggle does not lose it to double click counting.
    click({5, 5});
    click({5, 5});
    EXPECT_EQ(seen, (std::vector<bool>{true, false}));
}

TEST_F(Clicks, PressOnEmptySpaceIsConsumedOnlyUnderAModal) {
    EXPECT_FALSE(press({200, 200}).consumed);
    release({200, 200});
    // The modal has no callbacks of its own. The press is consumed because a modal is registered,
    // not because something handles it.
    const ElementId modal = box("modal", {0, 0, 100, 100}, 0, 10000);
    ui2::detail::register_modal(ctx, modal, true, false);
    EXPECT_TRUE(press({50, 50}).consumed);
}

TEST_F(Clicks, PlainElementsNeedCallbacksToTakeAPress) {
    box("plain", {0, 0, 50, 50});
    const ElementId own = box("own", {60, 0, 50, 50});
    int pressed = 0, clicked = 0;
    ui2::PointerTrait p;
    p.on_press = [&] { ++pressed; };
    p.on_click = [&] { ++clicked; };
    ctx.set_trait<ui2::PointerTrait>(own, std::move(p));
    // An element without callbacks is passed over: no click is reported and nothing is held as
    // pressed.
    EXPECT_EQ(click({10, 10}).clicked, 0u);
    EXPECT_EQ(ui.pressed_element(), 0u);
    EXPECT_EQ(click({70, 10}).clicked, own);
    EXPECT_EQ(pressed, 1);
    EXPECT_EQ(clicked, 1);
}

TEST_F(Clicks, HoverEnterThatDestroysItsElementStartsNoHoldTimer) {
    const ElementId a = button("a", {0, 0, 50, 50});
    int held = 0;
    ButtonTrait& b = ctx.trait<ButtonTrait>(a);
    b.hover_delay = 0.5f;
    b.on_hover_delay = [&] { ++held; };
    // The callback destroys the element whose hover is being handled. The reference b is no longer
    // valid after the move, so the checks below use the id and the counter.
    b.on_hover = [this, a] { ctx.destroy(a); };
    move({10, 10});
    // One second is longer than the delay of 0.5 s, so a timer started in spite of the destruction
    // would fire here.
    frame({}, 1.0f);
    EXPECT_FALSE(ctx.contains(a));
    EXPECT_EQ(held, 0);
}

TEST_F(Clicks, HoldTimerFiresOnceAfterItsDelay) {
    const ElementId a = button("a", {0, 0, 50, 50});
    int held = 0;
    ctx.trait<ButtonTrait>(a).hover_delay = 0.5f;
    ctx.trait<ButtonTrait>(a).on_hover_delay = [&] { ++held; };
    move({10, 10});
    // The first 0.3 s stay below the delay of 0.5 s and the second 0.3 s pass it. The third frame,
    // with the pointer still there, must not fire again.
    frame({}, 0.3f);
    EXPECT_EQ(held, 0);
    frame({}, 0.3f);
    frame({}, 0.3f);
    EXPECT_EQ(held, 1);
}

TEST(ConsumedPointers, KeepsElevenDistinctIdsAndIgnoresTheRest) {
    ui2::ConsumedPointers set;
    // Ids 0 to 10 fill the eleven places and id 11 is dropped without an error. Adding 3 again
    // leaves the count alone.
    for (int64_t id = 0; id < 12; ++id) set.add(id);
    set.add(3);
    EXPECT_EQ(set.count(), 11u);
    EXPECT_TRUE(set.contains(10));
    EXPECT_FALSE(set.contains(11));
}

// Outside the fixture: its log capture would swallow the assertion line.
TEST(ClickResolverDeath, ReleaseWithTwoActiveDragsAborts) {
    ui2::UIContext ctx;
    ui2::UIInput ui;
    ui2::input::Input in;
    auto first = std::make_unique<FakeDrag>();
    auto second = std::make_unique<FakeDrag>();
    // The fakes are active from the start, with no press behind them, which makes two drags at
    // once, a state the release must refuse.
    first->active = second->active = true;
    ui.element_drag_handlers().resizable.drag = std::move(first);
    ui.element_drag_handlers().move.drag = std::move(second);
    const auto frame = [&](bool down) {
        in.begin_frame();
        in.mouse_button(0, down);
        ui.update(ctx, in, [](const glm::vec2& p) { return p; }, 0.016f);
    };
    // The block runs in a child process, so the abort does not end the test run. The text is
    // matched against what that process writes to standard error.
    EXPECT_DEATH(
        {
            frame(true);
            frame(false);
        },
        "dispatch_release: multiple subsystems active simultaneously");
}

}  // namespace
