#include "app/shell/file_tab_bar.hpp"

#include <array>
#include <string>

#include "app/app_state.hpp"
#include "app/bootstrap/icon_registry.hpp"
#include "app/bootstrap/window_main.hpp"
#include "app/canvas/open_tabs.hpp"
#include "ui2/containers/tab_bar.hpp"
#include "ui2/core/context.hpp"
#include "ui2/core/element_builder.hpp"

namespace app {

namespace {

// The path of tab index, empty when the bar and the list disagree.
std::string tab_path(const AppState& app, int index) {
    const std::vector<std::string>& paths = app.open_tabs.paths;
    return index >= 0 && index < static_cast<int>(paths.size()) ? paths[static_cast<std::size_t>(index)]
                                                                : std::string();
}

struct ViewModeButton {
    const char* name;
    const char* icon;
    const char* label;
};
constexpr std::array<ViewModeButton, 3> kViewModeButtons{{
    {"btn_code", "view-code", "Code only"},
    {"btn_code_visual", "view-split", "Code and preview"},
    {"btn_visual", "view-visual", "Preview only"},
}};

}  // namespace

void build_file_tab_bar(ui2::UIContext& ui, std::uint32_t parent, AppState& app) {
    ui2::TabBarConfig config;
    config.close_icons = app.icon_registry;
    config.close_icon = "x";
    AppState* state = &app;
    ui2::UIContext* context = &ui;
    ui2::TabBarCallbacks callbacks;
    callbacks.on_select = [state, context](int index, const std::string&) {
        if (const std::string path = tab_path(*state, index); !path.empty()) {
            bootstrap::open_document(*state, *context, path);
        }
    };
    callbacks.on_close = [state, context](int index, const std::string&) { on_file_tab_closed(*state, *context, index); };
    callbacks.on_close_request = [state](int index, const std::string&) {
        if (std::string path = tab_path(*state, index); !path.empty()) state->open_tabs.pending_close = std::move(path);
    };
    callbacks.on_select_request = [state](int index, const std::string&) {
        if (std::string path = tab_path(*state, index); !path.empty()) state->open_tabs.pending_open = std::move(path);
    };
    app.open_tabs.tab_bar_id = ui2::tab_bar(ui, parent, config, std::move(callbacks), "file_tab_bar").bar;
}

void handle_file_tab_requests(AppState& app, ui2::UIContext& ui) {
    OpenTabs& tabs = app.open_tabs;
    if (std::optional<std::string> close = std::exchange(tabs.pending_close, std::nullopt)) {
        if (string_list_contains(tabs.paths, *close)) close_document_tab(app, ui, *close);
    }
    if (std::optional<std::string> open = std::exchange(tabs.pending_open, std::nullopt)) {
        bootstrap::open_document(app, ui, *open);
    }
}

void build_view_mode_buttons(ui2::UIContext& ui, AppState& app, std::uint32_t parent) {
    ui2::ElementBuilder row;
    row.name("view_mode_toggle").width(ui2::Size::fit()).height(ui2::Size::fit()).layout(ui2::LayoutDirection::Horizontal, 2.0f);
    const std::uint32_t toggle = ui.create(std::move(row), parent);
    for (const ViewModeButton& entry : kViewModeButtons) {
        ui2::ButtonTrait button;
        button.icon_provider = app.icon_registry;
        button.icon_id = static_cast<std::int32_t>(ui2::lookup_icon(app.icon_registry, entry.icon));
        button.icon_size = {16.0f, 16.0f};
        button.enabled = false;  // the window has no source editor to switch to yet
        ui2::ElementBuilder b;
        b.name(entry.name)
            .width(ui2::Size::fixed(28.0f))
            .height(ui2::Size::fixed(28.0f))
            .corner_radius(4.0f)
            .interactable(true)
            .button(std::move(button))
            .tooltip(entry.label);
        ui.create(std::move(b), toggle);
    }
}

}  // namespace app
