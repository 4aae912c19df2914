#pragma once

// Tests of programs that open windows of their own. The shared test context
// keeps SDL and the GL driver loaded until the leak check, which could not
// name the driver's allocations after it was unloaded; it is made current
// again afterwards, since the other gui tests draw with it.

#include <SDL.h>

#include <string>

#include <gtest/gtest.h>

#include "gl_test_context.hpp"

namespace gl_test {

class AppWindowTest : public ::testing::Test {
protected:
    void SetUp() override {
        std::string error;
        ASSERT_TRUE(ensure_context(&error)) << error;
        test_window_ = SDL_GL_GetCurrentWindow();
        test_context_ = SDL_GL_GetCurrentContext();
    }
    void TearDown() override { SDL_GL_MakeCurrent(test_window_, test_context_); }

    // Queues a left button press or release at a window point.
    static void push_mouse_button(SDL_Window* window, Uint32 type, int x, int y) {
        SDL_Event e{};
        e.type = type;
        e.button.windowID = SDL_GetWindowID(window);
        e.button.button = SDL_BUTTON_LEFT;
        e.button.state = type == SDL_MOUSEBUTTONDOWN ? SDL_PRESSED : SDL_RELEASED;
        e.button.clicks = 1;
        e.button.x = x;
        e.button.y = y;
        SDL_PushEvent(&e);
    }
    // Queues a key going down or up.
    static void push_key(SDL_Window* window, Uint32 type, SDL_Scancode code) {
        SDL_Event e{};
        e.type = type;
        e.key.windowID = SDL_GetWindowID(window);
        e.key.state = type == SDL_KEYDOWN ? SDL_PRESSED : SDL_RELEASED;
        e.key.keysym.scancode = code;
        e.key.keysym.sym = SDL_GetKeyFromScancode(code);
        SDL_PushEvent(&e);
    }

    SDL_Window* test_window_ = nullptr;
    SDL_GLContext test_context_ = nullptr;
};

}  // namespace gl_test
