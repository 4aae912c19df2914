/*
 * Gathers the canvas geometry and the mouse into a CanvasPointer, turns that into the offset and
 * zoom at which the diagram appears, and tells a click from a drag. make_canvas_pointer sets
 * content_element only for a canvas that scrolls, and canvas_viewport_transform chooses its branch
 * by that field.
 */
#include "app/views/canvas_click.hpp"

#include <cmath>
#include <optional>

#include "app/bootstrap/main_loop.hpp"
#include "ui2/core/context.hpp"
#include "ui2/core/traits.hpp"
#include "ui2/runtime/ui_system_input.hpp"

namespace app {

CanvasPointer make_canvas_pointer(const AppState& app, const ui2::UIContext& ui,
                                  const ui2::input::IUIInputSource& input) {
    CanvasPointer pointer;
    const ui2::Element* canvas = app.canvas_element != 0 ? ui.find_element(app.canvas_element) : nullptr;
    // Without a canvas the pointer keeps its default values.
    if (canvas == nullptr) return pointer;
    pointer.canvas_element = app.canvas_element;
    pointer.canvas_position = canvas->computed_position;
    pointer.canvas_size = canvas->computed_size;
    pointer.pointer = input.mouse_position();
    const glm::vec2 local = pointer.local();
    pointer.inside = canvas->visible && local.x >= 0.0f && local.y >= 0.0f && local.x <= pointer.canvas_size.x &&
                     local.y <= pointer.canvas_size.y;
    if (const ui2::ScrollTrait* scroll = ui.try_trait<ui2::ScrollTrait>(app.canvas_element)) {
        pointer.scroll = scroll->offset;
        pointer.content_element = app.canvas_element;
    }
    pointer.margin = pointer.canvas_size + glm::vec2{kCanvasMarginPad, kCanvasMarginPad};
    return pointer;
}

diagram::render::RenderViewport canvas_viewport_transform(const AppState& app, const CanvasPointer& pointer,
                                                          float zoom) {
    diagram::render::RenderViewport viewport;
    if (pointer.content_element != 0) {
        // Scrolling moves the diagram against the offset: a margin of 640 and a scroll of 340 put
        // its origin at 300.
        viewport.offset = pointer.margin - pointer.scroll;
        viewport.zoom = zoom;
        return viewport;
    }
    const ui2::Rect rect{0.0f, 0.0f, pointer.canvas_size.x, pointer.canvas_size.y};
    // Here the placement brings its own zoom and the argument is not used; with no placement the
    // default viewport is returned.
    if (const std::optional<CanvasPlacement> placement = place_diagram_in_canvas(app, rect, nullptr)) {
        viewport.offset = placement->offset;
        viewport.zoom = placement->zoom;
    }
    return viewport;
}

bool is_canvas_click(glm::vec2 press, glm::vec2 release, bool space_held) noexcept {
    if (space_held) return false;
    const glm::vec2 moved = release - press;
    // A move of exactly kClickSlop already counts as a drag.
    return std::sqrt(moved.x * moved.x + moved.y * moved.y) < kClickSlop;
}

}  // namespace app
