#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <mutex>
#include <string>

#include "ui2/infra/sdl2/frame_pacing.hpp"

namespace ui2::infra::sdl2 {

// Quit handling, the cross-thread wake-up and the idle wait of the main loop.
class StandaloneAppCore {
public:
    struct ServiceEvent {
        std::mutex mutex;
        uint32_t type = UINT32_MAX;
        bool shut_down = false;
    };
    using Wakeup = std::function<void()>;

    StandaloneAppCore(PacingConfig pacing, const PacingClock& clock = system_pacing_clock());
    ~StandaloneAppCore();
    StandaloneAppCore(const StandaloneAppCore&) = delete;
    StandaloneAppCore& operator=(const StandaloneAppCore&) = delete;

    // SDL video and the wake-up event type; false with init_error set.
    bool init_sdl();
    // Stops wake-ups and quits SDL; safe to call twice.
    void shutdown();

    // Runs `frame` until the loop quits; a quit request is answered after the
    // frame it arrived in.
    void run_loop(const std::function<void()>& frame);
    void request_quit();
    void quit_now();
    void handle_quit_request();
    void set_close_request_handler(std::function<bool()> handler) { close_request_handler_ = std::move(handler); }
    bool quitting() const noexcept { return quitting_; }

    // Any thread may call the result, also after shutdown; it queues at most
    // one wake-up event. Empty when no event type was registered.
    Wakeup service_wakeup() const;
    // The registered type, or -1.
    int64_t wakeup_event_type() const;

    // The idle policy's wait, then the frame cap; prints the pacing trace.
    WakeReason wait_for_next_frame(FrameActivity activity);

    IdlePolicy& pacing() noexcept { return pacing_; }
    WakeReason last_wake_reason() const noexcept { return last_wake_reason_; }
    ServiceDeadline service_deadline;
    bool frame_requested = false;
    bool trace_pacing = false;
    std::string init_error;

private:
    IdlePolicy pacing_;
    const PacingClock* clock_;
    std::shared_ptr<ServiceEvent> service_event_;
    std::function<bool()> close_request_handler_;
    bool sdl_initialised_ = false;
    bool quitting_ = false;
    bool quit_requested_ = false;
    WakeReason last_wake_reason_ = WakeReason::Running;
};

}  // namespace ui2::infra::sdl2
