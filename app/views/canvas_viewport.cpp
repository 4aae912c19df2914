/*
 * Zooms and scrolls the canvas from wheel, pinch and drag input. Wheel input is not applied at
 * once: it adds to pending_zoom or pending_pan, and the two smoothing steps apply a share of that
 * each frame until the rest is negligible. Pinch zoom and drag pans act directly. Scroll changes
 * go through set_canvas_scroll, which, like a zoom change, can raise view_generation.
 * run_canvas_viewport_frame handles input before smoothing, so a wheel notch begins to show in the
 * same frame.
 */
#include "app/views/canvas_viewport.hpp"

#include <algorithm>
#include <cmath>
#include <iostream>
#include <variant>

#include "app/canvas/inline_edit.hpp"
#include "app/pipeline/status_location.hpp"
#include "app/views/viewport_fit.hpp"
#include "ui2/core/context.hpp"
#include "ui2/core/traits.hpp"
#include "ui2/elements/scroll_offsets.hpp"
#include "ui2/popup/modal_stack.hpp"
#include "ui2/runtime/ui_system_input.hpp"

namespace app {

namespace {

// The time constant of the decay: after 0.08 s about 37 percent of a pending movement is left.
constexpr float kEaseSeconds = 0.08f;
constexpr float kIdleFrameKeep = 0.20833334f;  // dt / ease for a 1/60 s frame
constexpr float kZoomRest = 0.0001f;
// In pixels. Both axes must be below this before the rest of a pan is dropped.
constexpr float kPanRest = 0.5f;
// Logs add up where factors would multiply, so notches can be summed in pending_zoom. One notch
// comes to e^0.1, about 1.105 times the zoom.
constexpr float kWheelZoomStep = 0.1f;  // log of the factor per notch
constexpr float kWheelPanStep = 60.0f;  // pixels per notch
constexpr float kPinchRest = 0.000001f;
constexpr std::uint8_t kLeftButton = 0;
constexpr std::uint8_t kMiddleButton = 1;

// An element without a scroll trait counts as not scrolled.
glm::vec2 scroll_offset_of(const ui2::UIContext& ui, std::uint32_t element) {
    const ui2::ScrollTrait* scroll = ui.try_trait<ui2::ScrollTrait>(element);
    return scroll != nullptr ? scroll->offset : glm::vec2{0.0f, 0.0f};
}

void set_canvas_scroll(AppState& app, ui2::UIContext& ui, glm::vec2 offset) {
    if (set_scroll_offset_clamped(ui, app.canvas_element, offset)) ++app.view.view_generation;
}

// Stores a new zoom and keeps the content under the point where it was.
void zoom_about(AppState& app, ui2::UIContext& ui, glm::vec2 scroll, glm::vec2 margin, glm::vec2 point, float zoom) {
    const float old = app.view.zoom;
    app.view.zoom = zoom;
    // Raised here as well, because the zoom has changed even if the scroll offset below stays the
    // same.
    ++app.view.view_generation;
    set_canvas_scroll(app, ui, zoom_about_point(point, scroll, margin, old, zoom));
}

bool is_markdown(const AppState& app) { return active_document_is_markdown(app); }

// A drag pan of one button: starts on a press over the canvas, follows the
// pointer while the button is held, ends on its release.
void drag_pan(AppState& app, ui2::UIContext& ui, const ui2::input::Input& input, const CanvasPointer& pointer,
              std::uint8_t button, bool& flag, bool gate) {
    CanvasViewport& view = app.view;
    // The press frame only stores the starting point, and scrolling begins with the next call. The
    // open editor is committed before the view starts to move.
    if (gate && input.mouse_pressed(button) && pointer.inside) {
        commit_open_inline_editor(app, ui);
        view.press_pointer = pointer.pointer;
        view.press_scroll = pointer.scroll;
        flag = true;
        return;
    }
    // Tested without the gate or the pointer position, so a pan also ends when the space key is
    // already up or the pointer has left the canvas.
    if (input.mouse_released(button)) {
        flag = false;
        return;
    }
    // Letting go of the space key halts the scrolling but leaves the flag set until the button is
    // released.
    if (gate && flag && input.mouse_down(button)) {
        // Worked out from the press and not added up per frame, so errors do not build up. With a
        // scroll of 200 and a pointer gone from 300 to 340, the offset is 160 and the content
        // follows the pointer.
        set_canvas_scroll(app, ui, view.press_scroll - (pointer.pointer - view.press_pointer));
    }
}

}  // namespace

// Gives the share of a pending movement that survives a frame. Shares multiply, so two short
// frames equal one long one. A dt of zero or less counts as a 1/60 s frame, which keeps about
// 0.81.
float canvas_ease_keep(float dt) noexcept {
    return dt > 0.0f ? std::exp(-dt / kEaseSeconds) : std::exp(-kIdleFrameKeep);
}

void step_canvas_zoom_smoothing(AppState& app, ui2::UIContext& ui, float dt) {
    CanvasViewport& view = app.view;
    const float pending = view.pending_zoom;
    const ui2::Element* canvas = app.canvas_element != 0 ? ui.find_element(app.canvas_element) : nullptr;
    // Without a canvas element the pending zoom is thrown away, so it cannot jump in later.
    if (std::abs(pending) < kZoomRest || canvas == nullptr) {
        view.pending_zoom = 0.0f;
        return;
    }
    // With 0.1 pending and a 1/60 s frame the step is about 0.019, a factor near 1.019, and about
    // 0.081 is left.
    const float step = (1.0f - canvas_ease_keep(dt)) * pending;
    const float zoom = clamp_canvas_zoom(view.zoom * std::exp(step));
    if (zoom != view.zoom) {
        const glm::vec2 margin = canvas->computed_size + glm::vec2{kCanvasMarginPad, kCanvasMarginPad};
        zoom_about(app, ui, scroll_offset_of(ui, app.canvas_element), margin, view.zoom_anchor, zoom);
    }
    // Taken off even when the clamp held the zoom still, so the remainder drains away at the
    // limits.
    view.pending_zoom = pending - step;
}

void step_canvas_pan_smoothing(AppState& app, ui2::UIContext& ui, float dt) {
    CanvasViewport& view = app.view;
    const glm::vec2 pending = view.pending_pan;
    if (std::abs(pending.x) < kPanRest && std::abs(pending.y) < kPanRest) {
        view.pending_pan = {0.0f, 0.0f};
        return;
    }
    const glm::vec2 step = (1.0f - canvas_ease_keep(dt)) * pending;
    // Without a canvas nothing scrolls, yet the pending amount still decays below.
    if (app.canvas_element != 0) set_canvas_scroll(app, ui, scroll_offset_of(ui, app.canvas_element) + step);
    view.pending_pan = pending - step;
}

// At most one kind of input is used per call, in this order: pinch, the wheel_zoom argument, wheel
// with ctrl, plain wheel. Outside the canvas or in a markdown document all of it is ignored.
void handle_canvas_wheel(AppState& app, ui2::UIContext& ui, const ui2::input::Input& input,
                         const CanvasPointer& pointer, std::optional<float> wheel_zoom, float pinch_delta) {
    CanvasViewport& view = app.view;
    const float pinch = pinch_delta;
    if (!pointer.inside || is_markdown(app)) return;
    const glm::vec2 point = pointer.local();
    if (std::abs(pinch) > kPinchRest) {
        commit_open_inline_editor(app, ui);
        const float zoom = clamp_canvas_zoom(view.zoom * std::exp(pinch_zoom_log_factor(pinch)));
        if (zoom != view.zoom) zoom_about(app, ui, pointer.scroll, pointer.margin, point, zoom);
        // The pinch sets the zoom directly, so what is left of a wheel zoom is dropped and does
        // not pull against it.
        view.pending_zoom = 0.0f;
        return;
    }
    const glm::vec2 wheel = input.wheel_delta();
    if (wheel_zoom) {
        commit_open_inline_editor(app, ui);
        view.pending_zoom += kWheelZoomStep * *wheel_zoom;
        view.zoom_anchor = point;
        return;
    }
    // Leaves before the commit below, so a frame without wheel movement does not close an open
    // inline editor.
    if (wheel.x == 0.0f && wheel.y == 0.0f) return;
    commit_open_inline_editor(app, ui);
    if (input.ctrl_down()) {
        view.pending_zoom += kWheelZoomStep * wheel.y;
        view.zoom_anchor = point;
        return;
    }
    // The sign is turned round: one notch of +1 in y adds -60 pixels to the pending scroll offset.
    view.pending_pan += glm::vec2{-kWheelPanStep * wheel.x, -kWheelPanStep * wheel.y};
    // Setting the offset it has stops a fling a drag-scroll left.
    set_canvas_scroll(app, ui, scroll_offset_of(ui, app.canvas_element));
}

void handle_canvas_middle_button_pan(AppState& app, ui2::UIContext& ui, const ui2::input::Input& input,
                                     const CanvasPointer& pointer) {
    drag_pan(app, ui, input, pointer, kMiddleButton, app.view.middle_pan, true);
}

void handle_canvas_space_drag_pan(AppState& app, ui2::UIContext& ui, const ui2::input::Input& input,
                                  const CanvasPointer& pointer) {
    // The held space key is the gate, so a left press without it starts no pan.
    drag_pan(app, ui, input, pointer, kLeftButton, app.view.space_pan, input.key_down(ui2::input::Key::Space));
}

void run_canvas_viewport_frame(AppState& app, ui2::UIContext& ui, const ui2::input::Input* input, float dt) {
    try {
        // An open modal blocks the input but not the smoothing below, so a movement already under
        // way comes to rest.
        if (input != nullptr && !ui2::ModalStack::has_open_modal(ui)) {
            // Built once, before anything scrolls, so all three handlers work from the same
            // pointer position and scroll offset.
            const CanvasPointer pointer = make_canvas_pointer(app, ui, *input);
            handle_canvas_wheel(app, ui, *input, pointer, std::nullopt, 0.0f);
            handle_canvas_middle_button_pan(app, ui, *input, pointer);
            handle_canvas_space_drag_pan(app, ui, *input, pointer);
        }
        step_canvas_zoom_smoothing(app, ui, dt);
        step_canvas_pan_smoothing(app, ui, dt);
    } catch (const std::bad_variant_access& error) {
        std::cerr << "canvas input skipped: " << error.what() << '\n';
    }
}

}  // namespace app
