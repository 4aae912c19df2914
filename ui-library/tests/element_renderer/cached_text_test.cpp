#include <functional>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "draw_test_support.hpp"
#include "ui2/core/context.hpp"
#include "ui2/element_renderer/ui_renderer.hpp"

namespace {

using draw_test::DrawBackend;
using draw_test::TextStack;
using ui2::TextRunStyle;

// Draws through the renderer's cached paths from inside an element's pass.
class CachedTextTest : public ::testing::Test {
protected:
    CachedTextTest() : renderer(backend, nullptr, text.services()) {
        ui2::install_render_command_collection(ctx);
        ui2::Element e;
        e.computed_size = {400.0f, 100.0f};
        id = ctx.create(std::move(e), 0);
        ctx.set_trait<ui2::CustomRenderTrait>(
            id, ui2::CustomRenderTrait{[this](ui2::IUIRenderContext&, const ui2::Rect&, int) { draw(); }});
    }
    void SetUp() override { ASSERT_TRUE(text.font.valid()); }

    ui2::text::TextLayout shape(std::string_view s) {
        TextRunStyle style;
        style.size_px = 14;
        return text.renderer.layout_text(text.font, s, style);
    }
    void frame() {
        backend.calls.clear();
        ctx.invalidate_render_list();
        renderer.render(ctx, {800, 600}, nullptr);
    }
    std::vector<glm::vec4> glyph_colours() const {
        std::vector<glm::vec4> out;
        for (const auto& c : backend.calls) {
            if (c.op == "draw_textured_quad") out.emplace_back(c.args[9], c.args[10], c.args[11], c.args[12]);
        }
        return out;
    }

    TextStack text;
    DrawBackend backend;
    ui2::UIContext ctx;
    ui2::UIRenderer renderer;
    ui2::ElementId id = 0;
    std::function<void()> draw;
};

TEST_F(CachedTextTest, PlainTextReplaysWithinASixteenthOfAPixel) {
    const auto layout = shape("Label");
    float x = 10.0f;
    TextRunStyle style;
    style.layer = 4;
    draw = [&] { renderer.draw_layout_cached(layout, 77, {x, 5.0f}, style); };
    frame();
    EXPECT_EQ(backend.count("draw_quads"), 0u);
    x = 10.05f;
    frame();
    EXPECT_EQ(backend.count("draw_quads"), 1u);
    x = 10.07f;
    frame();
    EXPECT_EQ(backend.count("draw_quads"), 0u);
    // A new page elsewhere in the atlas: replayed, new generation adopted.
    text.glyphs.atlas_generation = 9;
    frame();
    EXPECT_EQ(backend.count("draw_quads"), 1u);
    EXPECT_EQ(renderer.render_cache_entry(ctx.index_of(id))->plain.deps.atlas_generation, 9);
    // Another layout key rebuilds.
    draw = [&] { renderer.draw_layout_cached(layout, 78, {x, 5.0f}, style); };
    frame();
    EXPECT_EQ(backend.count("draw_quads"), 0u);
}

TEST_F(CachedTextTest, SpansColourTheirGlyphs) {
    const auto layout = shape("abcdefghij");
    const glm::vec4 red{1, 0, 0, 1};
    const glm::vec4 blue{0, 0, 1, 1};
    const glm::vec4 grey{0.5f, 0.5f, 0.5f, 1};
    const ui2::ColoredSpan spans[] = {{0, 3, red}, {5, 8, blue}};
    TextRunStyle style;
    style.color = grey;
    draw = [&] { renderer.draw_styled_layout_cached(spans, 2, style, layout, 5, {0, 0}); };
    frame();
    const std::vector<glm::vec4> expected = {red, red, red, grey, grey, blue, blue, blue, grey, grey};
    EXPECT_EQ(glyph_colours(), expected);
    frame();
    EXPECT_EQ(backend.count("draw_quads"), 1u);

    // A span change alters the key.
    const ui2::ColoredSpan other[] = {{0, 4, red}};
    draw = [&] { renderer.draw_styled_layout_cached(other, 1, style, layout, 5, {0, 0}); };
    frame();
    EXPECT_EQ(glyph_colours().size(), 10u);
}

TEST(TextCacheKeys, AlignmentBoxesCountOnlyWhenTheyPlaceTheText) {
    TextRunStyle a;
    a.box_width = 100.0f;
    a.box_height = 40.0f;
    TextRunStyle b = a;
    b.box_width = 200.0f;
    b.box_height = 80.0f;
    EXPECT_EQ(ui2::text_style_hash(1, a), ui2::text_style_hash(1, b));  // start alignment: boxes unused
    a.h_align = b.h_align = ui2::TextAlign::Centre;
    EXPECT_NE(ui2::text_style_hash(1, a), ui2::text_style_hash(1, b));
    EXPECT_NE(ui2::styled_runs_cache_key(1, nullptr, 0, 0, 3, {0, 0}, a),
              ui2::styled_runs_cache_key(1, nullptr, 0, 0, 4, {0, 0}, a));
}

}  // namespace
