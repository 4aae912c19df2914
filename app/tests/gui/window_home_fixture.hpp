#pragma once

// The program's window opened in tests with a home of its own, so that
// settings and recent files start empty.

#include <SDL.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <unistd.h>

#include "app_window_test.hpp"
#include "tests/support/scoped_env.hpp"
#include "ui2/infra/sdl2_gles2/standalone_app.hpp"

namespace app::testing {

class WindowHomeTest : public gl_test::AppWindowTest {
protected:
    void SetUp() override {
        AppWindowTest::SetUp();
        home_ = std::filesystem::temp_directory_path() / ("korvane-window-" + std::to_string(::getpid()));
        std::filesystem::remove_all(home_);
        std::filesystem::create_directories(home_ / "work");
        env_.set("HOME", home_.c_str());
        env_.set("XDG_DATA_HOME", (home_ / "data").c_str());
        env_.set("XDG_CONFIG_HOME", (home_ / "config").c_str());
        env_.set("KORVANE_ON_DEMAND", nullptr);
    }
    void TearDown() override {
        std::filesystem::remove_all(home_);
        AppWindowTest::TearDown();
    }
    // A file in the work folder; its full path.
    std::string write(const std::string& name, const std::string& text) {
        const std::filesystem::path path = home_ / "work" / name;
        std::ofstream(path, std::ios::binary) << text;
        return path.string();
    }

    std::filesystem::path home_;
    ScopedEnv env_;
};

// Asks the window to close, as its close button does, and then to quit.
inline void close_window(ui2::infra::sdl2_gles2::StandaloneApp& window) {
    SDL_Event close{};
    close.type = SDL_WINDOWEVENT;
    close.window.event = SDL_WINDOWEVENT_CLOSE;
    close.window.windowID = SDL_GetWindowID(window.window());
    SDL_PushEvent(&close);
    SDL_Event quit{};
    quit.type = SDL_QUIT;
    SDL_PushEvent(&quit);
}

}  // namespace app::testing
