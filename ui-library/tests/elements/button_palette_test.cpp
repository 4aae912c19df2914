/*
 * Checks how set_button_palette derives the hovered, pressed and disabled colours of a button from
 * one base colour, and that all four visuals end up as fills.
 */
#include "ui2/elements/button_palette.hpp"

#include <gtest/gtest.h>

#include "ui2/core/traits.hpp"

namespace {

void expect_near(const glm::vec4& got, const glm::vec4& want, const char* what) {
    for (int i = 0; i < 4; ++i) EXPECT_NEAR(got[i], want[i], 1e-6f) << what << " component " << i;
}

TEST(ButtonPalette, StatesFromOneColour) {
    struct Case {
        glm::vec4 base;
        glm::vec4 hovered;
        glm::vec4 pressed;
        glm::vec4 disabled;
    };
    // Hovered is the base times 1.2 and pressed the base times 0.8, with alpha unchanged. Disabled
    // keeps the colour and halves the alpha. In the second case 0.9 x 1.2 = 1.08 is cut to 1, and
    // the alpha 0.6 becomes 0.3.
    const Case cases[] = {
        {{0.5f, 0.25f, 0.1f, 1.0f}, {0.6f, 0.3f, 0.12f, 1.0f}, {0.4f, 0.2f, 0.08f, 1.0f}, {0.5f, 0.25f, 0.1f, 0.5f}},
        // Brightening stops at 1 per component; alpha is never scaled up.
        {{0.9f, 1.0f, 0.0f, 0.6f}, {1.0f, 1.0f, 0.0f, 0.6f}, {0.72f, 0.8f, 0.0f, 0.6f}, {0.9f, 1.0f, 0.0f, 0.3f}},
        {{0.0f, 0.0f, 0.0f, 0.0f}, {0.0f, 0.0f, 0.0f, 0.0f}, {0.0f, 0.0f, 0.0f, 0.0f}, {0.0f, 0.0f, 0.0f, 0.0f}},
    };
    for (const Case& c : cases) {
        ui2::ButtonTrait b;
        b.hovered.kind = ui2::VisualKind::None;  // a panel that was off is switched on
        ui2::set_button_palette(b, c.base);
        expect_near(b.normal.color, c.base, "normal");
        expect_near(b.hovered.color, c.hovered, "hovered");
        expect_near(b.pressed.color, c.pressed, "pressed");
        expect_near(b.disabled.color, c.disabled, "disabled");
        for (const ui2::Visual* v : {&b.normal, &b.hovered, &b.pressed, &b.disabled}) EXPECT_EQ(v->kind, ui2::VisualKind::Fill);
    }
}

}  // namespace
