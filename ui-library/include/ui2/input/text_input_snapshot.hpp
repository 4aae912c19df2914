#pragma once

// Everything a text input knows about its text, as a plain value that
// outlives the element: the text, the selection with its scroll offsets and
// both history stacks.

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "ui2/core/element.hpp"
#include "ui2/input/text_history.hpp"

namespace ui2 {

class UIContext;

struct TextInputSnapshot {
    std::vector<TextHistoryRecord> undo;  // oldest first
    std::vector<TextHistoryRecord> redo;  // oldest first
    std::string text;
    int32_t anchor = 0;
    int32_t caret = 0;
    float scroll_x = 0.0f;
    float scroll_y = 0.0f;

    // Records the current text as one step (tagged when tag is not 0) and
    // carries the selection across; false when nothing changed.
    bool set_value_undoable(std::string_view new_text, int32_t depth, uint64_t tag);
    // Undo or redo on the stacks; false when that stack is empty.
    bool step_history(TextHistoryDirection direction);
    bool undo_step_matches(std::string_view current, std::string_view previous) const;
    bool redo_step_matches(std::string_view current, std::string_view previous) const;
    uint64_t top_tag(TextHistoryDirection direction) const;
};

// The default snapshot when the element has no text input.
TextInputSnapshot snapshot_text_input(UIContext& ctx, ElementId id);
// Installs the snapshot's history and selection when the input holds exactly
// the snapshot's text; otherwise resets the input's history and returns false.
bool restore_text_input(UIContext& ctx, ElementId id, const TextInputSnapshot& snapshot);

}  // namespace ui2
