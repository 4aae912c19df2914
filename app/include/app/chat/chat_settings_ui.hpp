#pragma once

// The chat settings window's state and the chat header's buttons.

#include <cstdint>

namespace ui2 {
class UIContext;
}

namespace app {

struct AppState;

class ChatSettingsUI {
public:
    bool open = false;
    std::uint32_t new_chat_button = 0;
    std::uint32_t conversations_button = 0;
    std::uint32_t settings_button = 0;

    // "New chat", "Chats" and the settings button under the parent.
    static void build_button(ChatSettingsUI& settings, AppState& app, ui2::UIContext& ui, std::uint32_t parent);
};

}  // namespace app
