#include "app/shell/chat_section.hpp"

#include <memory>
#include <string>

#include "app/app_state.hpp"
#include "app/chat/chat_panel.hpp"
#include "app/chat/chat_settings_ui.hpp"
#include "ui2/core/context.hpp"

namespace app {

ChatPanelCallbacks make_own_key_callbacks(AppState& app) {
    ChatPanelCallbacks callbacks;
    callbacks.save_own_key = [&app](std::string key) {
        if (app.web_user_settings && !key.empty()) app.web_user_settings->save_openai_key(key);
    };
    callbacks.delete_own_key = [&app] {
        if (app.web_user_settings) app.web_user_settings->delete_openai_key();
    };
    callbacks.use_own_key = [&app](bool use) {
        if (app.web_user_settings) app.web_user_settings->set_use_own_key(use);
    };
    return callbacks;
}

void build_chat_section(ui2::UIContext& ui, AppState& app, std::uint32_t panel_parent, std::uint32_t header_row) {
    ChatUiState& chat = app.chat_ui;
    chat.show_turn_diagnostics = app.settings.agent.show_turn_diagnostics;
    cu_build_chat_panel(ui, app.font_resources, app.icon_registry, chat, app.auth_provider.get(),
                        make_own_key_callbacks(app), app.settings.agent, app.settings.use_own_key, panel_parent);
    build_chat_account_controls(ui, app.font_resources, chat, app.auth_provider.get(), header_row);
    chat.settings_ui = std::make_shared<ChatSettingsUI>();
    ChatSettingsUI::build_button(*chat.settings_ui, app, ui, header_row);
    for (const std::uint32_t hidden : {chat.own_key_row, chat.diagnostics_row, chat.sign_in_notice}) {
        if (hidden != 0 && ui.contains(hidden)) ui.set_active(hidden, false);
    }
}

}  // namespace app
