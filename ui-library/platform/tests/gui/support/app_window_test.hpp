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

    SDL_Window* test_window_ = nullptr;
    SDL_GLContext test_context_ = nullptr;
};

}  // namespace gl_test
