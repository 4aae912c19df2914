#pragma once

// The pointer over the diagram canvas, the transform from the canvas to the
// diagram, and what makes a press and release a click.

#include <cstdint>

#include <glm/vec2.hpp>

#include "app/app_state.hpp"
#include "diagram/render/viewport.hpp"

namespace ui2 {
class UIContext;
}
namespace ui2::input {
class IUIInputSource;
}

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

}  // namespace app
