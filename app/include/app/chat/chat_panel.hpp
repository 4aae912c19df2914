#pragma once

// The AI chat panel of the sidebar: a conversation area, the message box,
// and the rows for the user's own API key and the turn diagnostics. This
// build talks to no chat service: sending only records the message.

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace ui2 {
class UIContext;
}
namespace app::auth {
class IAuthProvider;
}
namespace app::icons {
class IconRegistry;
}

namespace app {

struct FontResources;
struct AgentSettings;
class ChatSettingsUI;

// What the panel's controls call; an empty callback does nothing.
struct ChatPanelCallbacks {
    std::function<void(std::string)> send_message;
    std::function<void()> new_chat;
    std::function<void(std::string)> save_own_key;
    std::function<void()> delete_own_key;
    std::function<void(bool)> use_own_key;
};

struct ChatUiState {
    bool show_turn_diagnostics = false;
    std::shared_ptr<ChatSettingsUI> settings_ui;
    ChatPanelCallbacks callbacks;
    std::uint32_t panel = 0;
    std::uint32_t messages = 0;
    std::uint32_t input = 0;
    std::uint32_t send_button = 0;
    // These three start hidden.
    std::uint32_t own_key_row = 0;
    std::uint32_t diagnostics_row = 0;
    std::uint32_t sign_in_notice = 0;
    std::uint32_t own_key_input = 0;
    std::uint32_t own_key_save = 0;
    std::uint32_t own_key_delete = 0;
    std::uint32_t use_own_key_button = 0;
    std::uint32_t account_label = 0;
    std::uint32_t sign_out_button = 0;
    bool use_own_key = false;  // what the own-key toggle shows
    std::vector<std::string> sent;  // messages typed into this placeholder panel
};

// Builds the panel under the parent and records its element ids.
void cu_build_chat_panel(ui2::UIContext& ui, const FontResources& fonts, icons::IconRegistry* icons,
                         ChatUiState& chat, const auth::IAuthProvider* sign_in, ChatPanelCallbacks callbacks,
                         const AgentSettings& agent, bool use_own_key, std::uint32_t parent);
// The signed-in user's label and the "Sign Out" button.
void build_chat_account_controls(ui2::UIContext& ui, const FontResources& fonts, ChatUiState& chat,
                                 const auth::IAuthProvider* sign_in, std::uint32_t parent);
// What the sidebar's title adds after "AI Chat · ": the chosen model, if any.
std::string chat_model_summary(const AgentSettings& agent);

}  // namespace app
