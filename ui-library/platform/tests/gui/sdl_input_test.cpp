/*
 * Checks the SDL side of the input layer against a hidden window and the process-wide event queue.
 * The pump cases build SDL events by hand, send them through a pump tied to an input object and
 * the fixture's window, and read the outcome from that input object. The platform services are
 * checked without a pump, partly against SDL's own text input state.
 */
#include <SDL.h>

#include <string>

#include <gtest/gtest.h>

#include "gl_test_context.hpp"
#include "ui2/infra/sdl2/input.hpp"

namespace {

using ui2::infra::sdl2::SDL2InputPlatform;
using ui2::infra::sdl2::SDL2InputPump;

class SdlWindowInputTest : public ::testing::Test {
protected:
    void SetUp() override {
        std::string error;
        ASSERT_TRUE(gl_test::ensure_context(&error)) << error;
        window_ = SDL_CreateWindow("input test", 0, 0, 200, 100, SDL_WINDOW_HIDDEN);
        ASSERT_NE(window_, nullptr) << SDL_GetError();
    }
    void TearDown() override {
        // TearDown also runs after a failed ASSERT in SetUp, when there may be no window.
        if (window_ != nullptr) SDL_DestroyWindow(window_);
    }
    SDL_Event focus_lost(Uint32 window_id) const {
        SDL_Event e{};
        e.type = SDL_WINDOWEVENT;
        e.window.event = SDL_WINDOWEVENT_FOCUS_LOST;
        e.window.windowID = window_id;
        return e;
    }

    SDL_Window* window_ = nullptr;
};

TEST_F(SdlWindowInputTest, FocusLossCountsOnlyForItsOwnWindow) {
    ui2::input::Input input;
    SDL2InputPump pump(input, window_);
    input.set_key(4, true);
    // An id 100 above the window's own stands for some other window, so key 4 must stay down.
    pump.handle_event(focus_lost(SDL_GetWindowID(window_) + 100), nullptr);
    EXPECT_TRUE(input.key_down(4));
    pump.handle_event(focus_lost(SDL_GetWindowID(window_)), nullptr);
    EXPECT_FALSE(input.key_down(4));
}

TEST_F(SdlWindowInputTest, TouchLandsInWindowPointsAtEveryScale) {
    for (const float scale : {1.0f, 2.0f}) {
        ui2::input::Input input;
        SDL2InputPump pump(input, window_);
        pump.content_scale = scale;
        SDL_Event e{};
        e.type = SDL_FINGERDOWN;
        e.tfinger.fingerId = 7;
        e.tfinger.x = 0.5f;
        e.tfinger.y = 0.25f;
        e.tfinger.pressure = 1.0f;
        pump.handle_event(e, nullptr);
        const ui2::input::PointerRecord* p = input.find_pointer(7);
        ASSERT_NE(p, nullptr);
        // Finger coordinates are fractions of the window: 0.5 * 200 = 100 and 0.25 * 100 = 25,
        // with no factor from content_scale.
        EXPECT_EQ(p->position, glm::vec2(100.0f, 25.0f)) << scale;
    }
}

TEST_F(SdlWindowInputTest, PolledEventsReachTheInput) {
    // The queue is shared by the whole program, so events left by window creation or earlier tests
    // are dropped first; a stale quit would satisfy the last check by itself.
    SDL_FlushEvents(SDL_FIRSTEVENT, SDL_LASTEVENT);
    ui2::input::Input input;
    SDL2InputPump pump(input, window_);
    SDL_Event key{};
    key.type = SDL_KEYDOWN;
    key.key.keysym.scancode = SDL_SCANCODE_A;
    ASSERT_EQ(SDL_PushEvent(&key), 1);
    SDL_Event quit{};
    quit.type = SDL_QUIT;
    ASSERT_EQ(SDL_PushEvent(&quit), 1);
    bool quit_requested = false;
    pump.poll_events(&quit_requested);
    EXPECT_TRUE(input.key_pressed(SDL_SCANCODE_A));
    EXPECT_TRUE(quit_requested);
}

TEST_F(SdlWindowInputTest, PlatformServices) {
    SDL2InputPlatform platform;
    // SDL can have text input on already, so the test starts from a known state.
    platform.stop_text_input();
    EXPECT_FALSE(platform.is_text_input_active());
    platform.start_text_input();
    // Starting twice must not count twice: the single stop further down has to end text input.
    platform.start_text_input();
    EXPECT_TRUE(platform.is_text_input_active());
    EXPECT_EQ(SDL_IsTextInputActive(), SDL_TRUE);
    platform.set_text_input_rect(1, 2, 3, 4);
    platform.stop_text_input();
    EXPECT_EQ(SDL_IsTextInputActive(), SDL_FALSE);
    EXPECT_FALSE(platform.handles_paste());

    // Unknown kinds show the arrow but are remembered as asked.
    EXPECT_EQ(platform.current_cursor(), 0u);
    for (const uint32_t kind : {1u, 9u, 42u, 0u, 10u}) {
        platform.set_cursor(kind);
        EXPECT_EQ(platform.current_cursor(), kind);
    }

    // The last two bytes are one UTF-8 character, which has to come back unchanged.
    platform.set_clipboard_text("copied \xc3\xa9");
    EXPECT_EQ(platform.clipboard_text(), "copied \xc3\xa9");
}

}  // namespace
