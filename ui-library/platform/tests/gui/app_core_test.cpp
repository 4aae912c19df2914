/*
 * Checks how the app core sleeps and wakes, with a hand-driven clock and the real SDL event queue.
 * Wake-ups from another thread must merge into one queued event and do nothing after shutdown, and
 * a wait must end on an event, a service deadline or a quit request.
 */
#include "ui2/infra/sdl2/app_core.hpp"

#include <SDL.h>

#include <cstdlib>
#include <optional>
#include <string>
#include <thread>

#include <gtest/gtest.h>

#include "gl_test_context.hpp"

namespace {

using namespace ui2::infra::sdl2;

// One tick is a microsecond, so the starting value of 1,000,000 reads as one second, or
// 1,000,000,000 ns. Time stands still unless a test moves now_us.
class FakeClock final : public PacingClock {
public:
    uint64_t counter() const override { return now_us; }
    uint64_t frequency() const override { return 1'000'000; }
    int64_t steady_ns() const override { return static_cast<int64_t>(now_us) * 1000; }
    uint64_t now_us = 1'000'000;
};

PacingConfig app_config() { return PacingConfig{4, 0.26f, 0, true}; }

class AppCoreSdlTest : public ::testing::Test {
protected:
    // The test context keeps SDL loaded once the core quits its share.
    void SetUp() override {
        std::string error;
        ASSERT_TRUE(gl_test::ensure_context(&error)) << error;
        ASSERT_TRUE(core_.init_sdl()) << core_.init_error;
        SDL_FlushEvents(SDL_FIRSTEVENT, SDL_LASTEVENT);
    }
    int queued_wakeups() {
        SDL_PumpEvents();
        const auto type = static_cast<Uint32>(core_.wakeup_event_type());
        // With no buffer, SDL only counts the matching events and leaves them queued.
        return SDL_PeepEvents(nullptr, 0, SDL_PEEKEVENT, type, type);
    }
    // Declared before core_, which is built with it and destroyed first.
    FakeClock clock_;
    StandaloneAppCore core_{app_config(), clock_};
};

TEST_F(AppCoreSdlTest, WakeupsCoalesceAndStopAtShutdown) {
    ASSERT_GE(core_.wakeup_event_type(), 0);
    // This copy is kept past shutdown() on purpose, to call it once the core has stopped.
    const StandaloneAppCore::Wakeup wake = core_.service_wakeup();
    ASSERT_TRUE(wake);
    std::thread worker([&] {
        for (int i = 0; i < 50; ++i) wake();
    });
    worker.join();
    EXPECT_EQ(queued_wakeups(), 1);
    // The second call checks that shutting down twice is harmless.
    core_.shutdown();
    core_.shutdown();
    wake();  // must neither crash nor push
    EXPECT_EQ(core_.wakeup_event_type(), -1);
    EXPECT_FALSE(core_.service_wakeup());
}

TEST_F(AppCoreSdlTest, IdleWaitBlocksUntilACrossThreadWakeup) {
    core_.service_deadline = [] { return std::optional<int64_t>(); };
    clock_.now_us += 2'500'000;
    FrameActivity idle;
    idle.frame_start = clock_.now_us;
    const StandaloneAppCore::Wakeup wake = core_.service_wakeup();
    std::thread worker(wake);
    // No deadline and no text edit: only the wake-up ends this wait.
    EXPECT_EQ(core_.wait_for_next_frame(idle), WakeReason::Event);
    worker.join();

    // A quit request never waits.
    core_.request_quit();
    EXPECT_EQ(core_.wait_for_next_frame(idle), WakeReason::Running);
}

TEST_F(AppCoreSdlTest, DeadlineEndsTheWait) {
    // Lies 1 ms ahead of the frozen clock: after the step below, now is 3,500,000,000 ns and the
    // deadline 3,501,000,000 ns.
    core_.service_deadline = [this] { return std::optional<int64_t>(clock_.steady_ns() + 1'000'000); };
    clock_.now_us += 2'500'000;
    FrameActivity idle;
    idle.frame_start = clock_.now_us;
    EXPECT_EQ(core_.wait_for_next_frame(idle), WakeReason::ServiceDeadline);
}

}  // namespace
