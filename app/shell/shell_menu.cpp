/*
 * Gives the shell's context menus a shared look and height limit, and opens them next to an
 * element. The limit depends on the viewport, so it is worked out when a menu is styled and again
 * when it is opened, in case the size changed in between.
 */
#include "app/shell/shell_menu.hpp"

#include <algorithm>

#include "app/app_state.hpp"
#include "app/bootstrap/icon_registry.hpp"
#include "app/shell/shell_colour.hpp"
#include "ui2/components/context_menu.hpp"
#include "ui2/core/context.hpp"
#include "ui2/core/traits.hpp"
#include "ui2/popup/theme.hpp"

namespace app {

namespace {

ui2::Visual solid(glm::vec4 colour) {
    ui2::Visual visual;
    visual.kind = ui2::VisualKind::Fill;
    visual.color = colour;
    return visual;
}

}  // namespace

float menu_max_height(const ui2::UIContext& ui) {
    const float h = ui.viewport_size().y;
    // Written as a negated test so that NaN takes the fallback too. Otherwise the limit is 80% of
    // the height, at least 200 but never beyond the viewport: 1000 gives 800, 220 gives 200 and
    // 150 gives 150.
    if (!(h > 0.0f)) return 260.0f;
    return std::min(std::max(h * 0.8f, 200.0f), h);
}

float apply_shell_menu_style(ui2::ContextMenuTrait& menu, const AppState& app, const ui2::UIContext& ui, float width) {
    ui2::internal::PopupStyleOverrides& style = menu.style;
    style.text_style.family = ui2::style_family(app.font_resources.regular);
    style.text_style.face = ui2::TextFace::Regular;
    style.text_style.size = app.font_resources.scaled_px(13);
    style.text_style.color = rgb(215, 219, 229);
    style.icons = app.icon_registry;
    style.panel_visual = solid(rgb(32, 36, 45));
    style.item_visual = solid({0.0f, 0.0f, 0.0f, 0.0f});
    style.item_hover_visual = solid(rgb(43, 53, 68));
    style.max_height = menu_max_height(ui);
    menu.width = width;
    return style.max_height;
}

void open_menu_beside(ui2::UIContext& ui, std::uint32_t element, bool to_the_right) {
    if (element == 0) return;
    const ui2::Element* e = ui.find_element(element);
    if (e == nullptr) return;
    // The menu opens from the element's top right corner, or from its bottom left corner to appear
    // below it.
    const glm::vec2 at = to_the_right ? glm::vec2{e->computed_position.x + e->computed_size.x, e->computed_position.y}
                                      : glm::vec2{e->computed_position.x, e->computed_position.y + e->computed_size.y};
    if (auto* menu = ui.try_trait<ui2::ContextMenuTrait>(element)) menu->style.max_height = menu_max_height(ui);
    ui2::open_context_menu(ui, element, at);
}

}  // namespace app
