/*
 * Turns a frame of pointer, key and wheel input into hover, presses, drags, scrolling, text
 * selection, focus and cursor changes on the element tree. An update picks one pointer, hit tests
 * it through a cache, and lets open modals and the press guard mask it. Press, gesture, drag and
 * release dispatch follow, then the keyboard stage, the cursor, the wheel, layout and the
 * published state. The stages share hover, pressed, hit and the active pointer, and many of them
 * run callbacks that may destroy elements, so ids are stored and checked again before use. Focus
 * requests go through one loop that copes with callbacks asking for focus themselves.
 */
#include <algorithm>
#include <array>
#include <cmath>
#include <utility>
#include <vector>

#include "ui2/core/context.hpp"
#include "ui2/core/log.hpp"
#include "ui2/elements/scroll_offsets.hpp"
#include "ui2/input/caret_layout_cache.hpp"
#include "ui2/input/click_resolver.hpp"
#include "ui2/input/drag_handlers.hpp"
#include "ui2/input/gestures.hpp"
#include "ui2/input/text_edit_handler.hpp"
#include "ui2/input/text_history.hpp"
#include "ui2/input/text_selection_bookmark.hpp"
#include "ui2/input/text_selection_handler.hpp"
#include "ui2/input/wheel_scroll.hpp"
#include "ui2/popup/modal_stack.hpp"
#include "ui2/runtime/shortcuts.hpp"
#include "ui2/runtime/ui_system_input.hpp"

namespace ui2 {

namespace {

using input::CursorKind;

constexpr uint16_t kTab = input::Key::Tab;
constexpr uint8_t kModCtrl = 1, kModShift = 2, kModAlt = 4;
// Margin passed when a newly focused text input is scrolled into view.
constexpr float kRevealMargin = 16.0f;
// Bounds the walks up the tree, so a loop in the parent links cannot hang a frame.
constexpr int kMaxAncestors = 4096;

// Existing is not enough to hold focus or receive keys: the element must also be effectively
// active.
bool live(UIContext& ctx, ElementId id) { return id != 0 && ctx.contains(id) && ctx.is_effectively_active(id); }

bool has_bit(const Element& e, uint32_t mask) { return (e.trait_bits & mask) != 0; }

// In the element tree: a root, or below one through its parents. Hidden
// elements count.
bool reachable(UIContext& ctx, const Element& element) {
    const Element* e = &element;
    for (int steps = 0; steps < kMaxAncestors; ++steps) {
        const Element* parent = ctx.parent_of(*e);
        // Having no parent does not make an element a root, since a detached one has none either;
        // the root list decides.
        if (parent == nullptr) {
            const std::vector<ElementId>& roots = ctx.roots();
            return std::find(roots.begin(), roots.end(), e->id) != roots.end();
        }
        e = parent;
    }
    return false;
}

// Mouse buttons 1 to 4: the ones the press guard keeps apart from the pointer.
bool any_side_button_pressed(const input::IUIInputSource& source) {
    for (uint8_t b = 1; b <= 4; ++b) {
        if (source.mouse_pressed(b)) return true;
    }
    return false;
}

// A press made while a modal was up never reaches what lies under the modal
// after it closes, its release included.
struct PressGuard {
    // The pointer whose press is held back, kNoPointerId for none.
    int64_t pointer = kNoPointerId;
    uint8_t buttons = 0;  // bit n: mouse button n (1 to 4) went down under a modal

    // Runs in each frame with an open modal and records afresh what is down, so a button let go
    // while the modal is up is forgotten. Buttons 1 and 3 down give bits 2 and 8, so 10. The
    // result is true whatever is down.
    bool with_modal(const input::IUIInputSource& source, int64_t active, bool down) {
        pointer = down ? active : kNoPointerId;
        buttons = 0;
        for (uint8_t b = 1; b <= 4; ++b) {
            if (source.mouse_down(b)) buttons |= static_cast<uint8_t>(1u << b);
        }
        return true;
    }
    // Tells whether this frame still belongs to a press made under a modal that has since closed.
    // The held frames and the release frame return true, and the release drops the record, so the
    // frame after it is free again.
    bool without_modal(const input::IUIInputSource& source, int64_t active, bool pressed, bool down) {
        bool holds = false;
        if (pointer != kNoPointerId) {
            if (pointer == active && !pressed) {
                holds = true;
                if (!down) pointer = kNoPointerId;
            } else {
                // A fresh press or another pointer is not the press that was guarded, so the guard
                // ends at once.
                pointer = kNoPointerId;
            }
        }
        for (uint8_t b = 1; b <= 4; ++b) {
            const uint8_t bit = static_cast<uint8_t>(1u << b);
            if ((buttons & bit) == 0) continue;
            // The button came up and went down again since the last frame: this is a new press and
            // gets through.
            if (source.mouse_pressed(b)) {
                buttons &= static_cast<uint8_t>(~bit);
            } else if (source.mouse_down(b)) {
                holds = true;
            } else {
                // The release still counts as held, or whatever lies under the closed modal would
                // see a release without its press.
                buttons &= static_cast<uint8_t>(~bit);
                holds = true;
            }
        }
        return holds;
    }
    void clear() noexcept { *this = PressGuard{}; }
};

// Puts a handler of type H in the slot, with hooks that act while the slot
// still holds that handler (a caller may put another drag in its place).
template <class H>
H& fill_slot(ElementDragHandler& slot) {
    auto owned = std::make_unique<H>();
    // Moving the unique_ptr does not move the handler, so this reference and the pointers the
    // hooks capture stay valid.
    H& handler = *owned;
    // Resets the slot first, so no hook of an earlier handler stays bound next to the new one.
    slot = ElementDragHandler{};
    slot.drag = std::move(owned);
    return handler;
}

template <class H>
H* held(ElementDragHandler* slot, H* handler) {
    // Compares addresses without reading through the handler pointer, which may dangle once
    // another drag has replaced it in the slot.
    return slot->drag.get() == handler ? handler : nullptr;
}

// Where a press on the element may start a move: at the handle that holds
// it through passive elements only (a press on a handle's title text drags
// the handle, one on a button in it stays the button's), else at itself.
ElementId move_scope_of(UIContext& ctx, ElementId hit) {
    const Element* e = hit != 0 ? ctx.find_element(hit) : nullptr;
    for (int steps = 0; e != nullptr && steps < kMaxAncestors; ++steps, e = ctx.parent_of(*e)) {
        if (ctx.has_trait<MoveHandleTrait>(e->id)) return e->id;
        // An interactable element between the press and the handle ends the search, so the handle
        // above it is not picked.
        if (e->interactable) break;
    }
    return hit;
}

// The four element drag handlers in their slots, their hooks bound.
void install_element_drag_handlers(ElementDragHandlers& h) {
    {
        // The hooks capture the slot's address, so the ElementDragHandlers object must not move
        // once this has run.
        ElementDragHandler* slot = &h.resizable;
        ResizableInputHandler* r = &fill_slot<ResizableInputHandler>(*slot);
        slot->try_start = [slot, r](UIContext& ctx, const DragPress& p) {
            ResizableInputHandler* d = held(slot, r);
            return d != nullptr && d->try_begin(ctx, p.position, p.pointer_id);
        };
        slot->release = [slot, r](UIContext& ctx, int64_t pointer) {
            if (ResizableInputHandler* d = held(slot, r)) d->release(ctx, pointer);
        };
        slot->cancel = [slot, r](UIContext& ctx) {
            // A cancel comes without a pointer id, so the handler's own one is handed back to its
            // release.
            if (ResizableInputHandler* d = held(slot, r)) d->release(ctx, d->pointer());
        };
        slot->drop_missing = [slot, r](UIContext& ctx) {
            if (ResizableInputHandler* d = held(slot, r)) d->drop_if_stale(ctx);
        };
        slot->update_hover = [slot, r](UIContext& ctx, glm::vec2 position) {
            ResizableInputHandler* d = held(slot, r);
            if (d == nullptr) return false;
            d->update_hover(ctx, position);
            return d->is_hovering();
        };
        // Empty when the hit element is not an active resizable; resolve_cursor then tries its
        // next source.
        slot->hit_cursor = [slot, r](UIContext& ctx, ElementId hit) -> std::optional<CursorKind> {
            ResizableInputHandler* d = held(slot, r);
            const ResizableTrait* t = ctx.try_trait<ResizableTrait>(hit);
            if (d == nullptr || t == nullptr || !t->active) return std::nullopt;
            return d->cursor();
        };
    }
    {
        ElementDragHandler* slot = &h.splitter;
        SplitterInputHandler* s = &fill_slot<SplitterInputHandler>(*slot);
        slot->try_start = [slot, s](UIContext& ctx, const DragPress& p) {
            SplitterInputHandler* d = held(slot, s);
            // Starts from the grip stored by the last hover update and not from the pressed
            // element, so update_hover must run before the press is dispatched, as it does in
            // update.
            return d != nullptr && d->try_begin(ctx, d->hover(), p.position);
        };
        slot->release = [slot, s](UIContext& ctx, int64_t) {
            if (SplitterInputHandler* d = held(slot, s)) d->release(ctx);
        };
        slot->cancel = [slot, s](UIContext& ctx) {
            if (SplitterInputHandler* d = held(slot, s)) d->release(ctx);
        };
        slot->drop_missing = [slot, s](UIContext& ctx) {
            if (SplitterInputHandler* d = held(slot, s)) d->drop_if_stale(ctx);
        };
        slot->update_hover = [slot, s](UIContext& ctx, glm::vec2 position) {
            SplitterInputHandler* d = held(slot, s);
            return d != nullptr && d->update_hover(ctx, position).container != 0;
        };
        slot->clear_hover = [slot, s](UIContext& ctx) {
            if (SplitterInputHandler* d = held(slot, s)) d->clear_hover(ctx);
        };
    }
    {
        ElementDragHandler* slot = &h.scrollbar;
        ScrollbarInputHandler* b = &fill_slot<ScrollbarInputHandler>(*slot);
        slot->try_start = [slot, b](UIContext& ctx, const DragPress& p) {
            ScrollbarInputHandler* d = held(slot, b);
            return d != nullptr && d->try_begin(ctx, p.hit, p.position, p.pointer_id);
        };
        slot->release = [slot, b](UIContext&, int64_t pointer) {
            if (ScrollbarInputHandler* d = held(slot, b)) d->release(pointer);
        };
        slot->cancel = [slot, b](UIContext&) {
            if (ScrollbarInputHandler* d = held(slot, b)) d->release(d->pointer());
        };
        slot->drop_missing = [slot, b](UIContext& ctx) {
            if (ScrollbarInputHandler* d = held(slot, b)) d->drop_if_stale(ctx);
        };
    }
    {
        ElementDragHandler* slot = &h.move;
        MoveInputHandler* m = &fill_slot<MoveInputHandler>(*slot);
        slot->try_start = [slot, m](UIContext& ctx, const DragPress& p) {
            MoveInputHandler* d = held(slot, m);
            // The press may have landed on text inside a handle, so it is first mapped to the
            // handle.
            return d != nullptr && d->try_begin(ctx, move_scope_of(ctx, p.hit), p.position, p.pointer_id);
        };
        slot->release = [slot, m](UIContext& ctx, int64_t pointer) {
            if (MoveInputHandler* d = held(slot, m)) d->release(ctx, pointer);
        };
        slot->cancel = [slot, m](UIContext& ctx) {
            if (MoveInputHandler* d = held(slot, m)) d->release(ctx, d->pointer());
        };
        slot->drop_missing = [slot, m](UIContext& ctx) {
            if (MoveInputHandler* d = held(slot, m)) d->drop_if_stale(ctx);
        };
    }
}

struct FocusRequest {
    ElementId id = 0;
    FocusReason reason = FocusReason::Programmatic;
    // Needed because id 0 is a real request, the one that clears focus.
    bool valid = false;
};

}  // namespace

// Holds all state behind UIInput. The focus controller captures this object and the drag hooks
// capture addresses inside it, so it must stay at one address; UIInput keeps it on the heap and
// moves only the pointer.
struct UIInput::Impl {
    Impl() : focus_controller(focus.focused, [this](UIContext& ctx, ElementId id, FocusReason reason) {
                 request_focus(ctx, id, reason);
             }) {
        install_element_drag_handlers(handlers);
    }

    // ---- per frame
    ConsumedPointers consumed;
    input::ConsumedKeys consumed_keys;
    // ---- pointer routing
    ElementId hover = 0;
    // May name an element destroyed since the last frame; update clears it then.
    ElementId pressed = 0;
    // The topmost element under the pointer, interactable or not, while hover holds interactable
    // ones. It is 0 in a frame blocked by a modal or the guard.
    ElementId hit = 0;
    // The pointer's real state in the last frame, not masked by modals, from which the press and
    // release edges are derived.
    bool was_down = false;
    PressGuard guard;
    // Stays on one pointer for a whole press and is kNoPointerId again once nothing is down,
    // pressed or dragged.
    int64_t active_pointer = kNoPointerId;
    DragScrollHandler drag_scroll;
    input::GestureArena gesture;
    // The element pressed when the touch began; only this press is given up if the touch becomes a
    // pan or pinch.
    ElementId gesture_pressed = 0;
    // Scroll containers gathered at the touch press and kept until the arena decides that it is a
    // pan.
    SmallVector<ElementId, 4> gesture_candidates;
    // ---- hit-test cache
    glm::vec2 cached_raw{-1.0f, -1.0f};
    // Structure version the cached hit belongs to. update also compares it to notice changes made
    // later in the frame.
    uint32_t cached_generation = 0;
    bool cache_valid = false;
    ElementId cached_hover = 0;
    ElementId cached_hit = 0;
    // ---- drag handlers
    ElementDragHandlers handlers;
    // ---- services
    input::NullUIInputPlatform null_platform;
    // Never null, so calls through it need no check; without a platform it points at
    // null_platform.
    input::IUIInputPlatform* platform = &null_platform;
    // May be null. Pointer text selection and caret geometry are then off, while editing still
    // runs.
    IUITextMeasure* measure = nullptr;
    text::TextLayoutEngine* engine = nullptr;
    // ---- focus
    FocusState focus;  // its hint holds the FocusReason
    // Built from focus.focused, so focus must stay declared before it.
    FocusController focus_controller;
    FocusRequest pending;
    // Set while request_focus is working, so a nested call only leaves its request in pending.
    bool transition_running = false;
    bool keyboard_focus = false;       // focus came through a keyboard trait
    bool keyboard_text_input = false;  // text input was started for it
    // Set on focusing a text input and acted on late in update, just before the layout pass.
    bool reveal_pending = false;
    ClickDetector clicks;
    CaretLayoutCache caret_cache;
    HoverTracker hover_tracker;
    TextSelectionHandler selection;
    TextEditHandler text_edit;
    InputState state;
    PointTransform rect_mapping;
    FocusCallback blur_listener;
    std::array<int32_t, 4> ime_rect{};  // last sent: x, y, width, height
    uint32_t seen_structure = ~0u;

    // Bundles the routing state for the dispatch helpers and the hover tracker, which give hover
    // and pressed their elements.
    PointerDispatchContext dispatch() {
        return PointerDispatchContext{hover, pressed, consumed, drag_scroll, handlers, focus.focused, clicks};
    }
    // The order is the priority: the first active drag gets the pointer, and the first hovered
    // grip sets the cursor. Content scrolling comes last, so grips win over it. The array is
    // rebuilt on each call because a caller may swap the handler in a slot.
    std::array<IActiveDrag*, 5> chain() {
        return {handlers.resizable.drag.get(), handlers.splitter.drag.get(), handlers.scrollbar.drag.get(),
                handlers.move.drag.get(), &drag_scroll};
    }
    IActiveDrag* first_active_drag() {
        for (IActiveDrag* d : chain()) {
            if (d != nullptr && d->is_active()) return d;
        }
        return nullptr;
    }

    InputFrameResult update(UIContext& ctx, const input::IUIInputSource& source, const PointTransform& to_ui,
                            float dt);
    void post_layout(UIContext& ctx);

    // ---- pointer stages
    void reset_interaction(UIContext& ctx);
    void choose_pointer(const input::IUIInputSource& source, glm::vec2& raw, bool& down);
    void hit_test(UIContext& ctx, glm::vec2 raw, glm::vec2 mapped);
    void start_gesture(glm::vec2 position);
    void step_gesture(UIContext& ctx, const input::IUIInputSource& source, const InputFrameContext& event,
                      bool touch);
    void cancel_gesture_press(UIContext& ctx);
    void run_drag_chain(UIContext& ctx, const InputFrameContext& event, InputFrameResult& result);
    void resolve_cursor(UIContext& ctx, bool blocked);
    void wheel(UIContext& ctx, const input::IUIInputSource& source, const PointTransform& to_ui,
               InputFrameResult& result, bool guard_held);
    void consume(InputFrameResult& result, int64_t id) {
        consumed.add(id);
        result.handled = true;
        result.consumed = true;
    }

    // ---- focus
    void request_focus(UIContext& ctx, ElementId id, FocusReason reason);
    void blur_current(UIContext& ctx, ElementId next);
    void apply_focus(UIContext& ctx, ElementId id, FocusReason reason);
    void keyboard_stage(UIContext& ctx, const input::IUIInputSource& source, const InputFrameContext& event,
                        bool splitter_hovered, bool shift);
    ElementId press_focus(UIContext& ctx);
    void pointer_selection(UIContext& ctx, const input::IUIInputSource& source, const InputFrameContext& event,
                           bool splitter_hovered, ElementId text_press);
    void take_queued_values(UIContext& ctx);
    void tab_step(UIContext& ctx, int step);
    void reveal_caret(UIContext& ctx, ElementId id);
    void sync_ime_rect(UIContext& ctx);
};

// ---------------------------------------------------------------- one frame

InputFrameResult UIInput::Impl::update(UIContext& ctx, const input::IUIInputSource& source,
                                       const PointTransform& to_ui, float dt) {
    // Runs before the edges are worked out; a was_down left from before the reset would turn into
    // a release for a press that no longer counts.
    if (source.was_reset()) reset_interaction(ctx);
    consumed.clear();
    consumed_keys.clear();
    step_kinetic_scrolling(ctx, dt);
    // Caches can hold entries of destroyed elements only after a structure change, so the pruning
    // is skipped in other frames.
    if (ctx.structure_version() != seen_structure) {
        seen_structure = ctx.structure_version();
        caret_cache.prune(ctx);
        prune_text_histories(ctx);
    }
    if (pressed != 0 && !ctx.contains(pressed)) pressed = 0;

    InputFrameResult result;
    const ElementId previous_hover = hover;

    // Which pointer, where, and what lies under it.
    glm::vec2 raw{0.0f, 0.0f};
    bool down = false;
    choose_pointer(source, raw, down);
    // Ids from 0 up are touches; the mouse id is tested on its own.
    const bool touch = active_pointer >= 0;
    const bool mouse = is_mouse_pointer_id(active_pointer);
    InputFrameContext event;
    event.pointer_id = active_pointer;
    event.down = down;
    event.pressed = down && !was_down;
    event.released = !down && was_down;
    event.frame_time = dt;
    glm::vec2 mapped = to_ui(raw);
    // A pointer can go down and move within one frame. The press belongs where it began, so the
    // movement is taken off: a record at (100, 50) with delta (8, 0) is hit tested at (92, 50).
    if (event.pressed) {
        const input::PointerRecord* record = source.find_pointer(static_cast<uint64_t>(active_pointer));
        if (record != nullptr && record->pressed && (record->delta.x != 0.0f || record->delta.y != 0.0f)) {
            raw -= record->delta;
            mapped = to_ui(raw);
        }
    }
    event.position = mapped;
    hit_test(ctx, raw, mapped);
    ElementId candidate = cached_hover;
    hit = cached_hit;

    // Modal routing.
    bool blocked = false;
    bool blocked_by_modal = false;
    bool guard_held = false;
    if (!ModalStack::has_open_modal(ctx)) {
        guard_held = guard.without_modal(source, active_pointer, event.pressed, down);
        blocked = guard_held;
    } else {
        // A modal opened during a press that began before it, so that press is abandoned. The
        // pointer is still down and stays active, as reset_interaction would otherwise lose it.
        // with_modal then records it in the guard, which keeps this branch from running again in
        // the next held frame.
        if (was_down && guard.pointer == kNoPointerId) {
            const int64_t keep = active_pointer;
            reset_interaction(ctx);
            active_pointer = keep;
        }
        guard_held = guard.with_modal(source, active_pointer, down);
        if (ModalStack::state_of(ctx, hit) == ModalStack::ModalState::Inside) {
            // The topmost element is in the modal, but the interactable one found may lie beneath
            // it and must not react.
            if (candidate != 0 && ModalStack::is_blocked_by_modal(ctx, candidate)) candidate = 0;
        } else {
            // Side buttons dismiss too. The frame stays blocked even if this closes the modal, so
            // the dismissing press does not also act on what lies below.
            if (event.pressed || any_side_button_pressed(source)) ModalStack::dismiss_on_outside_press(ctx);
            blocked = blocked_by_modal = true;
        }
    }
    // The released flag is kept on purpose, so an element that holds an earlier press is still let
    // go.
    if (blocked) {
        hit = 0;
        candidate = 0;
        event.down = false;
        event.pressed = false;
    }

    // Element drag handlers: drop vanished drags, follow the grips.
    for (ElementDragHandler* h : {&handlers.splitter, &handlers.scrollbar, &handlers.resizable, &handlers.move}) {
        if (h->drop_missing) h->drop_missing(ctx);
    }
    const bool splitter_hovered =
        handlers.splitter.update_hover && handlers.splitter.update_hover(ctx, event.position);
    if (handlers.resizable.update_hover) handlers.resizable.update_hover(ctx, event.position);

    PointerDispatchContext d = dispatch();
    // A mouse hovers at all times, a touch only while it is down.
    hover_tracker.track_hover(ctx, candidate, mouse || event.down, d);
    hover_tracker.update_hold_timer(ctx, dt);

    if (event.pressed) {
        const SmallVector<ElementId, 4> candidates = collect_scroll_candidates(ctx, hit, true);
        // The drag handlers are offered the topmost element, interactable or
        // not (a scrollbar is not); the hovered element takes the press.
        dispatch_press(ctx, hit, event, d, result, {candidates.data(), candidates.size()}, touch);
        // Only touches can turn into a pan or pinch, so only they save the candidates.
        if (touch) {
            gesture_candidates = candidates;
            start_gesture(event.position);
        }
    }
    // Must come before the drag chain and the release: a pan recognised here is updated in this
    // same frame, and a touch that was no tap loses its press before the release is dispatched.
    step_gesture(ctx, source, event, touch);
    if (event.down) run_drag_chain(ctx, event, result);
    bool release_consumed = false;
    if (event.released) release_consumed = dispatch_release(ctx, candidate, event, d, result);
    // A pressed element or an open modal claims the pointer even if no handler did. The count
    // check leaves a claim already made as it is.
    if (event.down && (pressed != 0 || ModalStack::has_open_modal(ctx)) && consumed.count() == 0) {
        consume(result, active_pointer);
    }

    keyboard_stage(ctx, source, event, splitter_hovered, source.shift_down());
    resolve_cursor(ctx, blocked || !mouse);
    // Stores the unmasked state, so the release of a press blocked by a modal still shows up as an
    // edge.
    was_down = down;
    wheel(ctx, source, to_ui, result, guard_held);

    bool grip_hovered = false;
    for (IActiveDrag* drag : chain()) grip_hovered = grip_hovered || (drag != nullptr && drag->is_hovering());
    // Hovering marks the frame as handled but not consumed.
    if ((grip_hovered || hover != 0) && mouse) result.handled = true;
    // Frees the choice of pointer, so the next frame may pick a touch or the mouse anew.
    if (first_active_drag() == nullptr && !down && pressed == 0) active_pointer = kNoPointerId;

    // Waits until here, past the focus changes of the keyboard stage, and so acts on the element
    // that ended up with focus.
    if (reveal_pending) {
        reveal_pending = false;
        if (focus.focused != 0 && ctx.contains(focus.focused) && ctx.has_trait<TextInputTrait>(focus.focused)) {
            scroll_into_view(ctx, focus.focused, false, kRevealMargin);
        }
    }
    post_layout(ctx);

    // Publish.
    bool modal_guard = guard_held;
    // A callback in this frame may have opened a modal after the routing above. The version check
    // spots a change since the hit test, and recording the pointer now keeps its press from acting
    // once the modal closes.
    if (!modal_guard && ctx.structure_version() != cached_generation && ModalStack::has_open_modal(ctx)) {
        modal_guard = guard.with_modal(source, active_pointer, down);
    }
    // Built apart and assigned at the end, because previous_hit_element still needs the state of
    // the last frame.
    InputState next;
    next.hover_target = hover;
    next.previous_hover_target = previous_hover;
    next.hit_element = hit;
    next.previous_hit_element = state.hit_element;
    next.pressed_element = pressed;
    next.focused_element = focus.focused;
    next.pointer_position = event.position;
    next.pointer_pressed = event.pressed;
    next.pointer_released = event.released;
    next.primary_button_down = source.mouse_down(0);
    next.release_consumed = release_consumed;
    next.secondary_button_pressed = source.mouse_pressed(2);
    next.shift_down = source.shift_down();
    next.ctrl_down = source.ctrl_down();
    const glm::vec2 w = source.wheel_delta();
    next.wheel_moved = w.x != 0.0f || w.y != 0.0f;
    next.wheel_y = w.y;
    next.wheel_x = w.x;
    next.escape_pressed = source.key_pressed(input::Key::Escape);
    const bool tab = source.key_pressed(kTab);
    // Plain Tab and Shift+Tab are told apart by an exact match of the modifiers; Ctrl+Tab sets
    // neither flag.
    next.tab_pressed = tab && source.key_event_modifiers(kTab) == 0;
    next.shift_tab_pressed = tab && source.key_event_modifiers(kTab) == kModShift;
    next.modal_guard = modal_guard;
    next.frame_time = dt;
    next.pointer_claimed = event.down && (pressed != 0 || first_active_drag() != nullptr);
    state = next;

    // A modal keeps the whole frame from the application. The guard alone does so only while its
    // pointer is down or being released, or the wheel moves, so plain mouse movement gets through.
    if (blocked_by_modal || (blocked && (down || event.released || next.wheel_moved))) {
        consume(result, active_pointer);
    }
    result.hover_target = hover;
    return result;
}

// Stays with the active pointer as long as the source knows it, so a second finger cannot take
// over. Without one, the first touch that is down wins over the mouse.
void UIInput::Impl::choose_pointer(const input::IUIInputSource& source, glm::vec2& raw, bool& down) {
    if (is_valid_pointer_id(active_pointer)) {
        const uint64_t id = static_cast<uint64_t>(active_pointer);
        if (const input::PointerRecord* record = source.find_pointer(id)) {
            raw = record->position;
            down = record->down;
            return;
        }
        // The pointer ended between frames and has no record any more. Its last position with down
        // false yields the release edge.
        if (const auto ended = source.released_pointer_position(id)) {
            raw = *ended;
            down = false;
            return;
        }
    }
    for (std::size_t i = 0; i < source.pointer_count(); ++i) {
        const input::PointerRecord* record = source.pointer_at(i);
        if (record != nullptr && record->kind == input::PointerKind::Touch && record->down) {
            active_pointer = static_cast<int64_t>(record->id);
            raw = record->position;
            down = true;
            return;
        }
    }
    active_pointer = kMousePointerId;
    raw = source.mouse_position();
    // mouse_pressed covers a click that went down and up between two frames: it counts as down
    // here and as released in the next frame.
    down = source.mouse_down(0) || source.mouse_pressed(0);
}

// Reuses the last result while the raw position and the structure version are unchanged. Whatever
// moves elements under a resting pointer must therefore change the version, or the old hit stays.
void UIInput::Impl::hit_test(UIContext& ctx, glm::vec2 raw, glm::vec2 mapped) {
    const uint32_t generation = ctx.structure_version();
    if (cache_valid && raw == cached_raw && generation == cached_generation) return;
    const auto [interactable, any] = ctx.hit_test_both(mapped);
    cached_raw = raw;
    // Read again after the test, so a version change during the test does not void the result just
    // found.
    cached_generation = ctx.structure_version();
    cache_valid = true;
    cached_hover = interactable;
    cached_hit = any;
}

// Drops the press, drags, gesture, text drag and composition without asking for a focus change.
// Each drag handler is told through its cancel hook.
void UIInput::Impl::reset_interaction(UIContext& ctx) {
    guard.clear();
    PointerDispatchContext d = dispatch();
    // Runs while pressed still names the element; clearing it first would leave the tracker
    // nothing to let go of.
    hover_tracker.release_pressed(ctx, d);
    pressed = 0;
    for (ElementDragHandler* h : {&handlers.splitter, &handlers.scrollbar, &handlers.resizable, &handlers.move}) {
        if (h->cancel) h->cancel(ctx);
    }
    drag_scroll.clear();
    gesture.clear();
    gesture_pressed = 0;
    gesture_candidates.clear();
    active_pointer = kNoPointerId;
    was_down = false;
    clicks.reset();
    selection.reset();
    text_edit.granularity = SelectionGranularity::Character;
    text_edit.reset_composition(ctx);
}

// ---------------------------------------------------------------- gestures and drags

void UIInput::Impl::start_gesture(glm::vec2 position) {
    // The flag tells the arena whether there is a container that a pan could scroll.
    gesture.begin(position, !gesture_candidates.empty());
    gesture_pressed = pressed;
}

void UIInput::Impl::cancel_gesture_press(UIContext& ctx) {
    // Checks that the press is still the one the touch began with, so a press made since by
    // something else is left alone.
    if (gesture_pressed != 0 && gesture_pressed == pressed) {
        PointerDispatchContext d = dispatch();
        hover_tracker.release_pressed(ctx, d);
    }
    gesture_pressed = 0;
}

void UIInput::Impl::step_gesture(UIContext& ctx, const input::IUIInputSource& source, const InputFrameContext& event,
                                 bool touch) {
    // A mouse, or a touch that is neither down nor just released, has no gesture; leftovers would
    // otherwise leak into the next touch.
    if (!touch || (!event.down && !event.released)) {
        gesture.clear();
        gesture_pressed = 0;
        gesture_candidates.clear();
        return;
    }
    // The press frame is left out, because the arena has only just been given its start position.
    if (event.down && !event.pressed && gesture.active) {
        // A pinch needs all fingers, not just the active pointer, so all touches that are down are
        // gathered, up to the array's size.
        std::array<glm::vec2, input::MAX_POINTERS> touches{};
        std::size_t n = 0;
        for (std::size_t i = 0; i < source.pointer_count() && n < touches.size(); ++i) {
            const input::PointerRecord* p = source.pointer_at(i);
            if (p != nullptr && p->kind == input::PointerKind::Touch && p->down) touches[n++] = p->position;
        }
        const input::GestureDecision decision = gesture.run(event.position, {touches.data(), n});
        if (decision == input::GestureDecision::Pinch) {
            cancel_gesture_press(ctx);
            // A second finger can turn a running pan into a pinch, and both must not act at once.
            if (drag_scroll.is_active()) drag_scroll.stop();
        } else if (decision == input::GestureDecision::Pan) {
            cancel_gesture_press(ctx);
            // The pan decision can return in later frames; the scroll is started only once, with
            // the containers saved at the press.
            if (!drag_scroll.is_active()) {
                drag_scroll.start(ctx, {gesture_candidates.data(), gesture_candidates.size()}, gesture.pan.position);
            }
        }
    }
    if (event.released && gesture.active) {
        // A touch that finish rejects gives up its press here, ahead of the release dispatch in
        // the same frame.
        if (!gesture.finish(event.position)) cancel_gesture_press(ctx);
        gesture.clear();
        gesture_pressed = 0;
        gesture_candidates.clear();
    }
}

void UIInput::Impl::run_drag_chain(UIContext& ctx, const InputFrameContext& event, InputFrameResult& result) {
    IActiveDrag* drag = first_active_drag();
    if (drag == nullptr) return;
    drag->update(ctx, event.pointer_id, event.position, event.frame_time);
    // The drag may end inside its own update; only one that goes on takes the pointer.
    if (drag->is_active()) consume(result, event.pointer_id);
}

// ---------------------------------------------------------------- cursor

namespace {

// The cursor the element tree asks for at the hit element.
CursorKind cursor_of_tree(UIContext& ctx, ElementId hit) {
    // Climbs from the hit element, and the nearest element with an opinion wins. A modal ends the
    // climb, so nothing behind it shapes the cursor.
    const Element* e = hit != 0 ? ctx.find_element(hit) : nullptr;
    for (int steps = 0; e != nullptr && steps < kMaxAncestors; ++steps, e = ctx.parent_of(*e)) {
        const ElementId id = e->id;
        bool clickable = false;
        if (ModalStack::is_modal(ctx, id)) return CursorKind::Default;
        if (has_bit(*e, TraitBit<TextInputTrait>::mask)) return CursorKind::Text;
        if (const LabelTrait* label = ctx.try_trait<LabelTrait>(id); label != nullptr && label->selectable != 0) {
            if (!label->on_click) return CursorKind::Text;
            // Not returned yet, because a button on the same element decides first: a disabled one
            // gives NotAllowed in place of the hand.
            clickable = true;
        }
        if (const ButtonTrait* button = ctx.try_trait<ButtonTrait>(id)) {
            return button->enabled ? CursorKind::Hand : CursorKind::NotAllowed;
        }
        if (!has_bit(*e, TraitBit<ButtonTrait>::mask)) {
            if (const ToggleTrait* toggle = ctx.try_trait<ToggleTrait>(id)) {
                clickable = clickable || toggle->enabled;
            } else if (const PointerTrait* own = ctx.try_trait<PointerTrait>(id)) {
                // An element that only listens for hover does not count as clickable. One with
                // on_click or on_press does, and so does one with no callbacks at all.
                clickable = clickable || own->on_click || own->on_press || (!own->on_hover && !own->on_hover_end);
            }
        }
        if (clickable) return CursorKind::Hand;
    }
    return CursorKind::Default;
}

}  // namespace

// Goes from the strongest claim to the weakest: an application override, the forced default, a
// running drag, a modal, the resize grips, other hovered grips, and last the element tree.
void UIInput::Impl::resolve_cursor(UIContext& ctx, bool default_only) {
    input::IUIInputPlatform& p = *platform;
    // The application has set the cursor itself, so it is left alone.
    if (p.cursor_overridden) return;
    const auto set = [&p](CursorKind kind) { p.set_cursor(static_cast<uint32_t>(kind)); };
    if (default_only) {
        set(CursorKind::Default);
        return;
    }
    if (IActiveDrag* drag = first_active_drag()) {
        // A drag that names no cursor keeps the one shown, and the return stops hovered elements
        // from changing it halfway.
        if (const auto kind = drag->cursor()) set(*kind);
        return;
    }
    if (hit != 0 && ModalStack::is_blocked_by_modal(ctx, hit)) {
        set(CursorKind::Default);
        return;
    }
    // The diagonal resize cursor is tested ahead of the hit element and the chain, so another grip
    // at the same spot cannot hide it.
    if (handlers.resizable.drag) {
        if (const auto kind = handlers.resizable.drag->cursor(); kind == CursorKind::ResizeNWSE) {
            set(*kind);
            return;
        }
    }
    if (hit != 0 && handlers.resizable.hit_cursor) {
        if (const auto kind = handlers.resizable.hit_cursor(ctx, hit)) {
            set(*kind);
            return;
        }
    }
    for (IActiveDrag* drag : chain()) {
        if (drag == nullptr || !drag->is_hovering()) continue;
        if (const auto kind = drag->cursor()) {
            set(*kind);
            return;
        }
    }
    set(cursor_of_tree(ctx, hit));
}

// ---------------------------------------------------------------- wheel

void UIInput::Impl::wheel(UIContext& ctx, const input::IUIInputSource& source, const PointTransform& to_ui,
                          InputFrameResult& result, bool guard_held) {
    // The wheel goes to what lies under the mouse, whichever pointer is active.
    const glm::vec2 w = source.wheel_delta();
    if (w.x == 0.0f && w.y == 0.0f) return;
    const glm::vec2 raw = source.mouse_position();
    const glm::vec2 at = to_ui(raw);
    if (source.ctrl_down()) return;  // left to the application (zoom)
    ElementId under = 0;
    // Takes cached_hit and not hit, which is 0 in a blocked frame. Earlier stages may have changed
    // the tree, so the cache counts only if the version still matches.
    if (cache_valid && raw == cached_raw && ctx.structure_version() == cached_generation) {
        under = cached_hit;
    } else {
        under = ctx.hit_test_both(at).second;
    }
    // guard_held is true in each frame that began with an open modal, so the wheel then scrolls
    // only what is inside one.
    if (guard_held && ModalStack::state_of(ctx, under) != ModalStack::ModalState::Inside) return;
    if (ModalStack::is_blocked_by_modal(ctx, under)) return;
    // A text input under the mouse is asked first; if it does not take the wheel, the containers
    // around it are tried.
    if (measure != nullptr && text_input_wheel(ctx, under, w, caret_cache, *measure, engine)) {
        consume(result, kMousePointerId);
        return;
    }
    if (wheel_scroll_containers(ctx, under, w)) consume(result, kMousePointerId);
}

// ---------------------------------------------------------------- after layout

void UIInput::Impl::post_layout(UIContext& ctx) {
    // Comes before layout and the selection view, so neither works with a focused element that is
    // gone.
    if (focus.focused != 0 && !ctx.contains(focus.focused)) request_focus(ctx, 0, FocusReason::Programmatic);
    ctx.update_layout();
    if (measure != nullptr) {
        // The order matters: scroll ranges need the new layout, and the selection view needs both
        // the ranges and a caret layout rebuilt for the focused element.
        keep_text_input_scroll_ranges(ctx, engine);
        if (focus.focused != 0) caret_cache.invalidate(focus.focused);
        text_edit.prepare_selection_view(ctx, focus.focused, selection.cross, selection.virtualized, caret_cache,
                                         *measure, engine);
    }
    // Uses computed positions, so it has to follow the layout pass.
    sync_ime_rect(ctx);
}

// Tells the platform where the focused text input is, in the mapped coordinates, and only when the
// rectangle has changed. After focus is lost, a zero rectangle is sent once.
void UIInput::Impl::sync_ime_rect(UIContext& ctx) {
    std::array<int32_t, 4> rect{};
    const ElementId focused = focus.focused;
    if (focused != 0 && rect_mapping) {
        const Element* e = ctx.find_element(focused);
        // An element focused for keys alone has no text area, so the last rectangle stays in
        // force.
        if (!e || !ctx.try_trait<TextInputTrait>(focused)) return;
        const glm::vec2 a = rect_mapping(e->computed_position);
        const glm::vec2 b = rect_mapping(e->computed_position + e->computed_size);
        rect = {static_cast<int32_t>(std::lround(a.x)), static_cast<int32_t>(std::lround(a.y)),
                static_cast<int32_t>(std::lround(b.x - a.x)), static_cast<int32_t>(std::lround(b.y - a.y))};
        // A mapping that flips an axis gives a negative size. The origin then moves to the other
        // edge: x 300 with width -100 becomes x 200 with width 100.
        for (int axis = 0; axis < 2; ++axis) {
            if (rect[2 + axis] < 0) {
                rect[axis] += rect[2 + axis];
                rect[2 + axis] = -rect[2 + axis];
            }
        }
    } else if (ime_rect[2] == 0 && ime_rect[3] == 0) {
        return;
    }
    if (rect == ime_rect) return;
    platform->set_text_input_rect(rect[0], rect[1], rect[2], rect[3]);
    ime_rect = rect;
}

// ---------------------------------------------------------------- focus transitions

void UIInput::Impl::request_focus(UIContext& ctx, ElementId id, FocusReason reason) {
    // Callbacks run during a transition may call this again. The nested call only overwrites
    // pending and returns, and the outer loop picks it up, so transitions never nest and the
    // latest request wins.
    pending = FocusRequest{id, reason, true};
    if (transition_running) return;
    transition_running = true;
    while (pending.valid) {
        FocusRequest request = pending;
        pending.valid = false;
        if (request.id != 0 && !live(ctx, request.id)) {
            // A request for an element that is gone or inactive is dropped and focus stays put. A
            // Restore request clears focus in that case.
            if (request.reason != FocusReason::Restore) continue;
            request.id = 0;
        }
        if (request.id == focus.focused) continue;
        blur_current(ctx, request.id);
        // A blur callback asked for another target; that request replaces this one.
        if (pending.valid) continue;
        // Each focus change ends a text drag, so a press must ask for focus first and start its
        // selection afterwards, as TextSelectionHandler::update does.
        selection.end_drag();
        // Tested a second time, because the blur callbacks may have destroyed or hidden the
        // target.
        if (request.id != 0 && live(ctx, request.id)) apply_focus(ctx, request.id, request.reason);
    }
    transition_running = false;
}

void UIInput::Impl::blur_current(UIContext& ctx, ElementId next) {
    const ElementId old = focus.focused;
    if (old == 0) return;
    // Both callbacks are copied before anything runs, since ending the text edit may remove the
    // trait or replace the listener.
    std::function<void(bool)> on_focus_changed;
    if (const KeyHandlerTrait* keys = ctx.try_trait<KeyHandlerTrait>(old)) on_focus_changed = keys->on_focus_changed;
    const FocusCallback listener = blur_listener;
    // Covers text input started for a key handler; for text inputs the platform is handed to
    // blur_text_input below.
    if (keyboard_text_input) platform->stop_text_input();
    keyboard_focus = false;
    keyboard_text_input = false;
    // The second test ends an edit whose element has since lost its text input trait or been
    // destroyed.
    if (ctx.has_trait<TextInputTrait>(old) || text_edit.element == old) {
        ElementId blurred = old;
        text_edit.blur_text_input(ctx, blurred, *platform);
    }
    // Focus is already 0 when the callbacks run, so one that asks for the old element again is not
    // skipped as already focused.
    focus.set(0, static_cast<uint32_t>(FocusReason::Programmatic));
    if (on_focus_changed) on_focus_changed(false);
    if (listener) listener(ctx, old, next);
}

void UIInput::Impl::apply_focus(UIContext& ctx, ElementId id, FocusReason reason) {
    focus.set(id, static_cast<uint32_t>(reason));
    keyboard_focus = false;
    // A text input wins over a key handler on the same element, which then gets no focus callback.
    if (TextInputTrait* input = ctx.try_trait<TextInputTrait>(id)) {
        reveal_pending = true;
        platform->start_text_input();
        input->focused = true;
        // Also voids the cached hit test, which is keyed by this version.
        ctx.bump_structure_version();
        const auto kept = text_selection_bookmark(ctx, id);
        const int32_t end = static_cast<int32_t>(input->buffer.length());
        // A pending caret request comes first, then the kept selection, then the end of the text.
        // With 10 bytes and a kept range of 2 to 5, the edit begins at 10 and is then set to
        // anchor 2 and caret 5.
        text_edit.begin(id, input->caret_request_pending ? input->caret_request : end);
        if (kept && !input->caret_request_pending) {
            text_edit.anchor = kept->anchor;
            text_edit.caret = kept->caret;
        }
        // A pointer press sets the caret itself, and scrolling now would move the text away from
        // under the pointer.
        if (measure != nullptr && reason != FocusReason::Pointer) reveal_caret(ctx, id);
        return;
    }
    if (const KeyHandlerTrait* keys = ctx.try_trait<KeyHandlerTrait>(id)) {
        keyboard_focus = true;
        keyboard_text_input = keys->wants_text_input != 0;
        if (keyboard_text_input) platform->start_text_input();
        // Runs a copy, as the callback may remove the trait that keys points to.
        if (auto on_focus_changed = keys->on_focus_changed) on_focus_changed(true);
    }
}

void UIInput::Impl::reveal_caret(UIContext& ctx, ElementId id) {
    if (measure == nullptr) return;
    // Focus can be set between frames, so the services are handed over here and not left to the
    // next keyboard stage.
    text_edit.use_text_services(&caret_cache, measure, engine);
    text_edit.reveal_caret(ctx, id);
}

// ---------------------------------------------------------------- keyboard stage

ElementId UIInput::Impl::press_focus(UIContext& ctx) {
    // Finds what a press should focus by climbing from the hit element to the nearest text input
    // or key handler. Returns the text input that the pointer step is to focus, or 0 when the
    // matter is settled here.
    const Element* e = hit != 0 ? ctx.find_element(hit) : nullptr;
    // Ends up as the last element of the climb and serves below to test whether the press fell on
    // something a modal blocks.
    const Element* stop = e;
    for (int steps = 0; e != nullptr && steps < kMaxAncestors; ++steps) {
        stop = e;
        if (has_bit(*e, TraitBit<TextInputTrait>::mask)) {
            // With text geometry the pointer step focuses it with the caret
            // under the press; without, it is focused here.
            if (ModalStack::is_blocked_by_modal(ctx, e->id)) return 0;
            if (measure != nullptr) return e->id;
            if (focus.focused != e->id) request_focus(ctx, e->id, FocusReason::Pointer);
            return 0;
        }
        if (has_bit(*e, TraitBit<KeyHandlerTrait>::mask)) {
            if (!ModalStack::is_blocked_by_modal(ctx, e->id) && focus.focused != e->id) {
                request_focus(ctx, e->id, FocusReason::Pointer);
            }
            return 0;
        }
        e = ctx.parent_of(*e);
    }
    // Focus held by a text input or a keyboard element ends with a press elsewhere.
    if (focus.focused == 0) return 0;
    // Focus on other elements, such as selectable labels, is not ended here; the text selection
    // step deals with it.
    if (!ctx.has_trait<KeyHandlerTrait>(focus.focused) && !ctx.has_trait<TextInputTrait>(focus.focused)) return 0;
    // A press on something under a modal must not take focus from what holds it.
    if (stop == nullptr || !ModalStack::is_blocked_by_modal(ctx, stop->id)) request_focus(ctx, 0, FocusReason::Programmatic);
    return 0;
}

void UIInput::Impl::pointer_selection(UIContext& ctx, const input::IUIInputSource& source,
                                      const InputFrameContext& event, bool splitter_hovered, ElementId text_press) {
    // Nothing can be hit tested without a measure, but a list selection must still follow changes
    // to its items.
    if (measure == nullptr) {
        selection.sync_virtualized_selection(ctx);
        return;
    }
    // Reports whether focus really arrived: the request may be dropped, or a callback may have
    // sent focus elsewhere.
    const auto focus_for_pointer = [this, &ctx](ElementId id) {
        request_focus(ctx, id, FocusReason::Pointer);
        return focus.focused == id;
    };
    SelectionFrame frame;
    frame.keys = &source;
    frame.held = event.down;
    frame.pressed = event.pressed;
    frame.released = event.released;
    frame.pointer = event.position;
    frame.dt = event.frame_time;
    frame.under_pointer = hit;
    frame.focused = focus.focused;
    frame.splitter_hovered = splitter_hovered;
    frame.splitter_dragging = handlers.splitter.is_active();
    frame.order = text_edit.selection_view().scope_list;  // as the last frame listed them
    // Takes the position by value and counts a press on the same id, so repeated clicks can select
    // words and lines.
    frame.count_click = [this, at = event.position](ElementId id) { return clicks.count_press(id, at); };
    frame.request_focus = focus_for_pointer;
    frame.clear_focus = [this, &ctx] { request_focus(ctx, 0, FocusReason::Programmatic); };
    frame.set_clipboard = [this](const std::string& text) { platform->set_clipboard_text(text); };
    selection.update(ctx, frame, caret_cache, *measure);

    TextPointerFrame text;
    text.held = event.down;
    text.pressed = event.pressed;
    text.released = event.released;
    text.pointer = event.position;
    text.pointer_id = event.pointer_id;
    text.dt = event.frame_time;
    text.text_input = text_press;
    // Read again, because the label selection step above may have moved focus.
    text.focused = focus.focused;
    text.shift = source.shift_down();
    text.splitter_dragging = handlers.splitter.is_active();
    text.clicks = &clicks;
    text.request_focus = focus_for_pointer;
    text.claim_pointer = [this](int64_t id) { consumed.add(id); };
    text_edit.update_pointer(ctx, text, *platform, &caret_cache, measure, engine);
}

void UIInput::Impl::keyboard_stage(UIContext& ctx, const input::IUIInputSource& source, const InputFrameContext& event,
                                   bool splitter_hovered, bool) {
    // Advances the clock that the click detector measures against.
    clicks.elapsed += event.frame_time;

    if (focus.focused != 0) {
        const ElementId f = focus.focused;
        // The stages run in a fixed order: check the focus, focus from a press, pointer selection,
        // queued values, Tab, editing, then the key handler. Each of them can move focus, so it is
        // read afresh between them.
        if (!ctx.contains(f)) {
            log::write_line(log::Level::Warn, "UIInput: focused element id={} destroyed without blur, clearing focus", f);
            request_focus(ctx, 0, FocusReason::Programmatic);
        } else if (!live(ctx, f) || (keyboard_focus && !ctx.has_trait<KeyHandlerTrait>(f))) {
            request_focus(ctx, 0, FocusReason::Programmatic);
        }
    }
    // A press on a splitter grip must not change focus.
    const ElementId text_press = event.pressed && !splitter_hovered ? press_focus(ctx) : 0;
    pointer_selection(ctx, source, event, splitter_hovered, text_press);
    take_queued_values(ctx);

    const ElementId f = focus.focused;
    const bool focus_blocked = f != 0 && ModalStack::is_blocked_by_modal(ctx, f);
    const uint8_t tab_mods = source.key_event_modifiers(kTab);
    // Tab with Ctrl or Alt is not navigation, and focus held under a modal does not move.
    if (source.key_pressed(kTab) && (tab_mods & (kModCtrl | kModAlt)) == 0 && !focus_blocked) {
        bool navigate = true;
        if (const TextInputTrait* input = f != 0 ? ctx.try_trait<TextInputTrait>(f) : nullptr) {
            // Tab stays with the text input during a composition, when text arrived in the same
            // frame of an active edit, or when the input indents with it.
            navigate = source.composition_text().empty() && (!text_edit.active || source.text_input().empty()) &&
                       !input->tab_inserts_indent;
        }
        if (navigate) tab_step(ctx, (tab_mods & kModShift) != 0 ? -1 : 1);
    }

    // Without a text measure editing still runs, without caret geometry.
    const ElementId now = focus.focused;
    if (now != 0 && !ModalStack::is_blocked_by_modal(ctx, now) && ctx.has_trait<TextInputTrait>(now)) {
        text_edit.update(ctx, source, now, *platform, consumed_keys, event.frame_time, &caret_cache, measure, engine);
    }

    const ElementId keyed = focus.focused;
    if (live(ctx, keyed) && !ModalStack::is_blocked_by_modal(ctx, keyed) &&
        !ModalStack::outside_focus_trap(ctx, keyed)) {
        if (const KeyHandlerTrait* keys = ctx.try_trait<KeyHandlerTrait>(keyed); keys != nullptr && keys->on_key) {
            // Copied, since the callback may remove the trait or the element while it runs.
            auto on_key = keys->on_key;
            on_key(source, consumed_keys);
        }
    }
}

// Values the application queued on inputs other than the focused one, which
// takes its own while it is edited; hidden inputs take theirs too. All are
// taken before any is applied: an input's change callback may queue, refocus
// or destroy.
void UIInput::Impl::take_queued_values(UIContext& ctx) {
    // The counter spares a pass over all text inputs in frames where nothing is queued.
    if (ctx.pending_text_inputs() == 0) return;
    std::vector<std::pair<ElementId, TextInputTrait::PendingEdit>> taken;
    SparseTraitStorage<TextInputTrait>& storage = ctx.storage<TextInputTrait>();
    for (std::size_t i = 0; i < storage.size(); ++i) {
        TextInputTrait& input = storage.dense()[i];
        if (!input.pending_edit) continue;
        const Element* e = ctx.element_at(storage.owners()[i]);
        // An input outside the tree keeps its queued value until it is attached, and the focused
        // one is left to its own edit.
        if (e == nullptr || e->id == focus.focused || !reachable(ctx, *e)) continue;
        taken.emplace_back(e->id, std::move(*input.pending_edit));
        input.pending_edit.reset();
        input.has_pending_change = false;
        // Keeps the counter in step with the edits taken; without it the early return above would
        // stop working.
        ctx.release_pending_text_input();
    }
    if (taken.empty()) return;
    text_edit.use_text_services(&caret_cache, measure, engine);
    // Goes by id, because an earlier callback in this loop may have destroyed the input.
    for (const auto& [id, edit] : taken) text_edit.apply_queued_value(ctx, id, edit);
}

void UIInput::Impl::tab_step(UIContext& ctx, int step) {
    const std::vector<ElementId> order = tab_order(ctx);
    if (order.empty()) return;
    const auto at = std::find(order.begin(), order.end(), focus.focused);
    const int n = static_cast<int>(order.size());
    ElementId next = 0;
    // With no focus, or focus outside the order, a forward step starts at the first element and a
    // backward one at the last.
    if (at == order.end()) {
        next = step < 1 ? order.back() : order.front();
    } else {
        const int i = static_cast<int>(at - order.begin());
        // Wraps at both ends. The % of a negative number stays negative in C++, so n is added once
        // more: with 3 elements, index 0 and step -1 give (-1 + 3) % 3 = 2.
        next = order[static_cast<std::size_t>(((i + step) % n + n) % n)];
    }
    request_focus(ctx, next, FocusReason::Keyboard);
}

// ---------------------------------------------------------------- facade

UIInput::UIInput() : impl_(std::make_unique<Impl>()) {}
// Defaulted in this file because the unique_ptr needs the complete Impl to delete it.
UIInput::~UIInput() = default;
// The moved-from object has no Impl left, so it may only be destroyed or assigned to.
UIInput::UIInput(UIInput&& other) noexcept = default;
UIInput& UIInput::operator=(UIInput&& other) noexcept = default;

// The platform is not owned and must outlive its use here. Null goes back to the built-in one.
void UIInput::set_platform(input::IUIInputPlatform* platform) noexcept {
    impl_->platform = platform != nullptr ? platform : &impl_->null_platform;
}
input::IUIInputPlatform& UIInput::platform() noexcept { return *impl_->platform; }
// Kept as a plain pointer and not owned; null switches text geometry off.
void UIInput::set_text_measure(IUITextMeasure* measure) noexcept { impl_->measure = measure; }
void UIInput::set_text_layout_engine(text::TextLayoutEngine* engine) noexcept { impl_->engine = engine; }
IUITextMeasure* UIInput::text_measure() const noexcept { return impl_->measure; }
text::TextLayoutEngine* UIInput::text_layout_engine() const noexcept { return impl_->engine; }
void UIInput::set_text_input_rect_mapping(PointTransform mapping) { impl_->rect_mapping = std::move(mapping); }
void UIInput::set_blur_listener(FocusCallback listener) { impl_->blur_listener = std::move(listener); }
ElementDragHandlers& UIInput::element_drag_handlers() noexcept { return impl_->handlers; }

InputFrameResult UIInput::update(UIContext& ctx, const input::IUIInputSource& source, const PointTransform& to_ui,
                                 float dt) {
    return impl_->update(ctx, source, to_ui, dt);
}
void UIInput::post_layout(UIContext& ctx) { impl_->post_layout(ctx); }

const InputState& UIInput::input_state() const noexcept { return impl_->state; }
const input::ConsumedKeys& UIInput::consumed_keys() const noexcept { return impl_->consumed_keys; }
input::ConsumedKeys& UIInput::consumed_keys() noexcept { return impl_->consumed_keys; }
// Returns a reference to the live value, so it follows later focus changes instead of keeping a
// snapshot.
const ElementId& UIInput::focused_element() const noexcept { return impl_->focus.focused; }
ElementId UIInput::hovered_element() const noexcept { return impl_->hover; }
ElementId UIInput::pressed_element() const noexcept { return impl_->pressed; }

// Hands out the pinch change gathered since the last call and sets it to 0, so a second call does
// not apply it twice. Returns 0 while no pinch is going on.
float UIInput::consume_pinch_delta() noexcept {
    if (!impl_->gesture.pinching) return 0.0f;
    return std::exchange(impl_->gesture.pinch_delta, 0.0f);
}

void UIInput::focus(UIContext& ctx, ElementId id, FocusReason reason) {
    impl_->focus_controller.focus(ctx, id, reason);
}
void UIInput::blur(UIContext& ctx) { impl_->focus_controller.blur(ctx); }

// Focuses a text input with a given selection, ready to use before the next update.
void UIInput::focus_text(UIContext& ctx, ElementId id, int32_t anchor, int32_t caret) {
    // Both pending requests are dropped first, or they would compete with the range given here.
    if (TextInputTrait* input = ctx.try_trait<TextInputTrait>(id)) input->caret_request_pending = false;
    clear_pending_text_selection(ctx, id);
    impl_->focus_controller.focus(ctx, id, FocusReason::Programmatic);
    // Focus was refused or went elsewhere, so no range is set.
    if (impl_->focus.focused != id) return;
    impl_->text_edit.select_range(ctx, id, anchor, caret);
    impl_->caret_cache.invalidate(id);
    if (impl_->measure != nullptr) {
        impl_->reveal_caret(ctx, id);
        // Runs layout at once, so positions and the selection view already match the scrolled
        // text.
        impl_->post_layout(ctx);
    }
}

// Works without focus, but needs a text measure to find where the offset lies; without one it does
// nothing.
void UIInput::reveal_text_position(UIContext& ctx, ElementId id, int32_t offset) {
    if (impl_->measure == nullptr || !ctx.has_trait<TextInputTrait>(id)) return;
    impl_->text_edit.use_text_services(&impl_->caret_cache, impl_->measure, impl_->engine);
    impl_->text_edit.reveal_offset(ctx, id, offset);
    impl_->post_layout(ctx);
}

// The number returned names this insert. commit_edit_session passes it back with the text, along
// with the element focused by then, which may be another one.
uint32_t UIInput::begin_edit_session(UIContext& ctx) {
    return impl_->text_edit.begin_deferred_insert(ctx, impl_->focus.focused);
}
bool UIInput::commit_edit_session(UIContext& ctx, uint32_t session, std::string text) {
    return impl_->text_edit.deliver_deferred_insert(ctx, impl_->focus.focused, session, std::move(text));
}

void UIInput::focus_next(UIContext& ctx) { impl_->tab_step(ctx, 1); }
void UIInput::focus_previous(UIContext& ctx) { impl_->tab_step(ctx, -1); }

// Never null; it points into the text edit handler and stays valid as long as this object keeps
// its Impl.
const TextSelectionView* UIInput::text_edit_state() const noexcept { return &impl_->text_edit.selection_view(); }
TextEditHandler& UIInput::text_edit_handler() noexcept { return impl_->text_edit; }
const TextEditHandler& UIInput::text_edit_handler() const noexcept { return impl_->text_edit; }
TextSelectionHandler& UIInput::text_selection_handler() noexcept { return impl_->selection; }
FocusController& UIInput::focus_controller() noexcept { return impl_->focus_controller; }

}  // namespace ui2
