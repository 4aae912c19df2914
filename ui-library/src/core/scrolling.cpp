// Scroll offsets of scroll containers.

#include <algorithm>

#include "src/core/context_impl.hpp"
#include "ui2/core/context.hpp"
#include "ui2/core/scrollbars.hpp"

namespace ui2 {

namespace {

bool is_scroller(const Element* e) { return e && (e->trait_bits & TraitBit<ScrollTrait>::mask); }

float clamp_axis(bool enabled, float value, float max) {
    return enabled ? std::min(std::max(value, 0.0f), max) : 0.0f;
}

}  // namespace

// Moves the subtree against the change, so scrolling down by 20 shifts the content up by 20. The
// stored offset is not written here; scroll_into_view sets it before calling.
void UIContext::scroll_by(ElementId container, glm::vec2 change) {
    if (change.x == 0.0f && change.y == 0.0f) return;
    const size_t i = index_of(container);
    if (i == kNoIndex || !is_scroller(element_at(i))) return;
    shift_subtree_positions(i, -change, container, 0);
    sync_scrollbars_of(*this, container);
    impl_->positions_dirty = true;
}

void UIContext::set_scroll_offset(ElementId container, glm::vec2 requested) {
    ScrollTrait* s = try_trait<ScrollTrait>(container);
    if (!s) return;
    const glm::vec2 old = s->offset;
    const glm::vec2 now{clamp_axis(s->flags & 2, requested.x, s->max_offset.x),
                        clamp_axis(s->flags & 1, requested.y, s->max_offset.y)};
    s->offset = now;
    // Stopping the velocity comes before the no-change exit, so a request for the current offset
    // still resets it.
    s->velocity = {0.0f, 0.0f};
    // Positions follow the clamped difference, not the request: from 100, asking for 450 with a
    // maximum of 300 moves the content by -200.
    const glm::vec2 diff = now - old;
    if (diff.x == 0.0f && diff.y == 0.0f) return;
    const size_t i = index_of(container);
    if (!is_scroller(element_at(i))) return;
    shift_subtree_positions(i, -diff, container, 0);
    sync_scrollbars_of(*this, container);
    impl_->positions_dirty = true;
}

void UIContext::set_scroll_extent(ElementId container, glm::vec2 content, glm::vec2 visible) {
    if (!is_scroller(find_element(container))) return;
    ScrollTrait* s = try_trait<ScrollTrait>(container);
    if (!s) return;
    const glm::vec2 old_max = s->max_offset;
    const glm::vec2 old = s->offset;
    s->content_size = content;
    const glm::vec2 extent{std::max(visible.x, 0.0f), std::max(visible.y, 0.0f)};
    s->max_offset = {std::max(content.x - extent.x, 0.0f), std::max(content.y - extent.y, 0.0f)};
    const auto refit = [](bool enabled, float offset, float max) {
        if (!enabled || offset < 0.0f) return 0.0f;
        return std::min(offset, max);
    };
    s->offset = {refit(s->flags & 2, old.x, s->max_offset.x), refit(s->flags & 1, old.y, s->max_offset.y)};
    // Refitting shifts no positions itself. When the offset had to change, for instance from 700
    // down to a new maximum of 600, it marks positions dirty, drops the render list and raises the
    // structure version.
    if (s->offset != old) {
        ++impl_->structure_version;
        impl_->positions_dirty = true;
        impl_->render_list_valid = false;
    }
    // Layout is requested when an axis gains or loses its room to scroll, not when the range
    // merely changes: 0 to 600 counts, 600 to 500 does not.
    const bool x_flip = (old_max.x > 0.0f) != (s->max_offset.x > 0.0f);
    const bool y_flip = (old_max.y > 0.0f) != (s->max_offset.y > 0.0f);
    if (x_flip || y_flip) impl_->layout_pending = true;
}

bool UIContext::scroll_into_view(ElementId id, bool align_end, float margin) {
    const Element* e = find_element(id);
    if (!e) return false;
    const Element* box = parent_of(*e);
    // The step limit ends the walk even if the parent links form a loop.
    for (size_t steps = 0; box && !is_scroller(box) && steps <= slot_count(); ++steps) box = parent_of(*box);
    if (!is_scroller(box)) return false;
    const ElementId container = box->id;
    ScrollTrait& s = trait<ScrollTrait>(container);
    glm::vec2 offset = s.offset;
    const auto axis = [&](int a, bool enabled, float pad_start, float pad_end) {
        if (!enabled) {
            offset[a] = 0.0f;
            return;
        }
        const float visible = box->computed_size[a] - pad_start - pad_end;
        // Computed positions already include the scroll, so adding the offset gives a place in
        // unscrolled content. With the box at 100, padding 10, offset 50 and the element at 400,
        // start is 340. An element 30 high ends at 370; with 200 visible and margin 5, the new
        // offset is 175.
        const float start = e->computed_position[a] - box->computed_position[a] - pad_start + s.offset[a];
        const float end = start + e->computed_size[a];
        if (align_end) {
            float candidate = std::min(s.max_offset[a], end + margin - visible);
            if (!(candidate > 0.0f)) candidate = 0.0f;
            if (std::abs(candidate - offset[a]) > 0.5f) offset[a] = candidate;
        } else if (offset[a] > start - margin) {
            offset[a] = std::max(start - margin, 0.0f);
        } else if (end + margin > offset[a] + visible) {
            offset[a] = end + margin - visible;
        }
    };
    axis(1, s.flags & 1, box->padding.y, box->padding.w);
    axis(0, s.flags & 2, box->padding.x, box->padding.z);
    offset = {std::min(std::max(offset.x, 0.0f), s.max_offset.x), std::min(std::max(offset.y, 0.0f), s.max_offset.y)};
    const glm::vec2 change = offset - s.offset;
    // Must come after both axis calls, which read the old s.offset, and after change, which is
    // measured from it.
    s.offset = offset;
    if (change.x == 0.0f && change.y == 0.0f) return false;
    scroll_by(container, change);
    return true;
}

}  // namespace ui2
