#pragma once

// The application's work of each frame after the UI's layout pass.

#include <chrono>
#include <string>

#include "app/app_state.hpp"
#include "app/bootstrap/main_loop.hpp"

namespace ui2 {
class UIContext;
class UIInput;
}  // namespace ui2
namespace ui2::input {
class Input;
}

namespace app {

// What one frame's work is handed beside the state; valid for that frame.
struct FrameServices {
    const ui2::input::Input* input = nullptr;  // the window's raw input; null without a window
};

// The delay between the last text change and the rebuild it asks for.
inline constexpr float kRebuildDelay = 0.2f;

// Takes the editor's text over into the document when the editor's text
// changed, and rebuilds the document once the text has rested for the delay.
void sync_editor_frame(AppState& app, ui2::UIContext& ui, float dt);

// The frame time the timers of this frame advance by: the time measured
// since the last frame while the window draws on demand (it may sleep for
// long), else the loop's step.
float frame_timer_step(MainLoopState& loop, float dt, std::chrono::steady_clock::time_point now);

// Everything the frame polls and advances, in a fixed order; never blocks.
void poll_background_jobs(AppState& app, ui2::UIContext& ui, ui2::UIInput& input, MainLoopState& loop,
                          const FrameServices& services, float dt);

}  // namespace app
