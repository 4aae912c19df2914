/*
 * Checks the small shell building blocks one at a time: menu size, look and placement, icon
 * buttons, scrollbar looks, panel toggles and restored panel widths. Tests that need elements use
 * a context with a horizontal row of 400 x 28 as the parent, made anew for each test. Positions
 * and sizes are read after update_layout or after a call that opens a menu. Colour channels are
 * stored as 0 to 1, so the tests multiply by 255 to compare them with whole values.
 */
#include <memory>
#include <string>

#include <gtest/gtest.h>

#include "app/app_state.hpp"
#include "app/shell/icon_button.hpp"
#include "app/shell/shell_menu.hpp"
#include "ui2/components/context_menu.hpp"
#include "ui2/core/context.hpp"
#include "ui2/core/element_builder.hpp"
#include "ui2/core/traits.hpp"
#include "ui2/layout/layout_pass.hpp"

namespace app {
namespace {

class ShellWidgetsTest : public ::testing::Test {
protected:
    ShellWidgetsTest() : app(make_app_state()) {
        ui2::install_layout_pass(ui);
        ui.set_viewport_size({1000.0f, 800.0f});
        ui2::ElementBuilder row;
        row.name("row").width(ui2::Size::fixed(400.0f)).height(ui2::Size::fixed(28.0f))
            .layout(ui2::LayoutDirection::Horizontal);
        root = ui.create(std::move(row), 0);
    }
    const ui2::Element& element(std::uint32_t id) const { return *ui.find_element(id); }

    ui2::UIContext ui;
    std::unique_ptr<AppState> app;
    std::uint32_t root = 0;
};

TEST(ShellMenuHeight, FollowsTheViewport) {
    struct Case {
        float viewport_height;
        float limit;
    };
    // The limit is four fifths of the viewport, 1000 giving 800, but 220 would give 176 and is
    // raised to 200. At 150 that floor no longer fits and the viewport height itself is the limit.
    // A height of 0 gets the fixed 260.
    for (const Case& c : {Case{1000.0f, 800.0f}, Case{220.0f, 200.0f}, Case{150.0f, 150.0f}, Case{0.0f, 260.0f}}) {
        ui2::UIContext ui;
        ui.set_viewport_size({640.0f, c.viewport_height});
        EXPECT_FLOAT_EQ(menu_max_height(ui), c.limit) << c.viewport_height;
    }
}

TEST_F(ShellWidgetsTest, MenuStyleSetsWidthLimitAndColours) {
    ui2::ContextMenuTrait menu;
    // The call fills the trait in place and returns the same height limit it stores: 0.8 * 800 =
    // 640.
    EXPECT_FLOAT_EQ(apply_shell_menu_style(menu, *app, ui, 254.0f), 640.0f);
    EXPECT_FLOAT_EQ(menu.width, 254.0f);
    EXPECT_FLOAT_EQ(menu.style.max_height, 640.0f);
    EXPECT_EQ(menu.style.text_style.size, app->font_resources.scaled_px(13));
    EXPECT_FLOAT_EQ(menu.style.panel_visual.color.r * 255.0f, 32.0f);
    EXPECT_FLOAT_EQ(menu.style.item_hover_visual.color.b * 255.0f, 68.0f);
    EXPECT_FLOAT_EQ(menu.style.item_visual.color.a, 0.0f);
}

TEST_F(ShellWidgetsTest, MenuOpensBesideOrBelowItsElement) {
    ui2::ElementBuilder b;
    b.name("new").width(ui2::Size::fixed(50.0f)).height(ui2::Size::fixed(20.0f));
    b.context_menu({ui2::ContextMenuItem("One")}, {});
    const std::uint32_t button = ui.create(std::move(b), root);
    ui.update_layout();
    const glm::vec2 position = element(button).computed_position;
    const glm::vec2 size = element(button).computed_size;
    open_menu_beside(ui, button, true);
    ASSERT_TRUE(ui2::is_context_menu_open(ui, button));
    EXPECT_FLOAT_EQ(ui.try_trait<ui2::ContextMenuTrait>(button)->style.max_height, 640.0f);
    // Copied before the menu is closed, so the comparison below does not depend on the popup still
    // existing.
    const glm::vec2 right = element(ui2::context_menu_popup(ui, button)).computed_position;
    ui2::close_context_menu(ui, button);
    ui.update_layout();
    EXPECT_FLOAT_EQ(right.x, position.x + size.x);
    EXPECT_FLOAT_EQ(right.y, position.y);
    open_menu_beside(ui, button, false);
    const glm::vec2 below = element(ui2::context_menu_popup(ui, button)).computed_position;
    ui2::close_context_menu(ui, button);
    EXPECT_FLOAT_EQ(below.x, position.x);
    EXPECT_FLOAT_EQ(below.y, position.y + size.y);
    // Ids that name no element are ignored: 0 is what the root gets as its parent, and 9999 was
    // not created here.
    open_menu_beside(ui, 0, true);
    open_menu_beside(ui, 9999, true);
    EXPECT_FALSE(ui2::any_context_menu_open(ui));
}

TEST_F(ShellWidgetsTest, IconButtonHeightAndIconSize) {
    struct Case {
        const char* id;
        float height;
        int icon_px;
        float laid_out_height;
        float icon_size;
    };
    // A height of 0 means no height of its own, so the button fills the row's 28. An icon_px of 0
    // leaves the icon size at 0, while 16 is taken over unchanged.
    for (const Case& c : {Case{"fills", 0.0f, 0, 28.0f, 0.0f}, Case{"fixed", 20.0f, 16, 20.0f, 16.0f}}) {
        IconButtonCfg config;
        config.id = c.id;
        config.width = 30.0f;
        config.height = c.height;
        config.icon = "plus";
        config.icon_px = c.icon_px;
        config.tooltip = "Tip";
        config.tooltip_px = 12;
        const std::uint32_t id = build_icon_button(ui, root, config);
        ui.update_layout();
        EXPECT_FLOAT_EQ(element(id).computed_size.y, c.laid_out_height) << c.id;
        EXPECT_FLOAT_EQ(element(id).computed_size.x, 30.0f) << c.id;
        const auto& button = *ui.try_trait<ui2::ButtonTrait>(id);
        EXPECT_FLOAT_EQ(button.icon_size.x, c.icon_size) << c.id;
        ASSERT_NE(ui.try_trait<ui2::TooltipTrait>(id), nullptr);
        EXPECT_EQ(ui.try_trait<ui2::TooltipTrait>(id)->text, "Tip");
        EXPECT_EQ(ui.try_trait<ui2::TooltipTrait>(id)->style.size, 12);
    }
    IconButtonCfg bare;
    bare.id = "bare";
    bare.width = 10.0f;
    // With no tooltip text the button gets no tooltip trait at all, rather than an empty one.
    EXPECT_EQ(ui.try_trait<ui2::TooltipTrait>(build_icon_button(ui, root, bare)), nullptr);
    IconButtonCfg unnamed;
    // An id is required: a config that never set one is refused with an exception.
    EXPECT_THROW(build_icon_button(ui, root, unnamed), std::logic_error);
}

TEST_F(ShellWidgetsTest, ToolbarButtonLook) {
    const std::uint32_t id =
        build_toolbar_icon_button(ui, root, "zoom_in", "plus", "Zoom in", 28.0f, app->font_resources, nullptr, 16);
    const auto& button = *ui.try_trait<ui2::ButtonTrait>(id);
    EXPECT_FLOAT_EQ(button.normal.color.a, 0.0f);
    EXPECT_FLOAT_EQ(button.hovered.color.r * 255.0f, 58.0f);
    EXPECT_FLOAT_EQ(button.pressed.color.g * 255.0f, 56.0f);
    EXPECT_FLOAT_EQ(button.icon_tint.r * 255.0f, 193.0f);
    // No callable is passed in, yet on_click must be set.
    EXPECT_TRUE(static_cast<bool>(button.on_click));
    // The tooltip size goes through the font scale here, whereas build_icon_button takes
    // tooltip_px as it is.
    EXPECT_EQ(ui.try_trait<ui2::TooltipTrait>(id)->style.size, app->font_resources.scaled_px(12));
}

TEST_F(ShellWidgetsTest, ScrollbarPresets) {
    ui2::ElementBuilder thin;
    // Applied to a builder without scroll settings, the preset creates them.
    apply_thin_scrollbar(thin);
    ASSERT_TRUE(thin.scroll_.has_value());
    EXPECT_FLOAT_EQ(thin.scroll_->thickness, 6.0f);
    EXPECT_FLOAT_EQ(thin.scroll_->thumb_color.a, 0.55f);
    EXPECT_FLOAT_EQ(thin.scroll_->track_color.a, 0.0f);
    ui2::ElementBuilder wide;
    // The flags set beforehand must survive the preset.
    wide.scroll(1);
    apply_wide_scrollbar(wide);
    EXPECT_EQ(wide.scroll_->flags, 1);
    EXPECT_FLOAT_EQ(wide.scroll_->thickness, 8.0f);
    EXPECT_FLOAT_EQ(wide.scroll_->track_color.a, 0.15f);
}

TEST_F(ShellWidgetsTest, PanelTogglesPaintTheirButton) {
    const std::uint32_t panel = ui.create(std::string("panel"), root);
    const std::uint32_t button =
        build_toolbar_icon_button(ui, root, "toggle", "list", nullptr, 28.0f, app->font_resources, nullptr, 0);
    set_panel_toggle(ui, panel, button, false);
    EXPECT_FALSE(element(panel).active);
    EXPECT_FLOAT_EQ(ui.try_trait<ui2::ButtonTrait>(button)->normal.color.a, 0.0f);
    bool shown = false;
    // flip_panel_toggle inverts the caller's flag and brings panel and button in line with it, so
    // false becomes true here.
    flip_panel_toggle(ui, panel, shown, button);
    EXPECT_TRUE(shown);
    EXPECT_TRUE(element(panel).active);
    EXPECT_FLOAT_EQ(ui.try_trait<ui2::ButtonTrait>(button)->normal.color.r * 255.0f, 39.0f);
    const std::uint32_t plain = ui.create(std::string("plain"), root);
    set_panel_toggle(ui, panel, plain, true);  // no button settings: the element is left alone
    EXPECT_EQ(ui.try_trait<ui2::ButtonTrait>(plain), nullptr);
}

TEST_F(ShellWidgetsTest, RestoredPanelWidths) {
    struct Case {
        float stored;
        float nav;
    };
    // Stored widths for nav are held between 190 and 480, and 0 gives 270, the width the panel was
    // built with.
    for (const Case& c : {Case{150.0f, 190.0f}, Case{600.0f, 480.0f}, Case{300.0f, 300.0f}, Case{0.0f, 270.0f}}) {
        ui2::ElementBuilder nav_builder;
        nav_builder.name("nav").width(ui2::Size::fixed(270.0f));
        // New panels in each turn, so a width set by an earlier case cannot satisfy this one.
        const std::uint32_t nav = ui.create(std::move(nav_builder), root);
        ui2::ElementBuilder chat_builder;
        chat_builder.name("chat").width(ui2::Size::fixed(300.0f));
        const std::uint32_t chat = ui.create(std::move(chat_builder), root);
        // The chat width of 50 is applied and returned as given, although it is below the 190 that
        // bounds nav.
        EXPECT_FLOAT_EQ(restore_panel_widths(ui, c.stored, 50.0f, nav, chat), 50.0f);
        EXPECT_FLOAT_EQ(element(nav).width.value, c.nav) << c.stored;
        EXPECT_FLOAT_EQ(element(chat).width.value, 50.0f);
    }
}

}  // namespace
}  // namespace app
