#pragma once

// Abandoning a canvas gesture: the view goes back to where it was when the
// gesture began, and nothing reaches the model or its history.

#include "app/app_state.hpp"

namespace app {

// Cancels the first running gesture, in this order: a gantt bar drag, a node
// drag, a node resize, a connect drag. False when none runs; callers that
// must leave none behind call it until it answers false.
bool cancel_canvas_interaction(AppState& app);

}  // namespace app
