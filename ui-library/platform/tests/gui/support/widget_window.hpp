#pragma once

// A window of its own for widget tests: the size and clear colour given, and
// the context theme with the test font as its UI font.

#include <array>

#include <glm/vec2.hpp>

#include "test_fonts.hpp"
#include "ui2/core/context.hpp"
#include "ui2/infra/sdl2_gles2/standalone_app.hpp"
#include "ui2/popup/theme.hpp"

namespace gl_test {

inline ui2::infra::sdl2::AppConfig widget_window_config(
    const char* title, int width, int height,
    std::array<float, 4> clear_color = ui2::infra::sdl2::AppConfig{}.clear_color) {
    ui2::infra::sdl2::AppConfig config;
    config.title = title;
    config.width = width;
    config.height = height;
    config.clear_color = clear_color;
    return config;
}

// Installs the theme on the app's context with the test font loaded; the
// theme as installed.
inline ui2::UITheme install_widget_theme(ui2::infra::sdl2_gles2::StandaloneApp& app, ui2::UITheme theme = {}) {
    theme.ui_font.regular = app.ui_system().load_font(ui2_test::inter_regular());
    ui2::set_context_theme(app.ui_system().context(), theme);
    return theme;
}

// The centre of an element as last laid out; off the window when it is gone.
inline glm::vec2 centre_of(ui2::UIContext& ctx, ui2::ElementId id) {
    const ui2::Element* e = ctx.find_element(id);
    return e ? e->computed_position + e->computed_size * 0.5f : glm::vec2(-1.0f);
}

}  // namespace gl_test
