/*
 * Renders one dropdown through UIRenderer into a recording DrawBackend and checks text colour,
 * stacking order, state colours and the width below which no text appears. The fixture gives the
 * context a theme, dropdown() builds an element with a DropdownTrait, frame() renders it, and
 * all() then picks recorded calls by operation name. frame() clears the call list but leaves the
 * backend's fill_colors and stroke_alphas alone, so a test that reads those over several frames
 * must clear them or allow for earlier entries.
 */
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "../element_renderer/draw_test_support.hpp"
#include "ui2/core/context.hpp"
#include "ui2/popup/theme.hpp"
#include "ui2/element_renderer/ui_renderer.hpp"

namespace {

using draw_test::DrawBackend;
using draw_test::TextStack;
using ui2::ElementId;

class DropdownRenderTest : public ::testing::Test {
protected:
    DropdownRenderTest() : renderer(backend, nullptr, text.services()) {
        ui2::install_render_command_collection(ctx);
        // The two colours differ in their red part, 0.9 against 0.5, which is what lets red() tell
        // item text from placeholder text.
        theme.color_text_primary = {0.9f, 0.9f, 0.9f, 1.0f};
        theme.color_placeholder = {0.5f, 0.5f, 0.5f, 1.0f};
        ui2::set_context_theme(ctx, theme);
    }
    void SetUp() override { ASSERT_TRUE(text.font.valid()); }

    ElementId dropdown(int selected, float width = 160.0f, float y = 0.0f) {
        ui2::Element e;
        e.name = "dd";
        e.computed_position = {0, y};
        e.computed_size = {width, 28};
        const ElementId id = ctx.create(std::move(e), 0);
        ui2::DropdownTrait d;
        d.options = {"Alpha", "Beta"};
        d.selected = selected;
        d.placeholder = "Pick";
        d.popup_style.text_style.family.regular = text.font;
        d.popup_style.text_style.size = 12;
        ctx.set_trait<ui2::DropdownTrait>(id, std::move(d));
        return id;
    }
    void frame() {
        backend.calls.clear();
        // The render list is cached between frames, so it is dropped here to have each render
        // collect the elements afresh.
        ctx.invalidate_render_list();
        renderer.render(ctx, {800, 600}, nullptr);
    }
    std::vector<draw_test::Call> all(const std::string& op) const {
        std::vector<draw_test::Call> out;
        for (const auto& c : backend.calls) {
            if (c.op == op) out.push_back(c);
        }
        return out;
    }
    static float red(const draw_test::Call& quad) { return quad.args[9]; }

    // Declaration order matters: the renderer is constructed from backend and text, so both must
    // come before it and outlive it.
    TextStack text;
    DrawBackend backend;
    ui2::UIContext ctx;
    ui2::UITheme theme;
    ui2::UIRenderer renderer;
};

TEST_F(DropdownRenderTest, TextColourFollowsTheSelectionWhileTheArrowKeepsTheItemColour) {
    struct Case {
        int selected;
        float text_red;
    };
    ElementId previous = 0;
    float y = 0.0f;
    // With two options, 1 is a valid index, -1 means nothing is selected and 2 is one past the
    // end. The last two both fall back to the placeholder colour.
    for (const Case& c : {Case{1, 0.9f}, Case{-1, 0.5f}, Case{2, 0.5f}}) {
        // Removing the previous dropdown keeps its quads out of the front and back positions
        // checked below.
        if (previous != 0) ctx.destroy(previous);
        previous = dropdown(c.selected, 160.0f, y += 40.0f);
        frame();
        const auto quads = all("draw_textured_quad");
        ASSERT_GE(quads.size(), 2u) << c.selected;
        EXPECT_FLOAT_EQ(red(quads.front()), c.text_red) << c.selected;
        EXPECT_FLOAT_EQ(red(quads.back()), 0.9f) << c.selected;  // the arrow
    }
}

TEST_F(DropdownRenderTest, BoxAboveBorderAndOpenStateColours) {
    const ElementId id = dropdown(0);
    frame();
    const int z = ctx.find_element(id)->computed_z;
    const auto borders = all("stroke_rounded_rect");
    ASSERT_EQ(borders.size(), 1u);
    EXPECT_EQ(borders[0].z, z + 1);
    const auto boxes = all("fill_rounded_rect");
    const auto flat = all("fill_quad");
    // The box may be drawn rounded or flat, so the two lists together must hold exactly one call.
    ASSERT_EQ(boxes.size() + flat.size(), 1u);
    EXPECT_EQ((boxes.empty() ? flat[0] : boxes[0]).z, z + 3);

    ctx.trait<ui2::DropdownTrait>(id).is_open = 1;
    frame();
    // frame() does not clear stroke_alphas: entry 0 is the closed border from the first frame and
    // entry 1 the open one.
    ASSERT_EQ(backend.stroke_alphas.size(), 2u);
    EXPECT_FLOAT_EQ(backend.stroke_alphas[1], theme.dropdown.border_open.a);
}

TEST_F(DropdownRenderTest, BoxColourFollowsHoverOpenAndDisabled) {
    const ElementId id = dropdown(0);
    struct Case {
        const char* name;
        bool hovered, open, enabled;
        glm::vec4 fill;
        glm::vec4 border;
    };
    const auto& d = theme.dropdown;
    // The flags overlap on purpose to fix the precedence: open wins over hovered, and disabled
    // wins over both.
    const Case cases[] = {
        {"normal", false, false, true, d.bg_normal, d.border_normal},
        {"hovered", true, false, true, d.bg_hover, d.border_normal},
        {"open", true, true, true, d.bg_open, d.border_open},
        {"disabled", true, true, false, d.bg_disabled, d.border_disabled},
    };
    for (const Case& c : cases) {
        ui2::DropdownTrait& t = ctx.trait<ui2::DropdownTrait>(id);
        t.hovered = c.hovered;
        t.is_open = c.open ? 1 : 0;
        t.enabled = c.enabled;
        backend.fill_colors.clear();
        backend.stroke_alphas.clear();
        frame();
        ASSERT_EQ(backend.fill_colors.size(), 1u) << c.name;
        EXPECT_EQ(backend.fill_colors[0], c.fill) << c.name;
        ASSERT_EQ(backend.stroke_alphas.size(), 1u) << c.name;
        EXPECT_FLOAT_EQ(backend.stroke_alphas[0], c.border.a) << c.name;
    }
}

// The limit itself counts as too narrow: at a width of 28 neither text nor arrow produces a quad.
TEST_F(DropdownRenderTest, TooNarrowForTextDrawsBoxAndBorderOnly) {
    dropdown(0, 2 * 8.0f + 12.0f);  // exactly twice the padding plus the font size
    frame();
    EXPECT_EQ(all("stroke_rounded_rect").size(), 1u);
    EXPECT_TRUE(all("draw_textured_quad").empty());
}

}  // namespace
