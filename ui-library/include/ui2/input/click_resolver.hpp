#pragma once

// What a pointer does to the element under it: hover enter and leave with a
// hold timer, what a press starts (a drag, a pressed role, the element's own
// callbacks) and what a release completes (a toggle, a click, a double click).

#include <array>
#include <cstddef>
#include <cstdint>
#include <span>

#include <glm/vec2.hpp>

#include "ui2/core/element.hpp"
#include "ui2/input/drag_chain.hpp"

namespace ui2 {

class UIContext;
struct InputFrameResult;

// The pointer ids a UI part took this frame: at most eleven, each once.
class ConsumedPointers {
public:
    static constexpr std::size_t kCapacity = 11;

    ConsumedPointers() { ids_.fill(kNoPointerId); }
    // Silently ignores an id once the set is full.
    void add(int64_t id) noexcept;
    bool contains(int64_t id) const noexcept;
    void clear() noexcept;
    std::size_t count() const noexcept { return count_; }

private:
    std::array<int64_t, kCapacity> ids_{};
    std::size_t count_ = 0;
};

// Repeats of a button's click: a double click needs less than 0.4 s and at
// most 5 units between the releases; the count stops at 3.
struct ClickDetector {
    static constexpr float kRepeatTime = 0.4f;
    static constexpr float kRepeatDistance = 5.0f;
    static constexpr float kIdleTime = 1.4f;

    float elapsed = kIdleTime;  // seconds since the last counted click
    glm::vec2 position{0.0f, 0.0f};
    ElementId element = 0;
    int32_t count = 1;

    void reset() noexcept { *this = ClickDetector{}; }
    // Counts a click or press on the element at a position: 1, or one more
    // (at most 3) when it repeats the last one; the repeat window restarts.
    int32_t count_press(ElementId id, glm::vec2 at) noexcept;
};

// The pointer event of one frame, in UI units.
struct InputFrameContext {
    bool down = false;
    bool pressed = false;
    bool released = false;
    glm::vec2 position{0.0f, 0.0f};
    int64_t pointer_id = kNoPointerId;
    float frame_time = 0.0f;
};

// What the press and release dispatch read and change, assembled each frame.
struct PointerDispatchContext {
    ElementId& hovered;
    ElementId& pressed;
    ConsumedPointers& consumed;
    DragScrollHandler& drag_scroll;
    ElementDragHandlers& handlers;
    ElementId focused = 0;
    ClickDetector& clicks;
};

// Consuming a pointer: its id joins the set and both result flags are set.
void consume_pointer(PointerDispatchContext& dispatch, InputFrameResult& result, int64_t pointer_id);

class HoverTracker {
public:
    // The element under the pointer; `active` is always true for the mouse
    // and, for a touch pointer, whether the finger is down.
    void track_hover(UIContext& ctx, ElementId hit, bool active, PointerDispatchContext& dispatch);
    void update_hold_timer(UIContext& ctx, float dt);
    // The pressed element leaves and is forgotten (a cancelled press).
    void release_pressed(UIContext& ctx, PointerDispatchContext& dispatch);
    void reset() noexcept { *this = HoverTracker{}; }

    ElementId hold_element() const noexcept { return hold_element_; }

private:
    friend void enter_element(HoverTracker& tracker, UIContext& ctx, ElementId id);
    void leave(UIContext& ctx, ElementId id);

    ElementId hold_element_ = 0;
    float hold_elapsed_ = 0.0f;
};

// Starts the hover state of one element.
void enter_element(HoverTracker& tracker, UIContext& ctx, ElementId id);
// Ends the hover and press states of one element and runs its leave callbacks.
void leave_element(UIContext& ctx, ElementId id);
// Flips a checkbox or checks a radio (unchecking the rest of its group);
// false when nothing changed.
bool activate_toggle(UIContext& ctx, ElementId id);

// The frame the pointer went down: the first step that takes the press ends
// the dispatch. `candidates` are the scroll containers under the pointer.
void dispatch_press(UIContext& ctx, ElementId hit, const InputFrameContext& event,
                    PointerDispatchContext& dispatch, InputFrameResult& result,
                    std::span<const ElementId> candidates, bool touch);
// The frame the pointer went up: ends the active drag, then completes or
// cancels the press. True when a pressed element took the release.
bool dispatch_release(UIContext& ctx, ElementId hit, const InputFrameContext& event,
                      PointerDispatchContext& dispatch, InputFrameResult& result);

}  // namespace ui2
