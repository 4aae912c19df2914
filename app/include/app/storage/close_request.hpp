#pragma once

namespace ui2 {
class UIContext;
}

namespace app {

struct AppState;

// Whether the window may close now: not while a document operation runs,
// which the status line then says.
bool handle_close_request(AppState& app, ui2::UIContext& ui);

}  // namespace app
