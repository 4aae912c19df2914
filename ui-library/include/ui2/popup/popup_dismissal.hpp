#pragma once

// Light dismissal of popups: Escape closes them, and a pointer released
// after a press outside every popup closes the dismissable ones that were
// open before the press.

namespace ui2 {

class UIContext;
struct InputState;

// The first built-in input processor's body; true when it took the frame's
// input (Escape closed a live dismissable popup that no modal blocks).
bool process_popup_dismissal(UIContext& ctx, const InputState& state);
// Fills the runtime's popup dismissal hook with the function above.
void install_popup_dismissal_hook();

}  // namespace ui2
