// The wheel over scroll containers and text inputs, and kinetic glides.

#include "ui2/input/wheel_scroll.hpp"

#include "ui_input_fixture.hpp"
#include "../text/textmodel_support.hpp"
#include "ui2/input/drag_chain.hpp"
#include "ui2/text/text_measure.hpp"

namespace {

using namespace ui_input_test;
namespace Key = ui2::input::Key;

// Checks how wheel turns and glide velocities change scroll offsets, in scroll containers and in
// text inputs. A turn puts the pointer position and the wheel amount into one input frame; the
// amount goes to the innermost element under the pointer first, and what it cannot use passes
// outward. A negative amount raises the offset, by the container's wheel step per unit. The glide
// tests set a velocity themselves and mostly call the stepping function directly, without an input
// frame. The text tests add real text measurement, because a field's scroll range depends on the
// size of its text.
class Wheel : public InputFrame {
protected:
    // The axes value is a bit set: 1 scrolls y, 2 scrolls x, 3 both and 0 neither. The max
    // argument is the largest offset on each axis. The box is not interactable, so containers are
    // found as scroll targets without being hover targets.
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
    // Ctrl goes down in the same frame as the wheel, so the modifier has to be seen before the
    // turn is shared out.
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
    // Each axis goes to the container that scrolls it: inner takes 2 units of 25 on y, which is
    // 50, and outer 1 unit of 10 on x.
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
    // The raw turn stays readable in the input state, so the application can use it, for example
    // to zoom.
    EXPECT_TRUE(ui.input_state().wheel_moved);
    EXPECT_EQ(ui.input_state().wheel_y, -1.0f);
}

TEST_F(Wheel, AContainerAtItsEndPassesTheTurnOutward) {
    const ElementId outer = container("outer", {0, 0, 200, 200}, 1, {0, 100}, 40.0f);
    const ElementId inner = container("inner", {0, 0, 100, 100}, 1, {0, 30}, 40.0f, outer);
    // One unit is worth 40. Inner can take 30 before its end, and the remaining 10 moves outer.
    turn({50, 50}, {0, -1});
    EXPECT_EQ(scroll(inner).offset.y, 30.0f);
    EXPECT_EQ(scroll(outer).offset.y, 10.0f);
    // Five units back are worth 200, far more than the 30 and 10 there are to undo. Both stop at
    // 0, and the turn counts as consumed because something moved.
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
    // Without decay the speed stays at 1000, so a step of 0.05 moves exactly 50.
    s.decay_rate = 0.0f;
    // The velocity was written by hand, so the test must also wake the list for input motion. The
    // last check of the test expects that wake to be gone.
    ctx.wake(ctx.index_of(list), ui2::Wake::InputMotion);
    ui2::step_kinetic_scrolling(ctx, 0.05f);
    EXPECT_EQ(scroll(list).offset, glm::vec2(0, 50));
    // 50 plus 1000 times 0.1 would be 150, beyond the range of 100.
    ui2::step_kinetic_scrolling(ctx, 0.1f);
    EXPECT_EQ(scroll(list).offset.y, 100.0f) << "clamped to the range";

    scroll(list).velocity = {0, -10};  // below the stop speed of 20
    ui2::step_kinetic_scrolling(ctx, 0.1f);
    // Moving at -10 for 0.1 would have given 99. The unchanged offset shows that the glide ends
    // before it moves.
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
    // The speed shrinks by exp(-rate * time): a rate of 2 over 0.5 gives exp(-1), leaving about
    // 36.8 of 100.
    EXPECT_NEAR(scroll(list).velocity.y, 100.0f * std::exp(-1.0f), 1e-3);
}

TEST_F(Wheel, ScrollCandidatesRespectAxesAndTheDragFlag) {
    const ElementId outer = container("outer", {0, 0, 200, 200}, 1, {0, 100}, 40.0f);
    const ElementId still = container("still", {0, 0, 150, 150}, 0, {0, 0}, 40.0f, outer);
    const ElementId inner = container("inner", {0, 0, 100, 100}, 3, {50, 50}, 40.0f, still);
    const ElementId leaf = box("leaf", {0, 0, 10, 10}, inner);
    // Clears the wheel target flag on outer. The checks below show that this drops it from the
    // drag list but not from the wheel list.
    scroll(outer).wheel_target = 0;
    // The walk goes from the leaf up through its parents, so the innermost container comes first.
    // The container named still is passed over because it scrolls on neither axis.
    const ui2::SmallVector<ui2::ElementId, 4> wheel = ui2::collect_scroll_candidates(ctx, leaf, false);
    ASSERT_EQ(wheel.size(), 2u);
    EXPECT_EQ(wheel[0], inner);
    EXPECT_EQ(wheel[1], outer);
    const ui2::SmallVector<ui2::ElementId, 4> drag = ui2::collect_scroll_candidates(ctx, leaf, true);
    ASSERT_EQ(drag.size(), 1u);
    EXPECT_EQ(drag[0], inner);
}

}  // namespace

namespace {

using namespace ui_input_test;

// Text inputs with real text measurement over the headless font stack.
class TextWheel : public Wheel {
protected:
    // The base setup runs first. The addresses handed to the UI belong to fixture members, so they
    // stay valid throughout the test body.
    void SetUp() override {
        Wheel::SetUp();
        ui.set_text_measure(&measure);
        ui.set_text_layout_engine(&stack.engine);
    }
    ElementId field(std::string_view text, bool multiline, glm::vec4 rect, ElementId parent = 0) {
        const ElementId id = box("field", rect, parent);
        ui2::TextInputTrait t;
        t.buffer.replace_all(text);
        t.multiline = multiline;
        // With wrapping off, a long line keeps its full width and can overflow the field sideways.
        t.wrap = false;
        ctx.set_trait<ui2::TextInputTrait>(id, std::move(t));
        ui2::LabelTrait label;  // as the builder's text_input sets it
        label.style.family.regular = stack.font;
        label.style.size = 14;
        label.single_line = multiline ? 0 : 1;
        ctx.set_trait<ui2::LabelTrait>(id, std::move(label));
        return id;
    }
    ui2::TextInputTrait& input(ElementId id) { return ctx.trait<ui2::TextInputTrait>(id); }

    textmodel_test::TextStack stack;
    // Built from references into stack, so stack has to be declared first: members are initialised
    // in declaration order.
    ui2::text::EngineTextMeasure measure{stack.fonts, stack.engine};
};

TEST_F(TextWheel, SingleLineInputScrollsSidewaysAndAFittingOnePassesTheTurnOn) {
    const ElementId list = container("list", {0, 0, 300, 300}, 1, {0, 500}, 40.0f);
    // 200 characters at size 14 are far wider than the 100 wide field, which gives it room to
    // scroll.
    const ElementId wide = field(std::string(200, 'x'), false, {0, 0, 100, 24}, list);
    const auto taken = turn({50, 10}, {0, -1});
    EXPECT_TRUE(taken.consumed);
    EXPECT_EQ(input(wide).scroll_offset.x, 40.0f) << "the vertical turn moves a single line sideways";
    EXPECT_GT(input(wide).max_scroll.x, 40.0f);
    EXPECT_EQ(scroll(list).offset.y, 0.0f);

    // Two characters fit in the field, so it has no range of its own and the list takes the whole
    // turn of 40.
    const ElementId narrow = field("ab", false, {0, 100, 100, 24}, list);
    turn({50, 110}, {0, -1});
    EXPECT_EQ(input(narrow).scroll_offset.x, 0.0f);
    EXPECT_EQ(scroll(list).offset.y, 40.0f);
}

TEST_F(TextWheel, MultilineInputScrollsDownAndItsRangeFollowsShrinkingText) {
    std::string lines = "a";
    for (int i = 0; i < 30; ++i) lines += "\na";
    const ElementId id = field(lines, true, {0, 0, 200, 100});
    // Two units at 40 each give the expected 80. The text has 31 lines, enough to leave room
    // beyond that.
    turn({50, 50}, {0, -2});
    EXPECT_EQ(input(id).scroll_offset.y, 80.0f);
    EXPECT_GT(input(id).max_scroll.y, 80.0f);
    input(id).buffer.replace_all("a\na\na\na\na\na");
    // No wheel turn follows the edit, so post_layout alone has to recompute the range and pull the
    // old offset of 80 back into it.
    ui.post_layout(ctx);
    EXPECT_LT(input(id).max_scroll.y, 80.0f);
    EXPECT_EQ(input(id).scroll_offset.y, input(id).max_scroll.y) << "clamped into the new range";
}

// Outside the fixture: its log capture would swallow the assertion line.
TEST(TextWheelDeath, MultilineInputWithoutALayoutEngineAborts) {
    textmodel_test::TextStack stack;
    ui2::text::EngineTextMeasure measure{stack.fonts, stack.engine};
    ui2::UIContext ctx;
    ui2::Element e;
    // The size is filled in by hand so that the pointer at (10, 10) lies over the input.
    e.computed_size = {100, 100};
    e.interactable = true;
    const ElementId id = ctx.create(std::move(e), 0);
    ui2::TextInputTrait t;
    t.multiline = true;
    ctx.set_trait<ui2::TextInputTrait>(id, std::move(t));
    ui2::UIInput ui;
    ui.set_text_measure(&measure);
    ui2::input::Input in;
    in.mouse_move(10, 10);
    in.add_wheel(0, -1);
    // The text measure is set and the layout engine is not, so the message names the one piece
    // left out. The pattern accepts any line number, so edits to the source file do not break the
    // test.
    EXPECT_DEATH(ui.update(ctx, in, [](const glm::vec2& p) { return p; }, 0.016f),
                 "\\[ASSERT\\] multiline TextInput requires UIInput::set_text_layout_engine "
                 "\\(.*ui-library/src/input/wheel_scroll\\.cpp:[0-9]+\\)");
}

}  // namespace
