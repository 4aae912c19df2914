// The raw input record: presses against the frame start, modifier masks,
// mouse and touch pointers, and resets.

#include <functional>
#include <string>

#include <gtest/gtest.h>

#include "../support/log_capture.hpp"
#include "ui2/core/log.hpp"
#include "ui2/runtime/ui_system_input.hpp"

namespace {

using ui2::input::Input;
namespace Key = ui2::input::Key;

// These tests call the raw input record directly, without a UI system. Each begin_frame opens a
// new frame, the calls after it play the platform's events, and the queries must answer relative
// to that frame's start. Key handling is checked with a table of cases that each span two frames;
// pointers, resets, the null platform and the consumed-key list have tests of their own.
constexpr uint16_t kC = 6;

// One row of the table: the events of two frames in a row and the answers expected at the end of
// the second.
struct KeyCase {
    const char* name;
    std::function<void(Input&)> before;  // events of the previous frame
    std::function<void(Input&)> during;  // events of this frame
    bool pressed;
    bool repeated;
    // Modifiers held when the key event came, as bits: Ctrl alone gives 1, Shift and Alt together
    // give 6.
    uint8_t mask;
};

class KeyFrames : public ::testing::TestWithParam<KeyCase> {};

TEST_P(KeyFrames, AnswerForTheFrame) {
    const KeyCase& c = GetParam();
    Input in;
    in.begin_frame();
    // Rows without a previous frame leave this function empty, and calling an empty std::function
    // would throw.
    if (c.before) c.before(in);
    in.begin_frame();
    c.during(in);
    EXPECT_EQ(in.key_pressed(kC), c.pressed);
    EXPECT_EQ(in.key_repeated(kC), c.repeated);
    EXPECT_EQ(in.key_event_modifiers(kC), c.mask);
    // Returns the modifier mask, so 0 is ambiguous: a plain press and a key that was merely held
    // both give it.
    EXPECT_EQ(in.key_pressed_or_repeated(kC), c.mask);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, KeyFrames,
    ::testing::Values(
        KeyCase{"PlainPress", {}, [](Input& in) { in.set_key(kC, true); }, true, false, 0},
        KeyCase{"CtrlFirst",
                {},
                [](Input& in) {
                    in.set_key(Key::LeftCtrl, true);
                    // Ctrl is already down here, so the press is stored with mask 1.
                    in.set_key(kC, true);
                },
                true, false, 1},
        KeyCase{"RightShiftAndAlt",
                {},
                [](Input& in) {
                    in.set_key(Key::RightShift, true);
                    in.set_key(Key::RightAlt, true);
                    in.set_key(kC, true);
                },
                true, false, 6},
        KeyCase{"DownAndUpInOneFrame",
                {},
                [](Input& in) {
                    in.set_key(kC, true);
                    // The release does not wipe out the press, so a tap shorter than a frame is
                    // still noticed.
                    in.set_key(kC, false);
                },
                true, false, 0},
        KeyCase{"HeldSinceLastFrameIsNoPress", [](Input& in) { in.set_key(kC, true); },
                [](Input& in) { in.set_key(kC, true); }, false, false, 0},
        KeyCase{"RepeatCarriesItsOwnMask", [](Input& in) { in.set_key(kC, true); },
                [](Input& in) {
                    // Ctrl goes down only after the key did, so the mask must be taken at the
                    // repeat (1) and not from the original press (0).
                    in.set_key(Key::LeftCtrl, true);
                    in.key_repeat(kC);
                },
                false, true, 1}),
    [](const auto& info) { return std::string(info.param.name); });

// Numbers past the end are dropped on writing and answered with false on reading, so callers need
// no range check of their own.
TEST(InputRecord, OutOfRangeKeysAndButtonsAreIgnored) {
    Input in;
    in.begin_frame();
    in.set_key(512, true);
    in.key_repeat(600);
    in.mouse_button(8, true);
    EXPECT_FALSE(in.key_pressed(512));
    EXPECT_FALSE(in.any_key_pressed());
    EXPECT_FALSE(in.mouse_down(8));
    EXPECT_FALSE(ui2::input::any_key_event(in));
}

TEST(InputRecord, LeftButtonIsTheMousePointerWhileHeld) {
    Input in;
    in.begin_frame();
    in.mouse_move(5, 5);
    in.mouse_button(0, true);
    in.mouse_move(8, 9);
    const auto* p = in.find_pointer(ui2::input::MOUSE_POINTER_ID);
    ASSERT_NE(p, nullptr);
    EXPECT_TRUE(p->pressed);
    // The press happened at (5, 5) and the pointer is now at (8, 9), which gives a delta of (3,
    // 4).
    EXPECT_EQ(p->delta, glm::vec2(3, 4));
    EXPECT_TRUE(in.mouse_pressed(0));

    in.begin_frame();
    EXPECT_FALSE(in.mouse_pressed(0)) << "still held is no new press";
    in.mouse_move(10, 10);
    in.mouse_button(0, false);
    EXPECT_TRUE(in.mouse_released(0));
    EXPECT_TRUE(in.pointer_up_this_frame(ui2::input::MOUSE_POINTER_ID));
    // The pointer record ends with the release, but its last position can be asked for until the
    // next frame begins.
    EXPECT_EQ(in.released_pointer_position(ui2::input::MOUSE_POINTER_ID), glm::vec2(10, 10));
    in.begin_frame();
    EXPECT_FALSE(in.released_pointer_position(ui2::input::MOUSE_POINTER_ID).has_value());

    // A click inside one frame leaves no pointer behind.
    in.mouse_button(0, true);
    in.mouse_button(0, false);
    EXPECT_TRUE(in.mouse_pressed(0));
    EXPECT_TRUE(in.mouse_released(0));
    EXPECT_FALSE(in.pointer_down_this_frame(ui2::input::MOUSE_POINTER_ID));
}

// Ids 0 to 10 fill the 11 places and id 11 is refused with a warning.
TEST(InputRecord, TwelfthTouchIsDroppedAndRemovalKeepsTheOthers) {
    ui2_test::LogCapture log;
    Input in;
    in.begin_frame();
    for (uint64_t id = 0; id < 12; ++id) in.touch_down(id, 1.0f * static_cast<float>(id), 0.0f, 0.5f);
    EXPECT_EQ(in.pointer_count(), 11u);
    EXPECT_TRUE(log.has(ui2::log::Level::Warn, "Input: pointer count exceeded MAX_POINTERS (11), dropping pointer id=11"));
    in.touch_up(2, 0.0f, 0.0f);
    EXPECT_EQ(in.pointer_count(), 10u);
    // Removal moves the last record into the gap, so an index can mean another pointer afterwards.
    // Hold on to ids, not indices.
    EXPECT_EQ(in.pointer_at(2)->id, 10u) << "the last record fills the gap";
    in.touch_move(10, 4.0f, 1.0f, 0.9f);
    // Touch 10 started at x = 10, so moving to (4, 1) gives (-6, 1); its record came through the
    // move intact.
    EXPECT_EQ(in.find_pointer(10)->delta, glm::vec2(-6.0f, 1.0f));
}

TEST(InputRecord, ResetLetsEverythingGoUntilTheNextFrame) {
    Input in;
    in.begin_frame();
    in.set_key(kC, true);
    in.mouse_button(0, true);
    in.add_wheel(0, 3);
    in.set_composition("ka");
    in.append_text("x");
    in.reset();
    EXPECT_TRUE(in.was_reset());
    EXPECT_FALSE(in.key_down(kC));
    EXPECT_FALSE(in.any_pointer_active());
    EXPECT_EQ(in.wheel_delta(), glm::vec2(0, 0));
    EXPECT_TRUE(in.composition_text().empty());
    // Text already typed is the exception: it outlives the reset and goes away with the next
    // begin_frame.
    EXPECT_EQ(in.text_input(), "x");
    in.begin_frame();
    EXPECT_FALSE(in.was_reset());
    EXPECT_TRUE(in.text_input().empty());
}

TEST(NullPlatform, KeepsClipboardBytesAndASingleTextInputFlag) {
    ui2::input::NullUIInputPlatform platform;
    EXPECT_TRUE(platform.clipboard_text().empty());
    // The length is given explicitly, since a string built from the literal alone would stop at
    // the zero byte.
    const std::string bytes("a\0b", 3);
    platform.set_clipboard_text(bytes);
    EXPECT_EQ(platform.clipboard_text(), bytes);
    platform.start_text_input();
    platform.start_text_input();
    // One stop undoes two starts, because the platform keeps a flag and not a count.
    platform.stop_text_input();
    EXPECT_FALSE(platform.is_text_input_active());

    ui2::UIInput input;
    EXPECT_NE(&input.platform(), &platform);
    input.set_platform(&platform);
    EXPECT_EQ(&input.platform(), &platform);
    // Passing null brings back a built-in platform, so platform() has something to refer to even
    // when none is set.
    input.set_platform(nullptr);
    EXPECT_NE(&input.platform(), &platform);
}

TEST(InputRecord, ConsumedKeysHoldEachKeyOnceUpToCapacity) {
    ui2::input::ConsumedKeys keys;
    EXPECT_TRUE(keys.add(4));
    // Adding a key that is already listed succeeds without using another place.
    EXPECT_TRUE(keys.add(4));
    EXPECT_EQ(keys.count(), 1u);
    // The filler keys start at 100 to stay clear of 4 and 9. Each is new and raises the count, so
    // the loop ends when the list is full.
    for (uint16_t k = 100; keys.count() < ui2::input::ConsumedKeys::kCapacity; ++k) keys.add(k);
    // A full list refuses new keys and pushes none out, so 4 is still there.
    EXPECT_FALSE(keys.add(9));
    EXPECT_FALSE(keys.contains(9));
    EXPECT_TRUE(keys.contains(4));
}

}  // namespace
