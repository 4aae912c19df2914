#pragma once

// Offset arithmetic of scroll containers. Scrolling moves the container's
// descendants by the change of offset instead of running the layout pass again.

#include <functional>

#include <glm/vec2.hpp>

#include "ui2/core/element.hpp"

namespace ui2 {

class UIContext;

// Records the content size, recomputes max_offset and clamps the offset. The
// descendants are not moved; a change of scrollability requests a layout pass.
void set_scroll_extent(UIContext& ctx, ElementId container, glm::vec2 content, glm::vec2 visible);

// Clamps and stores the offset and moves the descendants by the change.
void set_scroll_offset(UIContext& ctx, ElementId container, glm::vec2 requested);

// Moves the descendants by the negated change, for callers that already stored
// the new offset.
void scroll_by(UIContext& ctx, ElementId container, glm::vec2 change);

// Scrolls the nearest scroll container above the element so that the element
// shows (its start when it is taller than the view). With align_end its end
// plus the margin meets the bottom or right edge. True when an offset changed.
bool scroll_into_view(UIContext& ctx, ElementId id, bool align_end, float margin);

// Recomputes the thumbs of a container's scrollbars after its offset changed,
// through the hook installed by the scrollbar service; nothing without one.
void refresh_scrollbar_thumbs(UIContext& ctx, ElementId container);
void set_scrollbar_thumb_refresh(UIContext& ctx, std::function<void(UIContext&, ElementId)> hook);

}  // namespace ui2
