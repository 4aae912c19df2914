/*
 * Connects the bar's buttons to opening sidebar sections, the feedback form and the tour. The ids
 * are read when wiring runs, so the bar must be built first, and rebuilding it means wiring again.
 * The actions keep references to app, and the feedback one to ui, so both must outlive the
 * buttons.
 */
#include <string>

#include <nlohmann/json.hpp>

#include "app/app_state.hpp"
#include "app/desktop/browser.hpp"
#include "app/onboarding/tour.hpp"
#include "app/pipeline/status_line.hpp"
#include "app/shell/activity_bar.hpp"
#include "app/shell/sidebar.hpp"
#include "ui2/core/context.hpp"
#include "ui2/core/traits.hpp"

namespace app {

namespace {

void set_click(ui2::UIContext& ui, std::uint32_t id, std::function<void()> action) {
    // A button that was never built or has gone is skipped, so wiring a partial bar still works.
    if (id == 0 || !ui.contains(id)) return;
    if (auto* button = ui.try_trait<ui2::ButtonTrait>(id)) button->on_click = std::move(action);
}

}  // namespace

void wire_activity_bar_actions(ui2::UIContext& ui, AppState& app) {
    const ActivityBarIds& bar = app.activity_bar;
    const std::pair<std::uint32_t, SidebarSection> sections[] = {
        {bar.project_model.first, SidebarSection::Project}, {bar.files.first, SidebarSection::Explorer},
        {bar.structure.first, SidebarSection::Structure},   {bar.problems.first, SidebarSection::Problems},
        {bar.ai_chat.first, SidebarSection::Ai},
    };
    for (const auto& entry : sections) {
        const SidebarSection section = entry.second;
        set_click(ui, entry.first, [&app, section] { request_sidebar_section(app, section); });
    }
    set_click(ui, bar.feedback_button, [&ui, &app] { open_feedback_form(ui, app); });
    set_click(ui, bar.help_button, [&app] { onboarding::request_tour(app); });
}

void open_feedback_form(ui2::UIContext& ui, AppState& app, const std::function<bool()>& open_form) {
    // The hint is dismissed before the form is tried, so even a failed attempt puts off the next
    // hint by a full interval.
    dismiss_feedback_hint(ui, app);
    // A caller can pass open_form to replace the usual page; an empty function falls back to it.
    const bool opened = open_form ? open_form() : open_feedback_page();
    if (opened) {
        if (app.analytics) app.analytics->capture("feedback_opened", nlohmann::json::object());
        return;
    }
    set_status_text_if_changed(app, "Could not open the feedback form");
}

}  // namespace app
