/*
 * Adds the new chat, conversations and settings buttons to a parent element, keeps their ids in
 * the settings object and gives two of them a click action that works on the chat state.
 */
#include "app/chat/chat_settings_ui.hpp"

#include <string>

#include "app/app_state.hpp"
#include "app/bootstrap/icon_registry.hpp"
#include "app/chat/chat_panel.hpp"
#include "app/shell/sidebar.hpp"
#include "ui2/core/context.hpp"
#include "ui2/core/traits.hpp"

namespace app {

void ChatSettingsUI::build_button(ChatSettingsUI& settings, AppState& app, ui2::UIContext& ui, std::uint32_t parent) {
    settings.new_chat_button = build_action_button(ui, app, parent, "chat_new_button", "plus", "New chat");
    settings.conversations_button = build_action_button(ui, app, parent, "chat_conversations_button", "list", "Chats");
    settings.settings_button =
        build_action_button(ui, app, parent, "chat_settings_button", "settings", "AI chat settings");
    ChatUiState& chat = app.chat_ui;
    // The action is attached after the button exists, and skipped if the element has no button
    // trait. The handler holds a reference into app, which must outlive the button, and reads the
    // callback at the click, so one set after this call is still used.
    if (auto* button = ui.try_trait<ui2::ButtonTrait>(settings.new_chat_button)) {
        button->on_click = [&chat] {
            if (chat.callbacks.new_chat) chat.callbacks.new_chat();
        };
    }
    if (auto* button = ui.try_trait<ui2::ButtonTrait>(settings.settings_button)) {
        // The window the chat state holds at the click, not this one: a
        // rebuilt section replaces it.
        button->on_click = [&chat] {
            if (chat.settings_ui) chat.settings_ui->open = true;
        };
    }
}

}  // namespace app
