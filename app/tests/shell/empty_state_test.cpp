/*
 * Checks how the workspace enters and leaves its empty state, the view with no active document.
 * The fixture builds the canvas and overlay in a preview pane, and the tests then change fields of
 * the app state and call the sync or leave function. Entering hides the zoom controls, switches to
 * the visual mode and clears what the last document left behind; leaving restores the earlier
 * mode. Both directions hang on the shown flag, so repeating a call must not reset or restore
 * twice.
 */
#include "app/shell/empty_state.hpp"

#include <string>

#include <gtest/gtest.h>

#include "app/shell/canvas_panel.hpp"
#include "tests/shell/shell_fixture.hpp"
#include "ui2/components/context_menu.hpp"

namespace app {
namespace {

class EmptyStateTest : public testing::WorkspaceFixture {
protected:
    EmptyStateTest() {
        // The final layout pass gives the elements computed positions before a test reads them.
        // The zoom element's id is not handed to the app, so the code under test has to find it by
        // its name.
        build_canvas_panel(ui, *app, app->view_mode.preview_pane);
        build_empty_state_overlay(ui, *app, app->view_mode.preview_pane);
        zoom = ui.create(std::string("zoom_controls"), app->view_mode.preview_pane);
        ui.update_layout();
    }
    std::string text(std::uint32_t id) const { return ui.try_trait<ui2::LabelTrait>(id)->text; }
    // As if a document had been worked on.
    void dirty_the_document() {
        // An empty active path is what makes the next sync enter the empty state. The other fields
        // get values that differ from their cleared state, so each reset can be seen.
        app->active_path.clear();
        app->document_text.text = "flowchart LR\n  A --> B\n";
        app->active_view_title = "Main";
        app->canvas.selection.nodes.insert("A");
        app->editor_document.path = "/w/a.mmd";
        app->editor_document.unsaved = true;
        app->canonical.has_model = true;
    }

    std::uint32_t zoom = 0;
};

TEST(EmptyStateTexts, FollowTheProjectState) {
    EXPECT_EQ(empty_state_texts(false).first, "No project open");
    EXPECT_EQ(empty_state_texts(false).second, "Create a project to get started, or open an existing one");
    EXPECT_EQ(empty_state_texts(true).first, "No file open");
    EXPECT_EQ(empty_state_texts(true).second, "Select a document from the sidebar, or create one");
}

TEST_F(EmptyStateTest, TheOverlayStartsHiddenWithItsBuiltTexts) {
    const EmptyStateUi& empty = app->empty_state;
    EXPECT_FALSE(active(empty.overlay));
    EXPECT_EQ(text(empty.title), "No file open");
    // The built subtitle differs from the one empty_state_texts(true) returns; the first sync
    // replaces it.
    EXPECT_EQ(text(empty.subtitle), "Select a file from the sidebar or create a new one");
    EXPECT_EQ(ui.find_id("empty_state_btn_new"), empty.new_button);
    EXPECT_EQ(ui.find_id("empty_state_btn_open"), empty.open_button);
    EXPECT_EQ(ui.try_trait<ui2::ButtonTrait>(empty.open_button)->label, "Open file");
}

TEST_F(EmptyStateTest, TheButtonsSitSideBySideCentredUnderTheSubtitle) {
    sync_workspace_to_active_document(*app, ui);
    ui.update_layout();
    const ui2::Element& overlay = element(app->empty_state.overlay);
    const ui2::Element& open = element(app->empty_state.open_button);
    const ui2::Element& fresh = element(app->empty_state.new_button);
    const ui2::Element& subtitle = element(app->empty_state.subtitle);
    // Left edge of Open minus right edge of New: the gap between the two buttons is 12.
    EXPECT_FLOAT_EQ(open.computed_position.x - (fresh.computed_position.x + fresh.computed_size.x), 12.0f);
    EXPECT_FLOAT_EQ(open.computed_position.y, fresh.computed_position.y);
    EXPECT_GT(fresh.computed_position.y, subtitle.computed_position.y);
    // New is the left button, so the row runs from its left edge to the right edge of Open, and
    // the mean of the two is the row's centre.
    const float row_centre = (fresh.computed_position.x + open.computed_position.x + open.computed_size.x) / 2.0f;
    EXPECT_FLOAT_EQ(row_centre, overlay.computed_position.x + overlay.computed_size.x / 2.0f);
    const ui2::Element& preview = element(app->view_mode.preview_pane);
    // The overlay's left edge lies 210 left of the preview's centre, so a centred overlay is 420
    // wide.
    EXPECT_FLOAT_EQ(overlay.computed_position.x + 210.0f, preview.computed_position.x + preview.computed_size.x / 2.0f)
        << "centred over the preview";
}

TEST_F(EmptyStateTest, EnteringDropsTheDocumentOnceAndLeavingBringsTheModeBack) {
    // Code differs from CodeVisual, the mode a fresh app returns to, so the check after leaving
    // proves that the earlier mode was remembered.
    app->view_mode.mode = ViewMode::Code;
    dirty_the_document();
    sync_workspace_to_active_document(*app, ui);
    const EmptyStateUi& empty = app->empty_state;
    EXPECT_TRUE(empty.shown);
    EXPECT_TRUE(active(empty.overlay));
    EXPECT_FALSE(active(zoom));
    EXPECT_EQ(text(empty.title), "No project open");
    EXPECT_EQ(mode(), ViewMode::Visual);
    EXPECT_FALSE(active(app->view_mode.editor_pane));
    EXPECT_EQ(app->document_text.text, "");
    EXPECT_TRUE(app->canvas.selection.nodes.empty());
    EXPECT_EQ(app->active_view_title, "");
    EXPECT_FALSE(app->canonical.has_model);
    EXPECT_FALSE(app->history.can_undo());
    EXPECT_EQ(app->editor_document.path, "");
    EXPECT_FALSE(app->editor_document.unsaved);

    // Again while shown: the texts follow the project, nothing else is reset.
    app->project_root = "/p";
    // A marker that a second reset would wipe.
    app->active_view_title = "kept";
    sync_workspace_to_active_document(*app, ui);
    EXPECT_EQ(text(empty.title), "No file open");
    EXPECT_EQ(text(empty.subtitle), "Select a document from the sidebar, or create one");
    EXPECT_EQ(app->active_view_title, "kept");

    leave_empty_state(*app, ui);
    EXPECT_FALSE(empty.shown);
    EXPECT_FALSE(active(empty.overlay));
    EXPECT_TRUE(active(zoom));
    EXPECT_EQ(mode(), ViewMode::Code);
    EXPECT_TRUE(active(app->view_mode.editor_pane));
    leave_empty_state(*app, ui);  // not shown: nothing
    EXPECT_EQ(mode(), ViewMode::Code);
    EXPECT_EQ(saves, 0) << "the modes of the empty state are never saved";
}

TEST(EmptyStateWithoutOverlay, StillResetsAndSwitchesTheView) {
    ui2::UIContext ui;
    std::unique_ptr<AppState> app = make_app_state();
    // No overlay is built here, so the reset, the mode and the zoom controls must not depend on
    // its elements.
    const std::uint32_t zoom = ui.create(std::string("zoom_controls"), 0);
    app->document_text.text = "x";
    sync_workspace_to_active_document(*app, ui);
    EXPECT_TRUE(app->empty_state.shown);
    EXPECT_EQ(app->view_mode.mode, ViewMode::Visual);
    EXPECT_FALSE(ui.find_element(zoom)->active);
    EXPECT_EQ(app->document_text.text, "");
    leave_empty_state(*app, ui);
    EXPECT_EQ(app->view_mode.mode, ViewMode::CodeVisual);
    EXPECT_TRUE(ui.find_element(zoom)->active);
}

TEST_F(EmptyStateTest, StartingEmptyRebuildsOnceNextFrame) {
    start_with_empty_workspace(*app, ui);
    EXPECT_TRUE(app->empty_state.shown);
    // The call leaves a pending flag; the rebuild is not run within this test.
    EXPECT_TRUE(app->document_text.rebuild_pending);
}

// "New" asks for the menu the explorer's own "New" button opens, next frame.
TEST_F(EmptyStateTest, NewAsksForTheExplorersNewMenu) {
    // The handler is called directly, and the result is a request flag, not an open menu.
    ui.try_trait<ui2::ButtonTrait>(app->empty_state.new_button)->on_click();
    EXPECT_TRUE(app->modals.open_new_file_menu);
}

}  // namespace
}  // namespace app
