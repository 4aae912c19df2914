#pragma once

// Undo and redo of the active diagram's history, re-deriving the document
// the way a new change does.

#include "app/app_state.hpp"
#include "app/edits/canonical_change.hpp"

namespace ui2 {
class UIContext;
}

namespace app {

// ReadOnly, NothingToStep, Blocked, NoActiveView, RebuildFailed (the step is
// taken back) or Applied.
EditResult undo(AppState& app, ui2::UIContext* ui);
EditResult redo(AppState& app, ui2::UIContext* ui);

}  // namespace app
