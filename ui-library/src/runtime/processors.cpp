/*
 * Decides when tooltips open and close, and runs input processors in order. update_tooltips() is a
 * state machine fed once per frame; its state lives in the UI context and moves from idle to
 * hovering to shown. The actual opening, closing and lookup go through a shared table of hooks, so
 * this code only handles timing and choice. run_input_processors() passes a consumed flag along
 * the list, which decides which later entries are skipped.
 */
#include "ui2/runtime/processors.hpp"

#include "ui2/core/component_registry.hpp"
#include "ui2/core/context.hpp"
#include "ui2/core/traits.hpp"
#include "ui2/popup/modal_stack.hpp"

namespace ui2 {

namespace {

// An element whose tooltip has something to show.
const TooltipTrait* tooltip_of(UIContext& ctx, ElementId id) {
    if (id == 0) return nullptr;
    const TooltipTrait* tip = ctx.try_trait<TooltipTrait>(id);
    if (tip == nullptr || (tip->text.empty() && tip->content == nullptr)) return nullptr;
    return tip;
}

float tooltip_delay(UIContext& ctx, const TooltipTrait& tip) {
    // A negative delay on the trait means unset and defers to the hook, then to the built-in
    // default. Zero is a real value and opens on the first frame.
    if (tip.delay >= 0.0f) return tip.delay;
    const auto& hooks = runtime::widget_hooks();
    return hooks.tooltip_delay_ms ? hooks.tooltip_delay_ms(ctx) : runtime::kDefaultTooltipDelayMs;
}

// Wraps the state together with the optional hooks. A missing hook counts as nothing open or
// nothing opened, so callers need no null checks.
class TooltipStep {
public:
    TooltipStep(UIContext& ctx, TooltipControllerState& s) : ctx_(ctx), s_(s), hooks_(runtime::widget_hooks()) {}

    void close_if_shown() {
        if (s_.shown && hooks_.close_tooltip) hooks_.close_tooltip(ctx_, s_.target);
    }
    void idle() {
        s_.target = 0;
        s_.hover_ms = 0.0f;
        s_.shown = false;
    }
    void close_and_idle() {
        close_if_shown();
        idle();
    }
    // A result with owner 0 stands for no open tooltip.
    OpenTooltip find_open() {
        return hooks_.find_open_tooltip ? hooks_.find_open_tooltip(ctx_, s_.target) : OpenTooltip{};
    }
    // Hooks report failure with id 0. shown then stays false, and the next frame tries again
    // because hover_ms is kept.
    bool open() { return hooks_.open_tooltip && hooks_.open_tooltip(ctx_, s_.target) != 0; }

private:
    UIContext& ctx_;
    TooltipControllerState& s_;
    runtime::WidgetHooks& hooks_;
};

}  // namespace

const TooltipControllerState* find_tooltip_state(const UIContext& ctx) {
    return detail::find_context_object<TooltipControllerState>(ctx);
}

bool tooltip_pending(const UIContext& ctx) {
    const TooltipControllerState* s = find_tooltip_state(ctx);
    return s != nullptr && s->target != 0 && !s->shown;
}

void reset_tooltips(UIContext& ctx) {
    if (auto* s = detail::find_context_object<TooltipControllerState>(ctx)) *s = TooltipControllerState{};
}

void update_tooltips(UIContext& ctx, const InputState& state) {
    TooltipControllerState& s = detail::context_object<TooltipControllerState>(ctx);
    TooltipStep step(ctx, s);

    if (state.pointer_pressed || state.secondary_button_pressed) {
        // Must be saved before close_and_idle() clears the target. It keeps the pressed element
        // from starting a new hover right away.
        s.suppressed = s.target;
        step.close_and_idle();
        return;
    }
    if (s.shown && state.wheel_moved) {
        step.close_and_idle();
        return;
    }
    if (ModalStack::has_open_modal(ctx)) {
        step.close_and_idle();
        return;
    }

    OpenTooltip open{};
    if (s.shown) {
        // The tooltip can be closed by other code, so the state is checked against what is really
        // open. If it has gone, the delay starts over.
        open = step.find_open();
        if (open.owner == 0) {
            s.shown = false;
            s.hover_ms = 0.0f;
            open = OpenTooltip{};
        } else {
            s.target = open.owner;
        }
    }

    // The hovered element wins over the hit element.
    ElementId candidate = 0;
    if (tooltip_of(ctx, state.hover_target) != nullptr) {
        candidate = state.hover_target;
    } else if (tooltip_of(ctx, state.hit_element) != nullptr) {
        candidate = state.hit_element;
    } else if (open.owner != 0 && open.popup != 0 && state.hit_element != 0 &&
               (state.hit_element == open.popup || ctx.is_ancestor(open.popup, state.hit_element))) {
        candidate = open.owner;  // the pointer rests on the open tooltip itself
    }

    if (candidate == 0 || candidate == s.suppressed) {
        // With no candidate under the pointer the suppression ends, so coming back to the element
        // can show its tooltip again.
        if (s.suppressed != 0 && candidate == 0) s.suppressed = 0;
        if (s.target != 0) step.close_and_idle();
        return;
    }
    s.suppressed = 0;
    // A new target closes the old tooltip and begins its own delay; nothing carries over from the
    // previous one.
    if (candidate != s.target) {
        step.close_if_shown();
        s.target = candidate;
        s.hover_ms = 0.0f;
        s.shown = false;
    } else if (s.shown) {
        return;
    }

    // frame_time is in seconds, hover_ms in milliseconds. At 0.016 s a frame adds 16, so a delay
    // of 500 is reached on the 32nd frame, counting the one that found the target.
    s.hover_ms += 1000.0f * state.frame_time;
    // Fetched after the close hook may have run, since that could have changed the element or its
    // trait.
    const TooltipTrait* tip = tooltip_of(ctx, s.target);
    if (tip == nullptr) {
        step.idle();
        return;
    }
    if (s.hover_ms >= tooltip_delay(ctx, *tip)) s.shown = step.open();
}

}  // namespace ui2

namespace ui2::runtime {

WidgetHooks& widget_hooks() {
    // One table serves the whole process, and callers get a reference, so a hook set once applies
    // to every context.
    static WidgetHooks hooks;
    return hooks;
}

bool run_input_processors(std::span<const InputProcessorRecord> processors, UIContext& ctx,
                          const InputState& state, const input::IUIInputSource& source, bool consumed,
                          bool modal_open) {
    for (const InputProcessorRecord& p : processors) {
        // An open modal blocks shortcuts even for entries marked always_run.
        if (modal_open && p.priority == kShortcutProcessorPriority) continue;
        // A claimed pointer skips pointer processors regardless of consumed; those marked
        // always_run still get their turn.
        if (state.pointer_claimed && p.priority == kPointerProcessorPriority) {
            if (p.always_run == 0) continue;
        } else if (p.always_run == 0 && consumed) {
            continue;
        }
        // Once set, consumed stays set: a later processor returning false does not undo it.
        if (p.fn(ctx, state, source)) consumed = true;
    }
    return consumed;
}

}  // namespace ui2::runtime
