#pragma once

// The application's own work of each frame and the canvas paint.

#include <chrono>
#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <unordered_set>

#include <glm/vec2.hpp>

#include "app/app_state.hpp"
#include "ui2/render_context/types.hpp"

namespace ui2 {
class IUIRenderContext;
class UIContext;
}
namespace ui2::runtime {
class UISystem;
}
namespace app::export_utils {
class RasterOpacityLayers;
}

namespace app {

// What the frame loop keeps between frames; made and owned by the start-up.
struct MainLoopState {
    // Makes the handler of one message's actions; empty until there is a chat.
    std::function<std::function<void(int)>(std::uint64_t)> message_action;
    std::string text;
    // Remote images whose load finished since the last relayout check.
    std::unordered_set<std::string> loaded_remote_images;
    // When the last frame ran; kept only while the window draws on demand,
    // whose timers then advance by the measured time.
    std::optional<std::chrono::steady_clock::time_point> last_frame_at;
};

// Once per frame, after the frame's events and before the UI's update and
// layout: finished image loads, then, while the primary button is up, a
// relayout for a remote image a flowchart node shows and the settings
// changed by a drag.
void run_frame(AppState& app, MainLoopState& loop, ui2::runtime::UISystem& ui, float dt);

// Once per frame, right after the UI's layout: the polled work of the frame.
void post_layout_updates(AppState& app, MainLoopState& loop, ui2::runtime::UISystem& ui, float dt);

// Whether the active flowchart shows one of the images (not as an icon).
bool flowchart_uses_image(const AppState& app, const std::unordered_set<std::string>& images);

// Saves settings marked changed once the primary mouse button is up, so a
// drag writes the file once; true when it tried to save.
bool save_deferred_settings(AppState& app, bool primary_button_down);

// Where the diagram lands in the canvas: centred, scaled down to fit with
// a margin, never above the canvas zoom.
struct CanvasPlacement {
    glm::vec2 offset{0.0f, 0.0f};  // screen = diagram x zoom + offset
    float zoom = 1.0f;
};
// On a scrolling canvas the diagram sits at the zoom and scroll offset of the
// canvas's viewport; without one (no window) it is fitted and centred.
std::optional<CanvasPlacement> place_diagram_in_canvas(const AppState& app, const ui2::Rect& canvas,
                                                       const ui2::UIContext* ui);

namespace bootstrap {

// Draws the active diagram into the cached canvas layer; true when it must
// be drawn again next frame (an image is still loading). Nothing without a
// canvas element.
bool render_diagram_canvas(AppState& app, const ui2::UIContext& ui, ui2::IUIRenderContext& context, const ui2::Rect& rect, int z,
                           export_utils::RasterOpacityLayers& layers, float scale, std::optional<std::uint64_t> key);

}  // namespace bootstrap

}  // namespace app
