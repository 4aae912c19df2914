#pragma once

// The pointer over the diagram canvas, the transform from the canvas to the
// diagram, and what makes a press and release a click.

#include <cstdint>
#include <optional>
#include <string>

#include <glm/vec2.hpp>

#include "app/app_state.hpp"
#include "diagram/render/viewport.hpp"

namespace ui2 {
class UIContext;
class UIInput;
}  // namespace ui2
namespace ui2::input {
class IUIInputSource;
class Input;
}  // namespace ui2::input

namespace app {

inline constexpr float kClickSlop = 3.0f;         // screen pixels between press and release
inline constexpr float kCanvasMarginPad = 40.0f;  // beyond the canvas size, on each axis

// The canvas element and the pointer for one input event; all zero without
// a canvas element.
struct CanvasPointer {
    glm::vec2 canvas_position{0.0f, 0.0f};  // window pixels
    glm::vec2 canvas_size{0.0f, 0.0f};
    glm::vec2 pointer{0.0f, 0.0f};  // window pixels
    bool inside = false;            // over the visible canvas, edges included
    glm::vec2 scroll{0.0f, 0.0f};   // the canvas's scroll offset; zero without one
    glm::vec2 margin{0.0f, 0.0f};   // the canvas size plus the pad
    std::uint32_t content_element = 0;
    std::uint32_t canvas_element = 0;

    glm::vec2 local() const noexcept { return pointer - canvas_position; }
};

CanvasPointer make_canvas_pointer(const AppState& app, const ui2::UIContext& ui,
                                  const ui2::input::IUIInputSource& input);

// Canvas-local screen pixels = diagram x zoom + offset. On a scrolling canvas
// the offset is the margin less the scroll; otherwise it is where the canvas
// paint places the diagram.
diagram::render::RenderViewport canvas_viewport_transform(const AppState& app, const CanvasPointer& pointer,
                                                          float zoom);

// A release is a click when it lands less than the slop from its press and
// Space (the pan modifier) is not held.
bool is_canvas_click(glm::vec2 press, glm::vec2 release, bool space_held) noexcept;

class IDiagramViewBehavior;

// The release step of a pending click: what lies under the pointer is
// selected, toggled, edited or opened; a double click on empty canvas adds
// a node where the behaviour can. The pending click is cleared in every case.
void handle_canvas_release(AppState& app, ui2::UIContext& ui, ui2::UIInput& ui_input,
                           const ui2::input::Input& input, const CanvasPointer& pointer);

// Click or double click on a node: a double click edits a note, follows
// the node's linked view, or asks for its properties form at the point; a
// single click follows the node's link, then selects it.
void handle_node_click(AppState& app, ui2::UIContext& ui, IDiagramViewBehavior& behavior, const std::string& id,
                       glm::vec2 point, bool shift);
// The node under the point joins (additive) or becomes the selection;
// without one a plain click clears the selection.
void select_node_under_pointer(AppState& app, IDiagramViewBehavior& behavior, glm::vec2 point, bool additive);

// The numeric graph edge under the point in class, state, ER and C4 views.
std::optional<std::uint32_t> edge_index_at_point(const AppState& app, glm::vec2 local,
                                                 const diagram::render::RenderViewport& viewport);

}  // namespace app
