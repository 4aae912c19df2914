#pragma once

// The built-in input of dropdowns and list boxes: hover flags and
// click-to-toggle, Return, keypad Enter or Space on a focused dropdown, Up,
// Down and Return on a focused list box or its search field, and keyboard
// focus handed into an open dropdown popup and back when it closes.

#include <cstdint>

namespace ui2 {

class UIContext;
class UIInput;
struct InputState;

namespace input {
class IUIInputSource;
}

namespace dropdown_input {

// The dropdown popup that holds keyboard focus, one per context; popup 0
// while none is tracked.
struct DropdownFocus {
    uint32_t popup = 0;
    uint32_t owner = 0;         // the dropdown element of the popup
    uint32_t focus_target = 0;  // the popup's search field, else its list box
    uint32_t prev_focus = 0;    // focused before the popup took focus
    uint64_t prev_text_stamp = 0;  // of prev_focus's text input then
    int32_t prev_selection_anchor = 0;
    int32_t prev_selection_caret = 0;
};

// Moves the hover flag with the element under the pointer and toggles the
// dropdown a press lands on. Never consumes the input.
void update_dropdown_pointer(UIContext& ctx, const InputState& state);
// Return, keypad Enter or Space without modifiers toggles the focused
// dropdown when it is shown and reachable; true when it did.
bool handle_dropdown_keys(UIContext& ctx, const InputState& state, const input::IUIInputSource& source);
// Up and Down move the highlight, Return or keypad Enter activates it, of the
// list box that holds focus itself or in its search field; true when one did.
bool handle_list_box_keys(UIContext& ctx, const InputState& state, const input::IUIInputSource& source);
// Gives keyboard focus to a dropdown popup that opened, and back (with the
// text selection while the text is the same) once it is gone, covered by a
// modal or left; leaving it closes it.
void update_dropdown_focus(UIContext& ctx, UIInput& input);

// The context's record, or null before the first focus update.
const DropdownFocus* find_dropdown_focus(const UIContext& ctx);

}  // namespace dropdown_input

// Fills the runtime's dropdown, list-box and dropdown-focus hooks.
void install_dropdown_input_hooks();

}  // namespace ui2
