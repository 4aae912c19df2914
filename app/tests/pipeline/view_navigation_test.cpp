/*
 * Checks how moving between the views of one document works, and when the same commands move
 * between documents instead. A link adds an entry to the view history and fits the new view, while
 * stepping back or forward restores the viewport remembered for the view it returns to. Steps that
 * can't move must leave the history's generation alone, since the breadcrumbs use that number to
 * know when to rebuild. The fixture supplies a document with three views and a workspace that
 * records calls, so an empty record shows that the document history stayed untouched.
 */
#include "app/pipeline/view_navigation.hpp"

#include <gtest/gtest.h>

#include "tests/pipeline/command_steps.hpp"
#include "tests/pipeline/navigation_fixtures.hpp"

namespace app {
namespace {

using testing::ThreeViewDocument;

// Exact comparison is right here, because a viewport is stored and handed back without any
// arithmetic on it.
bool same(const ViewportState& a, const ViewportState& b) {
    return a.zoom == b.zoom && a.pan_x == b.pan_x && a.pan_y == b.pan_y;
}

using ViewNavigation = ThreeViewDocument;

TEST_F(ViewNavigation, ALinkFitsTheNewViewAndBackRestoresWhereTheUserWas) {
    EXPECT_EQ(drawn(), "ABC");
    look_at(2.0f, 30.0f, 40.0f);
    app->canvas.selection.nodes = {id_of("A")};

    navigate_to_view(*app, ui, "orders", "Orders");
    EXPECT_EQ(trail(), "/" + main_id + "/orders");
    EXPECT_EQ(app->view_navigation.history.back().front().title, "Main");
    // The entry being left takes the viewport along, which is what the step back relies on further
    // down.
    EXPECT_TRUE(same(app->view_navigation.history.back().front().viewport, {2.0f, 30.0f, 40.0f}));
    EXPECT_EQ(app->canonical.active_view_id, "orders");
    EXPECT_EQ(drawn(), "AB");
    // A view opened by a link is fitted to the canvas. A pending viewport would compete with that,
    // so only one of the two is set.
    EXPECT_TRUE(app->view.fit_pending);
    EXPECT_FALSE(app->view_navigation.pending_viewport);
    EXPECT_TRUE(app->canvas.selection.nodes.empty());
    EXPECT_TRUE(same(app->view_navigation.history.current().viewport, ViewportState{}));

    look_at(0.5f, 5.0f, 6.0f);
    navigate_back(*app, ui);
    EXPECT_EQ(app->canonical.active_view_id, main_id);
    EXPECT_EQ(drawn(), "ABC");
    EXPECT_FALSE(app->view.fit_pending);
    ASSERT_TRUE(app->view_navigation.pending_viewport);
    EXPECT_TRUE(same(*app->view_navigation.pending_viewport, {2.0f, 30.0f, 40.0f}));
    // Stepping back also remembers the viewport of the view it leaves, under that view's id, and
    // the step forward below picks it up again.
    EXPECT_TRUE(same(app->view_navigation.last_viewport_by_view.at("orders"), {0.5f, 5.0f, 6.0f}));

    navigate_forward(*app, ui);
    EXPECT_EQ(app->canonical.active_view_id, "orders");
    EXPECT_TRUE(same(*app->view_navigation.pending_viewport, {0.5f, 5.0f, 6.0f}));
    EXPECT_TRUE(workspace->calls.empty());
}

TEST_F(ViewNavigation, LinksThatGoNowhere) {
    struct Case {
        const char* name;
        bool history_first;  // follow a link to "orders" before
        const char* target;
        const char* trail_after;  // "main" stands for the first view's id
    };
    // The first link starts the history with the view shown and then adds its target, which gives
    // "/main/main" even for a link to itself. Once a history exists, the same link adds nothing. A
    // missing view never adds an entry and does not start a history either.
    const Case cases[] = {
        {"the view shown, with a history", true, "orders", "/main/orders"},
        {"the view shown, first link", false, "main", "/main/main"},
        {"a view the document lacks", false, "gone", ""},
        {"a view the document lacks, with a history", true, "gone", "/main/orders"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        reset_view_navigation(*app, ui);
        // The reset above has cleared the model flag and the active view, so both are put back
        // before a link is followed.
        app->canonical.has_model = true;
        app->canonical.active_view_id = main_id;
        if (c.history_first) navigate_to_view(*app, ui, "orders", "Orders");
        const std::uint64_t generation = app->view_navigation.history.generation();
        const std::string target = std::string(c.target) == "main" ? main_id : c.target;
        navigate_to_view(*app, ui, target, "");
        std::string expected = c.trail_after;
        // Puts the real id in place of each "main". The id must not contain that word itself, or
        // the search would find it again and never end.
        for (std::size_t at; (at = expected.find("main")) != std::string::npos;) expected.replace(at, 4, main_id);
        EXPECT_EQ(trail(), expected);
        if (c.history_first) {
            EXPECT_EQ(app->view_navigation.history.generation(), generation);
        }
    }
}

TEST_F(ViewNavigation, StepsThatCannotMoveChangeNothing) {
    navigate_to_view(*app, ui, "orders", "Orders");
    navigate_to_view(*app, ui, "billing", "Billing");
    const std::uint64_t generation = app->view_navigation.history.generation();
    // The argument is the number of trail entries to keep. With three entries, 1 and 2 are real
    // moves; 3 is where the user already stands, and 0, -1 and 4 are out of range.
    for (const std::int64_t entries : {0, -1, 3, 4}) view_jump(*app, ui, entries);
    view_forward(*app, ui);
    EXPECT_EQ(app->view_navigation.history.generation(), generation);

    navigate_jump(*app, ui, 1);
    EXPECT_EQ(trail(), "/" + main_id);
    EXPECT_EQ(app->canonical.active_view_id, main_id);
    const std::uint64_t single = app->view_navigation.history.generation();
    // A single entry has nothing behind it, so the step changes nothing.
    view_back(*app, ui);
    EXPECT_EQ(app->view_navigation.history.generation(), single);
    // The jump left the views it dropped to step forward through, nearest first.
    navigate_forward(*app, ui);
    EXPECT_EQ(app->canonical.active_view_id, "orders");
    navigate_forward(*app, ui);
    EXPECT_EQ(app->canonical.active_view_id, "billing");
    EXPECT_TRUE(workspace->calls.empty());
}

TEST_F(ViewNavigation, WithoutAViewHistoryTheDocumentHistoryMoves) {
    struct Case {
        const char* name;
        void (*prepare)(AppState&, ui2::UIContext&);
    };
    const Case cases[] = {
        {"no history", [](AppState&, ui2::UIContext&) {}},
        {"no model",
         [](AppState& app, ui2::UIContext& ui) {
             navigate_to_view(app, ui, "orders", "Orders");
             app.canonical.has_model = false;
         }},
        {"the current view was removed",
         [](AppState& app, ui2::UIContext& ui) {
             // The history now points at a view that no longer exists, so it can't be used and the
             // commands pass to the documents.
             navigate_to_view(app, ui, "orders", "Orders");
             app.canonical.document->remove_view("orders");
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Each case needs a fresh fixture, because the recorded calls are compared as a whole and
        // would otherwise pile up.
        reopen();
        c.prepare(*app, ui);
        navigate_back(*app, ui);
        navigate_forward(*app, ui);
        navigate_jump(*app, ui, 2);
        EXPECT_EQ(workspace->calls, (std::vector<std::string>{"back", "forward", "jump 2"}));
    }
}

TEST_F(ViewNavigation, ResetForgetsTheViewsOfTheDocumentLeft) {
    look_at(3.0f, 1.0f, 2.0f);
    navigate_to_view(*app, ui, "orders", "Orders");
    view_back(*app, ui);
    ASSERT_TRUE(app->view_navigation.pending_viewport);
    ASSERT_EQ(app->breadcrumbs.key.revision, static_cast<std::int64_t>(app->view_navigation.history.generation()));

    // Puts a step into the undo history, so that finding it empty after the reset means something.
    testing::record_step(*app);

    reset_view_navigation(*app, ui);
    EXPECT_TRUE(app->history.empty());
    const ViewNavigationState& navigation = app->view_navigation;
    EXPECT_TRUE(navigation.history.is_empty());
    EXPECT_FALSE(navigation.history.can_go_forward());
    EXPECT_TRUE(navigation.last_viewport_by_view.empty());
    EXPECT_FALSE(navigation.pending_viewport);
    EXPECT_TRUE(app->canonical.active_view_id.empty());
    EXPECT_FALSE(app->canonical.has_model);
    // The trail was rebuilt for the emptied history.
    EXPECT_EQ(app->breadcrumbs.key.revision, static_cast<std::int64_t>(navigation.history.generation()));
    EXPECT_EQ(app->breadcrumbs.key.active_path, "/p/main.mmd");
}

TEST_F(ViewNavigation, TheViewportIsTheCanvasZoomAndItsElementsScroll) {
    look_at(1.5f, 12.0f, 34.0f);
    EXPECT_TRUE(same(capture_viewport(*app, ui), {1.5f, 12.0f, 34.0f}));
    // The element id is still stored but its element is gone. The zoom belongs to the canvas state
    // and survives; the scroll was the element's and reads as 0.
    ui.destroy(app->canvas_element);
    EXPECT_TRUE(same(capture_viewport(*app, ui), {1.5f, 0.0f, 0.0f}));
    app->canvas_element = 0;
    EXPECT_TRUE(same(capture_viewport(*app, ui), {1.5f, 0.0f, 0.0f}));

    // Nothing to remember without a current entry.
    remember_current_viewport(*app, ui);
    EXPECT_TRUE(app->view_navigation.last_viewport_by_view.empty());
}

}  // namespace
}  // namespace app
