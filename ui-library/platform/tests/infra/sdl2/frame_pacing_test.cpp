/*
 * Drives IdlePolicy with a clock moved by hand and checks whether the main loop may wait after a
 * frame, for how long, and why. A test builds a policy, moves the clock past or short of the
 * two-second grace period, fills a FrameActivity and reads the returned WaitPlan. The grace period
 * runs from the policy's construction or its last activity, so the order of building, advancing
 * and asking matters. Frame time, the frame cap and the environment flags are checked at the end.
 */
#include "ui2/infra/sdl2/frame_pacing.hpp"

#include <optional>
#include <string>

#include <gtest/gtest.h>

namespace {

using namespace ui2::infra::sdl2;

// A counter of 1,000,000 a second and a steady clock moved by hand.
class FakeClock final : public PacingClock {
public:
    // Both clocks are derived from now_us, so the counter and the steady time cannot drift apart.
    uint64_t counter() const override { return now_us; }
    uint64_t frequency() const override { return 1'000'000; }
    int64_t steady_ns() const override { return static_cast<int64_t>(now_us) * 1000; }
    // Fractions of a millisecond survive down to whole microseconds: 5.5 ms moves the counter by
    // 5500.
    void advance_ms(double ms) { now_us += static_cast<uint64_t>(ms * 1000.0); }
    // Starts well above zero, because tests subtract up to 300,000 from it and the type is
    // unsigned.
    uint64_t now_us = 5'000'000;
};

// The application's settings: 4 wake-ups a second, 0.26 s, 60 fps, on demand.
PacingConfig app_config() { return PacingConfig{4, 0.26f, 60, true}; }

// An idle, visible window whose frame took 3 ms.
FrameActivity idle_frame(const FakeClock& clock) {
    FrameActivity a;
    a.frame_start = clock.now_us - 3000;
    a.wake_event_usable = true;
    return a;
}

// The deadline is worked out when the policy calls the function, relative to the clock at that
// moment. A negative ms gives one that has already passed. The clock is captured by reference and
// must outlive the result.
ServiceDeadline deadline_in(const FakeClock& clock, double ms) {
    return [&clock, ms] { return std::optional<int64_t>(clock.steady_ns() + static_cast<int64_t>(ms * 1e6)); };
}

TEST(IdlePolicy, WaitsOnlyAfterTwoQuietSeconds) {
    FakeClock clock;
    IdlePolicy policy(app_config(), clock);
    // One millisecond short of two seconds since the policy was built; the next step of 5 ms makes
    // it 2004.
    clock.advance_ms(1999);
    EXPECT_FALSE(policy.plan_wait(idle_frame(clock), {}).wait) << "still within the grace period";
    clock.advance_ms(5);
    // Four wake-ups a second give 1000 / 4 = 250 ms per wait, from which the time already spent in
    // the frame is taken.
    const WaitPlan idle = policy.plan_wait(idle_frame(clock), {});
    EXPECT_TRUE(idle.wait);
    EXPECT_EQ(idle.timeout_ms, 247) << "the 250 ms budget less the frame's 3 ms";

    // One handled event restarts the grace period.
    FrameActivity event = idle_frame(clock);
    event.redraw_requested = true;
    EXPECT_FALSE(policy.plan_wait(event, {}).wait);
    // 1000 ms after the event is still too early. Another 1500 makes 2500, past the grace period
    // again.
    clock.advance_ms(1000);
    EXPECT_FALSE(policy.plan_wait(idle_frame(clock), {}).wait);
    clock.advance_ms(1500);
    EXPECT_TRUE(policy.plan_wait(idle_frame(clock), {}).wait);
}

TEST(IdlePolicy, ActivityKeepsTheLoopRunning) {
    struct Case {
        const char* what;
        FrameActivity change;
        // Expected main_active: a secondary window keeps the loop running without making the main
        // window active.
        bool main;
    };
    FakeClock clock;
    FrameActivity work;
    work.pending_work = true;
    FrameActivity wants;
    wants.wants_frame = true;
    FrameActivity secondary;
    secondary.secondary_wants_frame = true;
    FrameActivity hidden_work;
    hidden_work.pending_work = true;
    hidden_work.window_visible = false;
    const Case cases[] = {
        {"pending work", work, true},
        {"continuous frames on demand", wants, true},
        {"a secondary window", secondary, false},
    };
    for (const Case& c : cases) {
        // A new policy starts its grace period now, and the 5000 ms that follow use it up, so a
        // refused wait can come only from the activity under test.
        IdlePolicy policy(app_config(), clock);
        clock.advance_ms(5000);
        FrameActivity a = c.change;
        // Set after the clock moved, so the frame has used up no time.
        a.frame_start = clock.now_us;
        a.wake_event_usable = true;
        const WaitPlan plan = policy.plan_wait(a, {});
        EXPECT_FALSE(plan.wait) << c.what;
        EXPECT_EQ(plan.main_active, c.main) << c.what;
    }
    IdlePolicy policy(app_config(), clock);
    clock.advance_ms(5000);
    hidden_work.frame_start = clock.now_us;
    EXPECT_TRUE(policy.plan_wait(hidden_work, {}).wait) << "work of a hidden window does not keep it awake";

    PacingConfig never = app_config();
    // Zero wake-ups turn waiting off altogether, even with the grace period over and a deadline
    // ahead. main_active stays false because no activity caused the refusal.
    never.idle_wakeups_per_second = 0;
    IdlePolicy busy(never, clock);
    clock.advance_ms(5000);
    const WaitPlan plan = busy.plan_wait(idle_frame(clock), deadline_in(clock, 10));
    EXPECT_FALSE(plan.wait);
    EXPECT_FALSE(plan.main_active);
}

TEST(IdlePolicy, ServiceDeadlineMakesTheWaitUnboundedOrCutsIt) {
    FakeClock clock;
    struct Case {
        const char* what;
        bool text_edit;
        bool background;
        bool hidden;
        std::optional<double> deadline_ms;
        int32_t timeout;
        bool cut;
    };
    // A bounded wait lasts 250 - 3 = 247 ms, and a deadline cuts it only when nearer: 10 ms does,
    // 900 ms does not. Fractions round up, 1.2 to 2, so the loop does not wake before the
    // deadline.
    const Case cases[] = {
        {"no deadline: until an event", false, false, false, std::nullopt, WaitPlan::kInfinite, false},
        {"cut by the deadline", false, false, false, 1.2, 2, true},
        {"far deadline", false, false, false, 60000.0, 60000, true},
        {"text edit stays bounded", true, false, false, std::nullopt, 247, false},
        {"text edit, far deadline keeps the bound", true, false, false, 900.0, 247, false},
        {"text edit, near deadline", true, false, false, 10.0, 10, true},
        {"hidden window with a text edit", true, false, true, std::nullopt, WaitPlan::kInfinite, false},
        {"background work stays bounded", false, true, false, std::nullopt, 247, false},
        {"deadline passed", false, false, false, -1.0, 0, false},
    };
    for (const Case& c : cases) {
        IdlePolicy policy(app_config(), clock);
        clock.advance_ms(2500);
        FrameActivity a = idle_frame(clock);
        a.text_edit_active = c.text_edit;
        a.background_activity = c.background;
        a.window_hidden = c.hidden;
        a.window_visible = !c.hidden;
        // No deadline is passed as a function that returns nothing, which is not the same as
        // passing no function: the former allows an endless wait, the latter keeps the bound.
        const ServiceDeadline deadline = c.deadline_ms ? deadline_in(clock, *c.deadline_ms)
                                                       : ServiceDeadline([] { return std::optional<int64_t>(); });
        const WaitPlan plan = policy.plan_wait(a, deadline);
        EXPECT_EQ(plan.timeout_ms, c.timeout) << c.what;
        // A timeout of zero means the loop goes straight on, so the plan must not ask for a wait.
        EXPECT_EQ(plan.wait, c.timeout != 0) << c.what;
        EXPECT_EQ(plan.deadline_cut, c.cut) << c.what;
        EXPECT_TRUE(plan.traced) << c.what;
    }

    // Without a usable wake-up event the deadline is not consulted.
    IdlePolicy policy(app_config(), clock);
    clock.advance_ms(2500);
    FrameActivity a = idle_frame(clock);
    a.wake_event_usable = false;
    const WaitPlan plan = policy.plan_wait(a, deadline_in(clock, 1.2));
    EXPECT_EQ(plan.timeout_ms, 247);
    EXPECT_FALSE(plan.traced);
}

TEST(IdlePolicy, ASlowFrameWaitsOnlyWhenUnbounded) {
    FakeClock clock;
    IdlePolicy policy(app_config(), clock);
    clock.advance_ms(2500);
    FrameActivity slow = idle_frame(clock);
    // 300 ms is more than the 250 ms budget, so a bounded wait has nothing left. With a deadline
    // function the budget does not apply and the 50 ms are waited; a text edit brings the bound
    // back.
    slow.frame_start = clock.now_us - 300'000;
    EXPECT_FALSE(policy.plan_wait(slow, {}).wait);
    const WaitPlan unbounded = policy.plan_wait(slow, deadline_in(clock, 50));
    EXPECT_TRUE(unbounded.wait);
    EXPECT_EQ(unbounded.timeout_ms, 50);
    slow.text_edit_active = true;
    EXPECT_FALSE(policy.plan_wait(slow, deadline_in(clock, 50)).wait);
}

TEST(IdlePolicy, FrameDeltaAndFrameCap) {
    FakeClock clock;
    IdlePolicy policy(app_config(), clock);
    clock.advance_ms(16);
    EXPECT_NEAR(policy.frame_delta(), 0.016f, 1e-6);
    // A full second is longer than the configured maximum of 0.26 s, so the maximum is returned.
    clock.advance_ms(1000);
    EXPECT_FLOAT_EQ(policy.frame_delta(), 0.26f) << "clamped";

    const uint64_t start = clock.now_us;
    clock.advance_ms(5.5);
    // 1000 / 60 is 16.67 ms; less 5.5 that leaves 11.17, which becomes 12. After 20 ms more the
    // frame is past its time and the delay is zero rather than negative.
    EXPECT_EQ(policy.frame_cap_delay_ms(start), 12u) << "16.67 - 5.5 ms, rounded up";
    clock.advance_ms(20);
    EXPECT_EQ(policy.frame_cap_delay_ms(start), 0u);
    PacingConfig uncapped = app_config();
    // Zero frames per second means no cap, so even a frame that has just begun gets no delay.
    uncapped.max_fps = 0;
    EXPECT_EQ(IdlePolicy(uncapped, clock).frame_cap_delay_ms(clock.now_us), 0u);
}

TEST(PacingEnvironment, OnlyExactlyOneTurnsAFlagOn) {
    struct Case {
        const char* value;
        bool on;
    };
    for (const Case& c : {Case{"1", true}, Case{"1 ", false}, Case{"11", false}, Case{"true", false},
                          Case{"", false}, Case{nullptr, false}}) {
        // A null value stands for an unset variable, which setenv cannot express.
        if (c.value != nullptr)
            ::setenv("KORVANE_TEST_FLAG", c.value, 1);
        else
            ::unsetenv("KORVANE_TEST_FLAG");
        EXPECT_EQ(env_flag("KORVANE_TEST_FLAG"), c.on) << (c.value ? c.value : "unset");
    }
    ::unsetenv("KORVANE_TEST_FLAG");
}

}  // namespace
