#pragma once

// Scrollbar elements of scroll containers and text inputs: created while the
// content overflows, placed after each layout pass, faded when idle.

#include "ui2/core/context.hpp"

namespace ui2 {

// Creates and destroys scrollbar elements; true when it did either.
bool ensure_scrollbars(UIContext& ctx);
// Track, thumb and element geometry of every scrollbar.
void layout_scrollbars(UIContext& ctx);
// The bars of one container after its scroll offset changed.
void sync_scrollbars_of(UIContext& ctx, ElementId container);
// Fades the bars of idle auto-hiding scroll containers.
void fade_scrollbars(UIContext& ctx, float dt);
// A new scrollbar element under the container.
ElementId create_scrollbar(UIContext& ctx, ElementId container, bool vertical, int32_t z_order);

}  // namespace ui2
