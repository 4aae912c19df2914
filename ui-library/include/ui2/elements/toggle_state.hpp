#pragma once

// Programmatic checking of toggles, keeping radio groups exclusive.

#include "ui2/core/element.hpp"

namespace ui2 {

class UIContext;

// Sets the toggle's state and calls its change callback; checking a grouped
// radio first unchecks the checked radios of its group that are effectively
// active. False when nothing changed, the element has no toggle, or the
// element disappeared while its group was being unchecked.
bool set_toggle_checked(UIContext& ctx, ElementId id, bool checked);

}  // namespace ui2
