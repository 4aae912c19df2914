/*
 * Turns a secondary-button press into an open context menu. The element under the pointer is
 * hit-tested, the nearest element at or above it with a usable menu becomes the owner, and the
 * menu opens at the pointer. With no owner, the press closes dismissable popups instead. The
 * installed hook is how the runtime gets here.
 */
#include "ui2/components/context_menu_trigger.hpp"

#include "ui2/components/context_menu.hpp"
#include "ui2/core/context.hpp"
#include "ui2/popup/modal_stack.hpp"
#include "ui2/popup/popup_manager.hpp"
#include "ui2/runtime/processors.hpp"
#include "ui2/runtime/ui_system_input.hpp"

namespace ui2 {

namespace {

constexpr int kMaxOwnerWalk = 256;

bool has_usable_menu(const UIContext& ctx, ElementId id) {
    const ContextMenuTrait* menu = ctx.try_trait<ContextMenuTrait>(id);
    return menu && menu->enabled && (!menu->items.empty() || menu->items_provider);
}

}  // namespace

uint32_t find_context_menu_owner(UIContext& ctx, uint32_t id) {
    const Element* e = id != 0 ? ctx.find_element(id) : nullptr;
    // The cap ends the walk even if the parent links form a loop; an owner more than 255 levels up
    // is not found.
    for (int examined = 0; e != nullptr && examined < kMaxOwnerWalk; ++examined) {
        if (has_usable_menu(ctx, e->id)) return e->id;
        e = ctx.parent_of(*e);
    }
    return 0;
}

bool process_context_menu_request(UIContext& ctx, const InputState& state, bool ctrl_presses_pass) {
    if (!state.secondary_button_pressed) return false;
    if (state.ctrl_down && ctrl_presses_pass) return false;
    const glm::vec2 at = state.pointer_position;
    const ElementId under = ctx.hit_test(at, false);
    if (ModalStack::is_blocked_by_modal(ctx, under)) return false;
    if (find_context_menu_owner(ctx, under) != 0) {
        close_all_popups(ctx);
        // Closing popups may have changed what lies under the pointer.
        const ElementId owner = find_context_menu_owner(ctx, ctx.hit_test(at, false));
        if (owner != 0) open_context_menu(ctx, owner, at);
        // The press counts as handled even if no owner was left to open, because popups were
        // already closed.
        return true;
    }
    if (!ctx.has_popups()) return false;
    close_dismissable_popups(ctx);
    return true;
}

void install_context_menu_hooks() {
    runtime::widget_hooks().context_menus = [](UIContext& ctx, const InputState& state) {
        return process_context_menu_request(ctx, state, false);
    };
}

}  // namespace ui2
