#pragma once

// The widget theme (the values the popup and menu code reads), the theme a
// context keeps, and themes provided on elements for their subtrees.

#include <cstdint>

#include <glm/vec2.hpp>
#include <glm/vec4.hpp>

#include "ui2/core/element.hpp"
#include "ui2/core/traits.hpp"
#include "ui2/text/font_spec.hpp"

namespace ui2 {

class UIContext;

struct UITheme {
    struct Shadow {
        glm::vec2 offset{0.0f, 0.0f};
        float blur = 0.0f;
        float spread = 0.0f;
        glm::vec4 color{0.0f, 0.0f, 0.0f, 0.5f};
    };
    struct Popup {
        glm::vec4 bg{0.15f, 0.15f, 0.2f, 1.0f};
        glm::vec4 item_hover{0.25f, 0.35f, 0.5f, 1.0f};
        glm::vec4 disabled_text{0.5f, 0.5f, 0.55f, 1.0f};
        glm::vec4 header_text{0.5f, 0.5f, 0.55f, 1.0f};
        float item_height = 28.0f;
        int32_t font_size = 12;
        float corner_radius = 0.0f;
        float border_width = 0.0f;
        glm::vec4 border_color{0.0f};
        Shadow shadow;
        uint8_t item_text_align = 1;
        float item_padding_x = 4.0f;
        float item_corner_radius = 0.0f;
        float padding = 0.0f;
    };
    struct Scrollbar {
        glm::vec4 track_color{1.0f, 1.0f, 1.0f, 0.08f};
        glm::vec4 thumb_color{1.0f, 1.0f, 1.0f, 0.25f};
        float width = 6.0f;
    };
    struct Dropdown {
        glm::vec4 bg_normal{0.086f, 0.098f, 0.122f, 1.0f};
        glm::vec4 bg_hover{0.106f, 0.122f, 0.149f, 1.0f};
        glm::vec4 bg_open{0.086f, 0.098f, 0.122f, 1.0f};
        glm::vec4 bg_disabled{0.1f, 0.1f, 0.12f, 0.5f};
        glm::vec4 border_normal{0.231f, 0.255f, 0.298f, 1.0f};
        glm::vec4 border_open{0.42f, 0.44f, 0.48f, 1.0f};
        glm::vec4 border_disabled{0.3f, 0.3f, 0.35f, 0.15f};
        float corner_radius = 4.0f;
        float border_width = 1.0f;
    };
    struct TextInput {
        glm::vec4 bg_focused{0.086f, 0.098f, 0.122f, 1.0f};
        glm::vec4 bg_unfocused{0.086f, 0.098f, 0.122f, 1.0f};
        glm::vec4 border_focused{0.29f, 0.561f, 0.906f, 1.0f};
        glm::vec4 border_unfocused{0.231f, 0.255f, 0.298f, 1.0f};
        float corner_radius = 4.0f;
        float border_width = 1.0f;
    };

    struct TreeView {
        float item_height = 28.0f;
        float indent_width = 20.0f;
    };
    struct Modal {
        glm::vec4 overlay_bg{0.0f, 0.0f, 0.0f, 0.5f};
    };
    struct ConfirmDialog {
        glm::vec4 bg{0.15f, 0.15f, 0.2f, 1.0f};
        glm::vec4 border_color{0.0f};
        float border_width = 0.0f;
        float corner_radius = 0.0f;
        Shadow shadow;
        glm::vec4 title_text{1.0f, 1.0f, 1.0f, 1.0f};
    };
    struct Toast {
        float width = 280.0f;
        float height = 56.0f;
        float duration_ms = 3000.0f;
        glm::vec4 bg_color{0.18f, 0.18f, 0.22f, 1.0f};
        float accent_width = 5.0f;
        float gap = 8.0f;
        float margin = 12.0f;
        int32_t font_size = 12;
        float corner_radius = 6.0f;
        float border_width = 0.0f;
        glm::vec4 border_color{0.0f};
    };
    struct Tooltip {
        float delay_ms = 400.0f;
        glm::vec4 bg_color{0.08f, 0.08f, 0.1f, 0.95f};
        glm::vec4 text_color{0.9f, 0.9f, 0.9f, 1.0f};
        int32_t font_size = 11;
        float padding = 6.0f;
        float max_width = 240.0f;
        float corner_radius = 0.0f;
        Shadow shadow;
    };

    text::FontFamily ui_font;  // regular, bold, italic, bold italic, semibold
    text::FontFamily mono_font;
    int32_t font_size_body = 12;
    int32_t font_size_small = 11;
    int32_t font_size_normal = 13;
    int32_t font_size_large = 14;
    int32_t font_size_heading = 18;
    glm::vec4 color_text_primary{1.0f, 1.0f, 1.0f, 1.0f};
    glm::vec4 color_placeholder{0.435f, 0.471f, 0.529f, 1.0f};
    glm::vec4 color_separator{1.0f, 1.0f, 1.0f, 0.12f};
    glm::vec4 color_popup_item_hover{0.25f, 0.35f, 0.5f, 1.0f};
    glm::vec4 color_focus_ring{0.29f, 0.561f, 0.906f, 1.0f};
    float focus_ring_width = 2.0f;
    glm::vec4 color_bg_darkest{0.08f, 0.08f, 0.1f, 1.0f};
    glm::vec4 color_bg_base{0.1f, 0.1f, 0.13f, 1.0f};
    glm::vec4 color_bg_raised{0.18f, 0.18f, 0.22f, 1.0f};
    glm::vec4 color_bg_popup{0.15f, 0.15f, 0.2f, 1.0f};
    glm::vec4 color_text_secondary{0.7f, 0.7f, 0.75f, 1.0f};
    glm::vec4 color_text_dim{0.5f, 0.5f, 0.55f, 1.0f};
    glm::vec4 color_accent{0.3f, 0.55f, 0.95f, 1.0f};
    glm::vec4 color_accent_success{0.3f, 0.7f, 0.4f, 1.0f};
    glm::vec4 color_accent_warning{0.9f, 0.6f, 0.2f, 1.0f};
    glm::vec4 color_accent_danger{0.85f, 0.3f, 0.3f, 1.0f};
    glm::vec4 color_danger_pressed{0.7f, 0.2f, 0.2f, 1.0f};
    glm::vec4 color_button_bg{0.22f, 0.26f, 0.34f, 1.0f};
    glm::vec4 color_button_text{0.9f, 0.9f, 0.9f, 1.0f};
    glm::vec4 color_tab_active_bg{0.25f, 0.28f, 0.35f, 1.0f};
    float spacing_xs = 4.0f;
    float spacing_sm = 6.0f;
    float spacing_md = 8.0f;
    float spacing_xl = 16.0f;
    float corner_radius_md = 6.0f;
    float button_height = 28.0f;
    float row_height = 26.0f;
    glm::vec4 color_bg_panel{0.14f, 0.14f, 0.18f, 1.0f};
    float panel_padding = 12.0f;
    float icon_button_size = 28.0f;
    float icon_button_corner_radius = 3.0f;
    // Colour picker: the hex field's background and caret.
    glm::vec4 color_bg_field{0.13f, 0.13f, 0.17f, 1.0f};
    glm::vec4 color_cursor{1.0f, 1.0f, 1.0f, 0.7f};
    TreeView tree_view;
    Modal modal;
    ConfirmDialog confirm_dialog;
    Toast toast;
    Tooltip tooltip;
    Dropdown dropdown;
    Popup popup;
    Scrollbar scrollbar;
    TextInput text_input;

    // Data table.
    struct Table {
        glm::vec4 row_bg{0.1f, 0.1f, 0.12f, 1.0f};
        glm::vec4 row_bg_alt{0.12f, 0.12f, 0.15f, 1.0f};
        glm::vec4 row_bg_selected{0.2f, 0.4f, 0.7f, 1.0f};
        glm::vec4 header_bg{0.08f, 0.08f, 0.1f, 1.0f};
        glm::vec4 header_text{0.8f, 0.8f, 0.85f, 1.0f};
        float cell_padding_h = 6.0f;
        float row_height = 28.0f;
        float header_height = 32.0f;
        int32_t font_size = 13;
    };
    Table table;

    // Menu bar.
    float menu_bar_height = 24.0f;
    glm::vec4 color_bg_menubar{0.12f, 0.12f, 0.16f, 1.0f};
    glm::vec4 color_menubar_item{0.85f, 0.85f, 0.85f, 1.0f};
    glm::vec4 color_menubar_hover{1.0f, 1.0f, 1.0f, 0.1f};
    glm::vec4 color_menubar_active{0.3f, 0.55f, 0.95f, 0.25f};
};

// A theme provided on an element for its subtree; the theme is the caller's.
template <class T>
struct ProviderSlot {
    const T* value = nullptr;
};

// A theme face set as the family of a text style.
FontFamilyHandles style_family(const text::FontFamily& faces) noexcept;

// The built-in default theme.
const UITheme& default_theme() noexcept;
// The context's theme, or null when it was never created or set.
UITheme* find_context_theme(const UIContext& ctx) noexcept;
// The context's theme, created with the defaults on first use.
UITheme& context_theme(UIContext& ctx);
void set_context_theme(UIContext& ctx, UITheme theme);
// Makes the theme the one of the element and its subtree (not owned).
void provide_theme(UIContext& ctx, ElementId id, const UITheme* theme);

// The value provided on the element or its nearest ancestor that has one,
// looking at the element and at most 63 ancestors; null when there is none.
template <class T>
const T* find_provider_up(UIContext& ctx, ElementId id);
template <>
const UITheme* find_provider_up<UITheme>(UIContext& ctx, ElementId id);

// Provided theme, else the context's theme (not created here), else the default.
const UITheme& theme_for(UIContext& ctx, ElementId id);

}  // namespace ui2
