/*
 * Builds the shell row in a fixed order: elements first, then the handlers that refer to them,
 * then one layout pass. A test changes the state through click or set_content_width and calls
 * frame to have it carried out, after which the helpers report which sections are shown and which
 * rail buttons are lit. Everything runs on one context and one app state, with no window or input
 * device.
 */
#pragma once

// A window row of 1200 x 800 on a laid-out context: the activity bar, then
// the content area (a splitter of a given width) holding the sidebar and
// the workspace.

#include <memory>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "app/app_state.hpp"
#include "app/shell/activity_bar.hpp"
#include "app/shell/sidebar.hpp"
#include "ui2/core/context.hpp"
#include "ui2/core/element_builder.hpp"
#include "ui2/core/traits.hpp"
#include "ui2/layout/layout_pass.hpp"

namespace app::testing {

// Kept apart from the gtest class so that a test can also make a new window for each of its cases.
struct SidebarWindow {
    SidebarWindow() : app(make_app_state()) {
        ui2::install_layout_pass(ui);
        ui.set_viewport_size({1200.0f, 800.0f});
        ui2::ElementBuilder window;
        window.name("window").size(ui2::Size::fixed(1200.0f), ui2::Size::fixed(800.0f))
            .layout(ui2::LayoutDirection::Horizontal);
        root = ui.create(std::move(window), 0);
        build_activity_bar(ui, *app, root);
        ui2::ElementBuilder content;
        content.name("content_area").size(ui2::Size::fixed(1000.0f), ui2::Size::fill())
            .layout(ui2::LayoutDirection::Horizontal);
        content.splitter_.emplace();
        content_area = ui.create(std::move(content), root);
        // Children are laid out in creation order, so the sidebar is built before the workspace to
        // come first in the row.
        sidebar = build_sidebar(ui, *app, content_area);
        ui2::ElementBuilder workspace;
        workspace.name("workspace").size(ui2::Size::flex(1.0f), ui2::Size::fill());
        ui.create(std::move(workspace), content_area);
        wire_activity_bar_actions(ui, *app);
        wire_explorer_actions(ui, *app);
        wire_content_area_resize(ui, *app, content_area, sidebar);
        ui.update_layout();
    }

    // The width the layout gives the content area from the next frame on.
    void set_content_width(float width) {
        ui.find_element(content_area)->width = ui2::Size::fixed(width);
        ui.mark_dirty(content_area, ui2::Dirty::Layout);
        ui.update_layout();
    }
    // One frame after the input: the sidebar's per-frame work, then layout.
    void frame() {
        // No input is passed, so keyboard focus is left out; tests about focus call
        // update_sidebar_frame themselves.
        update_sidebar_frame(ui, *app, nullptr, 1.0f / 60.0f);
        ui.update_layout();
    }
    // Calls the handler directly, without pointer events. A failed ASSERT returns from this helper
    // only, and the test goes on.
    void click(std::uint32_t id) {
        auto* button = ui.try_trait<ui2::ButtonTrait>(id);
        ASSERT_NE(button, nullptr);
        ASSERT_TRUE(button->on_click);
        button->on_click();
    }
    bool active(std::uint32_t id) const {
        const ui2::Element* e = ui.find_element(id);
        // An unknown id counts as not active. Only the element's own flag is read, not its
        // parents'.
        return e != nullptr && e->active;
    }
    std::string label(std::uint32_t id) const {
        const auto* text = ui.try_trait<ui2::LabelTrait>(id);
        // The marker tells a missing trait from a label whose text is empty.
        return text != nullptr ? text->text : "<none>";
    }
    std::string tooltip(std::uint32_t id) const {
        const auto* tip = ui.try_trait<ui2::TooltipTrait>(id);
        return tip != nullptr ? tip->text : "<none>";
    }
    float laid_out_width(std::uint32_t id) const { return ui.find_element(id)->computed_size.x; }
    SidebarState& state() { return app->sidebar; }
    std::vector<std::uint32_t> containers() const {
        const SidebarState& s = app->sidebar;
        return {s.project_section, s.explorer_section, s.structure_section, s.problems_section, s.ai_section};
    }
    // The names of the shown section containers.
    std::vector<std::string> shown_sections() const {
        std::vector<std::string> names;
        for (std::uint32_t id : containers()) {
            if (active(id)) names.push_back(ui.find_element(id)->name);
        }
        return names;
    }
    std::vector<std::string> lit_rail_strips() const {
        const ActivityBarIds& bar = app->activity_bar;
        std::vector<std::string> names;
        for (RailButtonIds b : {bar.project_model, bar.files, bar.structure, bar.problems, bar.ai_chat}) {
            // The second id is the strip whose flag shows the state, the first is the button that
            // gives the name.
            if (active(b.second)) names.push_back(ui.find_element(b.first)->name);
        }
        return names;
    }

    ui2::UIContext ui;
    std::unique_ptr<AppState> app;
    std::uint32_t root = 0;
    std::uint32_t content_area = 0;
    std::uint32_t sidebar = 0;
};

class SidebarFixture : public ::testing::Test, public SidebarWindow {};

}  // namespace app::testing
