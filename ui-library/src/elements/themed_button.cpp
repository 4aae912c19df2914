#include "ui2/elements/themed_button.hpp"

#include <algorithm>
#include <string>

#include "ui2/core/context.hpp"
#include "ui2/popup/theme.hpp"

namespace ui2 {

namespace {

Visual background(glm::vec4 c) { return Visual{1, {}, {1.0f, 1.0f}, c}; }

glm::vec4 times(glm::vec4 c, float k) { return {std::min(c.r * k, 1.0f), std::min(c.g * k, 1.0f), std::min(c.b * k, 1.0f), c.a}; }

}  // namespace

void set_derived_fills(ButtonTrait& button, glm::vec4 c) {
    button.normal = background(c);
    button.hovered = background(times(c, 1.2f));
    button.pressed = background(times(c, 0.8f));
    button.disabled = background({c.r, c.g, c.b, c.a * 0.5f});
}

ElementBuilder themed_button(UIContext& ctx, std::string_view label, std::function<void()> on_click) {
    const UITheme* own = find_context_theme(ctx);
    const UITheme& t = own ? *own : default_theme();
    ButtonTrait b;
    set_derived_fills(b, t.color_button_bg);
    b.on_click = std::move(on_click);
    b.label = std::string(label);
    b.label_style = TextStyle{style_family(t.ui_font), TextFace::Regular, t.font_size_normal, t.color_button_text};
    ElementBuilder builder;
    builder.width(Size::fit())
        .height(Size::fixed(t.button_height))
        .corner_radius(t.corner_radius_md)
        .padding(glm::vec4{2.0f * t.spacing_xs, 0.0f, 2.0f * t.spacing_xs, 0.0f})
        .layout(1, 0.0f)
        .button(std::move(b));
    return builder;
}

}  // namespace ui2
