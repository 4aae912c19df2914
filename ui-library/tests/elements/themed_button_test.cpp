/*
 * Creates a themed button in a fresh context, once without a theme and once with one, and compares
 * the stored element and its ButtonTrait with the theme that applies. The hover, pressed and
 * disabled colours are derived from the theme's single button colour.
 */
#include "ui2/elements/themed_button.hpp"

#include <gtest/gtest.h>

#include "ui2/core/context.hpp"
#include "ui2/popup/theme.hpp"

namespace {

TEST(ThemedButton, StylesFromTheContextTheme) {
    for (bool own_theme : {false, true}) {
        ui2::UIContext ctx;
        if (own_theme) {
            ui2::UITheme t;
            // These channels make each rule visible: green 0.9 * 1.2 = 1.08 is clamped to 1 on
            // hover, red 0.5 * 0.8 = 0.4 when pressed, and alpha 0.8 stays on hover but halves to
            // 0.4 when disabled.
            t.color_button_bg = {0.5f, 0.9f, 0.2f, 0.8f};
            t.button_height = 32.0f;
            t.spacing_xs = 5.0f;
            ui2::set_context_theme(ctx, t);
        }
        const ui2::UITheme& t = own_theme ? ui2::context_theme(ctx) : ui2::default_theme();
        int clicks = 0;
        const ui2::ElementId id = ctx.create(ui2::themed_button(ctx, "Apply", [&] { ++clicks; }), 0);
        const ui2::Element& e = *ctx.find_element(id);
        EXPECT_EQ(e.width, ui2::Size::fit());
        EXPECT_EQ(e.height, ui2::Size::fixed(t.button_height));
        EXPECT_EQ(e.corner_radius, glm::vec4(t.corner_radius_md));
        EXPECT_EQ(e.padding, glm::vec4(2 * t.spacing_xs, 0, 2 * t.spacing_xs, 0));
        EXPECT_TRUE(e.interactable);
        const ui2::ButtonTrait& b = ctx.trait<ui2::ButtonTrait>(id);
        const glm::vec4 c = t.color_button_bg;
        EXPECT_EQ(b.normal.color, c);
        EXPECT_NEAR(b.hovered.color.g, std::min(c.g * 1.2f, 1.0f), 1e-6f);
        EXPECT_NEAR(b.pressed.color.r, c.r * 0.8f, 1e-6f);
        EXPECT_FLOAT_EQ(b.hovered.color.a, c.a);
        EXPECT_FLOAT_EQ(b.disabled.color.a, c.a * 0.5f);
        EXPECT_EQ(b.label, "Apply");
        EXPECT_EQ(b.label_style.size, t.font_size_normal);
        EXPECT_EQ(b.label_style.color, t.color_button_text);
        b.on_click();
        EXPECT_EQ(clicks, 1);
    }
}

}  // namespace
