#pragma once

// The selections that pointer drags and selection keys make in label text.

#include "ui2/input/text_selection.hpp"

namespace ui2 {

class UIContext;

class TextSelectionHandler {
public:
    // First step of each frame: the virtualized selection follows its list
    // (cleared when the list is gone, ends clamped to its items).
    void sync_virtualized_selection(UIContext& ctx);
    // Everything cleared; the list positions become (-1, 0).
    void reset() { *this = TextSelectionHandler{}; }
    void end_drag() noexcept {
        dragging = false;
        pending_click_element = 0;
    }

    CrossSelection cross;
    VirtualizedSelection virtualized;
    bool dragging = false;
    ElementId pending_click_element = 0;  // label whose click callback runs on release
};

}  // namespace ui2
