#pragma once

// The containers (groups, subgraphs, boundaries) folded on the canvas, kept
// per document while the window runs.

#include <memory>
#include <string>
#include <string_view>
#include <unordered_set>

#include "app/app_state.hpp"
#include "model/command/canonical_command.hpp"

namespace ui2 {
class UIContext;
}

namespace app {

// The active document's set; null while the user has folded nothing there.
const std::unordered_set<std::string>* active_collapsed_containers(const AppState& app);

// Folds or unfolds the container in the active document's set. The first
// toggle starts the set from the folding the view stores.
void toggle_collapsed(AppState& app, std::string_view name);

// The toggle, then the command when one is given, else a new layout of the
// active view. The set stays changed either way.
void toggle_collapsed_and_relayout(AppState& app, ui2::UIContext* ui, std::string_view name,
                                   std::unique_ptr<model::command::ICanonicalCommand> command);

}  // namespace app
