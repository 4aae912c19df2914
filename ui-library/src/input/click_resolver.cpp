/*
 * Turns pointer movement, presses and releases into hover states, drags, clicks and toggle
 * changes. track_hover keeps dispatch.hovered up to date, dispatch_press reads it to choose
 * dispatch.pressed or to start a drag, and dispatch_release ends the drag or completes the click.
 * Hover must therefore be tracked before a press is dispatched. The functions share
 * PointerDispatchContext and mark handled pointers through consume_pointer. Since callbacks may
 * destroy elements or traits, pointers to traits are looked up again after a callback before they
 * are used further.
 */
#include "ui2/input/click_resolver.hpp"

#include <cmath>
#include <utility>
#include <vector>

#include "ui2/core/context.hpp"
#include "ui2/core/log.hpp"
#include "ui2/popup/modal_stack.hpp"
#include "ui2/runtime/ui_system_input.hpp"

namespace ui2 {

namespace {

// Flags that let an element without a role or callbacks still take a press.
constexpr uint32_t kPressableBits =
    TraitBit<TextInputTrait>::mask | TraitBit<DropdownTrait>::mask | TraitBit<KeyHandlerTrait>::mask;

// Callbacks run from a copy: they may rebuild or destroy their own element.
template <class F, class... Args>
void call(const F& callback, Args&&... args) {
    if (!callback) return;
    F copy = callback;
    copy(std::forward<Args>(args)...);
}

void count_click(UIContext& ctx, ElementId id, glm::vec2 at, ClickDetector& clicks) {
    const ButtonTrait* button = ctx.try_trait<ButtonTrait>(id);
    if (button == nullptr) return;
    // The second click of a series runs on_double_click instead of on_click, not in addition to
    // it. If on_double_click is not set, on_click runs again, and it also runs for the third and
    // later clicks.
    if (clicks.count_press(id, at) == 2 && button->on_double_click) {
        call(button->on_double_click);
    } else {
        call(button->on_click);
    }
}

}  // namespace

int32_t ClickDetector::count_press(ElementId id, glm::vec2 at) noexcept {
    // Distance and time are measured from the previous counted press, not from the first of the
    // series, so a series may drift slowly across the element.
    const glm::vec2 d = at - position;
    const bool repeats =
        element == id && elapsed < kRepeatTime && std::sqrt(d.x * d.x + d.y * d.y) <= kRepeatDistance;
    elapsed = 0.0f;
    position = at;
    element = id;
    // A quick series on one element counts 1, 2, 3, 3. A different element, too long a pause or
    // too great a distance starts again at 1.
    count = repeats ? std::min(count + 1, 3) : 1;
    return count;
}

void ConsumedPointers::add(int64_t id) noexcept {
    // A pointer is stored once, so consuming it twice in a frame does no harm. Once kCapacity ids
    // are held, further ones are ignored.
    if (contains(id) || count_ >= kCapacity) return;
    ids_[count_++] = id;
}

bool ConsumedPointers::contains(int64_t id) const noexcept {
    for (std::size_t i = 0; i < count_; ++i) {
        if (ids_[i] == id) return true;
    }
    return false;
}

void ConsumedPointers::clear() noexcept {
    ids_.fill(kNoPointerId);
    count_ = 0;
}

void consume_pointer(PointerDispatchContext& dispatch, InputFrameResult& result, int64_t pointer_id) {
    dispatch.consumed.add(pointer_id);
    result.handled = true;
    result.consumed = true;
}

// ---------------------------------------------------------------- hover

void enter_element(HoverTracker& tracker, UIContext& ctx, ElementId id) {
    if (!ctx.contains(id)) return;
    if (ButtonTrait* button = ctx.try_trait<ButtonTrait>(id); button != nullptr && button->enabled) {
        button->state = ControlState::Hovered;
        call(button->on_hover);
        // on_hover may have destroyed the element or removed its button, so both are checked
        // before the delay is read.
        button = ctx.try_trait<ButtonTrait>(id);
        if (!ctx.contains(id) || button == nullptr) return;
        if (button->on_hover_delay) {
            // A delay of zero or less fires at once. A longer one only starts the timer here;
            // update_hold_timer fires it later, and leaving the element cancels it.
            if (button->hover_delay <= 0.0f) {
                call(button->on_hover_delay);
                if (!ctx.contains(id)) return;
            } else {
                tracker.hold_element_ = id;
                tracker.hold_elapsed_ = 0.0f;
            }
        }
    }
    ToggleTrait* toggle = ctx.try_trait<ToggleTrait>(id);
    // PointerTrait's on_hover runs only when there is no toggle. A disabled toggle still holds it
    // back and keeps its own visual state.
    if (toggle == nullptr) {
        if (const PointerTrait* own = ctx.try_trait<PointerTrait>(id)) call(own->on_hover);
    } else if (toggle->enabled) {
        toggle->visual_state = ControlState::Hovered;
    }
}

void leave_element(UIContext& ctx, ElementId id) {
    if (!ctx.contains(id)) return;
    bool has_role = false;
    if (ButtonTrait* button = ctx.try_trait<ButtonTrait>(id)) {
        has_role = true;
        // on_hover_end runs only if the button was really hovered or pressed, so a button in
        // another state just gets its resting state set.
        if (button->state == ControlState::Hovered || button->state == ControlState::Pressed) {
            call(button->on_hover_end);
            button = ctx.try_trait<ButtonTrait>(id);
            if (!ctx.contains(id)) return;
        }
        if (button != nullptr) button->state = button->enabled ? ControlState::Normal : ControlState::Disabled;
    }
    if (ToggleTrait* toggle = ctx.try_trait<ToggleTrait>(id)) {
        has_role = true;
        toggle->visual_state = toggle->enabled ? ControlState::Normal : ControlState::Disabled;
    }
    // The PointerTrait callback is for elements that are neither button nor toggle.
    if (!has_role) {
        if (const PointerTrait* own = ctx.try_trait<PointerTrait>(id)) call(own->on_hover_end);
    }
}

void HoverTracker::leave(UIContext& ctx, ElementId id) {
    // The timer is stopped before leave_element runs callbacks, so on_hover_delay cannot fire for
    // an element already left.
    if (id == hold_element_) {
        hold_element_ = 0;
        hold_elapsed_ = 0.0f;
    }
    leave_element(ctx, id);
}

void HoverTracker::track_hover(UIContext& ctx, ElementId hit, bool active, PointerDispatchContext& dispatch) {
    ElementId& current = dispatch.hovered;
    if (!active) {
        if (current != 0) {
            // The shared hovered id is cleared before the callbacks run, so they already see the
            // new state.
            const ElementId old = current;
            current = 0;
            leave(ctx, old);
        }
        if (dispatch.handlers.splitter.clear_hover) dispatch.handlers.splitter.clear_hover(ctx);
        return;
    }
    if (hit != current) {
        const ElementId old = current;
        // The new id is stored first, then the old element is left, then the new one entered.
        // Callbacks of both thus see the same dispatch.hovered.
        current = hit;
        if (old != 0) leave(ctx, old);
        if (hit != 0) enter_element(*this, ctx, hit);
        return;
    }
    if (current == 0) return;
    // The pointer is still on the same element. A state that fell back to Normal, as after a
    // release by a pointer other than the mouse, is raised to Hovered without running on_hover
    // again; Pressed is left alone.
    if (ButtonTrait* button = ctx.try_trait<ButtonTrait>(current);
        button != nullptr && button->enabled && button->state == ControlState::Normal) {
        button->state = ControlState::Hovered;
    }
    if (ToggleTrait* toggle = ctx.try_trait<ToggleTrait>(current);
        toggle != nullptr && toggle->enabled && toggle->visual_state == ControlState::Normal) {
        toggle->visual_state = ControlState::Hovered;
    }
}

void HoverTracker::update_hold_timer(UIContext& ctx, float dt) {
    if (hold_element_ == 0) return;
    hold_elapsed_ += dt;
    const ButtonTrait* button = ctx.contains(hold_element_) ? ctx.try_trait<ButtonTrait>(hold_element_) : nullptr;
    // The element, its button or the callback disappeared while waiting, so the timer is dropped.
    if (button == nullptr || !button->on_hover_delay) {
        hold_element_ = 0;
        return;
    }
    if (hold_elapsed_ < button->hover_delay) return;
    // Cleared before the call so that the callback fires once per hover. With a delay of 0.5 and
    // dt = 0.2, the sum reaches 0.2, 0.4 and 0.6, and the third call fires.
    hold_element_ = 0;
    call(button->on_hover_delay);
}

void HoverTracker::release_pressed(UIContext& ctx, PointerDispatchContext& dispatch) {
    const ElementId pressed = dispatch.pressed;
    if (pressed == 0) return;
    // Gives up the press without a click. The field is cleared before leave, whose callbacks may
    // run user code.
    dispatch.pressed = 0;
    leave(ctx, pressed);
    // With the hovered id cleared, the next track_hover over the same element enters it afresh.
    if (dispatch.hovered == pressed) dispatch.hovered = 0;
}

// ---------------------------------------------------------------- toggles

bool activate_toggle(UIContext& ctx, ElementId id) {
    ToggleTrait* toggle = ctx.try_trait<ToggleTrait>(id);
    if (toggle == nullptr || !toggle->enabled) return false;
    if (toggle->kind != ChoiceKind::Radio) {
        toggle->checked = !toggle->checked;
        // The cast passes a temporary instead of a reference into the trait, which the callback
        // may destroy.
        call(toggle->on_change, static_cast<bool>(toggle->checked));
        return true;
    }
    // A checked radio button cannot be unchecked by activating it, and nothing is reported.
    if (toggle->checked) return false;
    if (!toggle->group.empty()) {
        const std::string group = toggle->group;
        // The ids are gathered first and the callbacks run afterwards, because an on_change could
        // add or remove toggles while the storage is being walked. The group name is copied for
        // the same reason.
        std::vector<ElementId> others;
        const SparseTraitStorage<ToggleTrait>& storage = ctx.storage<ToggleTrait>();
        for (std::size_t i = 0; i < storage.size(); ++i) {
            const ToggleTrait& t = storage.dense()[i];
            const Element* owner = ctx.element_at(storage.owners()[i]);
            if (owner != nullptr && owner->id != id && t.checked && t.group == group) others.push_back(owner->id);
        }
        for (ElementId other : others) {
            ToggleTrait* t = ctx.try_trait<ToggleTrait>(other);
            // An earlier callback in this loop may have removed or unchecked this one; it then
            // gets no second report.
            if (t == nullptr || !t->checked) continue;
            t->checked = false;
            call(t->on_change, false);
        }
    }
    // The others are switched off before this one is switched on, so its on_change finds the old
    // choice already cleared. Their callbacks may have removed this toggle, hence the new lookup.
    toggle = ctx.try_trait<ToggleTrait>(id);
    if (toggle == nullptr) return false;
    toggle->checked = true;
    call(toggle->on_change, true);
    return true;
}

// ---------------------------------------------------------------- press and release

namespace {

bool try_start(UIContext& ctx, ElementDragHandler& handler, const DragPress& press) {
    return handler.try_start && handler.try_start(ctx, press);
}

// Step 5 of the press: the hovered element takes it, or not.
bool press_hovered(UIContext& ctx, PointerDispatchContext& dispatch) {
    const ElementId m = dispatch.hovered;
    ToggleTrait* toggle = ctx.try_trait<ToggleTrait>(m);
    ButtonTrait* button = ctx.try_trait<ButtonTrait>(m);
    // An enabled toggle wins over a button on the same element. A disabled toggle without an
    // enabled button refuses the press, even if the element has a PointerTrait.
    if (toggle != nullptr && toggle->enabled) {
        dispatch.pressed = m;
        toggle->visual_state = ControlState::Pressed;
        return true;
    }
    if (button != nullptr && button->enabled) {
        dispatch.pressed = m;
        button->state = ControlState::Pressed;
        return true;
    }
    if (toggle != nullptr) return false;
    const Element* e = ctx.find_element(m);
    const PointerTrait* own = ctx.try_trait<PointerTrait>(m);
    if (own == nullptr && (e->trait_bits & kPressableBits) == 0) return false;
    // Stored before on_press runs, so the callback sees the press as already taken.
    dispatch.pressed = m;
    if (own != nullptr) call(own->on_press);
    return true;
}

}  // namespace

void dispatch_press(UIContext& ctx, ElementId hit, const InputFrameContext& event,
                    PointerDispatchContext& dispatch, InputFrameResult& result,
                    std::span<const ElementId> candidates, bool touch) {
    const DragPress press{hit, event.position, event.pointer_id};
    ElementDragHandlers& h = dispatch.handlers;
    // The order is the priority: the resize edge first, then the scrollbar, the splitter and the
    // move handle. Evaluation stops at the first that starts, so one press begins at most one of
    // these drags.
    const bool started = try_start(ctx, h.resizable, press) || (hit != 0 && try_start(ctx, h.scrollbar, press)) ||
                         try_start(ctx, h.splitter, press) || try_start(ctx, h.move, press);
    if (started) {
        consume_pointer(dispatch, result, event.pointer_id);
        return;
    }
    const ElementId m = dispatch.hovered;
    const bool hovered_exists = m != 0 && ctx.contains(m);
    if (hovered_exists && press_hovered(ctx, dispatch)) {
        consume_pointer(dispatch, result, event.pointer_id);
        return;
    }
    if (m == 0 || hovered_exists) {
        // Touch scrolling comes last, once the hovered element has refused the press or nothing is
        // hovered. If the hovered element no longer exists, no scroll starts. The first candidate
        // alone decides whether a modal blocks it.
        if (touch && !candidates.empty() && !ModalStack::is_blocked_by_modal(ctx, candidates[0]) &&
            dispatch.drag_scroll.start(ctx, candidates, event.position)) {
            consume_pointer(dispatch, result, event.pointer_id);
            return;
        }
    }
    if (result.consumed) return;
    // An open modal swallows presses that nobody took, so they do not reach what lies behind it.
    if (ModalStack::has_open_modal(ctx)) consume_pointer(dispatch, result, event.pointer_id);
}

bool dispatch_release(UIContext& ctx, ElementId hit, const InputFrameContext& event,
                      PointerDispatchContext& dispatch, InputFrameResult& result) {
    ElementDragHandlers& h = dispatch.handlers;
    // At most one drag may be active at a time; the chain below ends only the first one it finds.
    const int active = int(h.resizable.is_active()) + int(h.scrollbar.is_active()) + int(h.splitter.is_active()) +
                       int(h.move.is_active()) + int(dispatch.drag_scroll.is_active());
    if (active > 1) log::assert_fail("dispatch_release: multiple subsystems active simultaneously");
    bool consumed = false;
    const auto end_drag = [&](ElementDragHandler& handler) {
        if (!handler.is_active()) return false;
        if (handler.release) handler.release(ctx, event.pointer_id);
        return true;
    };
    // A handler that is active counts as ended even without a release callback, and the || stops
    // the others from being asked.
    if (end_drag(h.resizable) || end_drag(h.scrollbar) || end_drag(h.splitter) || end_drag(h.move)) {
        consumed = true;
    } else if (dispatch.drag_scroll.is_active()) {
        dispatch.drag_scroll.release(ctx);
        consumed = true;
    }
    if (consumed) consume_pointer(dispatch, result, event.pointer_id);

    const ElementId t = dispatch.pressed;
    if (t == 0) {
        if (ModalStack::has_open_modal(ctx)) {
            consume_pointer(dispatch, result, event.pointer_id);
            consumed = true;
        }
        return consumed;
    }
    const bool mouse = is_mouse_pointer_id(event.pointer_id);
    // It is a click only if the pointer comes up over the element that took the press and that
    // element still exists.
    if (hit == t && ctx.contains(t)) {
        ToggleTrait* toggle = ctx.try_trait<ToggleTrait>(t);
        ButtonTrait* button = ctx.try_trait<ButtonTrait>(t);
        if (toggle != nullptr && toggle->enabled) {
            activate_toggle(ctx, t);
            if (ToggleTrait* now = ctx.try_trait<ToggleTrait>(t)) {
                // A mouse is still over the element after the release, so it goes back to Hovered;
                // other pointers leave no hover behind.
                now->visual_state = mouse ? ControlState::Hovered : ControlState::Normal;
            }
            result.clicked = t;
        } else if (button != nullptr && button->enabled) {
            // State and result are written before count_click, because its callbacks may destroy
            // the button.
            button->state = mouse ? ControlState::Hovered : ControlState::Normal;
            result.clicked = t;
            count_click(ctx, t, event.position, dispatch.clicks);
        } else if (const PointerTrait* own = ctx.try_trait<PointerTrait>(t)) {
            result.clicked = t;
            call(own->on_click);
        }
    } else if (hit != t) {
        // Released elsewhere: the element returns to its resting state and no click is reported.
        leave_element(ctx, t);
    }
    dispatch.pressed = 0;
    // The release belongs to the pressed element even when no click came of it.
    consume_pointer(dispatch, result, event.pointer_id);
    return true;
}

}  // namespace ui2
