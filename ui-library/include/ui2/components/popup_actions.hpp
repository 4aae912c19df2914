#pragma once

// Actions installed on elements after they were built: guarded button
// actions, popup rows that close their popup before they act, and switching
// a control between usable and unusable.

#include <functional>

namespace ui2 {

class UIContext;

// Replaces the click action of the element's button, behind the element's
// input gate; false (the action dropped) when it has no button.
bool set_button_action(UIContext& ctx, unsigned element, std::function<void()> action);

// Gives a button row inside an open popup an action that closes the popup
// first and then runs; false (the action dropped) when the popup is not open,
// the item is not inside it or has no button. At run time the action does
// nothing unless the button is still enabled and inside the still open popup.
bool set_popup_action(UIContext& ctx, unsigned popup, unsigned item, std::function<void()> action);

// Makes an element with a button, toggle or dropdown role usable or not,
// keeping the role's enabled flag in step and dropping its hover state;
// disabling a dropdown closes its open popup. True when anything changed;
// false for an element without one of those roles, which is left as it is.
bool set_interactable(UIContext& ctx, unsigned element, bool interactable);

}  // namespace ui2
