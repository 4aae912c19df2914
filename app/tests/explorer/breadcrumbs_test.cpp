/*
 * Exercises the breadcrumb bar's requests and its trail. Requests are plain fields on the shared
 * breadcrumb state, and apply_breadcrumb_requests carries them out and lowers them. With a view
 * history they move between views, otherwise they go to the workspace's document history. The
 * trail's key is compared before and after changes to see what counts as a change.
 */
#include "app/explorer/breadcrumbs.hpp"

#include <gtest/gtest.h>

#include "app/pipeline/view_navigation.hpp"
#include "tests/pipeline/navigation_fixtures.hpp"

namespace app {
namespace {

using Breadcrumbs = testing::ThreeViewDocument;

// Both navigations run first, so the table starts at billing with three history entries, and each
// step continues from where the last one ended.
TEST_F(Breadcrumbs, RequestsAreAppliedOnceBackForwardThenSegment) {
    navigate_to_view(*app, ui, "orders", "Orders");
    navigate_to_view(*app, ui, "billing", "Billing");
    BreadcrumbState& breadcrumbs = app->breadcrumbs;

    struct Step {
        bool back;
        bool forward;
        std::int32_t target;
        const char* shown;  // "main" stands for the first view
        // Counts the entries up to the shown view, not those kept for going forward: back from
        // billing gives 2, forward again gives 3.
        std::size_t entries;
    };
    const Step steps[] = {
        {true, false, 0, "orders", 2},
        {true, true, 0, "orders", 2},   // back to main, then forward again
        {false, true, 0, "billing", 3},
        {true, true, 1, "main", 1},     // the segment's jump comes last
        {false, false, 0, "main", 1},   // nothing recorded: nothing moves
        {false, false, -2, "main", 1},  // not a request
    };
    for (const Step& step : steps) {
        breadcrumbs.back_requested = step.back;
        breadcrumbs.forward_requested = step.forward;
        breadcrumbs.clicked_target = step.target;
        apply_breadcrumb_requests(*app, ui);
        EXPECT_FALSE(breadcrumbs.back_requested);
        EXPECT_FALSE(breadcrumbs.forward_requested);
        EXPECT_LE(breadcrumbs.clicked_target, 0);
        const std::string shown = std::string(step.shown) == "main" ? main_id : step.shown;
        EXPECT_EQ(app->canonical.active_view_id, shown);
        EXPECT_EQ(app->view_navigation.history.size(), step.entries);
    }
    // While a view history exists, the document history must stay untouched.
    EXPECT_TRUE(workspace->calls.empty());
}

TEST_F(Breadcrumbs, WithoutAViewHistoryTheRequestsMoveTheDocumentHistory) {
    app->breadcrumbs.back_requested = true;
    app->breadcrumbs.clicked_target = 3;
    apply_breadcrumb_requests(*app, ui);
    // The second call must add nothing, because the first one lowered both requests.
    apply_breadcrumb_requests(*app, ui);
    EXPECT_EQ(workspace->calls, (std::vector<std::string>{"back", "jump 3"}));
}

TEST_F(Breadcrumbs, TheTrailFollowsTheHistoryAndTheActiveDocument) {
    update_breadcrumbs(ui, *app);
    const BreadcrumbKey first = app->breadcrumbs.key;
    EXPECT_NE(first, BreadcrumbKey{});
    navigate_to_view(*app, ui, "orders", "Orders");
    // Holds without a call to update_breadcrumbs here, so navigating has to refresh the key
    // itself.
    EXPECT_EQ(app->breadcrumbs.key.revision, static_cast<std::int64_t>(app->view_navigation.history.generation()));
    EXPECT_NE(app->breadcrumbs.key, first);

    // Storing a viewport is no change of the trail.
    const BreadcrumbKey linked = app->breadcrumbs.key;
    look_at(2.0f, 1.0f, 1.0f);
    remember_current_viewport(*app, ui);
    update_breadcrumbs(ui, *app);
    EXPECT_EQ(app->breadcrumbs.key, linked);

    app->active_path = "/p/other.mmd";
    update_breadcrumbs(ui, *app);
    EXPECT_EQ(app->breadcrumbs.key.active_path, "/p/other.mmd");
}

}  // namespace
}  // namespace app
