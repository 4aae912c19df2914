#pragma once

// The input processor that opens an element's context menu on a right press.

#include <cstdint>

namespace ui2 {

class UIContext;
struct InputState;

// The first element from id up through its parents (256 at most) whose
// context menu is enabled and has entries or a callback that makes them; 0
// when there is none.
uint32_t find_context_menu_owner(UIContext& ctx, uint32_t id);

// On a right press: opens the menu of the nearest owner above the element
// under the pointer at the pointer, after closing the open popups; over an
// element without one, closes the open dismissable popups. False for a press
// behind a modal, with nothing to do, or (when ctrl_presses_pass is set) with
// Ctrl held. True when the press was handled.
bool process_context_menu_request(UIContext& ctx, const InputState& state, bool ctrl_presses_pass);

// Fills the runtime's context-menu hook.
void install_context_menu_hooks();

}  // namespace ui2
