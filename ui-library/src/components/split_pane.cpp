/*
 * Builds a container whose panes are resized by dragging handles, side by side or stacked. One
 * pane, the absorber, flexes to take the space the fixed panes leave. The configuration is checked
 * before anything is created; then the container and the panes are made, and last the splitter
 * trait gets the sizes and limits keyed by pane id, which exist only by then.
 */
#include "ui2/containers/split_pane.hpp"

#include <cmath>
#include <limits>
#include <string>

#include "ui2/core/context.hpp"
#include "ui2/core/element_builder.hpp"
#include "ui2/core/log.hpp"

namespace ui2 {

SplitPaneResult split_pane(UIContext& ctx, uint32_t parent, const SplitPaneConfig& config,
                           SplitResizeCallback on_resize) {
    const int count = static_cast<int>(config.panes.size());
    if (count < 2) {
        log::write_line(log::Level::Error, "split_pane: requires >= 2 panes, got {}", count);
        return {};
    }
    int absorbers = 0;
    for (const PaneSpec& p : config.panes) absorbers += p.flex_absorber ? 1 : 0;
    // With no absorber the leftover space would belong to no pane, and with two its split would be
    // undecided.
    if (absorbers != 1) {
        log::write_line(log::Level::Error, "split_pane: exactly one pane must be flex_absorber (found: {})", absorbers);
        return {};
    }
    const bool vertical = config.orientation == SplitOrientation::Stacked;
    SplitterTrait trait;
    // Negative thickness counts as 0, and halves round up: 2.5 becomes 3.
    trait.handle_thickness = static_cast<uint32_t>(std::lround(std::max(config.thickness, 0.0f)));
    const LayoutDirection direction = vertical ? LayoutDirection::Vertical : LayoutDirection::Horizontal;
    trait.direction = direction;
    trait.handle_color = config.color;
    trait.handle_hover_color = config.hover_color;
    trait.handle_active_color = config.drag_color;
    trait.grab_padding = std::max(config.hit_margin, 0.0f);
    ElementBuilder container;
    container.width(Size::fill()).height(Size::fill()).active(true).layout(direction).splitter(std::move(trait));
    SplitPaneResult result;
    result.container = ctx.create(std::move(container), parent);
    if (result.container == 0) return {};

    for (int j = 0; j < count; ++j) {
        const PaneSpec& spec = config.panes[static_cast<size_t>(j)];
        Element pane;
        pane.name = "split_pane_" + std::to_string(j);
        // Size along the split axis: height when stacked, width when side by side. Across it the
        // pane fills the container.
        const Size along = spec.flex_absorber ? Size::flex() : Size::fixed(spec.size);
        (vertical ? pane.height : pane.width) = along;
        (vertical ? pane.width : pane.height) = Size::fill();
        if (!spec.flex_absorber) {
            if (spec.min_size > 0.0f) (vertical ? pane.min_height : pane.min_width) = spec.min_size;
            // A negative max_size means no maximum, while 0 is a real limit. The absorber gets no
            // element limits, only the pane_limits entry below.
            if (spec.max_size >= 0.0f) (vertical ? pane.max_height : pane.max_width) = spec.max_size;
        }
        result.panes.push_back(ctx.create(std::move(pane), result.container));
    }

    // Fetched again from the context, because the trait was moved into the container's builder.
    if (SplitterTrait* s = ctx.try_trait<SplitterTrait>(result.container)) {
        s->flex_absorber = 0;
        for (int j = 0; j < count; ++j) {
            const PaneSpec& spec = config.panes[static_cast<size_t>(j)];
            const uint32_t id = result.panes[static_cast<size_t>(j)];
            // The absorber's size is recorded as 0, as it follows from the other panes.
            s->size_overrides[id] = spec.flex_absorber ? 0.0f : spec.size;
            s->pane_limits[id] = {spec.min_size,
                                  spec.max_size >= 0.0f ? spec.max_size : std::numeric_limits<float>::max()};
            if (spec.flex_absorber) s->flex_absorber = id;
        }
        if (on_resize) s->on_resize = std::move(on_resize);
    }
    return result;
}

// split_two_panes(ctx, parent, 200, 100, 400) gives a first pane of 200 that can range from 100 to
// 400, and a second that takes the rest. The second pane's 100 is not used, since it is the
// absorber.
SplitPaneResult split_two_panes(UIContext& ctx, uint32_t parent, float first_size, float first_min, float first_max) {
    SplitPaneConfig c;
    c.orientation = SplitOrientation::SideBySide;
    c.panes = {{first_size, first_min, first_max, false}, {100.0f, 0.0f, -1.0f, true}};
    c.thickness = 4.0f;
    c.hit_margin = 5.0f;
    c.color = {1.0f, 1.0f, 1.0f, 0.15f};
    c.hover_color = {1.0f, 1.0f, 1.0f, 0.4f};
    c.drag_color = {0.4f, 0.7f, 1.0f, 0.6f};
    return split_pane(ctx, parent, c);
}

}  // namespace ui2
