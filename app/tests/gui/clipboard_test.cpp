#include "app/desktop/clipboard.hpp"

#include <gtest/gtest.h>

#include <SDL.h>

#include <string>
#include <string_view>

namespace {

// The dummy video driver keeps the clipboard inside the process: tests that
// run side by side on one X display would otherwise overwrite each other's.
class Clipboard : public ::testing::Test {
protected:
    void SetUp() override {
        SDL_SetHint(SDL_HINT_VIDEODRIVER, "dummy");
        ASSERT_EQ(SDL_InitSubSystem(SDL_INIT_VIDEO), 0) << SDL_GetError();
    }
    void TearDown() override {
        SDL_QuitSubSystem(SDL_INIT_VIDEO);
        SDL_ResetHint(SDL_HINT_VIDEODRIVER);
    }

    static std::string clipboard() {
        char* text = SDL_GetClipboardText();
        std::string out = text ? text : "";
        SDL_free(text);
        return out;
    }
};

TEST_F(Clipboard, SetsTheViewedBytesOnly) {
    const std::string_view whole = "copied label|and what follows";
    app::set_clipboard_text(whole.substr(0, whole.find('|')));
    EXPECT_EQ(clipboard(), "copied label");
    app::set_clipboard_text("Größe → 10 µm");
    EXPECT_EQ(clipboard(), "Größe → 10 µm");
}

TEST_F(Clipboard, EmptyTextEmptiesIt) {
    app::set_clipboard_text("something");
    app::set_clipboard_text("");
    EXPECT_EQ(clipboard(), "");
}

}  // namespace
