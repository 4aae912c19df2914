#include "ui2/popup/popup_dismissal.hpp"

#include "ui2/components/context_menu.hpp"
#include "ui2/core/component_registry.hpp"
#include "ui2/core/context.hpp"
#include "ui2/popup/modal_stack.hpp"
#include "ui2/popup/popup_manager.hpp"
#include "ui2/runtime/processors.hpp"

namespace ui2 {

namespace {

// The element under the pointer when it went down, kept until the release.
// The step only runs while popups are open: a press it did not see counts
// as made where the pointer is released.
struct PopupPressTarget {
    ElementId element = 0;
    bool seen = false;
};

bool live_dismissable_popup(UIContext& ctx) {
    const auto& entries = ctx.popups().entries();
    for (auto it = entries.rbegin(); it != entries.rend(); ++it) {
        if (!it->dismissable || !ctx.contains(it->popup_id) || !ctx.is_effectively_active(it->popup_id)) continue;
        if (!ModalStack::is_blocked_by_modal(ctx, it->popup_id)) return true;
    }
    return false;
}

// A popup that counts its owner as part of itself stays for a press there.
bool pressed_on_owner(UIContext& ctx, ElementId pressed) {
    if (pressed == 0) return false;
    for (const PopupEntry& e : ctx.popups().entries()) {
        if (!e.owner.has_value() || *e.owner == 0) continue;
        if (*e.owner == pressed || ctx.is_ancestor(*e.owner, pressed)) return true;
    }
    return false;
}

}  // namespace

bool process_popup_dismissal(UIContext& ctx, const InputState& state) {
    PopupPressTarget& target = detail::context_object<PopupPressTarget>(ctx);
    if (state.pointer_pressed) target = {state.hit_element, true};
    const ElementId pressed = target.seen ? target.element : state.hit_element;
    if (state.pointer_released) target = {};

    if (ctx.popups().empty()) return false;
    if (state.escape_pressed) {
        const bool handled = live_dismissable_popup(ctx);
        close_all_popups(ctx);
        return handled;
    }
    if (!state.pointer_released) return false;
    if (any_context_menu_open(ctx)) {
        close_dismissable_popups(ctx);
        return false;
    }
    if (state.release_consumed || pressed_on_owner(ctx, pressed)) return false;
    if (pressed == 0 || !is_in_popup(ctx, pressed)) close_dismissable_popups(ctx);
    return false;
}

void install_popup_dismissal_hook() { runtime::widget_hooks().popup_dismissal = process_popup_dismissal; }

}  // namespace ui2
