/*
 * Ties an SDL window to its UI system, input pump and presentation gate, and decides when that
 * window is drawn. An event reaches the gate first, which records it, and then the pump, which
 * feeds the UI's input. For a frame, wants_frame() says whether to run one, should_present()
 * gathers the UI and window state into a GateFrame for the gate's verdict, and trace_paint()
 * reports the finished paint back to the gate.
 */
#include "ui2/infra/sdl2_gles2/window_stack.hpp"

#include <time.h>

#include <cstdio>

#include "ui2/core/sparse_trait_storage.hpp"
#include "ui2/input/selection_view.hpp"
#include "ui2/infra/sdl2/frame_pacing.hpp"

namespace ui2::infra::sdl2_gles2 {
namespace {

// With create false, a context that has no marks yet gives null and is left unchanged.
PresentationMarks* marks_of(UIContext& ctx, bool create) {
    const uint32_t id = detail::type_id<PresentationMarks>();
    if (void* existing = ctx.trait_storage(id)) return static_cast<PresentationMarks*>(existing);
    if (!create) return nullptr;
    return static_cast<PresentationMarks*>(ctx.install_trait_storage(id, std::make_shared<PresentationMarks>()));
}

int64_t monotonic_ns() {
    timespec ts{};
    clock_gettime(CLOCK_MONOTONIC, &ts);
    // The seconds are widened to 64 bits before the multiplication, so the product cannot overflow
    // where time_t is 32 bits wide.
    return static_cast<int64_t>(ts.tv_sec) * 1000000000 + ts.tv_nsec;
}

}  // namespace

// A null window turns tracing and both gate flags off and gives window id 0. The pump's
// constructor uses ui_, so ui_ must stay declared before pump_ in the class, because members are
// initialised in declaration order.
WindowStack::WindowStack(SDL_Window* window, bool on_demand)
    : window_(window),
      on_demand_(on_demand),
      trace_(window != nullptr && sdl2::env_flag("UI2_TRACE_PACING")),
      gate_(window != nullptr && on_demand, window != nullptr && sdl2::env_flag("UI2_PRESENTATION_SHADOW"),
            window != nullptr ? SDL_GetWindowID(window) : 0),
      backend_(registry_),
      atlas_(registry_),
      ui_(std::make_unique<runtime::UISystem>(backend_, atlas_, &platform_)),
      pump_(std::make_unique<sdl2::SDL2InputPump>(ui_->input(), window)) {}

// A stack without a window counts as visible.
bool WindowStack::hidden() const {
    return window_ != nullptr && (SDL_GetWindowFlags(window_) & (SDL_WINDOW_HIDDEN | SDL_WINDOW_MINIMIZED)) != 0;
}

void WindowStack::handle_event(const SDL_Event& event, bool* quit_requested) {
    gate_.record_event(event);
    pump_->handle_event(event, quit_requested);
}

bool WindowStack::has_pending_work() {
    return ui_->context().layout_pending() || ui_->input().pointer_count() > 0 || ui_->has_pending_work();
}

bool WindowStack::wants_frame() {
    // Taken before the early returns, so continuous and hidden windows take the request as well.
    const bool requested = gate_.take_redraw_request();
    if (!on_demand_) return true;
    if (hidden()) return false;
    return requested || has_pending_work() || ui_->wants_redraw();
}

bool WindowStack::should_present(const FrameViewport& viewport, int32_t drawable_width, int32_t drawable_height,
                                 bool force) {
    if (trace_) paint_start_ = SDL_GetPerformanceCounter();
    GateFrame f;
    if (gate_.tracking()) {
        f.marks = marks_of(ui_->context(), false);
        // The first tracked frame installs the marks but still hands the gate a null pointer;
        // later frames find them.
        if (f.marks == nullptr) marks_of(ui_->context(), true);
    }
    f.change_counters[0] = ui_->context().structure_version();
    f.change_counters[1] = ui_->context().element_set_version();
    f.drawable_width = drawable_width;
    f.drawable_height = drawable_height;
    f.window_width = viewport.width;
    f.window_height = viewport.height;
    f.scale_changed = viewport.scale_changed;
    f.pending_work = has_pending_work();
    f.wants_frame = ui_->wants_redraw();
    const TextSelectionView* view = ui_->ui_input().text_edit_state();
    f.caret_visible = view != nullptr && view->edit_state != nullptr && view->caret_on;
    f.hidden = hidden();
    f.force = force;
    return gate_.should_present(f);
}

void WindowStack::trace_paint(bool ok) {
    // Read before presented() runs, so the trace shows the input as it stood before the gate was
    // told of this paint.
    const uint32_t input_type = gate_.pending_input_type();
    const uint32_t input_time = gate_.pending_input_time();
    gate_.presented(ok);
    if (!trace_) return;
    // Ticks become microseconds: 25,000 ticks of a 10 MHz counter give 2500.0.
    const double us = static_cast<double>(SDL_GetPerformanceCounter() - paint_start_) * 1e6 /
                      static_cast<double>(SDL_GetPerformanceFrequency());
    std::fprintf(stderr, "UI2_PAINT window=%u ok=%d paint_us=%.1f input=%u event_ms=%u reasons=%u monotonic_ns=%lld\n",
                 window_ != nullptr ? SDL_GetWindowID(window_) : 0u, ok ? 1 : 0, us, input_type,
                 input_type != 0 ? SDL_GetTicks() - input_time : 0u, gate_.decided_reasons(),
                 static_cast<long long>(monotonic_ns()));
}

}  // namespace ui2::infra::sdl2_gles2
