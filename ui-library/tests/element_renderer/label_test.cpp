/*
 * Checks how text on labels, buttons and toggles is laid out, cached and drawn. The fixture builds
 * elements with a real font from TextStack, and frame() renders them into a recording backend. A
 * newly shaped text shows up as separate draw_textured_quad calls, while an unchanged one is
 * replayed on the next frame as a single draw_quads call, so the call name tells whether the cache
 * was used. The style key tests work on label requests directly, without a renderer.
 */
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "../support/log_capture.hpp"
#include "draw_test_support.hpp"
#include "ui2/core/context.hpp"
#include "ui2/element_renderer/label_layout_cache.hpp"
#include "ui2/element_renderer/ui_renderer.hpp"

namespace {

using draw_test::DrawBackend;
using ui2_test::LogCapture;
using draw_test::TextStack;
using ui2::ElementId;

class LabelTest : public ::testing::Test {
protected:
    LabelTest() : renderer(backend, nullptr, text.services()) { ui2::install_render_command_collection(ctx); }
    void SetUp() override { ASSERT_TRUE(text.font.valid()); }

    ElementId label(std::string s, bool with_font = true, ui2::TextAlign h_align = ui2::TextAlign::Start,
                    ui2::TextAlign v_align = ui2::TextAlign::Start) {
        ui2::Element e;
        e.name = "lbl";
        e.computed_position = {10, 10};
        e.computed_size = {300, 40};
        // Padding of 5 inside a 300 by 40 box at (10, 10) leaves a content box from 15 to 305
        // across and 15 to 45 down.
        e.padding = {5, 5, 5, 5};
        const ElementId id = ctx.create(std::move(e), 0);
        ui2::LabelTrait l;
        l.text = std::move(s);
        // Without this the style names no font, which is the case the warning test needs.
        if (with_font) l.style.family.regular = text.font;
        l.style.size = 14;
        l.h_align = h_align;
        l.v_align = v_align;
        ctx.set_trait<ui2::LabelTrait>(id, std::move(l));
        return id;
    }
    void frame() {
        // Clearing first makes the counts in the tests refer to the latest frame alone.
        backend.calls.clear();
        ctx.invalidate_render_list();
        renderer.render(ctx, {800, 600}, nullptr);
    }

    TextStack text;
    DrawBackend backend;
    ui2::UIContext ctx;
    ui2::UIRenderer renderer;
};

TEST_F(LabelTest, UnchangedLabelIsShapedOnceAndReplayed) {
    label("Status: ready");
    frame();
    EXPECT_GT(backend.count("draw_textured_quad"), 0u);
    EXPECT_EQ(renderer.label_layout_rebuild_count(), 1u);
    frame();
    EXPECT_EQ(backend.count("draw_textured_quad"), 0u);
    EXPECT_EQ(backend.count("draw_quads"), 1u);
    // The count is a running total, so staying at 1 means the second frame shaped nothing.
    EXPECT_EQ(renderer.label_layout_rebuild_count(), 1u);
}

// Text, style and slot are the same for both labels, so only the change of owner can cause the
// second rebuild.
TEST_F(LabelTest, ANewOwnerOfTheSlotNeverReusesTheOldLayout) {
    const ElementId first = label("same");
    frame();
    ctx.destroy(first);
    label("same");  // takes the freed slot
    frame();
    EXPECT_EQ(renderer.label_layout_rebuild_count(), 2u);
}

TEST_F(LabelTest, NoResolvableFontWarnsOnceAndDrawsNothing) {
    LogCapture log;
    label("orphan", false);
    frame();
    // The second frame meets the same problem again and must not log it again.
    frame();
    EXPECT_EQ(log.count_containing("UIRenderer: elem='lbl' has label text but no resolvable font"), 1u);
    EXPECT_EQ(backend.count("draw_textured_quad") + backend.count("draw_quads"), 0u);
}

TEST_F(LabelTest, ATextInputDrawsItsOwnTextInsteadOfTheLabel) {
    const ElementId id = label("typed");
    // The label trait stays on the element, so the absence of glyph quads shows that the input
    // takes over the text.
    ctx.set_trait<ui2::TextInputTrait>(id, ui2::TextInputTrait{});
    frame();
    EXPECT_EQ(backend.count("draw_textured_quad"), 0u);
}

TEST_F(LabelTest, CentredLabelSitsInTheMiddleOfItsContentBox) {
    label("Mid", true, ui2::TextAlign::Centre, ui2::TextAlign::Centre);
    frame();
    std::vector<float> xs;
    for (const auto& c : backend.calls) {
        if (c.op == "draw_textured_quad") xs.push_back(c.args[1]);
    }
    ASSERT_FALSE(xs.empty());
    // This is the midpoint between the first and last glyph positions, not the measured centre of
    // the text, hence the wide tolerance around (15 + 305) / 2 = 160.
    const float middle = (xs.front() + xs.back()) * 0.5f;
    EXPECT_NEAR(middle, 160.0f, 15.0f);  // content 15..305
}

TEST(LabelStyleKey, WrapSettingsAndFontsChangeTheKey) {
    ui2::LabelTextRequest a;
    a.font = ui2::FontHandle{1, 1};
    a.text = "x";
    a.style.size_px = 14;
    // The text hash is computed by the caller and passed in. It is the same for each request here,
    // so differences between keys come from font and wrapping.
    const uint64_t h = ui2::label_text_hash("x");
    ui2::LabelTextRequest b = a;
    b.wraps = true;
    b.wrap_mode = ui2::TextOverflow::Ellipsis;
    b.wrap_width = 100.4f;
    ui2::LabelTextRequest c = b;
    // Both 100.4 and 99.6 round to 100, so a change of less than a pixel can keep the cached
    // layout.
    c.wrap_width = 99.6f;  // rounds to the same width
    ui2::LabelTextRequest d = a;
    d.font = ui2::FontHandle{2, 1};
    EXPECT_NE(ui2::label_style_key(a, h), ui2::label_style_key(b, h));
    EXPECT_EQ(ui2::label_style_key(b, h), ui2::label_style_key(c, h));
    EXPECT_NE(ui2::label_style_key(a, h), ui2::label_style_key(d, h));
}

}  // namespace

namespace {

TEST_F(LabelTest, ButtonCaptionIsCentredOnItsContentBox) {
    ui2::Element e;
    e.name = "btn";
    e.computed_position = {0, 0};
    // No padding is set, so the caption should centre on (100, 20).
    e.computed_size = {200, 40};
    const ElementId id = ctx.create(std::move(e), 0);
    ui2::ButtonTrait b;
    b.label = "OK";
    b.label_style.family.regular = text.font;
    b.label_style.size = 14;
    ctx.set_trait<ui2::ButtonTrait>(id, std::move(b));
    frame();
    std::vector<float> xs;
    std::vector<float> ys;
    for (const auto& c : backend.calls) {
        if (c.op == "draw_textured_quad") {
            xs.push_back(c.args[1]);
            ys.push_back(c.args[2]);
        }
    }
    ASSERT_EQ(xs.size(), 2u);
    EXPECT_NEAR((xs[0] + xs[1]) * 0.5f, 100.0f, 8.0f);
    EXPECT_NEAR(ys[0], 20.0f, 8.0f);
    // Button captions use the same replay path: the unchanged second frame sends its glyphs as one
    // batch.
    frame();
    EXPECT_EQ(backend.count("draw_quads"), 1u);
}

}  // namespace

namespace {

TEST_F(LabelTest, ToggleLabelSitsRightOfTheBoxDimmedWhenDisabled) {
    ui2::Element e;
    e.computed_size = {200, 30};
    const ElementId id = ctx.create(std::move(e), 0);
    ui2::ToggleTrait t;
    t.box_size = 16;
    t.label_gap = 6;
    t.label = "Wrap";
    t.label_style.family.regular = text.font;
    t.label_style.size = 14;
    t.enabled = false;
    ctx.set_trait<ui2::ToggleTrait>(id, std::move(t));
    frame();
    // These point into backend.calls and go stale as soon as frame() clears it.
    std::vector<const draw_test::Call*> glyphs;
    for (const auto& c : backend.calls) {
        if (c.op == "draw_textured_quad") glyphs.push_back(&c);
    }
    ASSERT_EQ(glyphs.size(), 4u);
    // The label starts after box_size 16 plus label_gap 6, which is 22. Its vertical target below
    // is 15, half of the 30 height.
    EXPECT_GT(glyphs[0]->args[1], 22.0f);  // past the box and the gap
    EXPECT_NEAR(glyphs[0]->args[2], 15.0f, 6.0f);
    // Argument 12 is the alpha of the quad, halved because the toggle is disabled.
    EXPECT_FLOAT_EQ(glyphs[0]->args[12], 0.5f);
    EXPECT_EQ(glyphs[0]->z, 4);
}

}  // namespace
