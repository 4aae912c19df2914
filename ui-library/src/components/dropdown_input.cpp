/*
 * Turns pointer and key input into dropdown and list box actions, and moves keyboard focus into an
 * open dropdown popup and back out again. install_dropdown_input_hooks hands the handlers to the
 * runtime's widget hooks. The pointer and key handlers act on the input they are given, while
 * update_dropdown_focus keeps a DropdownFocus record in the context between calls; its popup field
 * is 0 while no popup is tracked. A popup or list box behind a modal gets neither focus nor keys.
 */
#include "ui2/components/dropdown_input.hpp"

#include "ui2/components/dropdown.hpp"
#include "ui2/core/component_registry.hpp"
#include "ui2/core/context.hpp"
#include "ui2/input/text_edit_handler.hpp"
#include "ui2/popup/modal_stack.hpp"
#include "ui2/popup/popup_manager.hpp"
#include "ui2/runtime/processors.hpp"
#include "ui2/runtime/ui_system_input.hpp"

namespace ui2::dropdown_input {

namespace {

// Shown, and neither behind a modal nor outside the topmost popup.
bool reachable(UIContext& ctx, ElementId id) {
    return id != 0 && ctx.is_effectively_active(id) && !ModalStack::is_blocked_by_modal(ctx, id) &&
           !is_outside_top_popup(ctx, id);
}

// A popup counts as covered when a modal blocks it or the dropdown it hangs
// from.
bool covered_by_modal(UIContext& ctx, ElementId popup, ElementId owner) {
    return ModalStack::is_blocked_by_modal(ctx, popup) || ModalStack::is_blocked_by_modal(ctx, owner);
}

// Accepts Return, keypad Enter or Space pressed without modifiers, so Ctrl+Space does not toggle a
// dropdown. Each key is tested with its own modifiers: a modified Return does not hide a plain
// Space in the same frame.
bool activation_pressed(const input::IUIInputSource& source) {
    for (uint16_t key : {input::Key::Return, input::Key::KeypadEnter, input::Key::Space}) {
        if (source.key_pressed(key) && source.key_event_modifiers(key) == 0) return true;
    }
    return false;
}

// Takes the topmost dropdown popup that no modal covers and moves focus into
// it.
void take_focus(UIContext& ctx, UIInput& input, DropdownFocus& focus) {
    const std::vector<PopupEntry>& entries = ctx.popups().entries();
    // The topmost popup is at the end. Testing i before the decrement keeps the unsigned index in
    // range, with no entries too.
    for (size_t i = entries.size(); i-- > 0;) {
        const uint32_t popup = entries[i].popup_id;
        const uint32_t owner = entries[i].anchor_id;
        if (covered_by_modal(ctx, popup, owner)) continue;
        const DropdownPopupInfo* info = find_component<DropdownPopupInfo>(ctx, owner);
        // Skips popups whose anchor is no dropdown, and entries that are not the popup its owner
        // names at present.
        if (!info || info->list_box == 0 || info->popup != popup) continue;
        const uint32_t search = list_box_search_input(ctx, info->list_box);
        focus.popup = popup;
        focus.owner = owner;
        focus.focus_target = search != 0 ? search : info->list_box;
        focus.prev_focus = input.focused_element();
        const TextInputTrait* text = ctx.try_trait<TextInputTrait>(focus.prev_focus);
        // Stamp and selection are noted before the focus call below can change the edit state.
        // give_back compares the stamp to tell whether the saved offsets still fit the text.
        focus.prev_text_stamp = text ? text->text_stamp : 0;
        const TextEditHandler& edit = input.text_edit_handler();
        const bool editing = focus.prev_focus != 0 && edit.element == focus.prev_focus;
        focus.prev_selection_anchor = editing ? edit.anchor : 0;
        focus.prev_selection_caret = editing ? edit.caret : 0;
        input.focus(ctx, focus.focus_target, FocusReason::Programmatic);
        return;
    }
}

// Hands focus back to where it was, unless it went elsewhere meanwhile.
void give_back(UIContext& ctx, UIInput& input, DropdownFocus& focus) {
    // Copied and cleared first, so the record already reads as empty while the focus calls below
    // run.
    const DropdownFocus was = focus;
    focus = DropdownFocus{};
    const ElementId now = input.focused_element();
    // Focus on a live element other than the target was moved there meanwhile and stays. If the
    // focused element is gone, for instance destroyed with the popup, the old focus comes back.
    if (now != was.focus_target && ctx.contains(now)) return;
    const ElementId prev = was.prev_focus;
    if (prev == 0 || !ctx.is_effectively_active(prev) || ModalStack::is_blocked_by_modal(ctx, prev)) return;
    input.focus(ctx, prev, FocusReason::Restore);
    const TextInputTrait* text = ctx.try_trait<TextInputTrait>(prev);
    // With an unchanged stamp a selection from 2 to 5 comes back as 2 to 5. If the text has
    // changed, the offsets may lie outside it, so the plain focus above has to do.
    if (text && text->text_stamp == was.prev_text_stamp) {
        input.focus_text(ctx, prev, was.prev_selection_anchor, was.prev_selection_caret);
    }
}

}  // namespace

void update_dropdown_pointer(UIContext& ctx, const InputState& state) {
    const ElementId hit = state.hit_element;
    if (hit != state.previous_hit_element) {
        if (state.previous_hit_element != 0) clear_dropdown_hovered(ctx, state.previous_hit_element);
        if (hit == 0) return;
        set_dropdown_hovered(ctx, hit);
    }
    // Stands outside the hover test, so a second press with the pointer unmoved toggles the
    // dropdown again.
    if (state.pointer_pressed && hit != 0 && ctx.has_trait<DropdownTrait>(hit)) toggle_dropdown(ctx, hit);
}

bool handle_dropdown_keys(UIContext& ctx, const InputState& state, const input::IUIInputSource& source) {
    if (!activation_pressed(source)) return false;
    const ElementId focused = state.focused_element;
    if (!reachable(ctx, focused)) return false;
    return toggle_dropdown(ctx, focused);
}

bool handle_list_box_keys(UIContext& ctx, const InputState& state, const input::IUIInputSource& source) {
    const bool up = source.key_pressed(input::Key::Up);
    const bool down = source.key_pressed(input::Key::Down);
    const bool enter = source.key_pressed(input::Key::Return) || source.key_pressed(input::Key::KeypadEnter);
    if (!up && !down && !enter) return false;
    if (list_box_count(ctx) == 0) return false;
    const ElementId focused = state.focused_element;
    bool handled = false;
    // A snapshot of ids: activating a row may create or destroy list boxes.
    for_each_component<ListBoxInfo>(ctx, [&](uint32_t list, const ListBoxInfo& info) {
        if (ModalStack::is_blocked_by_modal(ctx, list) || is_outside_top_popup(ctx, list)) return;
        // A list box takes keys when it or its search field has the focus. info is read here,
        // before the calls below can destroy the list box.
        if (focused == 0 || (focused != list && focused != info.search_input)) return;
        // Moves come before activation: with Down and Enter in one frame, Enter acts on the
        // selection as Down left it.
        if (up) list_box_move_selection(ctx, list, -1);
        if (down) list_box_move_selection(ctx, list, 1);
        if (enter) list_box_activate_selected(ctx, list);
        handled = true;
    });
    return handled;
}

void update_dropdown_focus(UIContext& ctx, UIInput& input) {
    DropdownFocus& focus = detail::context_object<DropdownFocus>(ctx);
    if (focus.popup == 0) {
        take_focus(ctx, input, focus);
        return;
    }
    if (ctx.contains(focus.popup) && !covered_by_modal(ctx, focus.popup, focus.owner)) {
        const ElementId now = input.focused_element();
        // Focus that is still inside the popup, or on an element that no longer exists, leaves the
        // popup open.
        if (!ctx.contains(now) || now == focus.popup || ctx.is_ancestor(focus.popup, now)) return;
        close_dropdown(ctx, focus.owner);  // focus moved out of the popup
    }
    // Closing may have run callbacks that created or dropped per-type objects.
    DropdownFocus& again = detail::context_object<DropdownFocus>(ctx);
    // If focus had moved out, give_back leaves it where it went; if the popup vanished or was
    // covered, it restores the old one. take_focus then looks for another open dropdown in the
    // same call.
    give_back(ctx, input, again);
    take_focus(ctx, input, again);
}

// May return null, so callers must check before reading the record.
const DropdownFocus* find_dropdown_focus(const UIContext& ctx) {
    return detail::find_context_object<DropdownFocus>(ctx);
}

}  // namespace ui2::dropdown_input

namespace ui2 {

void install_dropdown_input_hooks() {
    runtime::WidgetHooks& hooks = runtime::widget_hooks();
    // The pointer is handled before the keys. The result reports the keys alone: a press that
    // toggles a dropdown does not count as a handled key.
    hooks.dropdowns = [](UIContext& ctx, const InputState& state, const input::IUIInputSource& source) {
        dropdown_input::update_dropdown_pointer(ctx, state);
        return dropdown_input::handle_dropdown_keys(ctx, state, source);
    };
    hooks.list_boxes = dropdown_input::handle_list_box_keys;
    hooks.refresh_dropdown_focus = dropdown_input::update_dropdown_focus;
}

}  // namespace ui2
