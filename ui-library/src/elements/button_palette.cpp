/*
 * Derives a button's four state fills from one base colour: hover brightens by 1.2, press darkens
 * by 0.8, and disabled halves only the alpha.
 */
#include "ui2/elements/button_palette.hpp"

#include <algorithm>

#include "ui2/core/traits.hpp"

namespace ui2 {

namespace {

void fill(Visual& panel, const glm::vec4& color) {
    panel.kind = VisualKind::Fill;
    panel.color = color;
}

}  // namespace

void set_button_palette(ButtonTrait& button, const glm::vec4& base) {
    // Capped at full intensity: 0.5 becomes 0.6, while 0.9 would reach 1.08 and stays at 1.
    const auto lighter = [](float c) { return std::min(c * 1.2f, 1.0f); };
    fill(button.normal, base);
    fill(button.hovered, {lighter(base.r), lighter(base.g), lighter(base.b), base.a});
    fill(button.pressed, {base.r * 0.8f, base.g * 0.8f, base.b * 0.8f, base.a});
    fill(button.disabled, {base.r, base.g, base.b, base.a * 0.5f});
}

}  // namespace ui2
