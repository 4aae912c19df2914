/*
 * Keeps undo and redo stacks of whole-text states and ties them to text inputs by element id. push
 * records a state, and undo and redo move one entry between the stacks while storing the current
 * state on the opposite one. The per-context map also remembers the buffer revision a history was
 * last synced with. sync_text_history clears a history whose buffer has moved on without it, while
 * the query helpers treat such a history as absent.
 */
#include "ui2/input/text_history.hpp"

#include "ui2/core/component_registry.hpp"
#include "ui2/core/context.hpp"
#include "ui2/elements/text_input_edit.hpp"

namespace ui2 {

// The text, caret and anchor passed in are the state that undo returns to, so callers push before
// they change the text. An untagged mergeable push onto a mergeable top is dropped, which leaves
// only the oldest state of a typing run: pushing "", "a" and "ab" stores just "", and one undo
// removes the whole run. A nonzero tag switches merging off for that entry.
void TextUndoHistory::push(const std::string& text, int32_t caret, int32_t anchor, bool mergeable, uint64_t tag) {
    if (depth_ <= 0) return;
    const bool merges = mergeable && tag == 0;
    if (merges && !undo_.empty() && undo_.back().mergeable) return;
    redo_.clear();
    undo_.push_back(TextUndoEntry{text, caret, anchor, merges, tag});
    if (undo_.size() > static_cast<std::size_t>(depth_)) undo_.pop_front();
}

// Ends the current merge run, so that the next push is stored even if it is mergeable.
void TextUndoHistory::seal() {
    if (!undo_.empty()) undo_.back().mergeable = false;
}

// Serves undo and redo with the stacks swapped. The tag travels with the step, so it can be read
// from the other stack afterwards. The stored entry is not mergeable, which keeps later typing
// from being folded into it. An empty source stack changes nothing.
std::optional<TextHistoryState> TextUndoHistory::step(Stack& from, Stack& to, const std::string& current,
                                                      int32_t caret, int32_t anchor) {
    if (from.empty()) return std::nullopt;
    TextUndoEntry entry = std::move(from.back());
    from.pop_back();
    to.push_back(TextUndoEntry{current, caret, anchor, false, entry.tag});
    return TextHistoryState{std::move(entry.text), entry.caret, entry.anchor};
}

std::optional<TextHistoryState> TextUndoHistory::undo(const std::string& current, int32_t caret, int32_t anchor) {
    return step(undo_, redo_, current, caret, anchor);
}

std::optional<TextHistoryState> TextUndoHistory::redo(const std::string& current, int32_t caret, int32_t anchor) {
    return step(redo_, undo_, current, caret, anchor);
}

// A depth of zero or less turns the history off: both stacks are emptied and push refuses further
// entries. Otherwise the oldest undo entries go first.
void TextUndoHistory::set_depth(int32_t depth) {
    depth_ = depth;
    if (depth <= 0) {
        clear();
        return;
    }
    while (undo_.size() > static_cast<std::size_t>(depth)) undo_.pop_front();
}

void TextUndoHistory::clear() {
    undo_.clear();
    redo_.clear();
}

void TextUndoHistory::load(Stack& undo, Stack& redo) {
    undo_.swap(undo);
    redo_.swap(redo);
}

// Order is kept, so the last record is the top of the stack; the snapshot code relies on this when
// it reads back().
std::vector<TextHistoryRecord> export_text_history(const TextUndoHistory::Stack& stack) {
    std::vector<TextHistoryRecord> records;
    records.reserve(stack.size());
    for (const TextUndoEntry& e : stack) records.push_back(TextHistoryRecord{e.text, e.caret, e.anchor, e.tag});
    return records;
}

// Imported entries are not mergeable, so typing after an import starts a new undo step.
TextUndoHistory::Stack import_text_history(const std::vector<TextHistoryRecord>& records) {
    TextUndoHistory::Stack stack;
    for (const TextHistoryRecord& r : records) stack.push_back(TextUndoEntry{r.text, r.caret, r.anchor, false, r.tag});
    return stack;
}

TextUndoHistory* UndoStateMap::find_history(ElementId id) {
    auto it = histories.find(id);
    return it == histories.end() ? nullptr : &it->second;
}

UndoStateMap& undo_state_map(UIContext& ctx) { return detail::context_object<UndoStateMap>(ctx); }

UndoStateMap* find_undo_state_map(const UIContext& ctx) { return detail::find_context_object<UndoStateMap>(ctx); }

void mark_text_history_synced(UIContext& ctx, ElementId id) {
    TextInputTrait* input = ctx.try_trait<TextInputTrait>(id);
    if (!input) return;
    undo_state_map(ctx).synced[id] = SyncedRevision{input->buffer.revision, true};
}

// Clears the stacks but keeps the history object and its depth. Recording the current revision
// last keeps the next sync from resetting again.
void reset_text_history(UIContext& ctx, ElementId id) {
    UndoStateMap& map = undo_state_map(ctx);
    map.captures.erase(id);
    if (TextUndoHistory* history = map.find_history(id)) history->clear();
    mark_text_history_synced(ctx, id);
}

void prune_text_histories(UIContext& ctx) {
    UndoStateMap* map = find_undo_state_map(ctx);
    if (!map) return;
    std::erase_if(map->captures, [&](const auto& entry) { return !ctx.contains(entry.first); });
    std::erase_if(map->histories, [&](const auto& entry) { return !ctx.contains(entry.first); });
}

// Returns true only when the history was discarded. An input without a valid sync record counts as
// changed. For example, a history synced at revision 7 with the buffer now at 9 is cleared and 9
// is recorded. An open capture suspends the check.
bool sync_text_history(UIContext& ctx, ElementId id, const TextInputTrait& input) {
    UndoStateMap* map = find_undo_state_map(ctx);
    if (!map || map->capturing(id)) return false;
    auto it = map->synced.find(id);
    if (it != map->synced.end() && it->second.valid && it->second.revision == input.buffer.revision) return false;
    reset_text_history(ctx, id);
    return true;
}

// Unlike sync_text_history this clears nothing: a stale, capturing or non-editable input simply
// yields null.
TextUndoHistory* synced_text_history(UIContext& ctx, ElementId id) {
    TextInputTrait* input = ctx.try_trait<TextInputTrait>(id);
    UndoStateMap* map = find_undo_state_map(ctx);
    if (!input || !map || map->capturing(id) || !detail::text_input_editable(*input)) return nullptr;
    auto it = map->synced.find(id);
    if (it == map->synced.end() || !it->second.valid || it->second.revision != input->buffer.revision) {
        return nullptr;
    }
    return map->find_history(id);
}

bool can_step_text_history(UIContext& ctx, ElementId id, TextHistoryDirection direction) {
    TextUndoHistory* history = synced_text_history(ctx, id);
    if (!history) return false;
    return direction == TextHistoryDirection::Undo ? history->can_undo() : history->can_redo();
}

// Zero means either an untagged top entry or no usable history.
uint64_t top_text_history_tag(UIContext& ctx, ElementId id, TextHistoryDirection direction) {
    TextUndoHistory* history = synced_text_history(ctx, id);
    if (!history) return 0;
    const TextUndoHistory::Stack& stack =
        direction == TextHistoryDirection::Undo ? history->undo_stack() : history->redo_stack();
    return stack.empty() ? 0 : stack.back().tag;
}

}  // namespace ui2
