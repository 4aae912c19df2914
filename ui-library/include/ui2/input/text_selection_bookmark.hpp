#pragma once

// The last selection of each text input, kept while it is not focused, and a
// selection the application set that the text edit handler has yet to apply.

#include <cstdint>
#include <optional>
#include <utility>

#include "ui2/core/element.hpp"
#include "ui2/input/text_selection.hpp"

namespace ui2 {

class UIContext;

// The live selection of the focused input; a bookmark keeps the first five
// fields.
struct TextEditState {
    ElementId element = 0;
    int32_t anchor = 0;  // stored-text byte offsets
    int32_t caret = 0;
    bool active = false;
    SelectionGranularity granularity = SelectionGranularity::Character;  // Character when set by the application
    float blink_timer = 0.0f;    // seconds since the caret last moved
    bool composing = false;      // an input-method pre-edit is shown
};

struct TextSelectionBookmark {
    uint64_t text_stamp = 0;  // the input's stamp when written; ignored once it differs
    ElementId element = 0;
    int32_t anchor = 0;
    int32_t caret = 0;
    bool active = false;
    SelectionGranularity granularity = SelectionGranularity::Character;
    bool reveal = false;   // scroll the caret into view when applied
    bool pending = false;  // set by the application, not applied yet
};

// A selection as the application reads and sets it, with the scroll offsets
// that show it.
struct TextInputSelection {
    int32_t anchor = 0;
    int32_t caret = 0;
    float scroll_x = 0.0f;
    float scroll_y = 0.0f;
};

// Stores the live selection of the edited input, unless one set by the
// application is still pending.
void remember_text_selection(UIContext& ctx, const TextEditState& state);
// The remembered selection while the input's stamp still matches.
std::optional<TextEditState> text_selection_bookmark(UIContext& ctx, ElementId id);
// Clears the pending mark; the selection and its reveal flag when still current.
std::optional<std::pair<TextEditState, bool>> take_pending_text_selection(UIContext& ctx, ElementId id);
void clear_pending_text_selection(UIContext& ctx, ElementId id);

// The caret request, else the bookmark, snapped into the current text.
TextInputSelection text_input_selection(UIContext& ctx, ElementId id);
// Sets the selection of an input, focused or not; cancels a caret request.
void set_text_input_selection(UIContext& ctx, ElementId id, const TextInputSelection& selection, bool reveal);

}  // namespace ui2
