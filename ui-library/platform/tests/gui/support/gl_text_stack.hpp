/*
 * Builds the text pipeline over one texture registry: the adapter carries the atlas to GL, the
 * fonts feed layout and glyph rasterising, and the renderer joins them. Tests hand it on through
 * services.
 */
#pragma once

// Fonts, layout and glyph rasterising into a GL glyph atlas, as a window has.

#include "test_fonts.hpp"
#include "ui2/element_renderer/text_glyphs.hpp"
#include "ui2/infra/gles2/texture_registry.hpp"
#include "ui2/infra/glyph_atlas_backend_adapter.hpp"
#include "ui2/text/font_manager.hpp"
#include "ui2/text/glyph_atlas.hpp"
#include "ui2/text/glyph_provider.hpp"
#include "ui2/text/layout_engine.hpp"
#include "ui2/text/text_renderer.hpp"

namespace gl_test {

struct GlTextStack {
    explicit GlTextStack(ui2::infra::gles2::GLES2TextureRegistry& registry)
        : adapter(registry),
          atlas(adapter, ui2::text::GlyphAtlasConfig{256, 2, 1, 128}),
          engine(fonts),
          glyphs(fonts, atlas, ui2::text::RasterFlags{}),
          renderer(fonts, engine, glyphs) {
        font = fonts.load_font_file(ui2_test::inter_regular());
    }
    // The result points at this object's own members, so it must not outlive the stack or be used
    // for a copy of it.
    ui2::TextServices services() { return ui2::TextServices{&renderer, &fonts, &engine, &glyphs}; }

    // Members are built in this order, and later ones take references to earlier ones: fonts has
    // to come before engine, glyphs and renderer.
    ui2::infra::GlyphAtlasBackendAdapter<ui2::infra::gles2::GLES2TextureRegistry> adapter;
    ui2::text::GlyphAtlas atlas;
    ui2::text::FontManager fonts;
    ui2::text::TextLayoutEngine engine;
    ui2::text::BitmapGlyphProvider glyphs;
    ui2::text::TextRenderer renderer;
    ui2::FontHandle font;
};

}  // namespace gl_test
