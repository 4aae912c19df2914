/*
 * Checks when PresentationGate lets a frame reach the screen and which reasons it gives. A test
 * describes a frame with GateFrame, asks should_present and, after a yes, reports the outcome with
 * presented; the gate compares the frame with what it saw before and adds recorded events, redraw
 * requests and the shared paint and layout marks. The order of these calls matters, because a
 * reason stays open until a successful present settles it.
 */
#include "ui2/infra/sdl2_gles2/presentation.hpp"

#include <gtest/gtest.h>

namespace {

using namespace ui2::infra::sdl2_gles2;

class GateTest : public ::testing::Test {
protected:
    // One frame of a quiet 100 x 50 window.
    GateFrame frame() {
        // The frame points at the fixture's marks rather than copying them, so the gate's clearing
        // of a mark is visible in marks_.
        GateFrame f;
        f.marks = &marks_;
        f.drawable_width = 100;
        f.drawable_height = 50;
        f.window_width = 100;
        f.window_height = 50;
        return f;
    }
    // Presents when the gate says so, like the main loop.
    bool step(PresentationGate& gate, const GateFrame& f) {
        // presented is called only after a yes. Tests that need a failed paint make the two calls
        // themselves.
        const bool present = gate.should_present(f);
        if (present) gate.presented(true);
        return present;
    }
    // Shared by the frames of one test, so a mark left set would carry over into the next row of
    // the table.
    ui2::PresentationMarks marks_;
};

TEST_F(GateTest, QuietWindowPresentsOnceThenOnlyForAReason) {
    struct Case {
        const char* what;
        // A row can act on the gate, the frame or the marks, the three ways by which a reason gets
        // in.
        std::function<void(PresentationGate&, GateFrame&, ui2::PresentationMarks&)> change;
        uint32_t reason;
    };
    const Case cases[] = {
        {"input event",
         [](PresentationGate& g, GateFrame&, ui2::PresentationMarks&) {
             SDL_Event e{};
             e.type = SDL_MOUSEMOTION;
             g.record_event(e);
         },
         PresentReason::Input},
        {"window event",
         [](PresentationGate& g, GateFrame&, ui2::PresentationMarks&) {
             SDL_Event e{};
             e.type = SDL_WINDOWEVENT;
             g.record_event(e);
         },
         PresentReason::Window},
        {"resize", [](PresentationGate&, GateFrame& f, ui2::PresentationMarks&) { f.drawable_width = 200; },
         PresentReason::Window},
        {"scale", [](PresentationGate&, GateFrame& f, ui2::PresentationMarks&) { f.scale_changed = true; },
         PresentReason::Window},
        {"paint mark", [](PresentationGate&, GateFrame&, ui2::PresentationMarks& m) { m.paint = true; },
         PresentReason::Paint},
        {"layout mark", [](PresentationGate&, GateFrame&, ui2::PresentationMarks& m) { m.layout = true; },
         PresentReason::Layout},
        {"structure changed", [](PresentationGate&, GateFrame& f, ui2::PresentationMarks&) { f.change_counters[0] = 7; },
         PresentReason::Context},
        {"element set changed",
         [](PresentationGate&, GateFrame& f, ui2::PresentationMarks&) { f.change_counters[1] = 7; },
         PresentReason::Layout},
        {"caret blink", [](PresentationGate&, GateFrame& f, ui2::PresentationMarks&) { f.caret_visible = true; },
         PresentReason::Caret},
        {"redraw request", [](PresentationGate& g, GateFrame&, ui2::PresentationMarks&) { g.request_redraw(); },
         PresentReason::Work},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // The first argument turns tracking on and the second turns shadow mode on.
        PresentationGate gate(true, false, 1);
        // One present and two refusals set the baseline: from here on a yes must come from the
        // change.
        EXPECT_TRUE(step(gate, frame())) << "the first frame always presents";
        EXPECT_FALSE(step(gate, frame()));
        EXPECT_FALSE(step(gate, frame()));
        GateFrame f = frame();
        c.change(gate, f, marks_);
        EXPECT_TRUE(step(gate, f));
        // Reasons are bits. Masking lets other reasons be set alongside the expected one.
        EXPECT_EQ(gate.decided_reasons() & c.reason, c.reason);
        EXPECT_FALSE(marks_.paint || marks_.layout) << "marks are read and cleared";
        f.scale_changed = false;  // reported for one frame
        // The frame keeps its new width, counter or caret. These are compared with the last frame
        // seen, so an unchanged value is no longer a reason, whereas scale_changed is a plain flag
        // and had to be reset above.
        EXPECT_FALSE(step(gate, f)) << "the same state again asks for nothing";
    }
}

TEST_F(GateTest, WorkAndContinuousRunsGetOneMoreFrame) {
    for (const bool force : {false, true}) {
        PresentationGate gate(true, false, 1);
        step(gate, frame());
        // Both kinds of busy frame, forced and with pending work, must behave alike: three busy
        // frames present, a quiet one follows them, and the fifth is refused.
        GateFrame busy = frame();
        (force ? busy.force : busy.pending_work) = true;
        for (int i = 0; i < 3; ++i) EXPECT_TRUE(step(gate, busy)) << i;
        EXPECT_TRUE(step(gate, frame())) << "one frame after the last busy one";
        EXPECT_FALSE(step(gate, frame()));
    }
}

TEST_F(GateTest, HiddenWindowKeepsItsReasonsUntilShown) {
    PresentationGate gate(true, false, 1);
    step(gate, frame());
    // Set once, before two refused frames, so the reason has to outlast both of them to show up
    // when the window is visible again.
    marks_.paint = true;
    GateFrame hidden = frame();
    hidden.hidden = true;
    EXPECT_FALSE(step(gate, hidden));
    EXPECT_FALSE(step(gate, hidden));
    EXPECT_TRUE(step(gate, frame()));
    EXPECT_EQ(gate.decided_reasons() & PresentReason::Paint, PresentReason::Paint);
}

TEST_F(GateTest, FailedPaintAsksAgainAndUntrackedAlwaysPresents) {
    PresentationGate gate(true, false, 1);
    ASSERT_TRUE(gate.should_present(frame()));
    // A failed paint leaves the screen out of date, so the next frame presents although nothing
    // changed, with Window as the reason. Only the successful present after it lets the window go
    // quiet.
    gate.presented(false);
    ASSERT_TRUE(gate.should_present(frame()));
    EXPECT_EQ(gate.decided_reasons() & PresentReason::Window, PresentReason::Window);
    gate.presented(true);
    EXPECT_FALSE(gate.should_present(frame()));

    // Without tracking the gate says yes to each frame, even for a hidden window.
    PresentationGate always(false, false, 1);
    GateFrame hidden = frame();
    hidden.hidden = true;
    for (int i = 0; i < 3; ++i) EXPECT_TRUE(step(always, hidden));

    PresentationGate shadow(false, true, 1);
    // Shadow mode tracks reasons but does not let them hold a frame back.
    EXPECT_TRUE(shadow.tracking());
    step(shadow, frame());
    EXPECT_TRUE(step(shadow, hidden)) << "shadow mode presents every frame";
}

TEST_F(GateTest, PendingInputIsTheFirstSinceTheLastPaint) {
    PresentationGate gate(true, false, 1);
    SDL_Event key{};
    key.type = SDL_KEYDOWN;
    key.common.timestamp = 100;
    SDL_Event motion{};
    motion.type = SDL_MOUSEMOTION;
    motion.common.timestamp = 120;
    // The key at time 100 stays the pending input; the motion at 120 does not replace it.
    gate.record_event(key);
    gate.record_event(motion);
    EXPECT_EQ(gate.pending_input_type(), static_cast<uint32_t>(SDL_KEYDOWN));
    EXPECT_EQ(gate.pending_input_time(), 100u);
    SDL_Event hide{};
    hide.type = SDL_WINDOWEVENT;
    // Minimising drops the pending input, since no paint will answer it. A type of zero means that
    // nothing is pending.
    hide.window.event = SDL_WINDOWEVENT_MINIMIZED;
    gate.record_event(hide);
    EXPECT_EQ(gate.pending_input_type(), 0u);
    gate.record_event(motion);
    step(gate, frame());
    EXPECT_EQ(gate.pending_input_type(), 0u) << "a present clears it";
}

}  // namespace
