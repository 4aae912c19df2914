#pragma once

// A context with the layout pass and the render-command collection, the UI
// font in its theme, and a renderer that shapes text with glyphs that are
// never rasterised onto a backend that only counts.

#include <glm/vec2.hpp>

#include "counting_backend.hpp"
#include "static_glyphs.hpp"
#include "ui2/assets/asset_path.hpp"
#include "ui2/core/context.hpp"
#include "ui2/element_renderer/render_commands.hpp"
#include "ui2/element_renderer/ui_renderer.hpp"
#include "ui2/layout/layout_pass.hpp"
#include "ui2/popup/theme.hpp"
#include "ui2/text/font_manager.hpp"
#include "ui2/text/layout_engine.hpp"
#include "ui2/text/text_renderer.hpp"

namespace ui2_bench {

struct TextScene {
    explicit TextScene(glm::vec2 window)
        : window(window), engine(fonts), text(fonts, engine, glyphs), renderer(backend, nullptr, services()) {
        ui2::install_layout_pass(ctx);
        ui2::install_render_command_collection(ctx);
        ctx.set_viewport_size(window);
        ui2::UITheme theme;
        theme.ui_font.regular = fonts.load_font_file(ui2::assets::asset_path("fonts/Inter/Inter_18pt-Regular.ttf"));
        ui2::set_context_theme(ctx, theme);
    }

    ui2::TextServices services() { return ui2::TextServices{&text, &fonts, &engine, &glyphs}; }
    void render() { renderer.render(ctx, window, nullptr); }

    glm::vec2 window;
    ui2::text::FontManager fonts;
    ui2::text::TextLayoutEngine engine;
    StaticGlyphs glyphs;
    ui2::text::TextRenderer text;
    CountingBackend backend;
    ui2::UIRenderer renderer;
    ui2::UIContext ctx;
};

}  // namespace ui2_bench
