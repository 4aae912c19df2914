#pragma once

// Undo and redo of text inputs. Each step holds the whole text from before a
// change with its selection; runs of typing merge into one step. One map per
// context keeps the histories, the open programmatic edit scopes and the
// buffer revision each history last matched.

#include <cstdint>
#include <deque>
#include <optional>
#include <string>
#include <unordered_map>
#include <vector>

#include "ui2/core/element.hpp"
#include "ui2/core/traits.hpp"

namespace ui2 {

class UIContext;

struct TextUndoEntry {
    std::string text;
    int32_t caret = 0;
    int32_t anchor = 0;
    bool mergeable = false;  // opened a typing run that later mergeable pushes join
    uint64_t tag = 0;        // 0: the user's editing; else the application's token
};

// An entry as exported into a detached snapshot.
struct TextHistoryRecord {
    std::string text;
    int32_t caret = 0;
    int32_t anchor = 0;
    uint64_t tag = 0;
    friend bool operator==(const TextHistoryRecord&, const TextHistoryRecord&) = default;
};

// What an undo or redo step shows.
struct TextHistoryState {
    std::string text;
    int32_t caret = 0;
    int32_t anchor = 0;
};

class TextUndoHistory {
public:
    using Stack = std::deque<TextUndoEntry>;  // oldest at the front

    explicit TextUndoHistory(int32_t depth = 100) : depth_(depth) {}

    // Records the state before a step. A tagged push never merges.
    void push(const std::string& text, int32_t caret, int32_t anchor, bool mergeable, uint64_t tag);
    // Ends the current typing run.
    void seal();
    std::optional<TextHistoryState> undo(const std::string& current, int32_t caret, int32_t anchor);
    std::optional<TextHistoryState> redo(const std::string& current, int32_t caret, int32_t anchor);
    bool can_undo() const noexcept { return !undo_.empty(); }
    bool can_redo() const noexcept { return !redo_.empty(); }
    // Trims the oldest undo steps; 0 or less empties both stacks.
    void set_depth(int32_t depth);
    int32_t depth() const noexcept { return depth_; }
    void clear();
    // Swaps the given stacks in; the caller ends up with the old ones.
    void load(Stack& undo, Stack& redo);
    const Stack& undo_stack() const noexcept { return undo_; }
    const Stack& redo_stack() const noexcept { return redo_; }

private:
    static std::optional<TextHistoryState> step(Stack& from, Stack& to, const std::string& current, int32_t caret,
                                                int32_t anchor);

    Stack undo_;
    Stack redo_;
    int32_t depth_ = 100;
};

std::vector<TextHistoryRecord> export_text_history(const TextUndoHistory::Stack& stack);
// Every imported entry is closed to merging.
TextUndoHistory::Stack import_text_history(const std::vector<TextHistoryRecord>& records);

// A programmatic edit scope open on an input.
struct TextEditCapture {
    std::string text;  // when the outermost scope opened
    int32_t caret = 0;
    int32_t anchor = 0;
    int32_t nesting = 0;
    uint64_t token = 0;  // of the outermost scope
};

struct SyncedRevision {
    uint64_t revision = 0;
    bool valid = false;
};

struct UndoStateMap {
    std::unordered_map<ElementId, TextEditCapture> captures;
    uint64_t next_token = 0;  // last token handed out
    std::unordered_map<ElementId, TextUndoHistory> histories;
    std::unordered_map<ElementId, SyncedRevision> synced;

    // The input's history for recording, created with depth 100 on first use.
    TextUndoHistory& history_for(ElementId id) { return histories.try_emplace(id, 100).first->second; }
    TextUndoHistory* find_history(ElementId id);
    bool capturing(ElementId id) const { return captures.count(id) != 0; }
};

// The context's map, created on first use.
UndoStateMap& undo_state_map(UIContext& ctx);
// Null while no history was ever recorded in the context.
UndoStateMap* find_undo_state_map(const UIContext& ctx);

// Drops the open scope and the steps of an input and marks it synced to its
// current revision.
void reset_text_history(UIContext& ctx, ElementId id);
// Resets the history when the text moved on without the map being told;
// true when it did.
bool sync_text_history(UIContext& ctx, ElementId id, const TextInputTrait& input);
// The history when it may be used: editable, no scope open, synced; else null.
TextUndoHistory* synced_text_history(UIContext& ctx, ElementId id);
bool can_step_text_history(UIContext& ctx, ElementId id, TextHistoryDirection direction);
// Tag of the step the next undo (or redo) would restore; 0 when none or untagged.
uint64_t top_text_history_tag(UIContext& ctx, ElementId id, TextHistoryDirection direction);
// Tells the map that the input's current revision came from its own step.
void mark_text_history_synced(UIContext& ctx, ElementId id);
// Drops the scopes and histories of elements that no longer exist.
void prune_text_histories(UIContext& ctx);

}  // namespace ui2
