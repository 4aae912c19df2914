#pragma once

// The sidebar's AI section: the chat panel, the account controls and the
// chat header's buttons, with the own-key controls going to the web
// user-settings client.

#include <cstdint>

namespace ui2 {
class UIContext;
}

namespace app {

struct AppState;
struct ChatPanelCallbacks;

// The three own-key actions; each does nothing without a client.
ChatPanelCallbacks make_own_key_callbacks(AppState& app);
void build_chat_section(ui2::UIContext& ui, AppState& app, std::uint32_t panel_parent, std::uint32_t header_row);

}  // namespace app
