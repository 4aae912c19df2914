#pragma once

#include <cstdint>
#include <functional>
#include <optional>
#include <string>

namespace ui2::infra::sdl2 {

// Steady-clock time point in nanoseconds (CLOCK_MONOTONIC).
using ServiceDeadline = std::function<std::optional<int64_t>()>;

struct PacingConfig {
    int32_t idle_wakeups_per_second = 0;  // 0 or less: never idle
    float max_frame_delta = 0.1f;         // seconds; also bounds an idle wait
    int32_t max_fps = 0;                  // 0 or less: no cap
    bool on_demand = false;
};

// The clocks the policy reads; tests install their own.
class PacingClock {
public:
    virtual ~PacingClock() = default;
    virtual uint64_t counter() const = 0;    // performance counter
    virtual uint64_t frequency() const = 0;  // counts a second, never 0
    virtual int64_t steady_ns() const = 0;   // the clock service deadlines use
};

// SDL's performance counter and CLOCK_MONOTONIC.
const PacingClock& system_pacing_clock();

// What the frame that just ran tells the idle policy.
struct FrameActivity {
    uint64_t frame_start = 0;  // counter at the start of the frame
    bool redraw_requested = false;
    bool window_visible = true;  // a render hook counts as visible
    bool window_hidden = false;  // hidden or minimised
    bool pending_work = false;
    bool wants_frame = false;
    bool secondary_wants_frame = false;
    bool secondary_windows = false;
    bool render_hook = false;
    bool background_activity = false;
    bool text_edit_active = false;
    bool wake_event_usable = false;  // a wake-up event type exists and can reach the wait
};

enum class WakeReason { Running, Event, WaitError, ServiceDeadline, IdleTimeout, FrameLimit };
const char* wake_reason_name(WakeReason reason);

// How the loop waits after one frame.
struct WaitPlan {
    static constexpr int32_t kInfinite = -1;
    bool wait = false;        // block in SDL's event wait
    int32_t timeout_ms = 0;   // kInfinite: no bound
    bool deadline_cut = false;
    bool main_active = false;
    bool traced = false;  // a "UI2_WAIT" line belongs to this plan
};

// Active frames run back to back; after 2 s without activity the loop waits
// for an event, bounded by the idle wake-up rate, or, with a service
// deadline, until that deadline.
class IdlePolicy {
public:
    IdlePolicy(PacingConfig config, const PacingClock& clock);

    // Restarts the activity and frame clocks at now.
    void reset_clocks();
    // Seconds since the previous call, clamped to max_frame_delta when above 0.
    float frame_delta();
    // Runs the activity test (which moves the activity clock) and plans the wait.
    WaitPlan plan_wait(const FrameActivity& activity, const ServiceDeadline& deadline);
    // Whole milliseconds to sleep for the frame cap; 0 when none.
    uint32_t frame_cap_delay_ms(uint64_t frame_start) const;

    const PacingConfig& config() const noexcept { return config_; }
    uint64_t last_activity() const noexcept { return last_activity_; }

private:
    PacingConfig config_;
    const PacingClock* clock_;
    uint64_t last_frame_ = 0;
    uint64_t last_activity_ = 0;
};

// True when the variable holds exactly "1".
bool env_flag(const char* name);

}  // namespace ui2::infra::sdl2
