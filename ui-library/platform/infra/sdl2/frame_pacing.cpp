/*
 * Decides how long a frame loop may sleep and measures the time between frames. IdlePolicy keeps
 * the last frame and last activity as counter ticks; plan_wait turns a frame's activity into a
 * wait, and frame_cap_delay_ms gives the delay that holds the frame rate down. Time comes from a
 * PacingClock, which must outlive the policy because only its address is kept.
 */
#include "ui2/infra/sdl2/frame_pacing.hpp"

#include <SDL.h>
#include <time.h>

#include <algorithm>
#include <climits>
#include <cmath>
#include <cstdlib>
#include <cstring>

namespace ui2::infra::sdl2 {
namespace {

class SystemPacingClock final : public PacingClock {
public:
    uint64_t counter() const override { return SDL_GetPerformanceCounter(); }
    uint64_t frequency() const override {
        // The frequency is used as a divisor, so zero is replaced by 1.
        const uint64_t f = SDL_GetPerformanceFrequency();
        return f != 0 ? f : 1;
    }
    int64_t steady_ns() const override {
        timespec ts{};
        clock_gettime(CLOCK_MONOTONIC, &ts);
        return static_cast<int64_t>(ts.tv_sec) * 1000000000 + ts.tv_nsec;
    }
};

double elapsed_ms(uint64_t from, uint64_t to, uint64_t frequency) {
    return to > from ? static_cast<double>(to - from) * 1000.0 / static_cast<double>(frequency) : 0.0;
}

}  // namespace

const PacingClock& system_pacing_clock() {
    static const SystemPacingClock clock;
    return clock;
}

const char* wake_reason_name(WakeReason reason) {
    switch (reason) {
    case WakeReason::Running: return "running";
    case WakeReason::Event: return "event";
    case WakeReason::WaitError: return "wait_error";
    case WakeReason::ServiceDeadline: return "service_deadline";
    case WakeReason::IdleTimeout: return "idle_timeout";
    case WakeReason::FrameLimit: return "frame_limit";
    }
    return "running";
}

bool env_flag(const char* name) {
    const char* value = std::getenv(name);
    return value != nullptr && std::strcmp(value, "1") == 0;
}

IdlePolicy::IdlePolicy(PacingConfig config, const PacingClock& clock) : config_(config), clock_(&clock) {
    reset_clocks();
}

void IdlePolicy::reset_clocks() {
    last_frame_ = clock_->counter();
    last_activity_ = last_frame_;
}

float IdlePolicy::frame_delta() {
    const uint64_t now = clock_->counter();
    float dt = static_cast<float>(elapsed_ms(last_frame_, now, clock_->frequency()) / 1000.0);
    // Caps the step after a long pause: with a limit of 0.1, a 3 s gap is reported as 0.1 s.
    if (config_.max_frame_delta > 0.0f) dt = std::min(dt, config_.max_frame_delta);
    last_frame_ = now;
    return dt;
}

WaitPlan IdlePolicy::plan_wait(const FrameActivity& a, const ServiceDeadline& deadline) {
    WaitPlan plan;
    if (config_.idle_wakeups_per_second <= 0) return plan;

    const uint64_t frequency = clock_->frequency();
    uint64_t idle = 0;
    if (a.window_visible && (a.pending_work || (config_.on_demand && a.wants_frame))) {
        plan.main_active = true;
        last_activity_ = a.frame_start;
    } else if (a.redraw_requested || a.secondary_wants_frame) {
        last_activity_ = a.frame_start;
    } else {
        idle = a.frame_start > last_activity_ ? a.frame_start - last_activity_ : 0;
    }
    // Waiting starts only after two seconds without activity, as frequency is ticks per second.
    // The active branches leave idle at 0 and so return here.
    if (idle < 2 * frequency) return plan;

    // With 10 wakeups per second the budget is 100 ms. If 12.3 ms of it are spent, 87.7 remain and
    // round up to 88.
    double budget = 1000.0 / config_.idle_wakeups_per_second;
    if (config_.max_frame_delta > 0.0f) budget = std::min(budget, config_.max_frame_delta * 1000.0);
    const double remaining = budget - elapsed_ms(a.frame_start, clock_->counter(), frequency);
    const bool deadline_usable = deadline && a.wake_event_usable;
    int64_t timeout = 0;
    if (remaining > 0)
        timeout = static_cast<int64_t>(std::ceil(remaining));
    else if (!deadline_usable)
        return plan;

    if (deadline_usable) {
        const bool must_stay_bounded = a.secondary_windows || a.render_hook || a.background_activity;
        // An unbounded wait relies on the wake event or the deadline to end it. Secondary windows,
        // a render hook, background activity or text editing in a window that isn't hidden keep
        // the bounded timeout.
        if (!must_stay_bounded && (a.window_hidden || !a.text_edit_active)) timeout = WaitPlan::kInfinite;
        plan.traced = true;
        if (const std::optional<int64_t> due = deadline()) {
            const int64_t now = clock_->steady_ns();
            if (now > *due) {
                plan.timeout_ms = 0;
                return plan;
            }
            // Rounds up so the wait doesn't end before the deadline: 1,500,000 ns becomes 2 ms.
            const int64_t ms = std::min<int64_t>((*due - now + 999999) / 1000000, INT_MAX);
            if (timeout == WaitPlan::kInfinite || timeout >= ms) {
                timeout = ms;
                plan.deadline_cut = true;
            }
        }
    }
    plan.timeout_ms = static_cast<int32_t>(timeout);
    plan.wait = timeout != 0;
    return plan;
}

uint32_t IdlePolicy::frame_cap_delay_ms(uint64_t frame_start) const {
    if (config_.max_fps <= 0) return 0;
    const double delay =
        1000.0 / config_.max_fps - elapsed_ms(frame_start, clock_->counter(), clock_->frequency());
    // At 60 fps with 10 ms used, 6.67 ms remain and become 7.
    return delay > 0 ? static_cast<uint32_t>(std::ceil(delay)) : 0;
}

}  // namespace ui2::infra::sdl2
