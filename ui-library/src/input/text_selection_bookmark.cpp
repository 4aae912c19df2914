/*
 * Keeps a bookmark on a text input with its anchor, its caret and the text stamp they belong to.
 * An active edit state is saved into it, while a selection set through set_text_input_selection is
 * marked pending and handed out once by take_pending_text_selection. A bookmark whose stamp
 * differs from the input's is ignored, because its offsets refer to other text.
 */
#include "ui2/input/text_selection_bookmark.hpp"

#include <cmath>

#include "ui2/core/component_registry.hpp"
#include "ui2/core/context.hpp"
#include "ui2/core/scrollbars.hpp"
#include "ui2/input/text_positions.hpp"

namespace ui2 {

namespace {

TextEditState state_of(const TextSelectionBookmark& b) {
    return TextEditState{b.element, b.anchor, b.caret, b.active, b.granularity};
}

// Turns NaN, infinities and negative values into 0, so they do not reach scroll_offset.
float scroll_value(float v) { return std::isfinite(v) && v > 0.0f ? v : 0.0f; }

}  // namespace

void remember_text_selection(UIContext& ctx, const TextEditState& state) {
    const TextInputTrait* input = ctx.try_trait<TextInputTrait>(state.element);
    if (!input || !state.active) return;
    TextSelectionBookmark* current = find_component<TextSelectionBookmark>(ctx, state.element);
    // A pending selection has not been taken yet; saving the edit state over it would lose the
    // request.
    if (current && current->pending) return;
    const TextSelectionBookmark value{input->text_stamp, state.element, state.anchor,
                                      state.caret,       state.active,  state.granularity};
    if (current) {
        *current = value;
    } else {
        register_component(ctx, state.element, value);
    }
}

std::optional<TextEditState> text_selection_bookmark(UIContext& ctx, ElementId id) {
    const TextInputTrait* input = ctx.try_trait<TextInputTrait>(id);
    const TextSelectionBookmark* b = input ? find_component<TextSelectionBookmark>(ctx, id) : nullptr;
    if (!b || b->text_stamp != input->text_stamp) return std::nullopt;
    return state_of(*b);
}

// Returns the selection together with its reveal flag.
std::optional<std::pair<TextEditState, bool>> take_pending_text_selection(UIContext& ctx, ElementId id) {
    const TextInputTrait* input = ctx.try_trait<TextInputTrait>(id);
    TextSelectionBookmark* b = input ? find_component<TextSelectionBookmark>(ctx, id) : nullptr;
    if (!b || !b->pending) return std::nullopt;
    // Cleared before the stamp check, so a request made for other text is used up and not tried
    // again.
    b->pending = false;
    if (b->text_stamp != input->text_stamp) return std::nullopt;
    return std::make_pair(state_of(*b), b->reveal);
}

// Only cancels the handover; the bookmark stays readable through text_selection_bookmark.
void clear_pending_text_selection(UIContext& ctx, ElementId id) {
    if (TextSelectionBookmark* b = find_component<TextSelectionBookmark>(ctx, id)) b->pending = false;
}

TextInputSelection text_input_selection(UIContext& ctx, ElementId id) {
    TextInputTrait* input = ctx.try_trait<TextInputTrait>(id);
    if (!input) return {};
    TextInputSelection selection;
    // A waiting caret request wins over the bookmark and collapses the selection to one point.
    // With neither, the default selection is used.
    if (input->caret_request_pending) {
        selection.anchor = selection.caret = input->caret_request;
    } else if (const auto b = text_selection_bookmark(ctx, id)) {
        selection.anchor = b->anchor;
        selection.caret = b->caret;
    }
    const std::string& text = input->buffer.text();
    // Snapping keeps both ends off the middle of a character or a CR LF pair.
    selection.anchor = snap_text_position(text, selection.anchor);
    selection.caret = snap_text_position(text, selection.caret);
    selection.scroll_x = input->scroll_offset.x;
    selection.scroll_y = input->scroll_offset.y;
    return selection;
}

// Replaces even a bookmark that is still pending, so the latest call wins.
void set_text_input_selection(UIContext& ctx, ElementId id, const TextInputSelection& selection, bool reveal) {
    TextInputTrait* input = ctx.try_trait<TextInputTrait>(id);
    if (!input) return;
    const std::string& text = input->buffer.text();
    TextSelectionBookmark value;
    value.text_stamp = input->text_stamp;
    value.element = id;
    value.anchor = snap_text_position(text, selection.anchor);
    value.caret = snap_text_position(text, selection.caret);
    value.active = true;
    value.reveal = reveal;
    value.pending = true;
    if (TextSelectionBookmark* b = find_component<TextSelectionBookmark>(ctx, id)) {
        *b = value;
    } else {
        register_component(ctx, id, value);
    }
    // text_input_selection prefers a caret request, so one left standing would hide the selection
    // just set.
    input->caret_request_pending = false;
    input->scroll_offset.x = scroll_value(selection.scroll_x);
    input->scroll_offset.y = scroll_value(selection.scroll_y);
    // Comes after both scroll offsets are written, so the scrollbars are synced with the new
    // values.
    sync_scrollbars_of(ctx, id);
}

}  // namespace ui2
