/*
 * Creates icon-only buttons and gives scrollbars and panel toggle buttons their shared look. The
 * toolbar variant fills in an IconButtonCfg with fixed colours and passes it to build_icon_button,
 * which does the real work. The toggle functions drive a panel's active state and its button's
 * colour from one flag, so that the two agree. Panel and button ids of 0 stand for an element that
 * does not exist and are skipped.
 */
#include "app/shell/icon_button.hpp"

#include <algorithm>
#include <string>

#include "app/bootstrap/font_resources.hpp"
#include "app/shell/shell_colour.hpp"
#include "ui2/core/context.hpp"
#include "ui2/core/element_builder.hpp"
#include "ui2/popup/theme.hpp"

namespace app {

namespace {

constexpr glm::vec4 kToggleShown = rgb(39, 50, 68);

ui2::Visual fill(glm::vec4 colour) {
    ui2::Visual visual;
    visual.kind = ui2::VisualKind::Fill;
    visual.color = colour;
    return visual;
}

// Changes the normal colour only, so the hover and pressed colours stay as they were built. A
// hidden panel gives a fully transparent button.
void paint_toggle(ui2::UIContext& ui, std::uint32_t button, bool shown) {
    if (button == 0) return;
    auto* trait = ui.try_trait<ui2::ButtonTrait>(button);
    if (trait == nullptr) return;
    trait->normal.color = shown ? kToggleShown : glm::vec4{0.0f};
    // The trait was edited in place, so the repaint has to be requested here.
    ui.mark_dirty(button, ui2::Dirty::Paint);
}

void show_scrollbar(ui2::ElementBuilder& builder, float width, glm::vec4 track, glm::vec4 thumb) {
    // Creates the scroll settings only if the builder has none, which keeps any that the caller
    // has already set.
    if (!builder.scroll_) builder.scroll_.emplace();
    builder.scroll_->show_scrollbars = true;
    builder.scroll_->thickness = width;
    builder.scroll_->track_color = track;
    builder.scroll_->thumb_color = thumb;
}

}  // namespace

std::uint32_t build_icon_button(ui2::UIContext& ui, std::uint32_t parent, const IconButtonCfg& config) {
    ui2::ElementBuilder b;
    b.name(std::string(config.id));
    b.width(ui2::Size::fixed(config.width));
    // A height of zero or less means the button fills its parent's height.
    b.height(config.height > 0.0f ? ui2::Size::fixed(config.height) : ui2::Size::fill(1.0f));
    // The click action is empty, so the button does nothing by itself; the returned id is the
    // handle for giving it behaviour.
    ui2::ButtonTrait button{[] {}};
    button.normal.color = config.normal.color;
    button.hovered.color = config.hover.color;
    button.pressed.color = config.pressed.color;
    button.icon_provider = config.icons;
    button.icon_id = static_cast<std::int32_t>(ui2::lookup_icon(config.icons, config.icon));
    button.icon_tint = config.tint;
    // With icon_px at zero or below, the trait keeps its own default icon size.
    if (config.icon_px > 0) {
        const float px = static_cast<float>(config.icon_px);
        button.icon_size = {px, px};
    }
    b.interactable(true).button(std::move(button));
    if (config.tooltip != nullptr) {
        // This call must come first, because the style lines after it dereference tooltip_.
        b.tooltip(config.tooltip);
        b.tooltip_->style.family = config.tooltip_font;
        b.tooltip_->style.size = config.tooltip_px;
    }
    return ui.create(std::move(b), parent);
}

std::uint32_t build_toolbar_icon_button(ui2::UIContext& ui, std::uint32_t parent, const char* id,
                                        std::string_view icon, const char* tooltip, float width,
                                        const FontResources& fonts, ui2::IIconProvider* icons, int icon_px) {
    IconButtonCfg config;
    config.id = id;
    config.width = width;
    config.icons = icons;
    config.icon = icon;
    config.icon_px = icon_px;
    config.tooltip = tooltip;
    config.tint = rgb(193, 199, 208);
    config.normal = fill({0.0f, 0.0f, 0.0f, 0.0f});
    config.hover = fill(rgb(58, 65, 77));
    config.pressed = fill(rgb(50, 56, 67));
    config.tooltip_font = ui2::style_family(fonts.regular);
    config.tooltip_px = fonts.scaled_px(12);
    return build_icon_button(ui, parent, config);
}

void apply_thin_scrollbar(ui2::ElementBuilder& builder) {
    show_scrollbar(builder, 6.0f, {0.0f, 0.0f, 0.0f, 0.0f}, {0.35f, 0.35f, 0.4f, 0.55f});
}

void apply_wide_scrollbar(ui2::ElementBuilder& builder) {
    show_scrollbar(builder, 8.0f, {0.0f, 0.0f, 0.0f, 0.15f}, {0.0f, 0.0f, 0.0f, 0.35f});
}

void set_panel_toggle(ui2::UIContext& ui, std::uint32_t panel, std::uint32_t button, bool shown) {
    // A missing panel is passed over, yet the button is still painted, so its colour follows the
    // flag either way.
    if (panel != 0 && ui.contains(panel)) ui.set_active(panel, shown);
    paint_toggle(ui, button, shown);
}

void flip_panel_toggle(ui2::UIContext& ui, std::uint32_t panel, bool& shown, std::uint32_t button) {
    shown = !shown;
    set_panel_toggle(ui, panel, button, shown);
}

// Applies saved panel widths; a width of zero or less leaves that panel as built. The navigation
// width is clamped, so a saved 600 becomes 480 and 100 becomes 190, while the chat width is used
// as given. The return value is chat_width unchanged, whether or not it was applied.
float restore_panel_widths(ui2::UIContext& ui, float nav_width, float chat_width, std::uint32_t nav_panel,
                           std::uint32_t chat_panel) {
    const auto apply = [&ui](std::uint32_t id, float width) {
        ui2::Element* e = ui.find_element(id);
        if (e == nullptr) return;
        e->width = ui2::Size::fixed(width);
        ui.mark_dirty(id, ui2::Dirty::Layout);
    };
    if (nav_width > 0.0f && nav_panel != 0) apply(nav_panel, std::clamp(nav_width, 190.0f, 480.0f));
    if (chat_width > 0.0f && chat_panel != 0) apply(chat_panel, chat_width);
    return chat_width;
}

}  // namespace app
