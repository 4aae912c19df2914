// The wheel over scroll containers and text inputs, and kinetic glides.

#include "ui2/input/wheel_scroll.hpp"

#include "ui_input_fixture.hpp"
#include "ui2/input/drag_chain.hpp"

namespace {

using namespace ui_input_test;
namespace Key = ui2::input::Key;

class Wheel : public InputFrame {
protected:
    ElementId container(const char* name, glm::vec4 rect, uint8_t axes, glm::vec2 max, float step,
                        ElementId parent = 0) {
        const ElementId id = box(name, rect, parent, 0, false);
        ui2::ScrollTrait s;
        s.flags = axes;
        s.max_offset = max;
        s.wheel_step = step;
        ctx.set_trait<ui2::ScrollTrait>(id, std::move(s));
        return id;
    }
    ui2::ScrollTrait& scroll(ElementId id) { return ctx.trait<ui2::ScrollTrait>(id); }
    ui2::InputFrameResult turn(glm::vec2 at, glm::vec2 wheel, bool ctrl = false) {
        return frame([&](ui2::input::Input& i) {
            if (ctrl) i.set_key(Key::RightCtrl, true);
            i.mouse_move(at.x, at.y);
            i.add_wheel(wheel.x, wheel.y);
        });
    }
};

TEST_F(Wheel, DiagonalTurnSplitsBetweenNestedContainersByTheirSteps) {
    const ElementId outer = container("outer", {0, 0, 200, 200}, 2, {300, 0}, 10.0f);
    const ElementId inner = container("inner", {0, 0, 100, 100}, 1, {0, 300}, 25.0f, outer);
    const auto result = turn({50, 50}, {-1, -2});
    EXPECT_TRUE(result.consumed);
    EXPECT_EQ(scroll(inner).offset, glm::vec2(0, 50));
    EXPECT_EQ(scroll(outer).offset, glm::vec2(10, 0));
}

TEST_F(Wheel, CtrlLeavesTheWheelToTheApplication) {
    const ElementId list = container("list", {0, 0, 100, 100}, 1, {0, 300}, 40.0f);
    const auto result = turn({50, 50}, {0, -1}, true);
    EXPECT_FALSE(result.consumed);
    EXPECT_EQ(scroll(list).offset.y, 0.0f);
    EXPECT_TRUE(ui.input_state().wheel_moved);
    EXPECT_EQ(ui.input_state().wheel_y, -1.0f);
}

TEST_F(Wheel, AContainerAtItsEndPassesTheTurnOutward) {
    const ElementId outer = container("outer", {0, 0, 200, 200}, 1, {0, 100}, 40.0f);
    const ElementId inner = container("inner", {0, 0, 100, 100}, 1, {0, 30}, 40.0f, outer);
    turn({50, 50}, {0, -1});
    EXPECT_EQ(scroll(inner).offset.y, 30.0f);
    EXPECT_EQ(scroll(outer).offset.y, 10.0f);
    const auto back = turn({50, 50}, {0, 5});
    EXPECT_EQ(scroll(inner).offset.y, 0.0f);
    EXPECT_EQ(scroll(outer).offset.y, 0.0f);
    EXPECT_TRUE(back.consumed);
    EXPECT_FALSE(turn({50, 50}, {0, 1}).consumed) << "nothing left to scroll";
}

TEST_F(Wheel, AWheelTurnStopsAGlide) {
    const ElementId list = container("list", {0, 0, 100, 100}, 1, {0, 300}, 40.0f);
    scroll(list).velocity = {0, 500};
    turn({50, 50}, {0, -1});
    EXPECT_EQ(scroll(list).velocity, glm::vec2(0, 0));
}

TEST_F(Wheel, GlideMovesDecaysClampsAndEndsBelowTheStopSpeed) {
    const ElementId list = container("list", {0, 0, 100, 100}, 1, {0, 100}, 40.0f);
    ui2::ScrollTrait& s = scroll(list);
    s.velocity = {50, 1000};  // x does not scroll: it stays at 0
    s.decay_rate = 0.0f;
    ctx.wake(ctx.index_of(list), ui2::Wake::InputMotion);
    ui2::step_kinetic_scrolling(ctx, 0.05f);
    EXPECT_EQ(scroll(list).offset, glm::vec2(0, 50));
    ui2::step_kinetic_scrolling(ctx, 0.1f);
    EXPECT_EQ(scroll(list).offset.y, 100.0f) << "clamped to the range";

    scroll(list).velocity = {0, -10};  // below the stop speed of 20
    ui2::step_kinetic_scrolling(ctx, 0.1f);
    EXPECT_EQ(scroll(list).offset.y, 100.0f);
    EXPECT_EQ(scroll(list).velocity, glm::vec2(0, 0));
    EXPECT_FALSE(ctx.has_input_awake());
}

TEST_F(Wheel, DecayFollowsTheRate) {
    const ElementId list = container("list", {0, 0, 100, 100}, 1, {0, 1000}, 40.0f);
    scroll(list).velocity = {0, 100};
    scroll(list).decay_rate = 2.0f;
    ctx.wake(ctx.index_of(list), ui2::Wake::InputMotion);
    ui2::step_kinetic_scrolling(ctx, 0.5f);
    EXPECT_NEAR(scroll(list).velocity.y, 100.0f * std::exp(-1.0f), 1e-3);
}

TEST_F(Wheel, ScrollCandidatesRespectAxesAndTheDragFlag) {
    const ElementId outer = container("outer", {0, 0, 200, 200}, 1, {0, 100}, 40.0f);
    const ElementId still = container("still", {0, 0, 150, 150}, 0, {0, 0}, 40.0f, outer);
    const ElementId inner = container("inner", {0, 0, 100, 100}, 3, {50, 50}, 40.0f, still);
    const ElementId leaf = box("leaf", {0, 0, 10, 10}, inner);
    scroll(outer).wheel_target = 0;
    const ui2::ScrollCandidates wheel = ui2::collect_scroll_candidates(ctx, leaf, false);
    ASSERT_EQ(wheel.size(), 2u);
    EXPECT_EQ(wheel[0], inner);
    EXPECT_EQ(wheel[1], outer);
    const ui2::ScrollCandidates drag = ui2::collect_scroll_candidates(ctx, leaf, true);
    ASSERT_EQ(drag.size(), 1u);
    EXPECT_EQ(drag[0], inner);
}

}  // namespace
