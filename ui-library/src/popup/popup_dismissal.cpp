#include "ui2/popup/popup_dismissal.hpp"

#include <algorithm>
#include <vector>

#include "ui2/components/context_menu.hpp"
#include "ui2/core/component_registry.hpp"
#include "ui2/core/context.hpp"
#include "ui2/popup/modal_stack.hpp"
#include "ui2/popup/popup_manager.hpp"
#include "ui2/runtime/processors.hpp"

namespace ui2 {

namespace {

// What the step remembers between frames. A click dismisses only the popups
// that were open before it began: one that the click itself opened (a
// button's action, in the same frame) stays. The step runs only while popups
// are open, so a press it did not see counts as made where the pointer is
// released, against the popups open when the step last ran.
struct PopupDismissalState {
    std::vector<ElementId> open_last_time;
    ElementId pressed = 0;
    std::vector<ElementId> open_at_press;
    bool press_seen = false;
};

std::vector<ElementId> open_popups(UIContext& ctx) {
    std::vector<ElementId> ids;
    for (const PopupEntry& e : ctx.popups().entries()) ids.push_back(e.popup_id);
    return ids;
}

std::vector<ElementId> still_open(const std::vector<ElementId>& now, const std::vector<ElementId>& earlier) {
    std::vector<ElementId> out;
    for (ElementId id : now) {
        if (std::find(earlier.begin(), earlier.end(), id) != earlier.end()) out.push_back(id);
    }
    return out;
}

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

// The dismissable popups among those, newest first.
void close_dismissable_among(UIContext& ctx, const std::vector<ElementId>& candidates) {
    std::vector<ElementId> doomed;
    const auto& entries = ctx.popups().entries();
    for (auto it = entries.rbegin(); it != entries.rend(); ++it) {
        if (!it->dismissable) continue;
        if (std::find(candidates.begin(), candidates.end(), it->popup_id) != candidates.end()) {
            doomed.push_back(it->popup_id);
        }
    }
    for (ElementId id : doomed) close_popup(ctx, id);
}

bool dismiss(UIContext& ctx, const InputState& state, PopupDismissalState& s, const std::vector<ElementId>& earlier) {
    if (state.pointer_pressed) {
        s.pressed = state.hit_element;
        s.open_at_press = still_open(open_popups(ctx), earlier);
        s.press_seen = true;
    }
    if (ctx.popups().empty()) return false;
    if (state.escape_pressed) {
        const bool handled = live_dismissable_popup(ctx);
        close_all_popups(ctx);
        return handled;
    }
    if (!state.pointer_released) return false;
    const ElementId pressed = s.press_seen ? s.pressed : state.hit_element;
    const std::vector<ElementId> before = s.press_seen ? s.open_at_press : still_open(open_popups(ctx), earlier);
    s.press_seen = false;
    s.open_at_press.clear();
    if (any_context_menu_open(ctx)) {
        close_dismissable_among(ctx, before);
        return false;
    }
    if (state.release_consumed || pressed_on_owner(ctx, pressed)) return false;
    if (pressed == 0 || !is_in_popup(ctx, pressed)) close_dismissable_among(ctx, before);
    return false;
}

}  // namespace

bool process_popup_dismissal(UIContext& ctx, const InputState& state) {
    PopupDismissalState& s = detail::context_object<PopupDismissalState>(ctx);
    const std::vector<ElementId> earlier = std::move(s.open_last_time);
    const bool handled = dismiss(ctx, state, s, earlier);
    detail::context_object<PopupDismissalState>(ctx).open_last_time = open_popups(ctx);
    return handled;
}

void install_popup_dismissal_hook() { runtime::widget_hooks().popup_dismissal = process_popup_dismissal; }

}  // namespace ui2
