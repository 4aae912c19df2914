#pragma once

// The window and theme a widget test starts from: a fixed-size window, and
// a context theme whose UI font is Inter.

#include "test_fonts.hpp"
#include "ui2/infra/sdl2_gles2/standalone_app.hpp"
#include "ui2/popup/theme.hpp"
#include "ui2/runtime/ui_system.hpp"

namespace gl_test {

inline ui2::infra::sdl2::AppConfig window_config(const char* title, int width, int height) {
    ui2::infra::sdl2::AppConfig config;
    config.title = title;
    config.width = width;
    config.height = height;
    return config;
}

// Loads Inter, makes it the UI font of the context's theme and returns that theme.
inline ui2::UITheme use_inter_theme(ui2::runtime::UISystem& ui) {
    ui2::UITheme theme;
    theme.ui_font.regular = ui.load_font(ui2_test::inter_regular());
    ui2::set_context_theme(ui.context(), theme);
    return theme;
}

}  // namespace gl_test
