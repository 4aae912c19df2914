#pragma once

// The look of one menu or dropdown popup and its rows, made from the theme
// and a widget's overrides.

#include <cstdint>

#include <glm/vec2.hpp>
#include <glm/vec4.hpp>

#include "ui2/core/element.hpp"
#include "ui2/core/traits.hpp"
#include "ui2/popup/theme.hpp"

namespace ui2 {

class UIContext;

namespace internal {

struct PopupItemStyle {
    FontHandle font{};
    IIconProvider* icons = nullptr;  // not owned; where the submenu arrow is looked up
    int32_t font_size = 0;
    glm::vec4 text_color{1.0f};
    glm::vec4 disabled_text_color{0.5f, 0.5f, 0.55f, 1.0f};
    glm::vec4 header_text_color{0.5f, 0.5f, 0.55f, 1.0f};
    float header_padding_top = 8.0f;
    float header_padding_bottom = 4.0f;
    Visual panel_visual{};
    Visual item_visual{VisualKind::None, {}, {1.0f, 1.0f}, {1.0f, 1.0f, 1.0f, 1.0f}};
    Visual item_hover_visual{};
    Visual separator_visual{};
    float item_height = 0.0f;
    float separator_height = 1.0f;
    float popup_width = 160.0f;
    float max_height = 260.0f;
    float item_gap = 0.0f;
    float corner_radius = 0.0f;
    float border_width = 0.0f;
    glm::vec4 border_color{0.0f};
    glm::vec2 shadow_offset{0.0f};
    float shadow_blur = 0.0f;
    float shadow_spread = 0.0f;
    glm::vec4 shadow_color{0.0f};
    TextAlign item_text_align = TextAlign::Start;  // of row labels
    float item_padding_x = 0.0f;
    float item_corner_radius = 0.0f;
    float padding = 0.0f;
    float submenu_hover_delay = 0.25f;  // seconds; 0 or less opens at once
    float scrollbar_width = 0.0f;
};

struct PopupTextResolution {
    FontHandle font{};
    int32_t font_size = 0;
    Visual panel_visual{};
    Visual item_hover_visual{};
    float item_height = 0.0f;
};

PopupItemStyle popup_item_style_from_theme(const UITheme& theme);
PopupStyleOverrides popup_style_overrides_from_theme(const UITheme& theme);
PopupTextResolution resolve_popup_text(UIContext& ctx, ElementId id, const PopupStyleOverrides& overrides);
PopupItemStyle popup_item_style(UIContext& ctx, ElementId id, const PopupStyleOverrides& overrides);

}  // namespace internal
}  // namespace ui2
