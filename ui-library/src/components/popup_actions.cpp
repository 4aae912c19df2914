/*
 * Attaches click actions to buttons and switches controls on and off. A popup action is wrapped in
 * a closure that holds ids rather than pointers, checks the button and the popup again at click
 * time, closes the popup and then runs the action. Both kinds of action end up in the on_click of
 * the element's ButtonTrait and replace what was there.
 */
#include "ui2/components/popup_actions.hpp"

#include <utility>

#include "ui2/components/dropdown.hpp"
#include "ui2/core/context.hpp"
#include "ui2/core/input_scope.hpp"
#include "ui2/popup/popup_manager.hpp"

namespace ui2 {

namespace {


bool inside_open_popup(UIContext& ctx, ElementId popup, ElementId item) {
    return is_popup(ctx, popup) && ctx.is_ancestor(popup, item);
}

}  // namespace

bool set_button_action(UIContext& ctx, unsigned element, std::function<void()> action) {
    ButtonTrait* button = ctx.try_trait<ButtonTrait>(element);
    if (!button) return false;
    button->on_click = detail::guard_element_callback(ctx, element, std::move(action));
    return true;
}

bool set_popup_action(UIContext& ctx, unsigned popup, unsigned item, std::function<void()> action) {
    if (!inside_open_popup(ctx, popup, item)) return false;
    UIContext* context = &ctx;
    auto run = [context, popup, item, action = std::move(action)] {
        // Closing the popup destroys this closure: everything it needs is copied first.
        UIContext& c = *context;
        const ElementId popup_id = popup;
        // Looked up again at click time: since the action was set, the button may have been
        // removed or disabled, or the popup closed.
        const ButtonTrait* button = c.try_trait<ButtonTrait>(item);
        if (!button || !button->enabled || !inside_open_popup(c, popup_id, item)) return;
        std::function<void()> copy = action;
        close_popup(c, popup_id);
        // Runs last, with the popup already closed; an empty action just closes it.
        if (copy) copy();
    };
    return set_button_action(ctx, item, std::move(run));
}

// Returns true only if a flag changed or an open dropdown was closed; an unknown element, or one
// without these traits, gives false.
bool set_interactable(UIContext& ctx, unsigned element, bool on) {
    Element* e = ctx.find_element(element);
    if (!e) return false;
    ButtonTrait* button = ctx.try_trait<ButtonTrait>(element);
    ToggleTrait* toggle = ctx.try_trait<ToggleTrait>(element);
    DropdownTrait* dropdown = ctx.try_trait<DropdownTrait>(element);
    if (!button && !toggle && !dropdown) return false;

    bool changed = e->interactable != on;
    e->interactable = on;
    if (button && button->enabled != on) {
        button->enabled = on;
        button->state = on ? ControlState::Normal : ControlState::Disabled;
        changed = true;
    }
    if (toggle && toggle->enabled != on) {
        toggle->enabled = on;
        toggle->visual_state = ControlState::Normal;
        changed = true;
    }
    if (dropdown && dropdown->enabled != on) {
        dropdown->enabled = on;
        dropdown->hovered = false;
        changed = true;
    }
    if (changed) ctx.mark_dirty(element, Dirty::Layout);
    // Tested even when the flags were already off, so a repeated switch-off still closes an open
    // list.
    if (!on && dropdown && dropdown_open(ctx, element)) {
        close_dropdown(ctx, element);
        changed = true;
    }
    return changed;
}

}  // namespace ui2
