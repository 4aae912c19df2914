// The labelled numeric field: typed entries, label drags and wheel notches.

#include "ui2/elements/number_input.hpp"

#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

#include "ui2/core/context.hpp"
#include "ui2/runtime/ui_system_input.hpp"

namespace {

using ui2::ElementId;

// Drives a numeric field by hand and records what it reports. make builds one row in the context
// and stores its ids, submit calls the text field's handler directly, and step feeds one
// InputState to process_number_inputs as one frame. The callbacks append to live and commits,
// which the tests compare with expected values. Each make overwrites ids, so submit and field_text
// work on the latest row and need a make before them.
class NumberInput : public ::testing::Test {
protected:
    ui2::NumberInputIds make(float value, float min = 0.0f, float max = 100.0f, bool mixed = false) {
        ui2::NumberInputConfig config;
        config.label = "W";
        config.value = value;
        config.min = min;
        config.max = max;
        config.step = 1.0f;
        config.drag_speed = 0.5f;
        config.mixed = mixed;
        // The lambdas write into the fixture's vectors: a plain value for a live change, a before
        // and after pair for a commit.
        ui2::NumberInputCallbacks callbacks;
        callbacks.on_change = [this](float v) { live.push_back(v); };
        callbacks.on_commit = [this](float before, float after) { commits.emplace_back(before, after); };
        ids = ui2::number_input(ctx, 0, config, std::move(callbacks));
        return ids;
    }
    void submit(const std::string& text) {
        // auto takes a copy, so the callable being run stays alive even if the commit path changes
        // or removes the trait.
        auto on_submit = ctx.trait<ui2::TextInputTrait>(ids.field).on_submit;
        on_submit(text);
    }
    std::string field_text() { return std::string(ctx.trait<ui2::TextInputTrait>(ids.field).buffer.text()); }
    void step(ui2::InputState state) { ui2::process_number_inputs(ctx, state); }
    // The hover target is handed in directly, so no layout or hit test is needed; y stays at 5
    // because the drags here are horizontal.
    static ui2::InputState at(float x, ElementId hover) {
        ui2::InputState s;
        s.pointer_position = {x, 5.0f};
        s.hover_target = hover;
        return s;
    }

    ui2::UIContext ctx;
    ui2::NumberInputIds ids;
    std::vector<float> live;
    std::vector<std::pair<float, float>> commits;
};

TEST_F(NumberInput, TypedEntriesCommitClampedValuesAndExpressionsOnTheCurrentValue) {
    struct Case {
        const char* text;
        float current;
        std::optional<float> commit;
    };
    // With bounds 0 to 10, "12" is cut to 10. A leading operator works on the current value 4:
    // "+2.5" gives 6.5 and "/ 2" gives 2. "7kg" commits its leading number. Both readings of "-5",
    // the number and 4 - 5, end at the lower bound 0. A division by zero, an operator without
    // operand, plain letters, an empty entry and "nan" commit nothing.
    const Case cases[] = {{"12", 4, 10.0f},  {"+2.5", 4, 6.5f}, {"*2", 4, 8.0f},   {"/0", 4, std::nullopt},
                          {"+", 4, std::nullopt}, {"abc", 4, std::nullopt}, {"7kg", 4, 7.0f}, {"-5", 4, 0.0f},
                          {"", 4, std::nullopt}, {" 3", 4, 3.0f},  {"/ 2", 4, 2.0f}, {"nan", 4, std::nullopt}};
    for (const Case& c : cases) {
        // Row and record are both emptied for each case, otherwise the check for exactly one
        // commit would count earlier entries.
        ctx.clear();
        commits.clear();
        make(c.current, 0.0f, 10.0f);
        submit(c.text);
        if (c.commit) {
            ASSERT_EQ(commits.size(), 1u) << c.text;
            EXPECT_EQ(commits[0], std::make_pair(c.current, *c.commit)) << c.text;
        } else {
            EXPECT_TRUE(commits.empty()) << c.text;
        }
        // Submitting reports the new value but does not write it back, so the field still shows
        // the 4 it was built with.
        EXPECT_EQ(field_text(), ui2::format_number_value(c.current)) << "a typed entry stays as the caller set it";
    }
}

TEST_F(NumberInput, LabelDragShowsTheLiveValueAndCommitsOnRelease) {
    make(3.0f);
    ui2::InputState press = at(100, ids.label);
    press.pointer_pressed = true;
    step(press);
    EXPECT_TRUE(ui2::number_input_dragging(ctx));
    // 20 px to the right at a drag speed of 0.5 adds 10 to the starting 3, giving 13.
    step(at(120, ids.label));
    EXPECT_EQ(live, (std::vector<float>{13.0f}));
    EXPECT_EQ(field_text(), "13");
    // The pointer is over nothing at release, yet the drag must still end and commit the starting
    // value with the last one.
    ui2::InputState up = at(120, 0);
    up.pointer_released = true;
    step(up);
    EXPECT_FALSE(ui2::number_input_dragging(ctx));
    EXPECT_EQ(commits, (std::vector<std::pair<float, float>>{{3.0f, 13.0f}}));
    // The row was not rebuilt after the drag, so 13 + 1 = 14 shows that the drag updated the
    // stored value and not just the text.
    submit("+1");
    EXPECT_EQ(commits.back(), std::make_pair(13.0f, 14.0f)) << "the submit handler sees the dragged value";
}

TEST_F(NumberInput, PressAndReleaseInOneFrameStartNoDrag) {
    make(3.0f);
    ui2::InputState both = at(100, ids.label);
    // With press and release in the same state, a drag started here would have no later release to
    // end it.
    both.pointer_pressed = both.pointer_released = true;
    step(both);
    EXPECT_FALSE(ui2::number_input_dragging(ctx));
    EXPECT_TRUE(commits.empty());
}

TEST_F(NumberInput, OneWheelStepPerFrameClampedAtTheBounds) {
    // A mixed field shows a dash instead of its number but keeps 4 underneath, which is where the
    // wheel step starts.
    make(4.0f, 0.0f, 100.0f, true);
    EXPECT_EQ(field_text(), "\u2014");
    ui2::InputState up = at(0, ids.field);
    up.wheel_moved = true;
    // A wheel movement of 3 still moves the value by a single step of 1, from 4 to 5; the sign
    // gives the direction.
    up.wheel_y = 3.0f;
    step(up);
    EXPECT_EQ(commits, (std::vector<std::pair<float, float>>{{4.0f, 5.0f}}));
    EXPECT_EQ(field_text(), "5");
    ctx.clear();
    commits.clear();
    make(0.0f);
    ui2::InputState down = at(0, ids.label);
    down.wheel_moved = true;
    down.wheel_y = -1.0f;
    step(down);
    // At the lower bound the step is clamped away, but the notch is still committed, with equal
    // before and after values.
    EXPECT_EQ(commits, (std::vector<std::pair<float, float>>{{0.0f, 0.0f}}));
}

TEST_F(NumberInput, EntriesLiveAsLongAsTheirRow) {
    make(1.0f);
    EXPECT_EQ(ui2::number_input_count(ctx), 1u);
    EXPECT_TRUE(ui2::is_number_input(ctx, ids.row));
    // Destroying the row is enough to drop its entry; the caller does not unregister anything.
    ctx.destroy(ids.row);
    EXPECT_EQ(ui2::number_input_count(ctx), 0u);
}

TEST(NumberFormat, WholeValuesInTheIntRangeHaveNoDecimal) {
    // 2147483648 is 2^31, one more than a 32-bit int can hold, so it keeps its ".0", while
    // -2147483648 is the lowest int and prints without one.
    const std::pair<float, const char*> cases[] = {{3.0f, "3"},
                                                   {-2.0f, "-2"},
                                                   {2.5f, "2.5"},
                                                   {2147483648.0f, "2147483648.0"},
                                                   {1e10f, "10000000000.0"},
                                                   {-2147483648.0f, "-2147483648"}};
    for (const auto& [value, want] : cases) EXPECT_EQ(ui2::format_number_value(value), want) << value;
}

}  // namespace
