#pragma once

// Doubles for drawing tests: a backend that records every call the renderer
// makes, a glyph provider with controllable atlas pages, and a text stack
// over a bundled font.

#include <cstdint>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include <gtest/gtest.h>

#include "../render_context/recording_backend.hpp"
#include "../support/test_fonts.hpp"
#include "ui2/element_renderer/text_glyphs.hpp"
#include "ui2/text/font_manager.hpp"
#include "ui2/text/glyph_provider.hpp"
#include "ui2/text/layout_engine.hpp"
#include "ui2/text/text_renderer.hpp"

namespace draw_test {

using ui2::render_testing::Call;

// Records batches, shadows, gradients, clips and material uniforms too.
class DrawBackend : public ui2::render_testing::RecordingBackend {
public:
    void draw_quads(const ui2::TexturedQuad* quads, std::size_t count) override {
        record("draw_quads", {static_cast<float>(count)}, count > 0 ? quads[0].z : 0);
        last_batch.assign(quads, quads + count);
    }
    void draw_solid_instances(const ui2::SolidInstance* items, std::size_t count) override {
        record("draw_solid_instances", {static_cast<float>(count)}, count > 0 ? items[0].z : 0);
    }
    void draw_box_shadow(const ui2::Rect& r, const glm::vec4& c, int z, float radius, const glm::vec2& offset,
                         float blur, float spread) override {
        record("draw_box_shadow", {r.x, r.y, r.width, r.height, c.a, radius, offset.x, offset.y, blur, spread}, z);
    }
    void fill_radial_gradient_rect(const ui2::Rect& r, int z, float radius, const glm::vec4& a, const glm::vec4& b,
                                   const glm::vec2& c, float rr) override {
        record("fill_radial_gradient_rect", {r.x, r.y, r.width, r.height, radius, a.a, b.a, c.x, c.y, rr}, z);
    }
    void draw_polyline(const glm::vec2* p, std::size_t count, const glm::vec4& c, int z, float t) override {
        std::vector<float> args{static_cast<float>(count), t, c.a};
        for (std::size_t i = 0; i < count; ++i) {
            args.push_back(p[i].x);
            args.push_back(p[i].y);
        }
        record("draw_polyline", std::move(args), z);
    }
    void stroke_rounded_rect(const ui2::Rect& r, const glm::vec4& c, int z, const ui2::CornerRadii& k,
                             float t) override {
        stroke_alphas.push_back(c.a);
        RecordingBackend::stroke_rounded_rect(r, c, z, k, t);
    }
    void fill_rounded_rect(const ui2::Rect& r, const glm::vec4& c, int z, const ui2::CornerRadii& k) override {
        fill_colors.push_back(c);
        RecordingBackend::fill_rounded_rect(r, c, z, k);
    }
    void set_clip(bool enabled, const ui2::Rect& r) override {
        record("set_clip", {enabled ? 1.0f : 0.0f, r.x, r.y, r.width, r.height}, 0);
    }
    void begin_material_pass(uint32_t m, std::span<const ui2::MaterialUniform> u) override {
        uniforms.assign(u.begin(), u.end());
        MinimalBackend::begin_material_pass(m, u);
    }
    void draw_material_quad(uint32_t m, const glm::vec2& c, const glm::vec2& s, const glm::vec4& col,
                            int z) override {
        record("draw_material_quad", {static_cast<float>(m), c.x, c.y, s.x, s.y, col.a}, z);
    }

    const Call* first(const std::string& op) const {
        for (const auto& c : calls) {
            if (c.op == op) return &c;
        }
        return nullptr;
    }
    const ui2::MaterialUniform* uniform(const std::string& name) const {
        for (const auto& u : uniforms) {
            if (u.name == name) return &u;
        }
        return nullptr;
    }

    std::vector<ui2::TexturedQuad> last_batch;
    std::vector<ui2::MaterialUniform> uniforms;
    std::vector<float> stroke_alphas;
    std::vector<glm::vec4> fill_colors;
};

// Every glyph is a 4x6 bitmap on page (glyph id, or request count, % pages_in_use); pages are
// textures {100 + page, 1}. Glyph 3 (a space in most fonts) has no bitmap.
class FakeGlyphs : public ui2::text::IGlyphProvider {
public:
    ui2::text::RasterGlyph get_glyph(ui2::FontHandle, uint32_t glyph, int size_px) override {
        sizes.push_back(size_px);
        ui2::text::RasterGlyph g;
        g.valid = true;
        g.advance = 8.0f;
        if (glyph == 3) return g;
        g.has_bitmap = true;
        const uint32_t pick = cycle_pages ? next_page++ : glyph;
        const uint32_t page = pages_in_use > 0 ? pick % pages_in_use : 0;
        g.texture = ui2::TextureHandle{100 + page, 1};
        g.uv = {0.0f, 0.0f, 0.25f, 0.25f};
        g.width = 4;
        g.height = 6;
        g.bearing_x = 1;
        g.bearing_y = 6;
        return g;
    }
    void evict_font(ui2::FontHandle) override {}
    void clear() override {}
    const char* name() const override { return "FakeGlyphs"; }
    uint32_t generation() const override { return atlas_generation; }
    uint32_t page_generation(int page) const override {
        return page >= 0 && static_cast<std::size_t>(page) < page_generations.size()
                   ? page_generations[static_cast<std::size_t>(page)]
                   : 0;
    }
    int page_index_of(ui2::TextureHandle t) const override {
        if (t.index < 100 || t.index >= 100 + pages_in_use) return -1;
        return static_cast<int>(t.index - 100);
    }
    std::size_t page_count() const override { return pages_in_use; }
    std::size_t cached_glyph_count() const override { return 0; }

    uint32_t pages_in_use = 1;
    bool cycle_pages = false;  // each request takes the next page
    uint32_t next_page = 0;
    uint32_t atlas_generation = 1;
    std::vector<uint32_t> page_generations = std::vector<uint32_t>(16, 1);
    std::vector<int> sizes;
};

// Fonts, layout and text renderer over the bundled Inter Regular.
struct TextStack {
    TextStack() : engine(fonts), renderer(fonts, engine, glyphs) {
        font = fonts.load_font_file(ui2_test::inter_regular());
    }
    ui2::TextServices services() { return ui2::TextServices{&renderer, &fonts, &engine, &glyphs}; }

    ui2::text::FontManager fonts;
    ui2::text::TextLayoutEngine engine;
    FakeGlyphs glyphs;
    ui2::text::TextRenderer renderer;
    ui2::FontHandle font;
};

}  // namespace draw_test
