#pragma once

// Tooltip popups: the text (or custom content) of an element's tooltip shown
// next to it, kept inside the window, one at a time.

#include <cstdint>

#include <glm/vec2.hpp>
#include <glm/vec4.hpp>

#include "ui2/core/traits.hpp"

namespace ui2 {

class UIContext;

inline constexpr int32_t kTooltipZ = 1968432;

struct TooltipPopupInfo {
    uint32_t popup_id = 0;
    uint32_t anchor_id = 0;
};

// The popup id, 0 when nothing opened (no record, or no text and no content).
uint32_t open_tooltip(UIContext& ctx, uint32_t anchor_id);
void close_tooltip(UIContext& ctx, uint32_t anchor_id);
void close_all_tooltips(UIContext& ctx);
// The open tooltip popup of an anchor, 0 when none.
uint32_t tooltip_popup_of(UIContext& ctx, uint32_t anchor_id);
int open_tooltip_count(UIContext& ctx);
// Top-left corner of a popup beside an anchor box, flipped to the other side
// when it would leave the viewport, then clamped into it.
glm::vec2 place_tooltip(glm::vec4 anchor, glm::vec2 popup, glm::vec2 viewport, PopupPlacement placement);
// Fills the runtime's tooltip hooks with the functions above.
void install_tooltip_hooks();

}  // namespace ui2
