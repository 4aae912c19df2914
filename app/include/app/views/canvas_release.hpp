#pragma once

// The release of the primary button: each armed or running gesture ends.
// The marquee selects, a resize and a node drag commit as one undo step, a
// connect drag links two nodes, a gantt bar drag edits the chart; a gesture
// that never started leaves a click at its press for the click handler.

#include <string>
#include <unordered_set>

#include "app/app_state.hpp"
#include "app/views/canvas_click.hpp"
#include "app/views/view_behavior.hpp"

namespace ui2 {
class UIContext;
}
namespace ui2::input {
class Input;
}

namespace app {

// Before the commit, with a grid: the position override snaps to it and
// the size override snaps and then grows to the minimum.
void snap_resized_rect(AppState& app, const std::string& id, glm::vec2 min_size, float cell);

void commit_resize(AppState& app, ui2::UIContext& ui);

void handle_canvas_pointer_release(AppState& app, ui2::UIContext& ui, const ui2::input::Input& input,
                                   const CanvasPointer& pointer);

}  // namespace app
