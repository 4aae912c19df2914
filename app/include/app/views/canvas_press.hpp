#pragma once

// The press of the primary button on the canvas: it arms at most one
// gesture (resize, connect, node drag, gantt bar, marquee) or leaves a
// pending click for the click handler, trying them in that order.

#include <optional>
#include <string>

#include <glm/vec2.hpp>
#include <glm/vec4.hpp>

#include "app/app_state.hpp"
#include "app/views/canvas_click.hpp"
#include "app/views/view_behavior.hpp"
#include "diagram/interaction/hit_test.hpp"

namespace ui2 {
class UIContext;
}
namespace ui2::input {
class Input;
}

namespace app {

inline constexpr float kHandleMargin = 8.0f;     // handles lie this far outside the node
inline constexpr float kGestureThreshold = 3.0f;  // screen pixels before a gesture starts
inline constexpr std::uint8_t kPrimaryButton = 0;

// The pointer in diagram units.
glm::vec2 canvas_world_point(const AppState& app, const CanvasPointer& pointer);
diagram::render::RenderViewport canvas_pointer_viewport(const AppState& app, const CanvasPointer& pointer);
// The click handler resolves it on the release.
void set_pending_click(AppState& app, glm::vec2 screen);

// A non-lane subgraph of the graph view, or a node the behaviour calls a container.
bool active_diagram_is_container(const AppState& app, const IDiagramViewBehavior& behavior, const std::string& id);
bool active_diagram_has_subgraph(const AppState& app, const std::string& id);
// One selected node that offers corner handles.
bool resize_handles_enabled(AppState& app, const IDiagramViewBehavior& behavior);

// Corner points 8 outside the rectangle, hit strictly within 10; the first
// corner wins a tie.
std::optional<diagram::interaction::Corner> hit_test_resize_handle(glm::vec2 point, const glm::vec4& rect);
// Side points 8 outside the rectangle, hit within 10; the later side wins a tie.
std::optional<diagram::interaction::SideHandleHit> hit_test_connect_handle(glm::vec2 point, const glm::vec4& rect);

// The smallest size a resize may leave the node at.
glm::vec2 min_node_size(const AppState& app, const std::string& id);
// As min_node_size; a framed subgraph never shrinks inside its members,
// measured from the corner that stays.
glm::vec2 min_resize_size(AppState& app, const IDiagramViewBehavior& behavior, const std::string& id,
                          diagram::interaction::Corner corner, const glm::vec4& start);

// The chart's day 0 in milliseconds; none when the chart's dates cannot be
// read (a date format other than ISO, or a base date that does not read).
std::optional<std::int64_t> gantt_base_moment(const diagram::gantt::GanttDiagramModel& model);

bool begin_resize_on_handle(AppState& app, glm::vec2 world, glm::vec2 screen);
bool begin_gantt_bar_drag(AppState& app, glm::vec2 world, glm::vec2 screen);

void handle_canvas_pointer_press(AppState& app, ui2::UIContext& ui, const ui2::input::Input& input,
                                 const CanvasPointer& pointer);

}  // namespace app
