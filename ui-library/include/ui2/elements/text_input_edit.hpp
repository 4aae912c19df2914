#pragma once

// Programmatic edits and caret placement of text inputs. Edits are queued on
// the input and applied by the input layer on its next pass, with undo and
// change callbacks, so that a program's edit and typing share one path.

#include <cstdint>
#include <string_view>

#include "ui2/core/element.hpp"

namespace ui2 {

class UIContext;
struct TextInputTrait;

namespace detail {
// The editable predicate's answer, true when none is set.
bool text_input_editable(const TextInputTrait& input);
}  // namespace detail

// Queues the replacement of [start, end) (clamped to the text) by `text` and
// returns the caret after it. A refused edit (no text input, or not editable)
// returns the start clamped to the text, never a wrapped negative.
uint32_t replace_text_range(UIContext& ctx, ElementId id, int32_t start, int32_t end, std::string_view text);

// Sets the pending caret; the input layer collapses the selection there.
void set_text_input_caret(UIContext& ctx, ElementId id, uint32_t offset);
// Pending caret at the start of a 0-based line plus a byte column (not
// limited to the line's length).
void set_text_input_caret_at_line(UIContext& ctx, ElementId id, int32_t line, uint32_t column);

// 0-based line of a byte offset (clamped to the text).
int32_t text_input_line_of_offset(UIContext& ctx, ElementId id, int32_t offset);
// Byte offset just after the line-th line break; the last line's start when
// the text has fewer breaks; 0 for line 0 or less.
uint32_t text_input_line_start(UIContext& ctx, ElementId id, int32_t line);

}  // namespace ui2
