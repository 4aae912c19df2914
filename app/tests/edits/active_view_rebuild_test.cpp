/*
 * Tests the rebuild of the active view: the outcome it reports, what stays in the state when it
 * fails, and what becomes of a recorded layout failure and of the selection. The fixture opens a
 * document with engines that can be told to fail, and each test then rebuilds with a reason. The
 * reason matters, because a refresh clears a recorded failure while a routing-failure rebuild
 * keeps it.
 */
#include "app/edits/active_view_rebuild.hpp"

#include <gtest/gtest.h>

#include "tests/edits/edit_fixture.hpp"

namespace app {
namespace {

using testing::kCommentedFlowchart;
using testing::open_document;

TEST(ActiveViewRebuild, WithoutAViewNothingChanges) {
    // Empty text gives no view, and that is reported as none, which is a different outcome from
    // failed.
    auto open = open_document("");
    AppState& app = *open.app;
    app.layout_notice = "kept";
    const std::uint64_t generation = app.view.view_generation;
    EXPECT_EQ(rebuild_active_view(app, RebuildRequest(RebuildReason::refresh)), RebuildOutcome::none);
    EXPECT_EQ(app.layout_notice, "kept");
    EXPECT_EQ(app.view.view_generation, generation);
}

TEST(ActiveViewRebuild, AFailedBuildPutsThePreviousStateBackAndRunsTheCallbackOnce) {
    auto open = open_document(kCommentedFlowchart);
    AppState& app = *open.app;
    // Counted before the engines fail, so the later comparison can show that the old layout is
    // back and not an empty one.
    const std::size_t nodes = (*graph_state_part(app.diagram_state)).layout.nodes.size();
    open.engines->fail = true;
    int failures = 0;
    RebuildRequest request(RebuildReason::canonical_change);
    request.on_failure = [&failures] { ++failures; };

    EXPECT_EQ(rebuild_active_view(app, request), RebuildOutcome::failed);
    EXPECT_EQ(failures, 1);
    EXPECT_EQ((*graph_state_part(app.diagram_state)).layout.nodes.size(), nodes);
    EXPECT_TRUE(app.document_status.layout_failure);

    open.engines->fail = false;
    EXPECT_EQ(rebuild_active_view(app, RebuildRequest(RebuildReason::refresh)), RebuildOutcome::applied);
    EXPECT_FALSE(app.document_status.layout_failure);
}

TEST(ActiveViewRebuild, ARoutingFailureKeepsTheFailureItsCallerRecorded) {
    auto open = open_document(kCommentedFlowchart);
    AppState& app = *open.app;
    // The build itself succeeds here, so the outcome is applied even though the earlier failure
    // stays on record.
    set_layout_failure(app, LayoutFailure{"router", "no route", LayoutStage::layout_structure});
    EXPECT_EQ(rebuild_active_view(app, RebuildRequest(RebuildReason::routing_failure)), RebuildOutcome::applied);
    ASSERT_TRUE(app.document_status.layout_failure);
    EXPECT_EQ(app.document_status.layout_failure->message, "no route");
}

TEST(ActiveViewRebuild, SelectionEntriesTheDocumentNoLongerHoldsGo) {
    auto open = open_document(kCommentedFlowchart);
    AppState& app = *open.app;
    // The selection holds the graph's node names, not element ids.
    const std::string b = "B";
    // If name and id were equal, the test could not tell which of the two the selection is checked
    // against.
    ASSERT_NE(testing::element_named(app, "B"), b);
    // Only B survives. The id of C is dropped although C is in the document, because it is not a
    // node name.
    app.canvas.selection.nodes = {b, "gone", testing::element_named(app, "C")};
    app.canvas.selection.edge = "gone too";
    EXPECT_EQ(rebuild_active_view(app, RebuildRequest(RebuildReason::refresh)), RebuildOutcome::applied);
    EXPECT_EQ(app.canvas.selection.nodes, std::unordered_set<std::string>{b});
    EXPECT_FALSE(app.canvas.selection.edge);
}

}  // namespace
}  // namespace app
