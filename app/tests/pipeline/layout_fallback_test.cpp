/*
 * Covers what the app shows and keeps while an ELK layout is still being computed. The state's
 * reset, the progress code and the stash that holds the shown diagram are tested by themselves
 * first. The last test joins them on an app, where the earlier diagram is either withheld or shown
 * again, depending on whether an ELK layout has been applied before.
 */
#include "app/pipeline/layout_fallback.hpp"

#include <gtest/gtest.h>

#include "app/app_state.hpp"

namespace app {
namespace {

TEST(LayoutFallbackState, AResetStartsAGenerationAndKeepsWhatWasAdopted) {
    LayoutFallbackState elk;
    elk.applied = true;
    elk.in_flight = true;
    elk.fallback_code = 2;
    elk.active_request = ElkLayoutOutcome{"{}", 200, 1};
    elk.pending = ElkLayoutOutcome{};
    // A reset ends the running attempt: in_flight, the fallback code and the pending outcome are
    // cleared and the generation goes from 0 to 1. The applied flag and the active request survive
    // it.
    elk.reset();
    EXPECT_EQ(elk.generation, 1u);
    EXPECT_FALSE(elk.in_flight);
    EXPECT_EQ(elk.fallback_code, 0);
    EXPECT_FALSE(elk.pending);
    EXPECT_TRUE(elk.applied);
    EXPECT_TRUE(elk.active_request);
}

TEST(ProgressCodeFor, OnlyAnAnswerStillToComeShowsProgress) {
    struct Case {
        bool pending, in_flight, awaiting_first, has_previous;
        std::int32_t want;
    };
    // Progress needs a pending interim layout and a request in flight; lacking either, the code is
    // 0. Given both, it is 2 if there is an earlier diagram and no first answer is awaited,
    // otherwise 1.
    for (const Case& c : {Case{true, true, false, true, 2}, Case{true, true, true, true, 1},
                          Case{true, true, false, false, 1}, Case{false, true, false, true, 0},
                          Case{true, false, false, true, 0}, Case{false, false, true, false, 0}}) {
        EXPECT_EQ(progress_code_for(c.pending, c.in_flight, c.awaiting_first, c.has_previous), c.want)
            << c.pending << c.in_flight << c.awaiting_first << c.has_previous;
    }
}

TEST(DiagramStateStash, HoldsOnlyAShownStateForAnElkLayout) {
    using layout::LayoutEngineKind;
    struct Case {
        const char* name;
        bool has_state;
        bool geometry_only;
        LayoutEngineKind engine;
        bool held;
    };
    for (const Case& c : {Case{"elk", true, false, LayoutEngineKind::elk_layered, true},
                          Case{"geometry update", true, true, LayoutEngineKind::elk_layered, false},
                          Case{"nothing shown", false, false, LayoutEngineKind::elk_force, false},
                          Case{"dagre", true, false, LayoutEngineKind::dagre, false}}) {
        SCOPED_TRACE(c.name);
        // A Gantt state serves as the shown diagram because its index is easy to tell from the
        // empty one later.
        DiagramState active = c.has_state ? DiagramState(GanttState{}) : DiagramState(std::monostate{});
        DiagramStateStash stash(active, c.geometry_only, c.engine);
        const DiagramState* previous = stash.previous_state_for(&active);
        // When the stash holds the state, it answers for the active one with its own copy, so the
        // pointer differs. Otherwise the pointer passed in comes back.
        EXPECT_EQ(previous != &active, c.held);
        DiagramState other;
        // A state other than the one the stash was made for is handed back untouched.
        EXPECT_EQ(stash.previous_state_for(&other), &other);
        // Emptied on purpose: restore must bring the Gantt state back if it was held and leave the
        // active state empty if not.
        active = std::monostate{};
        stash.restore();
        EXPECT_EQ(diagram_state_index(active),
                  c.held ? DiagramStateIndex::gantt : DiagramStateIndex::empty);
        // Restoring gives the held state away, so nothing is left to take.
        EXPECT_EQ(diagram_state_index(stash.take()), DiagramStateIndex::empty);
    }
    DiagramState active = GanttState{};
    DiagramStateStash stash(active, false, LayoutEngineKind::elk_layered);
    EXPECT_EQ(diagram_state_index(stash.take()), DiagramStateIndex::gantt);
    // Taking empties the stash as well, so a second take yields the empty state.
    EXPECT_EQ(diagram_state_index(stash.take()), DiagramStateIndex::empty);
}

TEST(AdoptInterimLayout, NothingIsHeldBackWhileNoRequestIsInFlight) {
    auto app = make_app_state();
    app->document_ui.status_text->set("Ready");
    DiagramState previous = GanttState{};
    EXPECT_FALSE(adopt_interim_layout(*app, true, previous));
    EXPECT_EQ(app->elk.progress_code, 0);
    EXPECT_EQ(app->document_ui.status_text->get(), "Ready");

    app->elk.in_flight = true;
    // A request in flight is not enough: with the flag false there is no interim layout to hold
    // back.
    EXPECT_FALSE(adopt_interim_layout(*app, false, previous));
    EXPECT_TRUE(adopt_interim_layout(*app, true, previous));
    EXPECT_EQ(app->elk.progress_code, 1);
    EXPECT_EQ(app->document_ui.status_text->get(), "Computing layout\xE2\x80\xA6");
    // No ELK layout has been applied yet, so the earlier diagram is not shown and the code is 1,
    // not 2.
    EXPECT_EQ(diagram_state_index(app->diagram_state), DiagramStateIndex::empty);

    app->elk.applied = true;
    // Uses the same previous state again, so the call before must have left it intact; now it
    // becomes the shown diagram.
    EXPECT_TRUE(adopt_interim_layout(*app, true, previous));
    EXPECT_EQ(app->elk.progress_code, 2);
    EXPECT_EQ(diagram_state_index(app->diagram_state), DiagramStateIndex::gantt);
}

}  // namespace
}  // namespace app
