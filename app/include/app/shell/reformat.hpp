#pragma once

// Rewriting the active document's source into its standard form, asked for
// from a menu or with Ctrl+Alt+L and carried out by the next frame.

#include <cstdint>

#include "app/app_state.hpp"

namespace ui2 {
class UIContext;
}
namespace ui2::input {
class IUIInputSource;
}

namespace app {

// What a reformat run came to; stored as these numbers.
enum class ReformatOutcome : int {
    rewritten = 0,
    already_standard = 1,
    unchanged = 2,
    read_only = 3,
};

// The menu label of the reformat offered for the active document; null when
// none is offered.
const char* reformat_action_label(AppState& app, ui2::UIContext& ui);
// Asks the next frame to reformat the active document, when one is offered.
void run_reformat_action(AppState& app, ui2::UIContext& ui);
// Ctrl+Alt+L without Shift, and no text typed this frame.
bool reformat_shortcut_pressed(const ui2::input::IUIInputSource& input);
// Rewrites the editor's text as one undoable edit and says how it went in
// the status line.
ReformatOutcome reformat_active_document(AppState& app, ui2::UIContext& ui);
// The frame's part: takes a waiting request and runs it when its document is
// still the active one; a request for another document is dropped.
void run_pending_reformat(AppState& app, ui2::UIContext& ui);

}  // namespace app
