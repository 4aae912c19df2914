/*
 * Scrolls nested containers by dragging their content. collect_scroll_candidates lists the
 * scrollable elements from the inside out, and scroll_chain lets each take what it can of a
 * movement and passes the rest outwards. DragScrollHandler keeps such a list from start to
 * release, feeds it the pointer's movement in update, and on release leaves its last velocity with
 * the innermost container.
 */
#include "ui2/input/drag_chain.hpp"

#include <algorithm>

#include "ui2/core/context.hpp"
#include "ui2/elements/scroll_offsets.hpp"

namespace ui2 {

namespace {

constexpr uint8_t kVertical = 1;
constexpr uint8_t kHorizontal = 2;
// Parent walks stop here even if the parent links loop.
constexpr int kMaxAncestors = 4096;

float take_axis(bool scrolls, float offset, float max, float wanted) {
    // Returns the part of the movement this container can use. With offset 90, max 100 and wanted
    // 30, next is 100 and 10 is taken, so 20 remain for the container outside it.
    if (!scrolls || wanted == 0.0f) return 0.0f;
    const float next = std::clamp(offset + wanted, 0.0f, std::max(max, 0.0f));
    return next - offset;
}

}  // namespace

SmallVector<ElementId, 4> collect_scroll_candidates(UIContext& ctx, ElementId from, bool for_drag) {
    SmallVector<ElementId, 4> out;
    const Element* e = from != 0 ? ctx.find_element(from) : nullptr;
    for (int steps = 0; e != nullptr && steps < kMaxAncestors; ++steps) {
        if ((e->trait_bits & TraitBit<ScrollTrait>::mask) != 0) {
            const ScrollTrait* s = ctx.try_trait<ScrollTrait>(e->id);
            // For a drag, only containers with a wheel_target qualify; otherwise one scrollable
            // axis is enough.
            if (s != nullptr && (s->flags & (kVertical | kHorizontal)) != 0 && (!for_drag || s->wheel_target != 0)) {
                out.push_back(e->id);
            }
        }
        e = ctx.parent_of(*e);
    }
    return out;
}

glm::vec2 scroll_chain(UIContext& ctx, std::span<const ElementId> containers, glm::vec2 delta) {
    for (ElementId id : containers) {
        if (delta.x == 0.0f && delta.y == 0.0f) break;
        const ScrollTrait* s = ctx.try_trait<ScrollTrait>(id);
        if (s == nullptr) continue;
        const glm::vec2 taken{take_axis((s->flags & kHorizontal) != 0, s->offset.x, s->max_offset.x, delta.x),
                              take_axis((s->flags & kVertical) != 0, s->offset.y, s->max_offset.y, delta.y)};
        if (taken.x == 0.0f && taken.y == 0.0f) continue;
        set_scroll_offset(ctx, id, s->offset + taken);
        ctx.request_repaint();
        delta -= taken;
    }
    // What is left is the movement no container could use, for instance because all were at their
    // limits.
    return delta;
}

bool DragScrollHandler::start(UIContext& ctx, std::span<const ElementId> candidates, glm::vec2 position) {
    // Any earlier drag is forgotten first, so a failed start leaves the handler inactive.
    clear();
    for (ElementId id : candidates) {
        if (ctx.contains(id)) candidates_.push_back(id);
    }
    if (candidates_.empty()) return false;
    scrolled_ = candidates_[0];
    last_position_ = position;
    active_ = true;
    return true;
}

void DragScrollHandler::update(UIContext& ctx, int64_t, glm::vec2 position, float frame_time) {
    if (!active_) return;
    if (!ctx.contains(scrolled_)) {
        clear();
        return;
    }
    // Content follows the finger: the offset moves against the pointer.
    const glm::vec2 change = last_position_ - position;
    last_position_ = position;
    scroll_chain(ctx, {candidates_.data(), candidates_.size()}, change);
    // Without a positive frame time no speed can be worked out, so the previous one stays. A
    // change of 10 in 0.01 seconds gives 1000, limited to kMaxSpeed on each axis.
    if (frame_time > 0.0f) {
        velocity_ = glm::vec2(std::clamp(change.x / frame_time, -kMaxSpeed, kMaxSpeed),
                              std::clamp(change.y / frame_time, -kMaxSpeed, kMaxSpeed));
    }
}

void DragScrollHandler::release(UIContext& ctx) {
    if (active_ && ctx.contains(scrolled_)) {
        if (ScrollTrait* s = ctx.try_trait<ScrollTrait>(scrolled_)) {
            s->velocity = velocity_;
            // Wakes the container so that the remaining motion gets processed; a drag that ended
            // at rest needs no wake.
            if (velocity_.x != 0.0f || velocity_.y != 0.0f) ctx.wake(ctx.index_of(scrolled_), Wake::InputMotion);
        }
    }
    clear();
}

void DragScrollHandler::stop() noexcept {
    // Unlike clear, this keeps the candidates and the last position.
    active_ = false;
    velocity_ = glm::vec2(0.0f);
}

void DragScrollHandler::clear() noexcept {
    candidates_.clear();
    scrolled_ = 0;
    last_position_ = glm::vec2(0.0f);
    velocity_ = glm::vec2(0.0f);
    active_ = false;
}

}  // namespace ui2
