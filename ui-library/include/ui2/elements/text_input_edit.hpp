#pragma once

// Programmatic edits and caret placement of text inputs. Edits are queued on
// the input and applied by the input layer on its next pass, with undo and
// change callbacks, so that a program's edit and typing share one path.

#include <cstdint>
#include <string_view>

#include "ui2/core/element.hpp"
#include "ui2/core/traits.hpp"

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

// ---- whole-text changes made by the application, and their undo steps

// [start, old_end) of the old text became [start, new_end) of the new one;
// never splits a character or a CR LF pair.
struct TextChangeRange {
    int32_t start = 0;
    int32_t old_end = 0;
    int32_t new_end = 0;
    friend bool operator==(const TextChangeRange&, const TextChangeRange&) = default;
};
TextChangeRange text_change_range(std::string_view old_text, std::string_view new_text);
// An offset of the old text in the new one; inside the replaced bytes it keeps
// at most the end of the inserted ones.
int32_t carry_text_offset(int32_t offset, const TextChangeRange& range);

// Replaces the text and forgets the history, editable or not; true when it changed.
bool set_text_input_value(UIContext& ctx, ElementId id, std::string_view text);
// Replaces the text as one undo step (tagged when tag is not 0) and carries
// the selection across; true when it changed.
bool set_text_input_value_undoable(UIContext& ctx, ElementId id, std::string_view text, uint64_t tag);
// Steps the input's own history; false when refused, handed to a callback or
// there was no step.
bool undo_text_input(UIContext& ctx, ElementId id);
bool redo_text_input(UIContext& ctx, ElementId id);
// True when an undo or redo request is settled here (refused, reset, or handed
// to the input's callbacks) and must not step the history.
bool dispatch_text_history_step(UIContext& ctx, ElementId id, TextHistoryDirection direction);
// Whether the step undo (redo) would take restores `previous` from `current`.
bool undo_step_matches(UIContext& ctx, ElementId id, std::string_view current, std::string_view previous);
bool redo_step_matches(UIContext& ctx, ElementId id, std::string_view current, std::string_view previous);

// Groups the programmatic changes made while it lives into one undo step;
// nested scopes join the outermost one.
class TextInputEditScope {
public:
    TextInputEditScope(UIContext& ctx, ElementId id);
    ~TextInputEditScope();
    TextInputEditScope(const TextInputEditScope&) = delete;
    TextInputEditScope& operator=(const TextInputEditScope&) = delete;

    uint64_t token() const noexcept { return token_; }

private:
    UIContext* ctx_;
    ElementId element_;
    uint64_t token_ = 0;  // 0: records nothing
};

}  // namespace ui2
