/*
 * Runs the life of a standalone SDL application: start-up, the frame loop, quit requests, waiting
 * between frames and shutdown. run_loop calls the frame function and afterwards settles a pending
 * quit request. wait_for_next_frame asks the pacing object for a plan and carries it out with
 * SDL's waits and delays. Other threads can end such a wait through the function from
 * service_wakeup, which shares a small locked state with shutdown. init_sdl must succeed before
 * the waits are used.
 */
#include "ui2/infra/sdl2/app_core.hpp"

#include <SDL.h>

#include <cstdio>

namespace ui2::infra::sdl2 {

StandaloneAppCore::StandaloneAppCore(PacingConfig pacing, const PacingClock& clock)
    : pacing_(pacing, clock), clock_(&clock) {}

StandaloneAppCore::~StandaloneAppCore() { shutdown(); }

bool StandaloneAppCore::init_sdl() {
    // Keeps SDL from also reporting each touch as a mouse event, which would deliver one tap
    // twice.
    SDL_SetHint(SDL_HINT_TOUCH_MOUSE_EVENTS, "0");
    if (SDL_Init(SDL_INIT_VIDEO) != 0) {
        init_error = std::string("SDL_Init failed: ") + SDL_GetError();
        return false;
    }
    sdl_initialised_ = true;
    const Uint32 type = SDL_RegisterEvents(1);
    // SDL returns this value when no event numbers are left. Start-up still succeeds, but
    // service_wakeup then returns an empty function.
    if (type != UINT32_MAX) {
        service_event_ = std::make_shared<ServiceEvent>();
        service_event_->type = type;
    }
    trace_pacing = env_flag("UI2_TRACE_PACING");
    pacing_.reset_clocks();
    return true;
}

void StandaloneAppCore::shutdown() {
    if (service_event_) {
        // Taking the lock waits for a wakeup in progress on another thread; later ones see the
        // flag and leave SDL alone before it is closed.
        std::lock_guard<std::mutex> lock(service_event_->mutex);
        service_event_->shut_down = true;
    }
    service_event_.reset();
    if (sdl_initialised_) {
        // Other users of SDL in the process keep theirs.
        SDL_QuitSubSystem(SDL_INIT_VIDEO);
        if (SDL_WasInit(SDL_INIT_EVERYTHING) == 0) SDL_Quit();
        sdl_initialised_ = false;
    }
}

void StandaloneAppCore::run_loop(const std::function<void()>& frame) {
    while (!quitting_) {
        frame();
        // The frame may have called quit_now, and the close handler must not be asked after that.
        if (quitting_) return;
        handle_quit_request();
    }
}

void StandaloneAppCore::handle_quit_request() {
    if (quitting_ || !quit_requested_) return;
    // Cleared before the handler runs, so a refusal lets the loop go on and a request made inside
    // the handler is kept for the next round.
    quit_requested_ = false;
    // A copy: the handler may replace itself.
    const std::function<bool()> handler = close_request_handler_;
    // Without a handler the request is granted; otherwise the handler returns true to allow it.
    if (!handler || handler()) quitting_ = true;
}

void StandaloneAppCore::request_quit() {
    if (!quitting_) quit_requested_ = true;
}

// Ends the loop without asking the close handler.
void StandaloneAppCore::quit_now() {
    quitting_ = true;
    quit_requested_ = true;
}

StandaloneAppCore::Wakeup StandaloneAppCore::service_wakeup() const {
    if (!service_event_) return {};
    // A weak pointer lets callers keep the function beyond shutdown, when it simply does nothing.
    return [weak = std::weak_ptr<ServiceEvent>(service_event_)] {
        const std::shared_ptr<ServiceEvent> event = weak.lock();
        if (!event) return;
        std::lock_guard<std::mutex> lock(event->mutex);
        // One queued wake event is enough, so repeated calls do not fill the queue.
        if (event->shut_down || SDL_HasEvent(event->type)) return;
        SDL_Event wake{};
        wake.type = event->type;
        SDL_PushEvent(&wake);
    };
}

int64_t StandaloneAppCore::wakeup_event_type() const {
    return service_event_ ? static_cast<int64_t>(service_event_->type) : int64_t{-1};
}

WakeReason StandaloneAppCore::wait_for_next_frame(FrameActivity activity) {
    // Taken and cleared before the early return, so a request counts for one call; a request made
    // later applies to the next.
    const bool request = frame_requested;
    frame_requested = false;
    if (quitting_ || quit_requested_) return WakeReason::Running;

    const uint64_t wait_start = trace_pacing ? clock_->counter() : 0;
    activity.redraw_requested = activity.redraw_requested || request;
    // A filter or a disabled event type could swallow the wake event, so the planner is told
    // whether it can rely on it.
    activity.wake_event_usable = service_event_ != nullptr && SDL_GetEventFilter(nullptr, nullptr) == SDL_FALSE &&
                                 SDL_EventState(service_event_->type, SDL_QUERY) == SDL_ENABLE;
    const WaitPlan plan = pacing_.plan_wait(activity, service_deadline);
    if (trace_pacing && plan.traced) std::fprintf(stderr, "UI2_WAIT timeout_ms=%d\n", plan.timeout_ms);

    WakeReason reason = WakeReason::Running;
    if (plan.wait && plan.timeout_ms == WaitPlan::kInfinite) {
        // A null event leaves the event in the queue for the normal polling code.
        reason = SDL_WaitEvent(nullptr) != 0 ? WakeReason::Event : WakeReason::WaitError;
    } else if (plan.wait) {
        if (SDL_WaitEventTimeout(nullptr, plan.timeout_ms) != 0)
            reason = WakeReason::Event;
        else
            reason = plan.deadline_cut ? WakeReason::ServiceDeadline : WakeReason::IdleTimeout;
    }
    // The frame cap applies after a wait too, and a reason found earlier is kept.
    if (const uint32_t delay = pacing_.frame_cap_delay_ms(activity.frame_start); delay > 0) {
        SDL_Delay(delay);
        if (reason == WakeReason::Running) reason = WakeReason::FrameLimit;
    }
    if (trace_pacing) {
        const uint64_t now = clock_->counter();
        const double f = static_cast<double>(clock_->frequency());
        // The comparison guards the unsigned subtraction against wrapping. 3000 ticks at 10 MHz
        // give 300 microseconds.
        const auto us = [f](uint64_t from, uint64_t to) { return to > from ? double(to - from) * 1e6 / f : 0.0; };
        std::fprintf(stderr, "UI2_PACE wake=%s request=%d main=%d secondary=%d work_us=%.1f wait_us=%.1f\n",
                     wake_reason_name(reason), request ? 1 : 0, plan.main_active ? 1 : 0,
                     activity.secondary_wants_frame ? 1 : 0, us(activity.frame_start, wait_start),
                     us(wait_start, now));
    }
    last_wake_reason_ = reason;
    return reason;
}

}  // namespace ui2::infra::sdl2
