/*
 * Sets up an application state and a UI context without a window, for tests that look at the
 * toasts the diagnostics code shows. Tests act on the state, then read toasts back by walking the
 * element tree for labels and buttons or by asking the toast manager for its entries. Time does
 * not pass by itself: toasts run out when a test passes a frame to them. The toast helpers share
 * the one context, and the kind of a toast is read from the colours of the theme installed in it.
 */
#pragma once

// An application state beside a UI context laid out with the headless text
// stack, with the toast host's frame driven by hand.

#include <memory>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "app/app_state.hpp"
#include "app/editor/diagnostics_state.hpp"
#include "ui2/containers/toast.hpp"
#include "ui2/core/component_registry.hpp"
#include "ui2/core/context.hpp"
#include "ui2/core/traits.hpp"
#include "ui2/layout/layout_pass.hpp"
#include "ui2/popup/theme.hpp"
#include "ui2/layout/measure_function.hpp"
#include "ui2/runtime/processors.hpp"
#include "ui2/runtime/ui_system_input.hpp"
#include "ui2/text/headless_text_stack.hpp"

namespace app::testing {

class DiagnosticsViewTest : public ::testing::Test {
protected:
    // The measure function and the theme go in before the first layout, so that layout already
    // measures with the headless fonts. The font is resolved before the theme is handed to the
    // context.
    DiagnosticsViewTest() : stack(ui2::text::builtin_font_specs(), nullptr), app(make_app_state()) {
        ui2::install_layout_pass(ui);
        ui.set_measure_func(ui2::runtime::make_measure_function(ui, stack.text_measure(), &stack.layout_engine()));
        theme.ui_font = stack.resolve(ui2::text::FontRole::ui);
        ui2::set_context_theme(ui, theme);
        ui.set_viewport_size({800.0f, 600.0f});
        ui.update_layout();
        app->active_path = "/p/flow.mmd";
    }

    DiagnosticsUiState& state() { return app->diagnostics_ui; }

    std::string toast_message(std::uint32_t id) {
        return find_label(id, "toast_message");
    }
    // Searches depth first and returns the first match with some text. An empty string means not
    // found, so a matching label without text in one branch does not stop the search in the next.
    std::string find_label(std::uint32_t root, std::string_view name) {
        const ui2::Element* e = ui.find_element(root);
        if (e == nullptr) return {};
        if (e->name == name) {
            const ui2::LabelTrait* label = ui.try_trait<ui2::LabelTrait>(root);
            return label != nullptr ? label->text : std::string();
        }
        for (std::uint32_t child : e->children) {
            // The values in children are looked up with element_at, while the recursion starts
            // from an element id, hence the step through c->id.
            const ui2::Element* c = ui.element_at(child);
            if (c == nullptr) continue;
            std::string found = find_label(c->id, name);
            if (!found.empty()) return found;
        }
        return {};
    }
    int toasts() { return ui2::toast_count(ui); }
    // Lets every toast run out.
    void expire_toasts() {
        ui2::InputState frame;
        // One long frame in place of many short ones; a toast that lasts longer than this would
        // stay.
        frame.frame_time = 10.0f;
        ui2::update_toasts(ui, frame);
    }
    // Presses a toast's close button, as the user would.
    void close_toast(std::uint32_t id) { ui2::dismiss_toast_with_reason(ui, id, ui2::ToastDismissReason::Closed); }
    // Runs a toast's action.
    void choose_action(std::uint32_t id) {
        // The manager's state may be missing from the context, so it is checked before its entries
        // are read.
        const ui2::ToastManagerState* toasts = ui2::detail::find_context_object<ui2::ToastManagerState>(ui);
        ASSERT_NE(toasts, nullptr);
        for (const ui2::ToastEntry& entry : toasts->entries) {
            if (entry.toast_id == id) {
                ASSERT_TRUE(entry.on_action) << "the toast has an action";
                // Calls the stored callback directly, without a click on the button. The return
                // right after it matters: the action may change the entries that the loop runs
                // over.
                entry.on_action();
                return;
            }
        }
        FAIL() << "no toast " << id;
    }
    // False for a missing toast manager and for an unknown id as well as for a toast without an
    // action.
    bool has_action(std::uint32_t id) {
        const ui2::ToastManagerState* toasts = ui2::detail::find_context_object<ui2::ToastManagerState>(ui);
        if (toasts == nullptr) return false;
        for (const ui2::ToastEntry& entry : toasts->entries) {
            if (entry.toast_id == id) return static_cast<bool>(entry.on_action);
        }
        return false;
    }

    // The kind of a toast, told by its accent colour.
    ui2::ToastKind toast_kind(std::uint32_t id) {
        const ui2::Element* e = ui.find_element(id);
        // An unknown id gives Info too, so Info alone does not prove that the toast exists.
        if (e == nullptr) return ui2::ToastKind::Info;
        // The first equal colour wins, so a theme in which two of these accents are the same could
        // not tell those kinds apart.
        if (e->panel_color == theme.color_accent_danger) return ui2::ToastKind::Error;
        if (e->panel_color == theme.color_accent_warning) return ui2::ToastKind::Warning;
        if (e->panel_color == theme.color_accent_success) return ui2::ToastKind::Success;
        return ui2::ToastKind::Info;
    }
    // The label of the toast's action button; empty without one.
    std::string action_label(std::uint32_t root) {
        const ui2::Element* e = ui.find_element(root);
        if (e == nullptr) return {};
        // The search ends at the first button of this name, even if its label is empty; in a child
        // that empty result lets the loop go on to the next one.
        if (e->name == "toast_action") {
            const ui2::ButtonTrait* button = ui.try_trait<ui2::ButtonTrait>(root);
            return button != nullptr ? button->label : std::string();
        }
        for (std::uint32_t child : e->children) {
            const ui2::Element* c = ui.element_at(child);
            if (c == nullptr) continue;
            std::string found = action_label(c->id);
            if (!found.empty()) return found;
        }
        return {};
    }

    // Members are built in this order and destroyed in reverse, so the text stack outlives the
    // context whose measure function uses it.
    ui2::text::HeadlessTextStack stack;
    // Kept beside the context because toast_kind compares panel colours with it.
    ui2::UITheme theme;
    ui2::UIContext ui;
    std::unique_ptr<AppState> app;
};

}  // namespace app::testing
