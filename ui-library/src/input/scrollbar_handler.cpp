/*
 * Dragging a scrollbar, or pressing its track, is translated into a scroll offset for the
 * container it belongs to. try_begin checks the elements and stores the drag state, update turns
 * later positions of the same pointer into offsets through scroll_to, and release ends the drag.
 * Containers are either text inputs, whose offset is written directly, or scroll elements, which
 * go through set_scroll_offset. Ids are stored instead of pointers, so each step looks the
 * elements up again.
 */
#include <algorithm>

#include "drag_support.hpp"
#include "ui2/elements/scroll_offsets.hpp"
#include "ui2/input/drag_handlers.hpp"

namespace ui2 {

namespace {

struct Axis {
    float track_start = 0.0f;
    float track_length = 0.0f;
    float thumb_start = 0.0f;
    float thumb_length = 0.0f;
};

Axis axis_of(const ScrollbarTrait& bar, bool vertical) {
    if (vertical) return {bar.track.y, bar.track.height, bar.thumb.y, bar.thumb.height};
    return {bar.track.x, bar.track.width, bar.thumb.x, bar.thumb.width};
}

}  // namespace

bool ScrollbarInputHandler::try_begin(UIContext& ctx, ElementId scrollbar, glm::vec2 position, int64_t pointer_id) {
    const ScrollbarTrait* bar = ctx.try_trait<ScrollbarTrait>(scrollbar);
    // All refusals come before the first write to a member, so a failed begin leaves the handler's
    // state as it was.
    if (!ctx.contains(scrollbar) || !bar || !ctx.contains(bar->container)) return false;
    const ElementId container = bar->container;
    const bool text_input = ctx.has_trait<TextInputTrait>(container);
    ScrollTrait* scroll = text_input ? nullptr : ctx.try_trait<ScrollTrait>(container);
    if (!text_input && !scroll) return false;

    const bool vertical = bar->axis != ScrollbarAxis::Horizontal;
    const Axis axis = axis_of(*bar, vertical);
    const float a = vertical ? position.y : position.x;
    const bool on_thumb = drag::contains(bar->thumb, position);

    // These must be set before scroll_to runs below, because it reads the ids, the axis and the
    // grab offset from the members.
    scrollbar_ = scrollbar;
    container_ = container;
    pointer_ = pointer_id;
    vertical_ = vertical;
    active_ = true;
    if (on_thumb) {
        // Remembers where on the thumb it was gripped, so that it does not jump: a thumb starting
        // at 40 and pressed at 46 keeps an offset of 6 throughout the drag.
        grab_offset_ = a - axis.thumb_start;
        if (scroll) scroll->velocity = glm::vec2(0.0f);
    } else {
        // A press off the thumb acts as if it were held by its middle, which centres it on the
        // pointer as far as the track allows. The drag then continues from there.
        grab_offset_ = axis.thumb_length * 0.5f;
        if (scroll) scroll->velocity = glm::vec2(0.0f);
        scroll_to(ctx, a);
    }
    return true;
}

// The thumb's position within its free travel gives the share of the maximum offset. With a track
// of 200 from 0, a thumb of 50 and a grab offset of 25, a pointer at 100 gives (100 - 25) / 150 =
// 0.5, so a maximum of 400 scrolls to 200.
void ScrollbarInputHandler::scroll_to(UIContext& ctx, float a) {
    const ScrollbarTrait* bar = ctx.try_trait<ScrollbarTrait>(scrollbar_);
    if (!bar) return;
    const Axis axis = axis_of(*bar, vertical_);
    const float travel = axis.track_length - axis.thumb_length;
    if (TextInputTrait* input = ctx.try_trait<TextInputTrait>(container_)) {
        // A thumb as long as its track has no travel to divide by. The negated test also returns
        // if travel is NaN.
        if (!(travel > 0.0f)) return;
        const float ratio = std::clamp((a - grab_offset_ - axis.track_start) / travel, 0.0f, 1.0f);
        const float max = vertical_ ? input->max_scroll.y : input->max_scroll.x;
        // The upper bound is held at 0 or more because std::clamp requires its bounds to be in
        // order.
        const float value = std::clamp(ratio * max, 0.0f, std::max(max, 0.0f));
        (vertical_ ? input->scroll_offset.y : input->scroll_offset.x) = value;
        // The offset was written directly, so the bars have to be brought in line and the repaint
        // requested by hand.
        ctx.sync_scrollbars(container_);
        ctx.mark_dirty(container_, Dirty::Paint);
        return;
    }
    ScrollTrait* scroll = ctx.try_trait<ScrollTrait>(container_);
    if (!scroll) return;
    glm::vec2 offset = scroll->offset;
    // Without travel the current offset is passed on unchanged.
    if (travel > 0.0f) {
        const float ratio = std::clamp((a - grab_offset_ - axis.track_start) / travel, 0.0f, 1.0f);
        (vertical_ ? offset.y : offset.x) = ratio * (vertical_ ? scroll->max_offset.y : scroll->max_offset.x);
    }
    // Clamps both axes, stops any fling and moves the content by the change.
    set_scroll_offset(ctx, container_, offset);
}

void ScrollbarInputHandler::update(UIContext& ctx, int64_t pointer_id, glm::vec2 position, float) {
    if (!active_ || pointer_id != pointer_) return;
    const bool text_input = ctx.has_trait<TextInputTrait>(container_);
    // Either element can disappear or lose its trait between two moves. The drag then ends instead
    // of scrolling something else.
    if (!ctx.contains(scrollbar_) || !ctx.contains(container_) || !ctx.has_trait<ScrollbarTrait>(scrollbar_) ||
        (!text_input && !ctx.has_trait<ScrollTrait>(container_))) {
        reset();
        return;
    }
    scroll_to(ctx, vertical_ ? position.y : position.x);
}

void ScrollbarInputHandler::release(int64_t pointer_id) {
    if (active_ && pointer_id == pointer_) reset();
}

void ScrollbarInputHandler::drop_if_stale(UIContext& ctx) {
    if (active_ && (!ctx.contains(scrollbar_) || !ctx.contains(container_))) reset();
}

// No value is returned while nothing is being dragged, so the cursor is set only during a drag.
std::optional<input::CursorKind> ScrollbarInputHandler::cursor() const {
    if (!active_) return std::nullopt;
    return vertical_ ? input::CursorKind::ResizeNS : input::CursorKind::ResizeEW;
}

// Assigning a new handler restores all fields to their defaults, including the pointer id and grab
// offset.
void ScrollbarInputHandler::reset() noexcept { *this = ScrollbarInputHandler{}; }

}  // namespace ui2
