/*
 * Keeps the offsets of scroll containers within their range and moves the content to match.
 * set_scroll_offset and scroll_into_view store a new offset first, then shift the positions of the
 * subtree by the difference. set_scroll_extent updates the range after a size change and marks
 * positions dirty instead of shifting them. scroll_by moves positions without touching the stored
 * offset, so its caller has to keep that in step. A hook held per context refreshes the scrollbar
 * thumbs after a shift.
 */
#include "ui2/elements/scroll_offsets.hpp"

#include <algorithm>
#include <cmath>
#include <utility>

#include "ui2/core/component_registry.hpp"
#include "ui2/core/context.hpp"

namespace ui2 {

namespace {

constexpr uint8_t kVertical = 1;
constexpr uint8_t kHorizontal = 2;

struct ScrollbarThumbRefresh {
    std::function<void(UIContext&, ElementId)> hook;
};

bool has_scroll_bit(const Element& e) noexcept { return (e.trait_bits & TraitBit<ScrollTrait>::mask) != 0; }

// A disabled axis is pinned to 0 whatever was requested.
float clamp_axis(bool enabled, float requested, float max) noexcept {
    if (!enabled) return 0.0f;
    return std::min(std::max(requested, 0.0f), max);
}

// Moves the container's content (not its own bars) and lets popups and
// anchored elements follow.
void move_content(UIContext& ctx, ElementId container, size_t index, glm::vec2 diff) {
    // Content travels against the offset: raising it by 30 lowers the positions by 30.
    ctx.shift_subtree_positions(index, -diff, container, 0);
    refresh_scrollbar_thumbs(ctx, container);
    ctx.set_positions_dirty();
}

// New offset on one axis so that [start, end) shows in a view of `visible`.
float reveal_offset(float offset, float start, float end, float visible, float max, bool align_end,
                    float margin) {
    // Puts the item's end, plus margin, at the end of the view: end 500, margin 10, view 300 gives
    // 210, limited to max. A change of half a pixel or less keeps the old offset, which avoids
    // tiny shifts.
    if (align_end) {
        float candidate = std::min(max, end + margin - visible);
        if (!(candidate > 0.0f)) candidate = 0.0f;
        return std::fabs(candidate - offset) > 0.5f ? candidate : offset;
    }
    // Moves only if the item is outside the view. At offset 100 with margin 10, an item starting
    // at 40 gives 30; one ending at 500 in a view of 300 gives 210. These results may exceed max,
    // so the caller limits them.
    if (offset > start - margin) return std::max(start - margin, 0.0f);
    if (end + margin > offset + visible) return end + margin - visible;
    return offset;
}

}  // namespace

void set_scrollbar_thumb_refresh(UIContext& ctx, std::function<void(UIContext&, ElementId)> hook) {
    detail::context_object<ScrollbarThumbRefresh>(ctx).hook = std::move(hook);
}

void refresh_scrollbar_thumbs(UIContext& ctx, ElementId container) {
    auto* service = detail::find_context_object<ScrollbarThumbRefresh>(ctx);
    if (!service || !service->hook) return;
    auto hook = service->hook;  // the hook may replace itself
    hook(ctx, container);
}

void scroll_by(UIContext& ctx, ElementId container, glm::vec2 change) {
    if (change.x == 0.0f && change.y == 0.0f) return;
    const size_t index = ctx.index_of(container);
    const Element* e = ctx.element_at(index);
    if (!e || !has_scroll_bit(*e)) return;
    move_content(ctx, container, index, change);
}

void set_scroll_offset(UIContext& ctx, ElementId container, glm::vec2 requested) {
    ScrollTrait* s = ctx.try_trait<ScrollTrait>(container);
    if (!s) return;
    // The difference must be taken from the offset the content is currently placed at. With 150
    // stored, a maximum of 200 and a request for 250, the content shifts by 50.
    const glm::vec2 old = s->offset;
    s->offset = requested;
    const glm::vec2 now{clamp_axis((s->flags & kHorizontal) != 0, requested.x, s->max_offset.x),
                        clamp_axis((s->flags & kVertical) != 0, requested.y, s->max_offset.y)};
    s->offset = now;
    // Dropped even when the offset does not change, so earlier motion does not carry on past an
    // explicit request.
    s->velocity = glm::vec2(0.0f);
    const glm::vec2 diff = now - old;
    if (diff.x == 0.0f && diff.y == 0.0f) return;
    const size_t index = ctx.index_of(container);
    const Element* e = ctx.element_at(index);
    if (!e || !has_scroll_bit(*e)) return;
    move_content(ctx, container, index, diff);
}

void set_scroll_extent(UIContext& ctx, ElementId container, glm::vec2 content, glm::vec2 visible) {
    const Element* e = ctx.find_element(container);
    if (!e || !has_scroll_bit(*e)) return;
    ScrollTrait* s = ctx.try_trait<ScrollTrait>(container);
    if (!s) return;
    const glm::vec2 old_max = s->max_offset;
    const glm::vec2 old = s->offset;
    s->content_size = content;
    auto axis_max = [](float content_extent, float visible_extent) {
        // Content 500 in a view of 300 can scroll by 200; content that fits gives 0. A negative
        // view counts as 0.
        const float m = content_extent - std::max(visible_extent, 0.0f);
        return m > 0.0f ? m : 0.0f;
    };
    const glm::vec2 max{axis_max(content.x, visible.x), axis_max(content.y, visible.y)};
    s->max_offset = max;
    auto axis_offset = [](bool enabled, float offset, float m) {
        if (!enabled || offset < 0.0f) return 0.0f;
        return std::min(offset, m);
    };
    const glm::vec2 now{axis_offset((s->flags & kHorizontal) != 0, old.x, max.x),
                        axis_offset((s->flags & kVertical) != 0, old.y, max.y)};
    s->offset = now;
    // Shrinking content can pull the offset back. The new structure version also makes
    // cached_selectable_elements rebuild its list.
    if (now != old) {
        ctx.bump_structure_version();
        ctx.set_positions_dirty();
    }
    // Only a change between scrollable and not scrollable matters here: a maximum going from 0 to
    // 50 asks for layout, from 50 to 80 does not.
    const bool x_flip = (old_max.x > 0.0f) != (max.x > 0.0f);
    const bool y_flip = (old_max.y > 0.0f) != (max.y > 0.0f);
    // Scrollbars are added or removed by the next layout update.
    if (x_flip || y_flip) ctx.mark_dirty(container, Dirty::Layout);
}

// Works on the nearest scrolling ancestor only, starting at the parent, so a scroll container
// passed as id is itself treated as the item. Returns true only if the offset changed.
bool scroll_into_view(UIContext& ctx, ElementId id, bool align_end, float margin) {
    const Element* item = ctx.find_element(id);
    if (!item) return false;
    // Parent links cannot form cycles, but the walk stays bounded regardless.
    const Element* container = nullptr;
    const Element* walk = item;
    for (size_t steps = 0; steps <= ctx.slot_count(); ++steps) {
        walk = ctx.element_at(walk->parent < 0 ? kNoIndex : static_cast<size_t>(walk->parent));
        if (!walk) break;
        if (has_scroll_bit(*walk)) {
            container = walk;
            break;
        }
    }
    if (!container) return false;
    const ElementId container_id = container->id;
    ScrollTrait& s = ctx.trait<ScrollTrait>(container_id);
    const glm::vec4& pad = container->padding;  // left, top, right, bottom
    const glm::vec2 old = s.offset;
    glm::vec2 now = old;

    if (s.flags & kVertical) {
        const float visible = container->computed_size.y - pad.y - pad.w;
        // Computed positions already include the current scroll, so adding the old offset gives
        // the place within the content: item 250, container 100, padding 10 and offset 60 give
        // 200.
        const float start = item->computed_position.y - container->computed_position.y - pad.y + old.y;
        now.y = reveal_offset(old.y, start, start + item->computed_size.y, visible, s.max_offset.y, align_end,
                              margin);
    } else {
        now.y = 0.0f;
    }
    if (s.flags & kHorizontal) {
        const float visible = container->computed_size.x - pad.x - pad.z;
        const float start = item->computed_position.x - container->computed_position.x - pad.x + old.x;
        now.x = reveal_offset(old.x, start, start + item->computed_size.x, visible, s.max_offset.x, align_end,
                              margin);
    } else {
        now.x = 0.0f;
    }
    // A margin can ask for more than the content allows, so the range is enforced before the
    // offset is stored.
    now.x = std::min(std::max(now.x, 0.0f), s.max_offset.x);
    now.y = std::min(std::max(now.y, 0.0f), s.max_offset.y);
    // Stored before scroll_by, which only moves positions and runs the thumb hook; the hook would
    // otherwise find the old offset.
    s.offset = now;
    const glm::vec2 diff = now - old;
    if (diff.x == 0.0f && diff.y == 0.0f) return false;
    scroll_by(ctx, container_id, diff);
    return true;
}

}  // namespace ui2
