#pragma once

// The floating toolbar over the canvas selection: its buttons, which of them
// the selection allows, and where it floats (above the selected nodes, or
// beside the selected edge's label where it covers the fewest nodes).

#include <optional>
#include <string>
#include <vector>

#include <glm/vec2.hpp>
#include <glm/vec4.hpp>

#include "app/app_state.hpp"

namespace ui2 {
class UIContext;
}

namespace app {

class IDiagramViewBehavior;

inline constexpr float kToolbarHeight = 28.0f;
// Until the container has been laid out once.
inline constexpr float kToolbarFallbackWidth = 140.0f;

// The laid-out width, or the fallback while there is none.
float toolbar_width(float laid_out) noexcept;

// Top-left of a toolbar centred above a point on screen, at a zoom.
glm::vec2 toolbar_above(glm::vec2 anchor, float zoom, float width) noexcept;

// The top-left moved into the canvas rectangle (x, y, w, h), relative to the
// canvas's corner; a canvas smaller than the toolbar pins it at 0.
glm::vec2 toolbar_offset_in_canvas(glm::vec2 top_left, const glm::vec4& canvas, float width) noexcept;

// An edge's label on screen and what the toolbar should not cover there.
struct EdgeToolbarScene {
    glm::vec2 anchor{0.0f, 0.0f};      // the label's centre
    glm::vec2 label_size{0.0f, 0.0f};  // on screen
    std::vector<glm::vec4> nodes;      // screen boxes (x, y, w, h) of the graph's nodes
    std::optional<glm::vec4> ends;     // the united box of the edge's end nodes
};

// Above, below, right and left of the label, then of the end nodes; the
// first with the least covered area wins. Absolute screen position.
glm::vec2 toolbar_beside_label(const EdgeToolbarScene& scene, const glm::vec4& canvas, float width);

// What the selection allows on each button this frame.
struct ToolbarButtons {
    bool sources = false;
    bool props = false;  // interactable
    bool remove = false; // interactable
    std::string remove_tooltip = "Delete";
    bool fill = false;
    bool stroke = false;
    bool shape = false;
    bool kind = false;
    bool lock = false;
    bool lock_pressed = false;  // every selected node is locked
};

ToolbarButtons node_toolbar_buttons(AppState& app, const IDiagramViewBehavior* behavior);

// Canvas units: the top centre of the selected nodes' box.
std::optional<glm::vec2> node_selection_anchor(const CanvasSelection& selection, const IDiagramViewBehavior& behavior);

// A group: a container node (subgraph, package, collapsible node).
bool selection_includes_group(const CanvasSelection& selection, const IDiagramViewBehavior& behavior);
// By the active view's stored entries; false for an empty selection or a
// node without an element.
bool all_selected_nodes_locked(AppState& app);
// Locks every selected node, or unlocks them all when all are locked; one
// undo step.
void toggle_selection_lock(AppState& app, ui2::UIContext& ui);

// Built hidden under the canvas element; nothing without one.
void build_node_toolbar(ui2::UIContext& ui, AppState& app);
// Replaces each button's click action; missing buttons are skipped.
void wire_node_toolbar_callbacks(ui2::UIContext& ui, AppState& app);
void update_node_toolbar_props_button(ui2::UIContext& ui, AppState& app);
// Once per frame: shows, enables and places the toolbar, or hides it.
void update_node_toolbar(AppState& app, ui2::UIContext& ui);

}  // namespace app
