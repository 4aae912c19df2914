/*
 * Runs the application loop on a hand-set clock to check when a quit request ends it. A request
 * made inside a frame lets that frame finish, then the close handler, if there is one, may refuse
 * and keep the loop going. quit_now skips the handler.
 */
#include "ui2/infra/sdl2/app_core.hpp"

#include <gtest/gtest.h>

namespace {

using namespace ui2::infra::sdl2;

class FakeClock final : public PacingClock {
public:
    // Counter and frequency describe microseconds, and steady_ns gives the same instant in
    // nanoseconds, so both views of time agree.
    uint64_t counter() const override { return now_us; }
    uint64_t frequency() const override { return 1'000'000; }
    int64_t steady_ns() const override { return static_cast<int64_t>(now_us) * 1000; }
    uint64_t now_us = 1'000'000;
};

PacingConfig app_config() { return PacingConfig{4, 0.26f, 0, true}; }

TEST(StandaloneAppCore, QuitIsAnsweredAfterTheFrame) {
    struct Case {
        const char* what;
        int refusals;  // the handler says no this many times; -1: no handler
        int frames;
    };
    for (const Case& c : {Case{"no handler", -1, 1}, Case{"handler agrees", 0, 1}, Case{"refused twice", 2, 3}}) {
        FakeClock clock;
        StandaloneAppCore core(app_config(), clock);
        int asked = 0;
        // With two refusals the calls see 0, 1 and 2: no, no, yes. That makes three questions and
        // three frames.
        if (c.refusals >= 0) core.set_close_request_handler([&] { return asked++ >= c.refusals; });
        int frames = 0;
        core.run_loop([&] {
            ++frames;
            core.request_quit();
            ASSERT_LT(frames, 10);
        });
        EXPECT_EQ(frames, c.frames) << c.what;
        EXPECT_EQ(asked, c.refusals < 0 ? 0 : c.refusals + 1) << c.what;
    }

    FakeClock clock;
    StandaloneAppCore core(app_config(), clock);
    bool asked = false;
    core.set_close_request_handler([&] { return asked = true; });
    int frames = 0;
    core.run_loop([&] {
        ++frames;
        core.quit_now();
    });
    EXPECT_EQ(frames, 1);
    EXPECT_FALSE(asked) << "quit_now ends without asking";
    core.request_quit();
    core.handle_quit_request();
    EXPECT_FALSE(asked) << "requests after quitting are ignored";
}

}  // namespace
