#pragma once

// Input and post-layout processor records, the rules by which the frame
// driver runs them, the library's built-in processor bodies, and the tooltip
// controller.

#include <cstdint>
#include <functional>
#include <span>

#include "ui2/core/element.hpp"
#include "ui2/runtime/ui_system_input.hpp"

namespace ui2 {

class UIContext;

// Tooltip controller state of one context.
struct TooltipControllerState {
    uint32_t target = 0;      // element whose tooltip is pending or shown
    float hover_ms = 0.0f;    // time the pointer has stayed on target
    bool shown = false;       // the target's tooltip popup is open
    uint32_t suppressed = 0;  // stays closed until the pointer leaves it
};

// The open tooltip as its owner's registry knows it.
struct OpenTooltip {
    ElementId owner = 0;
    ElementId popup = 0;
};

// Once per frame: opens the tooltip of the element the pointer rests on after
// its delay, and closes it on a press, a wheel movement or a modal. Never
// consumes the input.
void update_tooltips(UIContext& ctx, const InputState& state);
// Forgets the controller's target and suppression; an open popup stays.
void reset_tooltips(UIContext& ctx);
// True while the controller waits out the delay of a target.
bool tooltip_pending(const UIContext& ctx);
// The controller state, or null before the first update.
const TooltipControllerState* find_tooltip_state(const UIContext& ctx);

}  // namespace ui2

namespace ui2 {
class AsyncImageLoader;
}

namespace ui2::runtime {

// Widget code that the built-in processors and the frame driver call, the
// same for every window. The widgets install their bodies here once; an empty
// hook does nothing (and a hook that returns a verdict answers false, 0 or
// "idle").
struct WidgetHooks {
    using InputBody = std::function<bool(UIContext&, const InputState&)>;
    using KeyedInputBody = std::function<bool(UIContext&, const InputState&, const input::IUIInputSource&)>;
    using FrameBody = std::function<void(UIContext&, const InputState&)>;

    // Input processor bodies; each returns whether it consumed the input.
    InputBody popup_dismissal;
    InputBody drag_and_drop;
    InputBody modal_dismissal;
    InputBody context_menus;
    KeyedInputBody dropdowns;
    FrameBody toasts;
    KeyedInputBody menu_bar;
    KeyedInputBody list_boxes;

    // Post-layout processor bodies.
    FrameBody sliders;
    FrameBody number_inputs;
    std::function<void(UIContext&, const InputState&, float dt)> tables;
    FrameBody charts;
    FrameBody color_pickers;
    std::function<void(UIContext&, const InputState&, const input::IUIInputSource&)> file_dialogs;

    // Per-frame services of the frame driver.
    std::function<void(UIContext&)> reset_drag_and_drop;
    std::function<void(UIContext&, UIInput&)> refresh_dropdown_focus;
    std::function<void(UIContext&, float dt)> tick_image_animations;
    // Applies the loader's completed loads and runs the image elements' frame
    // work; idle answers whether no load is outstanding.
    std::function<void(UIContext&, AsyncImageLoader&)> apply_image_loads;
    std::function<bool(AsyncImageLoader&)> image_loader_idle;
    std::function<bool(const UIContext&)> any_toast_running;
    // The open popup of a dropdown element (0 when none), and closing it.
    std::function<ElementId(UIContext&, ElementId)> dropdown_popup_of;
    std::function<void(UIContext&, ElementId)> close_dropdown;

    // Tooltip popups: open one for an element (its popup id, 0 when nothing
    // opened), close the one of an element, and find the open one (the
    // target's when it has one, else any).
    std::function<ElementId(UIContext&, ElementId)> open_tooltip;
    std::function<void(UIContext&, ElementId)> close_tooltip;
    std::function<OpenTooltip(UIContext&, ElementId target)> find_open_tooltip;
    // The theme's tooltip delay in milliseconds; 400 without it.
    std::function<float(UIContext&)> tooltip_delay_ms;
};

// The process-wide hooks; UI thread only.
WidgetHooks& widget_hooks();

inline constexpr float kDefaultTooltipDelayMs = 400.0f;

// Priorities with a dispatch rule of their own.
inline constexpr int32_t kShortcutProcessorPriority = 145;  // skipped while a modal is open
inline constexpr int32_t kPointerProcessorPriority = 110;   // held back while the pointer is claimed

using InputProcessorFn = std::function<bool(UIContext&, const InputState&, const input::IUIInputSource&)>;
using PostLayoutProcessorFn = std::function<void(UIContext&, const InputState&)>;

struct InputProcessorRecord {
    int32_t priority = 0;
    int32_t always_run = 0;  // runs even when the frame's input is already consumed
    uint64_t id = 0;
    InputProcessorFn fn;
};

struct PostLayoutProcessorRecord {
    int32_t priority = 0;
    uint64_t id = 0;
    PostLayoutProcessorFn fn;
};

// Runs the processors in list order: priority 145 is skipped while a modal is
// open; priority 110 runs only when always-run while the pointer is claimed;
// otherwise a processor that is not always-run is skipped once the input is
// consumed. Returns the consumed state after the last one.
bool run_input_processors(std::span<const InputProcessorRecord> processors, UIContext& ctx,
                          const InputState& state, const input::IUIInputSource& source, bool consumed,
                          bool modal_open);

// Position at which a record of this priority goes: after every record of
// the same or a smaller priority.
template <class Record>
std::size_t processor_insert_position(std::span<const Record> list, int32_t priority) {
    std::size_t i = 0;
    while (i < list.size() && list[i].priority <= priority) ++i;
    return i;
}

}  // namespace ui2::runtime
