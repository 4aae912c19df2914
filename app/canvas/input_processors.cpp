/*
 * Feeds canvas input from the UI system into the canvas handlers through three registered
 * processors: an interaction reset, a pointer pass and a shortcut pass. The pointer pass first
 * settles who owns the input (a claimed pointer, a popup, a modal or a focused text field), then
 * moves the viewport, then runs press, drag and release, and last refreshes hover and cursor. Most
 * handler calls go through run_canvas_step, so a failing step is logged and the later ones can be
 * skipped. Processors share state through AppState, and a true result comes solely from the
 * find-key branch of the shortcut pass.
 */
#include "app/canvas/input_processors.hpp"

#include <iostream>
#include <stdexcept>
#include <variant>

#include "app/canvas/cancel_interaction.hpp"
#include "app/canvas/find_bar.hpp"
#include "app/pipeline/status_location.hpp"
#include "app/views/canvas_click.hpp"
#include "app/views/canvas_drag.hpp"
#include "app/views/canvas_hover.hpp"
#include "app/views/canvas_keyboard.hpp"
#include "app/views/canvas_press.hpp"
#include "app/views/canvas_release.hpp"
#include "app/views/canvas_viewport.hpp"
#include "ui2/core/context.hpp"
#include "ui2/core/traits.hpp"
#include "ui2/popup/modal_stack.hpp"
#include "ui2/popup/popup_manager.hpp"
#include "ui2/runtime/ui_system.hpp"
#include "ui2/runtime/ui_system_input.hpp"

namespace app {

namespace {

// The overlay element is optional: id 0 passes, but a non-zero id must still exist in the UI tree.
bool canvas_exists(const AppState& app, const ui2::UIContext& ui) {
    return app.canvas_element != 0 && ui.contains(app.canvas_element) &&
           (app.canvas_overlay_element == 0 || ui.contains(app.canvas_overlay_element));
}

void log_canvas_failure(const char* what) { std::cerr << "[ERROR] canvas input skipped: " << what << '\n'; }

void apply_focus_rule(AppState& app, ui2::UIContext& ui, ui2::UIInput& ui_input, const CanvasPointer& pointer,
                      bool overlay) {
    // A press on a markdown document counts as outside, so it clears canvas focus instead of
    // taking it.
    const bool inside = pointer.inside && !active_document_is_markdown(app);
    switch (canvas_focus_action(inside, overlay)) {
        case CanvasFocusAction::clear: app.canvas_has_focus = false; break;
        case CanvasFocusAction::take:
            app.canvas_has_focus = true;
            ui_input.blur(ui);
            break;
        case CanvasFocusAction::keep: break;
    }
}

void hover_and_cursor(AppState& app, ui2::UIContext& ui, const CanvasPointer& pointer,
                      ui2::input::IUIInputPlatform* platform) {
    update_canvas_hover(app, ui, pointer);
    update_canvas_cursor(app, ui, pointer, platform);
}

}  // namespace

// Runs one step and reports whether it finished. std::bad_variant_access does not derive from
// std::logic_error and so needs its own handler; other exceptions propagate. Whatever the step
// changed before throwing stays changed.
bool run_canvas_step(const std::function<void()>& step) {
    try {
        step();
        return true;
    } catch (const std::logic_error& error) {
        log_canvas_failure(error.what());
    } catch (const std::bad_variant_access& error) {
        log_canvas_failure(error.what());
    }
    return false;
}

// A press outside clears focus whatever the overlay flag says. Inside, focus held by a popup is
// kept, and otherwise the canvas takes it.
CanvasFocusAction canvas_focus_action(bool pressed_inside, bool focus_in_overlay) noexcept {
    if (!pressed_inside) return CanvasFocusAction::clear;
    return focus_in_overlay ? CanvasFocusAction::keep : CanvasFocusAction::take;
}

bool run_interaction_reset(AppState& app, const ui2::InputState& state, const ui2::input::Input& input) {
    if (state.pointer_claimed || !input.was_reset()) return false;
    // Repeats until the call reports nothing left to cancel, so the loop relies on it returning
    // false in the end.
    while (cancel_canvas_interaction(app)) {
    }
    CanvasInteractionState& canvas = app.canvas;
    // These are cleared directly as well, so no drag, guide or pan state outlives the reset even
    // if the cancel loop left it alone.
    canvas.node_drag.reset();
    canvas.resize.reset();
    canvas.gantt_drag.reset();
    canvas.drop_marquee();
    app.alignment_guides.lines.clear();
    app.alignment_guides.armed = false;
    CanvasViewport& view = app.view;
    view.middle_pan = false;
    view.space_pan = false;
    view.press_pointer = {0.0f, 0.0f};
    view.press_scroll = {0.0f, 0.0f};
    view.click_candidate = false;
    ++view.view_generation;
    return false;
}

bool run_canvas_pointer_processor(AppState& app, ui2::UIContext& ui, ui2::UIInput& ui_input,
                                  const ui2::InputState& state, const ui2::input::Input& input,
                                  ui2::input::IUIInputPlatform* platform) {
    if (!canvas_exists(app, ui)) return false;
    CanvasPointer pointer = make_canvas_pointer(app, ui, input);
    const bool captured = state.pointer_claimed;
    // Focus facts are read before apply_focus_rule can blur the field. The press that takes focus
    // from a text field therefore still counts as text_focus and stays blocked for this run.
    const ui2::ElementId focused = ui_input.focused_element();
    const bool overlay = focused != 0 && ui2::is_in_popup(ui, focused);
    const bool modal = ui2::ModalStack::has_open_modal(ui);
    const bool text_focus = focused != 0 && ui.contains(focused) && ui.try_trait<ui2::TextInputTrait>(focused);
    const bool ui_owned = overlay || captured;
    const bool pressed = input.mouse_pressed(kPrimaryButton);
    bool blocked = false;
    if (!ui_owned) {
        blocked = text_focus || modal;
        if (pressed && !modal) {
            apply_focus_rule(app, ui, ui_input, pointer, overlay);
            blocked = blocked || text_focus;
        }
    } else if (captured) {
        // A press that began on a UI element: the canvas only follows the hover.
        pointer.inside = false;
        run_canvas_step([&] { hover_and_cursor(app, ui, pointer, platform); });
        blocked = true;
    } else {
        // Overlay is true here, so a press inside the canvas keeps the popup's focus and one
        // outside clears the canvas flag.
        if (pressed && !modal) apply_focus_rule(app, ui, ui_input, pointer, overlay);
        blocked = true;
    }
    const bool viewport_ok = run_canvas_step([&] {
        // Taken before the branch, so the pinch delta is consumed on blocked runs too.
        const float pinch = ui_input.consume_pinch_delta();
        if (!blocked) {
            handle_canvas_wheel(app, ui, input, pointer, std::nullopt, pinch);
            handle_canvas_middle_button_pan(app, ui, input, pointer);
            handle_canvas_space_drag_pan(app, ui, input, pointer);
        } else {
            // A blocked run still passes the wheel on, but with a pointer marked outside the
            // canvas.
            CanvasPointer outside = pointer;
            outside.inside = false;
            handle_canvas_wheel(app, ui, input, outside, std::nullopt, pinch);
        }
    });
    if (ui_owned || !viewport_ok) return false;
    const CanvasInteractionState& canvas = app.canvas;
    // A running gesture gets past the block below, so a drag can still see its release if a modal
    // opens or a text field gains focus midway.
    const bool gesture = canvas.node_drag.active || canvas.resize.active || canvas.connect.active;
    // A history preview can be panned and hovered, but press, drag and release do not reach it.
    if (app.previewing_local_history) {
        if (!blocked) run_canvas_step([&] { hover_and_cursor(app, ui, make_canvas_pointer(app, ui, input), platform); });
        return false;
    }
    if (!gesture && blocked) return false;
    const bool steps_ok = run_canvas_step([&] {
        flush_pending_rebuild_on_click(app, &ui, input);
        // Built again after the flush, because the rebuild and the viewport step may have changed
        // what the earlier pointer was computed from.
        const CanvasPointer fresh = make_canvas_pointer(app, ui, input);
        handle_canvas_pointer_press(app, ui, input, fresh);
        handle_canvas_pointer_drag(app, ui, input, fresh);
        handle_canvas_pointer_release(app, ui, input, fresh);
        // Leaves just the lambda, so the step still counts as successful; the check after it has
        // to test blocked separately.
        if (blocked) return;
        handle_canvas_release(app, ui, ui_input, input, make_canvas_pointer(app, ui, input));
    });
    if (!steps_ok || blocked) return false;
    run_canvas_step([&] { hover_and_cursor(app, ui, make_canvas_pointer(app, ui, input), platform); });
    return false;
}

bool run_canvas_shortcut_processor(AppState& app, ui2::UIContext& ui, ui2::UIInput& ui_input,
                                   const ui2::input::Input& input) {
    if (!canvas_exists(app, ui)) return false;
    // Hides the keys the UI has already consumed, so one key press does not act twice. Find keys
    // go first and end the pass when handled.
    const ui2::input::UnconsumedInput keys(input, ui_input.consumed_keys());
    if (handle_editor_find_keys(app, ui, ui_input, keys)) return true;
    run_canvas_step([&] { handle_canvas_keyboard(app, ui, keys, ui_input); });
    return false;
}

// The callbacks hold app and system by reference and platform as a plain pointer, so all three
// must outlive the registration.
void register_canvas_input_processors(AppState& app, ui2::runtime::UISystem& system,
                                      ui2::input::IUIInputPlatform* platform) {
    system.add_input_processor(kInteractionResetPriority, true,
                               [&app, &system](ui2::UIContext&, const ui2::InputState& state,
                                               const ui2::input::IUIInputSource&) {
                                   return run_interaction_reset(app, state, system.input());
                               });
    system.add_input_processor(kCanvasPointerPriority, true,
                               [&app, &system, platform](ui2::UIContext& ui, const ui2::InputState& state,
                                                         const ui2::input::IUIInputSource&) {
                                   return run_canvas_pointer_processor(app, ui, system.ui_input(), state,
                                                                       system.input(), platform);
                               });
    system.add_input_processor(kCanvasShortcutPriority, false,
                               [&app, &system](ui2::UIContext& ui, const ui2::InputState&,
                                               const ui2::input::IUIInputSource&) {
                                   // The modal check sits here because
                                   // run_canvas_shortcut_processor does not make it; the pointer
                                   // pass does its own.
                                   if (ui2::ModalStack::has_open_modal(ui)) return false;
                                   return run_canvas_shortcut_processor(app, ui, system.ui_input(), system.input());
                               });
}

}  // namespace app
