/*
 * Checks the row that app::build_document_row creates: a tab bar and a group of workspace tools
 * whose active flag follows whether a document is open. The fixture builds the row on a fresh
 * AppState with an empty UI context, so each test starts with no document. Nothing here runs a
 * frame, so a test that changes active_path must call sync_workspace_tools itself before it looks
 * at the element.
 */
#include "app/canvas/document_row.hpp"

#include <gtest/gtest.h>

#include "app/app_state.hpp"
#include "ui2/containers/tab_bar.hpp"
#include "ui2/core/context.hpp"
#include "ui2/popup/theme.hpp"

namespace {

class DocumentRowTest : public ::testing::Test {
protected:
    DocumentRowTest() {
        ui2::set_context_theme(ui, ui2::UITheme{});
        app::build_document_row(ui, *state, 0);
    }
    // Reads the element's own flag, which can differ from the remembered
    // shell_elements.tools_active once a test calls set_active directly.
    bool tools_active() { return ui.find_element(state->shell_elements.workspace_tools_id)->active; }

    ui2::UIContext ui;
    std::unique_ptr<app::AppState> state = app::make_app_state();
};

TEST_F(DocumentRowTest, HoldsTheTabBarThenTheTools) {
    const app::ShellElements& shell = state->shell_elements;
    ASSERT_EQ(ui.find_id("document_row"), shell.document_row_id);
    EXPECT_TRUE(ui2::is_tab_bar(ui, state->file_tabs.tab_bar));
    EXPECT_EQ(ui.find_id("file_tab_bar"), state->file_tabs.tab_bar);
    EXPECT_EQ(ui.find_element(state->file_tabs.tab_bar)->width, ui2::Size::flex(1.0f));
    EXPECT_EQ(ui.find_id("workspace_tools"), shell.workspace_tools_id);
    EXPECT_EQ(ui.parent_of(shell.workspace_tools_id)->id, shell.document_row_id);
    for (const char* button : {"btn_code", "btn_code_visual", "btn_visual"}) {
        EXPECT_TRUE(ui.is_ancestor(shell.workspace_tools_id, ui.find_id(button))) << button;
    }
    EXPECT_FALSE(tools_active()) << "no document open";
}

TEST_F(DocumentRowTest, ToolsFollowTheActiveDocument) {
    app::sync_workspace_tools(ui, *state);
    EXPECT_FALSE(tools_active());
    state->active_path = "/p/a.mmd";
    EXPECT_TRUE(app::workspace_tools_visible(*state));
    app::sync_workspace_tools(ui, *state);
    EXPECT_TRUE(tools_active());

    // An unchanged visibility writes nothing, so a state set elsewhere stays.
    ui.set_active(state->shell_elements.workspace_tools_id, false);
    app::sync_workspace_tools(ui, *state);
    EXPECT_FALSE(tools_active());

    state->active_path.clear();
    app::sync_workspace_tools(ui, *state);
    // Checks the remembered flag, because the element was already made inactive by hand above and
    // would tell nothing about this last sync.
    EXPECT_FALSE(state->shell_elements.tools_active);
}

}  // namespace
