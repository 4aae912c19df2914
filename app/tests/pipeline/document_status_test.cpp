/*
 * Checks that changes to an AppState's document status are stored and counted. Apart from the test
 * of the location request count, the tests note status_counters.revision, call a setter and
 * compare the counter with the noted value, so bumps from earlier set-up do not matter. Layout
 * failures, layout notices and the pending location bump the revision only when the stored value
 * changes. Publishing diagnostics also withdraws the pending location, which ties the two together
 * and makes the order of set-up calls matter.
 */
#include "app/pipeline/document_status.hpp"

#include <gtest/gtest.h>

#include "app/app_state.hpp"

namespace app {
namespace {

using diagram::parser::ParseError;
using diagram::parser::Severity;

// Takes both lines as given, so a test can ask for an end before the start, such as 5 and 2, and
// see what publishing makes of it.
ParseError error_at(int line, int end_line, std::string message = "x") {
    ParseError e;
    e.line = line;
    e.end_line = end_line;
    e.message = std::move(message);
    e.severity = Severity::Error;
    return e;
}

TEST(DocumentStatus, PublishedDiagnosticsEndNoEarlierThanTheyStartAndWithdrawTheLocation) {
    AppState app;
    // A location has to be present first, otherwise its absence after publishing would prove
    // nothing. The revision is read after this call because setting a location bumps it too.
    app.set_pending_location(PendingLocation{LocationCode::problem, 4, "", "", ""});
    const auto before = app.status_counters.revision;
    // The first error ends at 2, before its start at 5, and is expected to come out ending at 5.
    // The second runs from 3 to 9 and keeps its end. The list also keeps its given order, though
    // the second error starts on an earlier line.
    set_document_diagnostics(app, {error_at(5, 2), error_at(3, 9)});
    ASSERT_EQ(app.document_status.diagnostics.size(), 2u);
    EXPECT_EQ(app.document_status.diagnostics[0].end_line, 5);
    EXPECT_EQ(app.document_status.diagnostics[1].end_line, 9);
    EXPECT_FALSE(app.document_status.pending_location);
    // Storing the list and withdrawing the location are one change to an observer, so they cost
    // one bump and not two.
    EXPECT_EQ(app.status_counters.revision, before + 1);

    // An empty list is a change too.
    app.set_pending_location(PendingLocation{LocationCode::problem, 4, "", "", ""});
    // A new baseline is needed here, since setting the location again has just moved the revision.
    const auto again = app.status_counters.revision;
    set_document_diagnostics(app, {});
    EXPECT_TRUE(app.document_status.diagnostics.empty());
    EXPECT_FALSE(app.document_status.pending_location);
    EXPECT_EQ(app.status_counters.revision, again + 1);
}

TEST(DocumentStatus, EqualResultsLeaveTheRevisionStill) {
    AppState app;
    // One call on the shared AppState and the number of revision bumps expected from it, which is
    // 0 when the stored value stays equal.
    struct Step {
        const char* what;
        std::function<void()> run;
        int bumps;
    };
    // The steps act on the same AppState, so their order is part of the test. "set it again"
    // expects 0 only because the step before stored an equal failure, and changing the message
    // from "m" to "n" then expects 1. A new step has to fit the state its predecessor leaves.
    const Step steps[] = {
        {"clear an absent failure", [&] { set_layout_failure(app, std::nullopt); }, 0},
        {"set a failure", [&] { set_layout_failure(app, LayoutFailure{"router", "m", LayoutStage::engine_layout}); }, 1},
        {"set it again", [&] { set_layout_failure(app, LayoutFailure{"router", "m", LayoutStage::engine_layout}); }, 0},
        {"another message", [&] { set_layout_failure(app, LayoutFailure{"router", "n", LayoutStage::engine_layout}); }, 1},
        {"clear it", [&] { set_layout_failure(app, std::nullopt); }, 1},
        {"publish notices", [&] { set_layout_notices(app, {diagram::parser::make_note_diagnostic(0, 0, "a")}); }, 1},
        {"the same notices", [&] { set_layout_notices(app, {diagram::parser::make_note_diagnostic(0, 0, "a")}); }, 0},
        {"one notice more",
         [&] {
             // The first notice equals the one already stored, so the bump here must come from the
             // list growing from one entry to two.
             set_layout_notices(app, {diagram::parser::make_note_diagnostic(0, 0, "a"),
                                      diagram::parser::make_note_diagnostic(7, 0, "b")});
         },
         1},
        {"no notices", [&] { set_layout_notices(app, {}); }, 1},
        {"no notices again", [&] { set_layout_notices(app, {}); }, 0},
        {"clear an absent location", [&] { app.set_pending_location(std::nullopt); }, 0},
        {"a location", [&] { app.set_pending_location(PendingLocation{LocationCode::rebuild_pending, 0, "", "", ""}); }, 1},
        {"the same location",
         [&] { app.set_pending_location(PendingLocation{LocationCode::rebuild_pending, 0, "", "", ""}); },
         0},
        {"another target", [&] { app.set_pending_location(PendingLocation{LocationCode::rebuild_pending, 0, "p", "", ""}); },
         1},
        {"clear the location", [&] { app.set_pending_location(std::nullopt); }, 1},
    };
    for (const Step& step : steps) {
        SCOPED_TRACE(step.what);
        // Taking the baseline inside the loop keeps a wrong count in one step from being carried
        // into the next step's expectation.
        const auto before = app.status_counters.revision;
        step.run();
        EXPECT_EQ(app.status_counters.revision, before + step.bumps);
    }
}

TEST(DocumentStatus, EveryLocationRequestIsCounted) {
    AppState app;
    // Two equal locations in a row make two requests, although the second leaves the revision
    // still. Clearing is not a request, so the three calls give 2.
    app.set_pending_location(PendingLocation{LocationCode::problem, 3, "", "", ""});
    app.set_pending_location(PendingLocation{LocationCode::problem, 3, "", "", ""});
    app.set_pending_location(std::nullopt);
    EXPECT_EQ(app.document_status.location_requests, 2u);
}

TEST(DocumentStatus, ResetEmptiesEverythingAndCounts) {
    AppState app;
    // The flag is written directly, without a setter. Together with the next calls it gives the
    // reset something to clear in each field checked below.
    app.document_status.yaml_unreadable = true;
    set_document_diagnostics(app, {error_at(1, 1)});
    set_layout_failure(app, LayoutFailure{"router", "m", LayoutStage::engine_layout});
    // This must follow set_document_diagnostics, which would withdraw the location again and leave
    // the reset nothing to clear.
    app.set_pending_location(PendingLocation{LocationCode::problem, 1, "", "", ""});
    const auto before = app.status_counters.revision;
    reset_document_status(app);
    EXPECT_FALSE(app.document_status.yaml_unreadable);
    EXPECT_TRUE(app.document_status.diagnostics.empty());
    EXPECT_FALSE(app.document_status.layout_failure);
    EXPECT_FALSE(app.document_status.pending_location);
    // Four fields were emptied, yet the reset counts as a single change.
    EXPECT_EQ(app.status_counters.revision, before + 1);
}

}  // namespace
}  // namespace app
