#pragma once

// Where keyboard focus was before a dialog took it, and its text selection,
// so that closing the dialog can hand both back.

#include <cstdint>
#include <memory>

#include "ui2/core/element.hpp"

namespace ui2 {

class UIContext;
class UIInput;

struct FocusSnapshot {
    std::weak_ptr<char> context;  // the context's own alive token
    ElementId element_id = 0;
    ElementId modal_id = 0;  // topmost open modal when taken
    uint64_t text_stamp = 0;
    uint64_t text_revision = 0;
    int32_t anchor = 0;
    int32_t caret = 0;
    bool has_selection = false;  // the four fields above are valid
};

FocusSnapshot capture_focus(UIContext& ctx, UIInput& input);

// Gives focus back when the element still exists in this context, the same
// modal is on top and it does not block the element. The old selection comes
// back when the text is unchanged; otherwise the caret goes to the end.
// True when focus was given back.
bool restore_focus(UIContext& ctx, UIInput& input, const FocusSnapshot& snapshot);

}  // namespace ui2
