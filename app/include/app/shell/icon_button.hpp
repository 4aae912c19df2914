#pragma once

// Small square icon buttons of the shell's toolbars, the side panels'
// scrollbar presets, panel toggles and the restoring of panel widths.

#include <cstdint>
#include <string_view>

#include <glm/vec4.hpp>

#include "ui2/core/traits.hpp"

namespace ui2 {
class UIContext;
class ElementBuilder;
class IIconProvider;
}  // namespace ui2

namespace app {

struct FontResources;

struct IconButtonCfg {
    const char* id = nullptr;  // element name; required
    float width = 0.0f;
    float height = 0.0f;  // 0 or less: fills its row's height
    ui2::IIconProvider* icons = nullptr;
    std::string_view icon;
    int icon_px = 0;  // 0 or less: the library's icon size
    glm::vec4 tint{1.0f};
    const char* tooltip = nullptr;  // null: no tooltip
    ui2::Visual normal;
    ui2::Visual hover;
    ui2::Visual pressed;
    ui2::FontFamilyHandles tooltip_font;
    int tooltip_px = 0;
};

// The button under the parent; its click does nothing until the caller sets one.
std::uint32_t build_icon_button(ui2::UIContext& ui, std::uint32_t parent, const IconButtonCfg& config);

// The same with the toolbar look: fills the row's height, grey icon,
// transparent at rest.
std::uint32_t build_toolbar_icon_button(ui2::UIContext& ui, std::uint32_t parent, const char* id,
                                        std::string_view icon, const char* tooltip, float width,
                                        const FontResources& fonts, ui2::IIconProvider* icons, int icon_px);

// Scrollbars of the side panels and of scrolling areas inside the canvas panel.
void apply_thin_scrollbar(ui2::ElementBuilder& builder);
void apply_wide_scrollbar(ui2::ElementBuilder& builder);

// Shows or hides the panel and paints its toggle button as pressed while shown.
void set_panel_toggle(ui2::UIContext& ui, std::uint32_t panel, std::uint32_t button, bool shown);
// Inverts the stored flag and shows the panel and paints the button to match.
void flip_panel_toggle(ui2::UIContext& ui, std::uint32_t panel, bool& shown, std::uint32_t button);

// Applies stored widths above 0: the navigation panel's clamped to 190..480,
// the chat panel's as stored. The chat width.
float restore_panel_widths(ui2::UIContext& ui, float nav_width, float chat_width, std::uint32_t nav_panel,
                           std::uint32_t chat_panel);

}  // namespace app
