#pragma once

// The canvas takes pointer and keys through three input processors the
// window registers once: one that drops every gesture when input is reset
// (focus loss), one for the pointer, one for the keyboard commands.

#include <functional>

#include "app/app_state.hpp"

namespace ui2 {
class UIContext;
class UIInput;
struct InputState;
}  // namespace ui2
namespace ui2::input {
class Input;
class IUIInputPlatform;
}  // namespace ui2::input
namespace ui2::runtime {
class UISystem;
}

namespace app {

inline constexpr int kInteractionResetPriority = 50;
inline constexpr int kCanvasPointerPriority = 110;
inline constexpr int kCanvasShortcutPriority = 145;

// What a press does to the canvas's keyboard focus.
enum class CanvasFocusAction : int { clear = 0, keep = 1, take = 2 };

CanvasFocusAction canvas_focus_action(bool pressed_inside, bool focus_in_overlay) noexcept;

// Runs one canvas step. A logic error or a valueless variant met there is
// logged and answers false; anything else passes through.
bool run_canvas_step(const std::function<void()>& step);

// Each returns whether it consumed the input. A behaviour that meets a
// state it cannot read (a logic error, a valueless variant) is logged and
// the frame's canvas steps end there.
bool run_interaction_reset(AppState& app, const ui2::InputState& state, const ui2::input::Input& input);
bool run_canvas_pointer_processor(AppState& app, ui2::UIContext& ui, ui2::UIInput& ui_input,
                                  const ui2::InputState& state, const ui2::input::Input& input,
                                  ui2::input::IUIInputPlatform* platform);
bool run_canvas_shortcut_processor(AppState& app, ui2::UIContext& ui, ui2::UIInput& ui_input,
                                   const ui2::input::Input& input);

void register_canvas_input_processors(AppState& app, ui2::runtime::UISystem& system,
                                      ui2::input::IUIInputPlatform* platform);

}  // namespace app
