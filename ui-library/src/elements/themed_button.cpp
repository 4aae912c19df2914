/*
 * Builds a labelled push button from the context's theme or the default one, deriving its state
 * colours from the theme's button background.
 */
#include "ui2/elements/themed_button.hpp"

#include <string>

#include "ui2/core/context.hpp"
#include "ui2/elements/button_palette.hpp"
#include "ui2/popup/theme.hpp"

namespace ui2 {

ElementBuilder themed_button(UIContext& ctx, std::string_view label, std::function<void()> on_click) {
    const UITheme* own = find_context_theme(ctx);
    const UITheme& t = own ? *own : default_theme();
    ButtonTrait b;
    set_button_palette(b, t.color_button_bg);
    b.on_click = std::move(on_click);
    b.label = std::string(label);
    b.label_style = TextStyle{style_family(t.ui_font), TextFace::Regular, t.font_size_normal, t.color_button_text};
    ElementBuilder builder;
    // Width follows the label plus side padding, while height is fixed by the theme. With a
    // spacing of 4 each side gets 8.
    builder.width(Size::fit())
        .height(Size::fixed(t.button_height))
        .corner_radius(t.corner_radius_md)
        .padding(glm::vec4{2.0f * t.spacing_xs, 0.0f, 2.0f * t.spacing_xs, 0.0f})
        .layout(LayoutDirection::Vertical, 0.0f)
        .button(std::move(b));
    return builder;
}

}  // namespace ui2
