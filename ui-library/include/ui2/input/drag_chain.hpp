#pragma once

// The drag handlers a held pointer can drive: the four element drag handlers
// (resize, splitter, scrollbar, move) as slots the input frame is handed, and
// the drag-scroll handler with the scroll chain it moves content through.

#include <array>
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <span>

#include <glm/vec2.hpp>

#include "ui2/anim/small_vector.hpp"
#include "ui2/core/element.hpp"
#include "ui2/input/active_drag.hpp"

namespace ui2 {

class UIContext;

// Signed pointer ids of the input frame: touch ids are zero or more, the mouse
// is the smallest value (the unsigned mouse id's bits), -1 is none.
inline constexpr int64_t kMousePointerId = INT64_MIN;
inline constexpr int64_t kNoPointerId = -1;
constexpr bool is_valid_pointer_id(int64_t id) noexcept { return id >= 0 || id == kMousePointerId; }
constexpr bool is_mouse_pointer_id(int64_t id) noexcept { return id == kMousePointerId; }

// Where and by what a press landed, as the drag handlers are offered it.
struct DragPress {
    ElementId hit = 0;  // topmost element under the pointer
    glm::vec2 position{0.0f, 0.0f};
    int64_t pointer_id = kNoPointerId;
};

// One element drag handler and the calls the input frame makes on it beyond
// the drag interface. Every hook may be empty; an empty slot never drags.
struct ElementDragHandler {
    std::unique_ptr<IActiveDrag> drag;
    // Starts a drag for the press; true when it did.
    std::function<bool(UIContext&, const DragPress&)> try_start;
    // Ends the drag at the pointer's release.
    std::function<void(UIContext&, int64_t pointer_id)> release;
    // Drops the drag without finishing it (input reset, modal opening).
    std::function<void(UIContext&)> cancel;
    // Drops a drag whose elements no longer exist.
    std::function<void(UIContext&)> drop_missing;
    // Follows the pointer while no drag runs; true when a grip is under it.
    std::function<bool(UIContext&, glm::vec2 position)> update_hover;
    // Forgets the hovered grip (the touch pointer lifted).
    std::function<void(UIContext&)> clear_hover;
    // The cursor a hovered grip of the hit element asks for.
    std::function<std::optional<input::CursorKind>(UIContext&, ElementId hit)> hit_cursor;

    bool is_active() const { return drag && drag->is_active(); }
    bool is_hovering() const { return drag && drag->is_hovering(); }
};

// The four element handlers, named by what they drag.
struct ElementDragHandlers {
    ElementDragHandler resizable;
    ElementDragHandler splitter;
    ElementDragHandler scrollbar;
    ElementDragHandler move;
};

// Scroll containers from the element up through its ancestors, innermost
// first: the scroll bit, a ScrollTrait that scrolls along some axis and, for
// drag scrolling, one that is a wheel target.
SmallVector<ElementId, 4> collect_scroll_candidates(UIContext& ctx, ElementId from, bool for_drag);

// Applies an offset change to the containers innermost first; each takes what
// its axes and range allow and passes the rest outward. Returns what is left.
glm::vec2 scroll_chain(UIContext& ctx, std::span<const ElementId> containers, glm::vec2 delta);

// Moves a container's content by a finger or a pan: the innermost candidate
// follows the pointer and the rest goes outward through the scroll chain.
class DragScrollHandler final : public IActiveDrag {
public:
    static constexpr float kMaxSpeed = 10000.0f;

    bool is_active() const override { return active_; }
    bool is_hovering() const override { return false; }
    void update(UIContext& ctx, int64_t pointer_id, glm::vec2 position, float frame_time) override;
    std::optional<input::CursorKind> cursor() const override { return std::nullopt; }

    // True when there was a candidate to scroll.
    bool start(UIContext& ctx, std::span<const ElementId> candidates, glm::vec2 position);
    // Ends the drag; the container glides on with the drag's velocity.
    void release(UIContext& ctx);
    // Ends the drag without a glide.
    void stop() noexcept;
    void clear() noexcept;

    ElementId scrolled() const noexcept { return scrolled_; }
    glm::vec2 velocity() const noexcept { return velocity_; }

private:
    SmallVector<ElementId, 4> candidates_;
    ElementId scrolled_ = 0;
    glm::vec2 last_position_{0.0f, 0.0f};
    glm::vec2 velocity_{0.0f, 0.0f};  // of the offset, units per second
    bool active_ = false;
};

}  // namespace ui2
