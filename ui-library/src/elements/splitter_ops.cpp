/*
 * Edits the pane sizes recorded on a splitter container. Sizes can be pinned one at a time,
 * released again, reset together with limits and absorber, or captured from the current layout by
 * snapshot_pane_sizes. The setting, clearing and resetting functions mark the container for
 * layout, which is where new sizes take effect.
 */
#include "ui2/elements/splitter_ops.hpp"

#include <vector>

#include "ui2/core/context.hpp"
#include "ui2/core/log.hpp"

namespace ui2 {

bool set_pane_size(UIContext& ctx, ElementId container, ElementId pane, float size) {
    SplitterTrait* split = ctx.try_trait<SplitterTrait>(container);
    if (!split) {
        if (log::enabled(log::Level::Warn)) {
            log::write_text(log::Level::Warn,
                            log::format_message_u32("set_pane_size: container {} has no SplitterTrait", container));
        }
        return false;
    }
    // An absorber of 0 means none is chosen, so it never matches a pane.
    if (split->flex_absorber != 0 && split->flex_absorber == pane) {
        log::write_line(log::Level::Warn,
                        "set_pane_size: pane {} is splitter {}'s flex_absorber -- a pinned size_overrides entry has "
                        "no effect (layout skips overrides for the absorber, it always takes the remaining space)",
                        pane, container);
        return false;
    }
    split->size_overrides[pane] = size;
    ctx.mark_dirty(container, Dirty::Layout);
    return true;
}

bool clear_pane_size(UIContext& ctx, ElementId container, ElementId pane) {
    SplitterTrait* split = ctx.try_trait<SplitterTrait>(container);
    // Nothing erased means nothing to lay out again, and the caller gets false.
    if (!split || split->size_overrides.erase(pane) == 0) return false;
    ctx.mark_dirty(container, Dirty::Layout);
    return true;
}

void reset_pane_sizes(UIContext& ctx, ElementId container) {
    if (SplitterTrait* split = ctx.try_trait<SplitterTrait>(container)) {
        split->size_overrides.clear();
        split->pane_limits.clear();
        split->flex_absorber = 0;
    }
    ctx.mark_dirty(container, Dirty::Layout);
}

// Relies on computed sizes, so a layout must have run first. It requests no new one, as the
// recorded sizes are those the panes already have.
void snapshot_pane_sizes(UIContext& ctx, ElementId container) {
    const Element* box = ctx.find_element(container);
    if (!box || !(box->trait_bits & ElementFlag::LayoutContainer)) return;
    SplitterTrait* split = ctx.try_trait<SplitterTrait>(container);
    if (!split) return;
    const bool vertical = box->direction == LayoutDirection::Vertical;

    std::vector<ElementId> panes;
    panes.reserve(64);
    for (uint32_t child : box->children) {
        const Element* e = ctx.element_at(child);
        if (!e || !e->active || e->layout_excluded || e->overlay) continue;
        panes.push_back(e->id);
    }

    split->size_overrides.clear();
    split->flex_absorber = 0;
    size_t flex_count = 0;
    ElementId flex_pane = 0;
    for (ElementId id : panes) {
        const Element* pane = ctx.find_element(id);
        if (!pane) {
            log::assert_fail("active_children contains only elements that passed non-null filter above");
        }
        split->size_overrides[id] = vertical ? pane->computed_size.y : pane->computed_size.x;
        // Limits are recorded once per pane. A later snapshot keeps them even if the element's own
        // minimum or maximum has changed; reset_pane_sizes clears them.
        if (!split->pane_limits.count(id)) {
            const float min = vertical ? pane->min_height : pane->min_width;
            const float max = vertical ? pane->max_height : pane->max_width;
            // A negative maximum means unlimited, while 0 is a real limit.
            split->pane_limits.emplace(id, std::make_pair(min, max >= 0.0f ? max : kUnlimitedPaneSize));
        }
        if ((vertical ? pane->height.mode : pane->width.mode) == Size::Mode::Flex) {
            ++flex_count;
            flex_pane = id;
        }
    }
    // Only a lone flexible pane with at least one neighbour becomes the absorber. With two
    // flexible panes none is picked, and both keep their recorded sizes.
    if (flex_count == 1 && panes.size() >= 2) split->flex_absorber = flex_pane;
}

}  // namespace ui2
