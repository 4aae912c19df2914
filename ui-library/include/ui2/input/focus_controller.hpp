#pragma once

// The one door through which keyboard focus changes. The controller holds no
// policy: every request goes to the transition owner with its reason.

#include <cstdint>
#include <functional>
#include <vector>

#include "ui2/core/element.hpp"

namespace ui2 {

class UIContext;

// Why an element gets focus. Every blur is Programmatic.
enum class FocusReason : uint32_t {
    Programmatic = 0,  // application calls
    Pointer = 1,       // a press
    Keyboard = 2,      // Tab navigation
    Restore = 3,       // focus handed back to a remembered element
};

class FocusController {
public:
    // (context, element to focus or 0 to clear, reason)
    using TransitionOwner = std::function<void(UIContext&, ElementId, FocusReason)>;

    // The owner is required (an assertion).
    FocusController(const ElementId& focused, TransitionOwner owner);

    void focus(UIContext& ctx, ElementId id, FocusReason reason);
    void blur(UIContext& ctx);
    ElementId focused_element() const noexcept { return focused_; }

private:
    const ElementId& focused_;
    TransitionOwner owner_;
};

// The elements Tab walks through: live, focusable, not layout-excluded and,
// while a modal is open, not blocked by it; depth first from each root,
// parents before children, at most 64 levels deep.
std::vector<ElementId> tab_order(UIContext& ctx);

}  // namespace ui2
