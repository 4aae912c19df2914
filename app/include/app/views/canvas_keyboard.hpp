#pragma once

// The canvas's keyboard commands: selection and deletion, locking, zoom,
// grid and snap, saving, closing, view history, the gantt row toggle, inline
// editing, and undo and redo.

#include <cstdint>
#include <string>
#include <string_view>

#include "app/app_state.hpp"

namespace ui2 {
class UIContext;
class UIInput;
}  // namespace ui2
namespace ui2::input {
class IUIInputSource;
}

namespace app {

// Modifier bits as the input records them at a key press.
enum class KeyModifier : std::uint8_t { none = 0, ctrl = 1, shift = 2, alt = 4 };

constexpr std::uint8_t operator|(KeyModifier a, KeyModifier b) noexcept {
    return static_cast<std::uint8_t>(static_cast<std::uint8_t>(a) | static_cast<std::uint8_t>(b));
}

// The key went down (or repeated) this frame with every required modifier
// and none of the excluded ones held at that press.
bool shortcut_pressed(const ui2::input::IUIInputSource& input, std::uint16_t key, std::uint8_t required,
                      std::uint8_t excluded);

// The last component of the path; "untitled.mmd" for an empty path.
std::string suggested_save_file_name(std::string_view path);
bool lock_shortcut_pressed(bool canvas_focus, const ui2::input::IUIInputSource& input);

// A text input has the keyboard focus.
bool text_input_has_focus(const ui2::UIContext& ui, const ui2::UIInput& ui_input);

void handle_canvas_keyboard(AppState& app, ui2::UIContext& ui, const ui2::input::IUIInputSource& input,
                            ui2::UIInput& ui_input);
// The command table, unless the inline editor is open.
void dispatch_canvas_shortcuts(AppState& app, ui2::UIContext& ui, const ui2::input::IUIInputSource& input,
                               ui2::UIInput& ui_input);
void run_canvas_shortcuts(AppState& app, ui2::UIContext& ui, const ui2::input::IUIInputSource& input,
                          ui2::UIInput& ui_input);
void handle_undo_redo_keys(AppState& app, ui2::UIContext& ui, const ui2::input::IUIInputSource& input,
                           ui2::UIInput& ui_input);

}  // namespace app
