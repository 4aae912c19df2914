/*
 * Changes a text input from code along two routes. replace_text_range and the caret setters only
 * leave a request on the trait, while the whole-text functions rewrite the buffer at once and then
 * adjust the history and, for undoable changes, the selection. Undo state sits outside the trait
 * in an UndoStateMap keyed by element, where an open TextInputEditScope is a capture that blocks
 * undo and folds the edits made under it into one history entry. Undo and redo first go through
 * dispatch_text_history_step, which may hand the step to a callback; otherwise the element's own
 * history supplies the text.
 */
#include "ui2/elements/text_input_edit.hpp"

#include <algorithm>
#include <string>

#include "ui2/core/context.hpp"
#include "ui2/input/text_history.hpp"
#include "ui2/input/text_selection_bookmark.hpp"
#include "ui2/utf8.hpp"

namespace ui2 {

namespace detail {
// An input with no editable callback counts as editable.
bool text_input_editable(const TextInputTrait& input) { return input.editable ? input.editable() : true; }
}  // namespace detail

// Queues the edit and leaves the buffer as it is; the result is the offset just past the inserted
// text once the edit is in. Out-of-range bounds are clamped, and an end before start collapses to
// start: with 5 bytes of text, start 3 and end 1 become an insertion at 3. A read-only input gets
// the clamped start back and nothing is queued.
uint32_t replace_text_range(UIContext& ctx, ElementId id, int32_t start, int32_t end, std::string_view text) {
    TextInputTrait* input = ctx.try_trait<TextInputTrait>(id);
    if (!input) return static_cast<uint32_t>(std::max(start, 0));
    const int64_t length = static_cast<int64_t>(input->buffer.size());
    const int64_t s = std::clamp<int64_t>(start, 0, length);
    const int64_t e = std::clamp<int64_t>(end, s, length);
    if (!detail::text_input_editable(*input)) return static_cast<uint32_t>(s);

    // The context is told once per queued edit. A second call before the edit is consumed
    // overwrites the fields below without announcing it again, so the last call wins.
    if (!input->pending_edit) {
        input->pending_edit = TextInputTrait::PendingEdit{};
        ctx.add_pending_text_input();
    }
    input->has_pending_change = true;
    TextInputTrait::PendingEdit& edit = *input->pending_edit;
    // Stamp and revision record which state of the text the clamped offsets belong to.
    edit.text_stamp = input->text_stamp;
    edit.revision = input->buffer.revision;
    edit.start = static_cast<uint32_t>(s);
    edit.end = static_cast<uint32_t>(e);
    edit.text.assign(text.data(), text.size());
    return static_cast<uint32_t>(s + static_cast<int64_t>(text.size()));
}

// The offset is stored as given, with no clamping against the current text here.
void set_text_input_caret(UIContext& ctx, ElementId id, uint32_t offset) {
    TextInputTrait* input = ctx.try_trait<TextInputTrait>(id);
    if (!input) return;
    input->caret_request = static_cast<int32_t>(offset);
    input->caret_request_pending = true;
}

void set_text_input_caret_at_line(UIContext& ctx, ElementId id, int32_t line, uint32_t column) {
    TextInputTrait* input = ctx.try_trait<TextInputTrait>(id);
    if (!input) return;
    const uint32_t start = line <= 0 ? 0u : text_input_line_start(ctx, id, line);
    input->caret_request = static_cast<int32_t>(start + column);
    input->caret_request_pending = true;
}

int32_t text_input_line_of_offset(UIContext& ctx, ElementId id, int32_t offset) {
    TextInputTrait* input = ctx.try_trait<TextInputTrait>(id);
    if (!input) return 0;
    const std::string& text = input->buffer.text();
    const size_t n = std::min(static_cast<size_t>(std::max(offset, 0)), text.size());
    return static_cast<int32_t>(std::count(text.begin(), text.begin() + static_cast<std::ptrdiff_t>(n), '\n'));
}

uint32_t text_input_line_start(UIContext& ctx, ElementId id, int32_t line) {
    if (line <= 0) return 0;
    TextInputTrait* input = ctx.try_trait<TextInputTrait>(id);
    if (!input) return 0;
    const std::string& text = input->buffer.text();
    size_t start = 0;
    for (int32_t k = 0; k < line; ++k) {
        const size_t br = text.find('\n', start);
        if (br == std::string::npos) break;
        start = br + 1;
    }
    return static_cast<uint32_t>(start);
}

// ---------------------------------------------------------------- whole-text changes

namespace {

// UTF-8 continuation bytes have the bit form 10xxxxxx; the cast keeps the mask independent of
// whether char is signed.
bool is_continuation(char c) { return (static_cast<unsigned char>(c) & 0xC0) == 0x80; }

// The text has CR at i - 1 and LF at i.
bool splits_pair(std::string_view text, std::size_t i) {
    return i > 0 && i < text.size() && text[i - 1] == '\r' && text[i] == '\n';
}

bool scope_open(UIContext& ctx, ElementId id) {
    const UndoStateMap* map = find_undo_state_map(ctx);
    return map && map->captures.count(id) != 0;
}

// Puts a history step into the buffer and the selection; scroll offsets stay.
void apply_text_step(UIContext& ctx, ElementId id, TextInputTrait& input, std::string_view text, int32_t anchor,
                     int32_t caret, const TextInputSelection& before) {
    // The buffer goes first because the anchor and caret are offsets into the new text.
    input.buffer.replace_all(text);
    set_text_input_selection(ctx, id, TextInputSelection{anchor, caret, before.scroll_x, before.scroll_y},
                             input.focused);
    // Has to follow the buffer change, since step_matches compares the synced revision with the
    // buffer's current one.
    mark_text_history_synced(ctx, id);
}

// A false result means that this function changed nothing itself; a callback may still have taken
// the step inside dispatch_text_history_step.
bool step_text_input(UIContext& ctx, ElementId id, TextHistoryDirection direction) {
    if (dispatch_text_history_step(ctx, id, direction)) return false;
    TextInputTrait* input = ctx.try_trait<TextInputTrait>(id);
    if (!input || !detail::text_input_editable(*input)) return false;
    UndoStateMap& map = undo_state_map(ctx);
    // While a scope is capturing, the history is withheld, so a step cannot change the text
    // between the scope's start and its closing entry.
    TextUndoHistory* history = map.capturing(id) ? nullptr : map.find_history(id);
    if (!history) return false;
    history->seal();
    const TextInputSelection before = text_input_selection(ctx, id);
    const std::string& current = input->buffer.text();
    auto state = direction == TextHistoryDirection::Undo ? history->undo(current, before.caret, before.anchor)
                                                         : history->redo(current, before.caret, before.anchor);
    if (!state) return false;
    apply_text_step(ctx, id, *input, state->text, state->anchor, state->caret, before);
    return true;
}

// Asks, without changing anything, whether a step in this direction would go from current to
// previous. Equal text is not enough: the history must also be synced to the buffer's present
// revision, and the top of the chosen stack must hold previous.
bool step_matches(UIContext& ctx, ElementId id, std::string_view current, std::string_view previous,
                  TextHistoryDirection direction) {
    TextInputTrait* input = ctx.try_trait<TextInputTrait>(id);
    UndoStateMap* map = find_undo_state_map(ctx);
    if (!input || !map || map->capturing(id) || !detail::text_input_editable(*input)) return false;
    if (input->buffer.text() != current) return false;
    const auto synced = map->synced.find(id);
    if (synced == map->synced.end() || !synced->second.valid || synced->second.revision != input->buffer.revision) {
        return false;
    }
    const TextUndoHistory* history = map->find_history(id);
    if (!history) return false;
    const TextUndoHistory::Stack& stack =
        direction == TextHistoryDirection::Undo ? history->undo_stack() : history->redo_stack();
    return !stack.empty() && stack.back().text == previous;
}

}  // namespace

// Finds the smallest differing span by trimming a common prefix and then a common suffix, and
// widens it where it would cut a character or a CR LF pair. "abcd" to "abXd" gives start 2,
// old_end 3, new_end 3.
TextChangeRange text_change_range(std::string_view old_text, std::string_view new_text) {
    const std::size_t n = old_text.size();
    const std::size_t m = new_text.size();
    std::size_t start = 0;
    while (start < n && start < m && old_text[start] == new_text[start]) ++start;
    // Two characters may share leading bytes. For C3 A9 against C3 A8 the byte match stops at 1,
    // inside the character, so the start drops back to 0.
    start = static_cast<std::size_t>(utf8_floor_boundary(old_text, static_cast<int>(start)));
    // "a\r\n" against "a\r" matches 2 bytes, which would put the start between CR and LF; stepping
    // back to 1 keeps the pair whole.
    if (start > 0 && (splits_pair(old_text, start) || splits_pair(new_text, start))) --start;

    // The suffix may not reach into the prefix already matched. For "aa" to "aaa" the prefix is 2
    // and the limit 0, which gives the insertion {2, 2, 3}; without the limit the spans would
    // overlap.
    const std::size_t limit = std::min(n - start, m - start);
    std::size_t s = 0;
    while (s < limit && old_text[n - 1 - s] == new_text[m - 1 - s]) ++s;
    // The suffix must begin on a character start, never after the CR of a pair.
    const auto bad_start = [](std::string_view t, std::size_t at) {
        return at < t.size() && (is_continuation(t[at]) || splits_pair(t, at));
    };
    while (s > 0 && (bad_start(old_text, n - s) || bad_start(new_text, m - s))) --s;
    return TextChangeRange{static_cast<int32_t>(start), static_cast<int32_t>(n - s), static_cast<int32_t>(m - s)};
}

// Offsets before the change stay, those at or after old_end shift by the length difference, and
// those inside are capped at new_end. With {2, 5, 3}, offset 1 stays 1, 4 becomes 3 and 7 becomes
// 5. At a pure insertion, a caret on the insertion point moves behind the new text.
int32_t carry_text_offset(int32_t p, const TextChangeRange& r) {
    if (p < r.start) return p;
    if (p < r.old_end) return std::min(p, r.new_end);
    return p + (r.new_end - r.old_end);
}

// Replaces the text and drops the undo history. The editable callback is not consulted, so this
// also works on a read-only input. Equal text returns false and leaves the history alone.
bool set_text_input_value(UIContext& ctx, ElementId id, std::string_view text) {
    TextInputTrait* input = ctx.try_trait<TextInputTrait>(id);
    if (!input || input->buffer.text() == text) return false;
    input->buffer.replace_all(text);
    reset_text_history(ctx, id);
    return true;
}

// Replaces the text as one undo step and carries the selection across the change. Inside an open
// scope nothing is pushed here, because the scope pushes its own entry when it closes.
bool set_text_input_value_undoable(UIContext& ctx, ElementId id, std::string_view text, uint64_t tag) {
    TextInputTrait* input = ctx.try_trait<TextInputTrait>(id);
    if (!input || !detail::text_input_editable(*input) || input->buffer.text() == text) return false;
    const bool scoped = scope_open(ctx, id);
    // A tag must end up on an entry. With no undo depth none would be kept, and a scope pushes its
    // entry with tag 0, so the tagged change is refused before the text is touched.
    if (tag != 0 && (input->undo_depth <= 0 || scoped)) return false;
    sync_text_history(ctx, id, *input);
    const TextInputSelection before = text_input_selection(ctx, id);
    const std::string& current = input->buffer.text();
    // The range and the history entry both need the old text, so both are taken before
    // apply_text_step overwrites it.
    const TextChangeRange range = text_change_range(current, text);
    TextUndoHistory& history = undo_state_map(ctx).history_for(id);
    history.set_depth(input->undo_depth);
    if (!scoped) {
        history.seal();
        history.push(current, before.caret, before.anchor, false, tag);
    }
    // A carried offset can land inside a character of the new text. When "abcd" becomes a single
    // two-byte character, a caret at 1 carries to 1 and is then floored to 0.
    const int32_t anchor = utf8_floor_boundary(text, carry_text_offset(before.anchor, range));
    const int32_t caret = utf8_floor_boundary(text, carry_text_offset(before.caret, range));
    apply_text_step(ctx, id, *input, text, anchor, caret, before);
    return true;
}

// True tells the caller to leave the step alone: it was handled by a callback or is not allowed
// now. False lets the caller try the element's own history, even if that turns out to be empty.
bool dispatch_text_history_step(UIContext& ctx, ElementId id, TextHistoryDirection direction) {
    TextInputTrait* input = ctx.try_trait<TextInputTrait>(id);
    if (!input || !detail::text_input_editable(*input) || scope_open(ctx, id)) return true;
    if (sync_text_history(ctx, id, *input)) return true;
    // A tagged entry belongs to whoever set the tag, so the text is not stepped here. Without a
    // callback the step is still consumed.
    if (const uint64_t tag = top_text_history_tag(ctx, id, direction)) {
        if (auto callback = input->on_tagged_history_step) callback(direction, tag);
        return true;
    }
    if (can_step_text_history(ctx, id, direction)) return false;
    // The fallback is reached only when the input's own history has no step left in this
    // direction. The callback is copied before the call, so it may replace the trait that holds
    // it.
    if (auto callback = input->on_history_fallback) {
        callback(direction);
        return true;
    }
    return false;
}

bool undo_text_input(UIContext& ctx, ElementId id) { return step_text_input(ctx, id, TextHistoryDirection::Undo); }

bool redo_text_input(UIContext& ctx, ElementId id) { return step_text_input(ctx, id, TextHistoryDirection::Redo); }

bool undo_step_matches(UIContext& ctx, ElementId id, std::string_view current, std::string_view previous) {
    return step_matches(ctx, id, current, previous, TextHistoryDirection::Undo);
}

bool redo_step_matches(UIContext& ctx, ElementId id, std::string_view current, std::string_view previous) {
    return step_matches(ctx, id, current, previous, TextHistoryDirection::Redo);
}

// The outermost scope saves text and selection; a nested one on the same element raises the count
// and shares the token. A missing or read-only input returns before a token is assigned.
TextInputEditScope::TextInputEditScope(UIContext& ctx, ElementId id) : ctx_(&ctx), element_(id) {
    TextInputTrait* input = ctx.try_trait<TextInputTrait>(id);
    if (!input || !detail::text_input_editable(*input)) return;
    sync_text_history(ctx, id, *input);
    UndoStateMap& map = undo_state_map(ctx);
    if (auto it = map.captures.find(id); it != map.captures.end()) {
        ++it->second.nesting;
        token_ = it->second.token;
        return;
    }
    token_ = ++map.next_token;
    const TextInputSelection selection = text_input_selection(ctx, id);
    map.captures[id] = TextEditCapture{input->buffer.text(), selection.caret, selection.anchor, 1, token_};
}

// The last scope to close turns the capture into one history entry. With two nested scopes the
// count goes 2, 1, 0, and the push happens at 0.
TextInputEditScope::~TextInputEditScope() {
    if (token_ == 0) return;
    UndoStateMap* map = find_undo_state_map(*ctx_);
    if (!map) return;
    auto it = map->captures.find(element_);
    // The token check keeps a scope from closing a capture opened later for the same element.
    if (it == map->captures.end() || it->second.token != token_) return;
    if (--it->second.nesting > 0) return;
    // Moved out before the erase, which destroys the map's copy.
    TextEditCapture capture = std::move(it->second);
    map->captures.erase(it);
    TextInputTrait* input = ctx_->try_trait<TextInputTrait>(element_);
    if (!input) return;
    // Edits that cancel out leave the text equal to the capture, so no empty undo step is pushed.
    if (input->buffer.text() != capture.text) {
        TextUndoHistory& history = map->history_for(element_);
        history.set_depth(input->undo_depth);
        history.seal();
        history.push(capture.text, capture.caret, capture.anchor, false, 0);
    }
    mark_text_history_synced(*ctx_, element_);
}

}  // namespace ui2
