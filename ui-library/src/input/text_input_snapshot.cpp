/*
 * Copies a text input's value, selection, scroll position and undo history into a plain snapshot
 * that can be edited or stepped without the live input. The snapshot methods rebuild a temporary
 * TextUndoHistory from the stored records, use it, and write it back. Restoring puts back history,
 * selection and scroll but not text, so the buffer must already hold the snapshot's text.
 */
#include "ui2/input/text_input_snapshot.hpp"

#include "ui2/core/context.hpp"
#include "ui2/elements/text_input_edit.hpp"
#include "ui2/input/text_selection_bookmark.hpp"
#include "ui2/utf8.hpp"

namespace ui2 {

namespace {

// load swaps the stacks in without trimming, so this depth cuts nothing off; set_value_undoable
// applies its own depth afterwards.
TextUndoHistory load_history(const TextInputSnapshot& s) {
    TextUndoHistory history(100);
    TextUndoHistory::Stack undo = import_text_history(s.undo);
    TextUndoHistory::Stack redo = import_text_history(s.redo);
    history.load(undo, redo);
    return history;
}

void store_history(TextInputSnapshot& s, const TextUndoHistory& history) {
    s.undo = export_text_history(history.undo_stack());
    s.redo = export_text_history(history.redo_stack());
}

// True when the snapshot shows current and its next step in this stack would lead to previous.
bool top_matches(const std::vector<TextHistoryRecord>& stack, const std::string& text, std::string_view current,
                 std::string_view previous) {
    return text == current && !stack.empty() && stack.back().text == previous;
}

}  // namespace

// Refuses an unchanged value, and also a tagged change that could not be recorded because depth is
// off. An untagged change with depth off still goes through, but leaves no history.
bool TextInputSnapshot::set_value_undoable(std::string_view new_text, int32_t depth, uint64_t tag) {
    if (new_text == text || (tag != 0 && depth <= 0)) return false;
    TextUndoHistory history = load_history(*this);
    // The depth must be set before the push, which checks and trims against it.
    history.set_depth(depth);
    history.push(text, caret, anchor, false, tag);
    // The range compares old and new text, so it is taken before text is overwritten. The carried
    // offsets are then floored to a character boundary of the new text.
    const TextChangeRange range = text_change_range(text, new_text);
    anchor = utf8_floor_boundary(new_text, carry_text_offset(anchor, range));
    caret = utf8_floor_boundary(new_text, carry_text_offset(caret, range));
    text.assign(new_text);
    store_history(*this, history);
    return true;
}

// An empty stack returns false and leaves the snapshot as it was.
bool TextInputSnapshot::step_history(TextHistoryDirection direction) {
    TextUndoHistory history = load_history(*this);
    auto state = direction == TextHistoryDirection::Undo ? history.undo(text, caret, anchor)
                                                         : history.redo(text, caret, anchor);
    if (!state) return false;
    text = std::move(state->text);
    anchor = state->anchor;
    caret = state->caret;
    store_history(*this, history);
    return true;
}

bool TextInputSnapshot::undo_step_matches(std::string_view current, std::string_view previous) const {
    return top_matches(undo, text, current, previous);
}

bool TextInputSnapshot::redo_step_matches(std::string_view current, std::string_view previous) const {
    return top_matches(redo, text, current, previous);
}

uint64_t TextInputSnapshot::top_tag(TextHistoryDirection direction) const {
    const std::vector<TextHistoryRecord>* stack = direction == TextHistoryDirection::Undo   ? &undo
                                                  : direction == TextHistoryDirection::Redo ? &redo
                                                                                            : nullptr;
    return stack && !stack->empty() ? stack->back().tag : 0;
}

TextInputSnapshot snapshot_text_input(UIContext& ctx, ElementId id) {
    TextInputTrait* input = ctx.try_trait<TextInputTrait>(id);
    if (!input) return {};
    // Drops a history that no longer fits the buffer before it can be copied.
    sync_text_history(ctx, id, *input);
    TextInputSnapshot snapshot;
    snapshot.text = input->buffer.text();
    const TextInputSelection selection = text_input_selection(ctx, id);
    snapshot.anchor = selection.anchor;
    snapshot.caret = selection.caret;
    snapshot.scroll_x = selection.scroll_x;
    snapshot.scroll_y = selection.scroll_y;
    TextUndoHistory& history = undo_state_map(ctx).history_for(id);
    // Sealing the live history makes typing after the snapshot a separate undo step.
    history.seal();
    store_history(snapshot, history);
    return snapshot;
}

bool restore_text_input(UIContext& ctx, ElementId id, const TextInputSnapshot& snapshot) {
    TextInputTrait* input = ctx.try_trait<TextInputTrait>(id);
    if (!input) return false;
    // The stored steps lead away from exactly this text. On any other text they would not apply,
    // so the input's history is reset instead.
    if (input->buffer.text() != snapshot.text) {
        reset_text_history(ctx, id);
        return false;
    }
    UndoStateMap& map = undo_state_map(ctx);
    map.captures.erase(id);
    TextUndoHistory& history = map.history_for(id);
    history.set_depth(input->undo_depth);
    TextUndoHistory::Stack undo = import_text_history(snapshot.undo);
    TextUndoHistory::Stack redo = import_text_history(snapshot.redo);
    history.load(undo, redo);
    set_text_input_selection(
        ctx, id, TextInputSelection{snapshot.anchor, snapshot.caret, snapshot.scroll_x, snapshot.scroll_y}, false);
    // Records the current revision as matching the loaded stacks; otherwise the next
    // sync_text_history could take them for stale and clear them.
    mark_text_history_synced(ctx, id);
    return true;
}

}  // namespace ui2
