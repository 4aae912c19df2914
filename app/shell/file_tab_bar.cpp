/*
 * Lays out the strip of tabs for open files and carries out the close and switch requests made on
 * it. The tab callbacks look up a path from the tab's index when they fire. Selecting opens the
 * document at once, while the two request callbacks only store a path in app.file_tabs for
 * process_tab_requests to take up later. That function asks before the active document is left,
 * then closes and opens in that order. The callbacks hold plain pointers to the AppState and
 * UIContext, so both must outlive the tab bar.
 */
#include "app/shell/file_tab_bar.hpp"

#include <string>
#include <utility>

#include "app/app_state.hpp"
#include "app/bootstrap/icon_registry.hpp"
#include "app/bootstrap/window_main.hpp"
#include "app/canvas/open_tabs.hpp"
#include "ui2/containers/tab_bar.hpp"
#include "ui2/core/context.hpp"

namespace app {

namespace {

// The path of tab index, empty when the bar and the list disagree.
std::string tab_path(const AppState& app, int index) {
    const std::vector<std::string>& paths = app.file_tabs.paths;
    return index >= 0 && index < static_cast<int>(paths.size()) ? paths[static_cast<std::size_t>(index)]
                                                                : std::string();
}

ui2::Visual solid(glm::vec4 colour) {
    ui2::Visual visual;
    visual.kind = ui2::VisualKind::Fill;
    visual.color = colour;
    return visual;
}

}  // namespace

void default_file_tab_style(ui2::TabBarConfig& config, const AppState& app) {
    config.tabs.clear();
    config.id_prefix = "tab_";
    config.close_icon = "x";
    config.close_icons = app.icon_registry;
    config.tab_height = 32.0f;
    config.font_size = app.font_resources.scaled_px(13);
    config.active_bg = glm::vec4{0.137f, 0.153f, 0.188f, 1.0f};
    config.inactive_bg = glm::vec4{0.106f, 0.118f, 0.145f, 1.0f};
    // Same colour as inactive_bg, so hovering over an inactive tab shows in its text colour and
    // not in its background.
    config.hover_bg = glm::vec4{0.106f, 0.118f, 0.145f, 1.0f};
    config.active_text = glm::vec4{0.863f, 0.882f, 0.918f, 1.0f};
    config.inactive_text = glm::vec4{0.522f, 0.553f, 0.608f, 1.0f};
    config.background = solid({0.09f, 0.102f, 0.125f, 1.0f});
    config.hover_text = glm::vec4{0.725f, 0.757f, 0.804f, 1.0f};
    config.indicator_height = 2.0f;
    config.corner_radius = 0.0f;
    config.vertical_inset = 0.0f;
    config.hover_border_width = 0.0f;
    config.hover_border_color = {1.0f, 1.0f, 0.0f, 0.0f};
    config.min_tab_width = 135.0f;
    config.max_tab_width = 280.0f;
    config.tab_padding_left = 12.0f;
    config.tab_padding_right = 6.0f;
    config.tab_content_gap = 6.0f;
    config.tab_separator_width = 1.0f;
    config.tab_separator_color = {0.145f, 0.165f, 0.2f, 1.0f};
    config.bottom_border_width = 1.0f;
    config.bottom_border_color = {0.153f, 0.169f, 0.204f, 1.0f};
    config.close_icon_alpha = 1.0f;
}

void build_file_tab_bar(ui2::UIContext& ui, std::uint32_t parent, AppState& app) {
    ui2::TabBarConfig config;
    // Has to come before the overrides below, because it sets id_prefix and close_icon_alpha
    // itself; called later it would put back "tab_" and 1.0.
    default_file_tab_style(config, app);
    config.id_prefix = "file_tab_";
    config.close_overlay = glm::vec4{0.227f, 0.255f, 0.298f, 1.0f};
    config.close_icon_alpha = 0.6f;
    AppState* state = &app;
    ui2::UIContext* context = &ui;
    ui2::TabBarCallbacks callbacks;
    callbacks.on_select = [state, context](int index, const std::string&) {
        if (const std::string path = tab_path(*state, index); !path.empty()) {
            bootstrap::open_document(*state, *context, path);
        }
    };
    callbacks.on_close = [state, context](int index, const std::string&) { on_file_tab_closed(*state, *context, index); };
    // Stores the path and not the index, since the tab order may change before the request is
    // handled. A second request made before then replaces the first.
    callbacks.on_close_request = [state](int index, const std::string&) {
        if (std::string path = tab_path(*state, index); !path.empty()) state->file_tabs.pending_close = std::move(path);
    };
    callbacks.on_select_request = [state](int index, const std::string&) {
        if (std::string path = tab_path(*state, index); !path.empty()) state->file_tabs.pending_switch = std::move(path);
    };
    app.file_tabs.tab_bar = ui2::tab_bar(ui, parent, config, std::move(callbacks), "file_tab_bar").bar;
}

void process_tab_requests(AppState& app, ui2::UIContext& ui) {
    FileTabs& tabs = app.file_tabs;
    // Taking both requests out of the shared state first means each is handled once, even if the
    // calls below record new ones.
    std::optional<std::string> close = std::exchange(tabs.pending_close, std::nullopt);
    std::optional<std::string> open = std::exchange(tabs.pending_switch, std::nullopt);
    if (!close && !open) return;
    // With a.mmd active, closing b.mmd needs no question, but closing a.mmd or opening b.mmd does.
    // Opening a.mmd again does not count as leaving it.
    const bool leaves_active = (close && *close == app.active_path) || (open && *open != app.active_path);
    if (leaves_active) {
        const int answer = bootstrap::confirm_leave_document(app, ui);
        // An answer of 1 puts both requests back, so the next call asks again. Any other non-zero
        // answer drops them, and 0 lets them go ahead.
        if (answer == 1) {
            tabs.pending_close = std::move(close);
            tabs.pending_switch = std::move(open);
            return;
        }
        if (answer != 0) return;
    }
    if (close) close_document_tab(app, ui, *close);
    // The close has already run, so this tests the list as it now stands; a path no longer in it
    // is not opened.
    if (open && string_list_contains(tabs.paths, *open)) bootstrap::open_document(app, ui, *open);
}

}  // namespace app
