#pragma once

// Pinning, releasing and resetting the pane sizes of a splitter.

#include "ui2/core/element.hpp"

namespace ui2 {

class UIContext;

// Largest pane size, stored when a pane has no maximum.
inline constexpr float kUnlimitedPaneSize = 3.4028235e38f;

// Pins the pane's size along the main axis. Refused (false, with a warning)
// without a SplitterTrait, or for the splitter's flex absorber.
bool set_pane_size(UIContext& ctx, ElementId container, ElementId pane, float size);
// True when a pinned size was removed.
bool clear_pane_size(UIContext& ctx, ElementId container, ElementId pane);
// Drops every pinned size and limit and the flex absorber.
void reset_pane_sizes(UIContext& ctx, ElementId container);
// Pins every active pane at its laid-out size, records limits for new panes
// and picks the flex absorber (the only Flex pane among at least two).
void snapshot_pane_sizes(UIContext& ctx, ElementId container);

}  // namespace ui2
