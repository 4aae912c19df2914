// Touch gestures: taps within the slop click, pans drag-scroll their
// container, a second finger pinches.

#include "ui2/input/gestures.hpp"

#include "ui_input_fixture.hpp"

namespace {

using namespace ui_input_test;

class Gestures : public InputFrame {
protected:
    // A vertical scroll container with a button inside, 500 units of content.
    void scroller(bool drag_scrolls = true) {
        list = box("list", {0, 0, 100, 100});
        ui2::ScrollTrait s;
        s.flags = 1;
        // 500 units of content in a 100-unit view leave 400 to scroll.
        s.max_offset = {0.0f, 400.0f};
        s.content_size = {100.0f, 500.0f};
        s.wheel_target = drag_scrolls ? 1 : 0;
        ctx.set_trait<ui2::ScrollTrait>(list, std::move(s));
        item = button("item", {0, 0, 100, 40}, list);
    }
    ui2::ScrollTrait& scroll() { return ctx.trait<ui2::ScrollTrait>(list); }
    void touch(const std::function<void(ui2::input::Input&)>& events) { frame(events); }

    // Set by scroller(), which has to run before scroll() is used; until then the id is 0.
    ElementId list = 0;
    ElementId item = 0;
};

TEST_F(Gestures, ATouchWithinTheSlopIsATap) {
    struct Case {
        float moved;
        bool taps;
    };
    // The limit is exclusive: 7.9 units still click, 8.0 do not.
    for (const Case c : {Case{7.9f, true}, Case{8.0f, false}}) {
        clicks.clear();
        const ElementId target = button("target", {200, 0, 100, 100});
        touch([](ui2::input::Input& i) { i.touch_down(1, 210, 10, 1.0f); });
        touch([&](ui2::input::Input& i) { i.touch_move(1, 210 + c.moved, 10, 1.0f); });
        touch([&](ui2::input::Input& i) { i.touch_up(1, 210 + c.moved, 10); });
        EXPECT_EQ(!clicks.empty(), c.taps) << c.moved;
        // Removed so that the next pass does not stack a second target on the same spot.
        ctx.destroy(target);
    }
}

TEST_F(Gestures, APanScrollsTheListAndCancelsThePress) {
    scroller();
    // The finger goes down at y 80, below `item` (0 to 40), and lifts at 30, over it; no click may
    // come of that.
    touch([](ui2::input::Input& i) { i.touch_down(1, 50, 80, 1.0f); });
    touch([](ui2::input::Input& i) { i.touch_move(1, 50, 60, 1.0f); });
    touch([](ui2::input::Input& i) { i.touch_move(1, 50, 30, 1.0f); });
    EXPECT_EQ(ui.pressed_element(), 0u);
    // 80 - 30 = 50: the slop is not subtracted from the distance.
    EXPECT_FLOAT_EQ(scroll().offset.y, 50.0f) << "the pan follows the finger from where it went down";
    touch([](ui2::input::Input& i) { i.touch_up(1, 50, 30); });
    EXPECT_TRUE(clicks.empty());
    EXPECT_GT(scroll().velocity.y, 0.0f) << "the release hands the fling to the list";
}

TEST_F(Gestures, AListThatCannotDragScrollNeverPans) {
    scroller(false);
    // The touch starts on the button and travels 40 units, past the slop of 8, so the click is
    // lost though no pan takes over.
    touch([](ui2::input::Input& i) { i.touch_down(1, 50, 20, 1.0f); });
    touch([](ui2::input::Input& i) { i.touch_move(1, 50, 60, 1.0f); });
    touch([](ui2::input::Input& i) { i.touch_up(1, 50, 60); });
    EXPECT_EQ(scroll().offset.y, 0.0f);
    EXPECT_TRUE(clicks.empty()) << "moving failed the tap";
}

TEST_F(Gestures, ASecondFingerPinchesAndLiftingOneKeepsTheDeltaAtZero) {
    scroller();
    touch([](ui2::input::Input& i) { i.touch_down(1, 40, 50, 1.0f); });
    touch([](ui2::input::Input& i) { i.touch_move(1, 40, 30, 1.0f); });
    ASSERT_GT(scroll().offset.y, 0.0f);
    touch([](ui2::input::Input& i) { i.touch_down(2, 60, 30, 1.0f); });
    EXPECT_EQ(ui.consume_pinch_delta(), 0.0f) << "the first two-finger frame only measures";
    const float before = scroll().offset.y;
    // The fingers were 20 apart (x 40 and 60) and are now 40 apart, so the delta is 40 / 20 - 1 =
    // 1.
    touch([](ui2::input::Input& i) { i.touch_move(2, 80, 30, 1.0f); });
    EXPECT_FLOAT_EQ(ui.consume_pinch_delta(), 1.0f) << "the distance doubled";
    EXPECT_EQ(ui.consume_pinch_delta(), 0.0f) << "a consumed delta reads 0";
    EXPECT_EQ(scroll().offset.y, before) << "pinching stops drag scrolling";
    touch([](ui2::input::Input& i) { i.touch_up(2, 80, 30); });
    // With one finger left there is no distance to compare, so its movement adds nothing to the
    // pinch.
    touch([](ui2::input::Input& i) { i.touch_move(1, 40, 10, 1.0f); });
    EXPECT_EQ(ui.consume_pinch_delta(), 0.0f);
}

TEST(GestureArena, TapWinsAtReleaseUnlessItMovedOrAPinchHappened) {
    ui2::input::GestureArena arena;
    arena.begin({0, 0}, true);
    const glm::vec2 one[] = {{3, 0}};
    // 3 units is inside the slop, so nothing is decided while the finger is down; finish() settles
    // it for the tap.
    EXPECT_EQ(arena.run({3, 0}, one), ui2::input::GestureDecision::None);
    EXPECT_TRUE(arena.finish({3, 0}));
    EXPECT_TRUE(arena.tap.accepted);
    EXPECT_TRUE(arena.pan.rejected);

    arena.begin({0, 0}, false);
    const glm::vec2 two[] = {{0, 0}, {10, 0}};
    EXPECT_EQ(arena.run({0, 0}, two), ui2::input::GestureDecision::Pinch);
    // No finger moved from its start, yet the pinch alone costs the tap, and the one accepted
    // before begin() does not carry over.
    EXPECT_FALSE(arena.finish({0, 0}));
}

}  // namespace
