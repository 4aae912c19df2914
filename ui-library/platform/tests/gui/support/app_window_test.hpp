#pragma once

// Tests that open windows of their own, beside the shared test context.

#include <SDL.h>

#include <string>

#include <gtest/gtest.h>

#include "gl_test_context.hpp"

namespace gl_test {

// The test context keeps SDL and the GL driver loaded until the leak check,
// which could not name the driver's allocations after it was unloaded.
class AppWindowTest : public ::testing::Test {
protected:
    void SetUp() override {
        std::string error;
        ASSERT_TRUE(ensure_context(&error)) << error;
        test_window_ = SDL_GL_GetCurrentWindow();
        test_context_ = SDL_GL_GetCurrentContext();
    }
    // The other gui tests draw with the test context current.
    void TearDown() override { SDL_GL_MakeCurrent(test_window_, test_context_); }

    SDL_Window* test_window_ = nullptr;
    SDL_GLContext test_context_ = nullptr;
};

}  // namespace gl_test
