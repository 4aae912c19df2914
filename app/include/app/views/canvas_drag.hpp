#pragma once

// The frames between press and release: armed gestures start once the
// pointer is 3 pixels away with the button held, and active ones show their
// effect live (resized box, connect target, moved nodes with guides and
// grid, gantt bars, the marquee). Nothing here is undoable; the release commits.

#include <vector>

#include <glm/vec2.hpp>

#include "app/app_state.hpp"
#include "app/views/canvas_click.hpp"
#include "app/views/view_behavior.hpp"
#include "diagram/interaction/alignment_lines.hpp"

namespace ui2 {
class UIContext;
}
namespace ui2::input {
class Input;
}

namespace app {

// Sets active and answers true when armed, not yet active, the primary
// button is held and the pointer is at least 3 pixels from the press.
bool arm_gesture_past_threshold(bool armed, bool& active, glm::vec2 press, const ui2::input::Input& input,
                                glm::vec2 pointer);

// What snapping a moving box to the candidate lines gives: the shifted
// delta, and the lines it now lies on (diagram units).
struct AlignmentSnap {
    glm::vec2 delta{0.0f, 0.0f};
    std::vector<diagram::interaction::GuideLine> guides;
};

// Each axis snaps its nearest edge or centre line within the threshold.
AlignmentSnap compute_alignment_snap(const AlignmentBox& box, glm::vec2 delta,
                                     const diagram::interaction::AlignmentLines& candidates, float threshold);

// The node-drag delta after guides or, failing a guide, the grid.
glm::vec2 snap_drag_delta(AppState& app, const IDiagramViewBehavior& behavior, glm::vec2 delta,
                          const diagram::render::RenderViewport& viewport, glm::vec2 canvas_origin);

// Where a Ctrl-drag would drop the dragged nodes; kind none when nothing.
struct DropTarget {
    DropTargetKind kind = DropTargetKind::none;
    std::uint32_t subgraph = 0;
    std::uint32_t node = 0;  // a container node
    std::uint32_t lane = 0;  // the concurrency lane of the target subgraph under the point

    bool operator==(const DropTarget&) const = default;
};
DropTarget drop_target_at(const AppState& app, glm::vec2 world);

void update_resize_drag(AppState& app, const ui2::input::Input& input, const CanvasPointer& pointer);
void update_gantt_bar_drag(AppState& app, const ui2::input::Input& input, const CanvasPointer& pointer);
void handle_canvas_pointer_drag(AppState& app, ui2::UIContext& ui, const ui2::input::Input& input,
                                const CanvasPointer& pointer);

}  // namespace app
