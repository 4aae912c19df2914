/*
 * Checks which rows the editor's context menu offers and what choosing one does. The rows are
 * built from the app state and the live text field at the moment of asking, and a choice comes
 * back as a row id that run_editor_context_menu_action turns into a find request, a tab mode or a
 * wrap change. The editor and its gutter carry separate menu traits that share the path remembered
 * at opening, so items_provider has to run before on_select.
 */
#include "app/editor/editor_menu.hpp"

#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "editor_fixture.hpp"

namespace {

using app::testing::EditorHarness;
using app::testing::EditorTest;
using EditorMenu = EditorTest;

// One line a row: label, shortcut, id, and "off" / "ticked" marks.
std::vector<std::string> rows(const std::vector<ui2::ContextMenuItem>& items) {
    std::vector<std::string> out;
    for (const ui2::ContextMenuItem& item : items) {
        if (item.separator) {
            out.push_back("---");
            continue;
        }
        // A row without a shortcut keeps its empty column, hence the two spaces in "Soft-Wrap
        // Current Editor |  | 4".
        std::string line = item.label + " | " + item.shortcut + " | " + std::to_string(item.id);
        if (!item.enabled) line += " | off";
        if (item.checked) line += " | ticked";
        out.push_back(line);
    }
    return out;
}

TEST_F(EditorMenu, RowsFollowTheDocumentAndTheEditor) {
    // Ids are fixed per action and do not follow the row order: soft wrap is 4 but stands above
    // tab mode, which is 3. The reformat row is left out, not greyed, for plain text and for a
    // read-only document.
    const struct {
        const char* name;
        const char* path;
        const char* text;
        bool read_only;
        std::vector<std::string> expected;
    } cases[] = {
        {"a Mermaid source", "flow.mmd", "flowchart LR\n  A-->B\n", false,
         {"Reformat Mermaid source | Ctrl+Alt+L | 0", "Find... | Ctrl+F | 1", "Replace... | Ctrl+H | 2", "---",
          "Soft-Wrap Current Editor |  | 4 | ticked", "Tab moves focus | Ctrl+M | 3"}},
        {"a plain text file", "notes.txt", "some text\n", false,
         {"Find... | Ctrl+F | 1", "Replace... | Ctrl+H | 2", "---", "Soft-Wrap Current Editor |  | 4 | ticked",
          "Tab moves focus | Ctrl+M | 3"}},
        {"a read-only document", "flow.mmd", "flowchart LR\n  A-->B\n", true,
         {"Find... | Ctrl+F | 1", "Replace... | Ctrl+H | 2 | off", "---", "Soft-Wrap Current Editor |  | 4 | ticked",
          "Tab moves focus | Ctrl+M | 3"}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        EditorHarness t;
        app::AppState& state = t.open(c.text, c.path);
        state.editor.read_only = c.read_only;
        EXPECT_EQ(rows(app::build_editor_context_menu_items(state, t.ui)), c.expected);
    }
}

// Find and Replace only leave a request in the state, so they stay enabled. Wrap and tab mode act
// on the text field itself and are switched off once it is gone.
TEST_F(EditorMenu, WithoutAnEditorTheEditorRowsAreOff) {
    app::AppState& state = open("some text\n", "notes.txt");
    ui.destroy(state.editor.element);
    const std::vector<std::string> expected = {"Find... | Ctrl+F | 1", "Replace... | Ctrl+H | 2", "---",
                                               "Soft-Wrap Current Editor |  | 4 | off", "Tab moves focus | Ctrl+M | 3 | off"};
    EXPECT_EQ(rows(app::build_editor_context_menu_items(state, ui)), expected);
    // Choosing a disabled row by id must simply return. There is nothing to compare, so the check
    // is that neither call fails on the destroyed element.
    app::run_editor_context_menu_action(ui, state, 4);  // no text state: nothing
    app::run_editor_context_menu_action(ui, state, 3);
}

TEST_F(EditorMenu, ActionsReachTheFindBarTheTabModeAndSoftWrap) {
    app::AppState& state = open("flowchart LR\n");
    app::run_editor_context_menu_action(ui, state, 1);
    EXPECT_EQ(state.editor.find_request, app::FindRequest::find);
    app::run_editor_context_menu_action(ui, state, 2);
    EXPECT_EQ(state.editor.find_request, app::FindRequest::replace);
    app::run_editor_context_menu_action(ui, state, 3);
    EXPECT_FALSE(input().tab_inserts_indent);

    // The editor starts wrapped although its path is not in soft_wrapped. Only turning wrap on
    // through the menu records the path and turning it off removes it, so the first toggle, from
    // on to off, leaves the set empty.
    ASSERT_TRUE(input().wrap);
    app::run_editor_context_menu_action(ui, state, 4);
    EXPECT_FALSE(input().wrap);
    EXPECT_FALSE(state.file_tabs.soft_wrapped.contains("flow.mmd"));
    app::run_editor_context_menu_action(ui, state, 4);
    EXPECT_TRUE(input().wrap);
    EXPECT_TRUE(state.file_tabs.soft_wrapped.contains("flow.mmd"));
    app::run_editor_context_menu_action(ui, state, 4);
    EXPECT_FALSE(input().wrap);
    EXPECT_FALSE(state.file_tabs.soft_wrapped.contains("flow.mmd")) << "off again leaves the path out";

    // Ids that belong to no row are ignored without an error.
    app::run_editor_context_menu_action(ui, state, 99);
    app::run_editor_context_menu_action(ui, state, -1);
}

TEST_F(EditorMenu, TheGutterOffersTheSameMenuAndAStaleChoiceIsDropped) {
    app::AppState& state = open("flowchart LR\n  A-->B\n");
    app::setup_editor_context_menu(ui, state);
    auto* on_editor = ui.try_trait<ui2::ContextMenuTrait>(state.editor.element);
    auto* on_gutter = ui.try_trait<ui2::ContextMenuTrait>(state.editor.gutter.id);
    ASSERT_NE(on_editor, nullptr);
    ASSERT_NE(on_gutter, nullptr);
    EXPECT_EQ(rows(on_gutter->items_provider()), rows(on_editor->items_provider()));

    const int action = static_cast<int>(app::EditorMenuAction::find);
    // Building the rows also records the active path, here flow.mmd. The choice is then dropped
    // because the active path has changed to other.mmd in between.
    on_gutter->items_provider();  // opened on flow.mmd
    state.active_path = "other.mmd";
    on_gutter->on_select({}, "Find...", action);
    EXPECT_EQ(state.editor.find_request, app::FindRequest::none) << "another document became active";
    // Asking the editor's menu records other.mmd, and the choice made through the gutter's trait
    // then goes through.
    on_editor->items_provider();
    on_gutter->on_select({}, "Find...", action);
    EXPECT_EQ(state.editor.find_request, app::FindRequest::find) << "both menus share the opening path";
}

}  // namespace
