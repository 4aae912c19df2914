/*
 * Checks how open documents are kept as a list of tabs, first on the plain list and then through a
 * whole application state without a window. The fixture writes three small flowchart files and
 * lets a test choose whether a tab bar mirrors the list. Opening a document makes it active, so
 * once all three are open the last one is active. Closing, removal and clicks in the bar are then
 * judged by things that must agree: the path list, the active path and the loaded text or diagram.
 */
#include "app/canvas/open_tabs.hpp"

#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "app/app_state.hpp"
#include "app/bootstrap/window_main.hpp"
#include "app/canvas/document_row.hpp"
#include "app/shell/file_tab_bar.hpp"
#include "ui2/containers/tab_bar.hpp"
#include "ui2/core/context.hpp"
#include "ui2/core/traits.hpp"
#include "ui2/layout/layout_pass.hpp"
#include "ui2/layout/measure_function.hpp"
#include "ui2/popup/theme.hpp"
#include "ui2/text/headless_text_stack.hpp"

namespace {

namespace fs = std::filesystem;
using Paths = std::vector<std::string>;

TEST(OpenTabsListTest, AddRemoveRenameKeepOrderAndWrapping) {
    app::FileTabs tabs;
    EXPECT_EQ(tabs.index_of("a"), -1);
    // add returns the index of the path whether it is new or already there, so the second add of
    // "a" gives 0 and appends nothing.
    EXPECT_EQ(tabs.add("a"), 0);
    EXPECT_EQ(tabs.add("b"), 1);
    EXPECT_EQ(tabs.add("a"), 0) << "a path is open once";
    tabs.add("c");
    // Wrapping is kept by path and not by index, so a rename has to carry the entry over from b to
    // B and a removal has to drop it.
    tabs.soft_wrapped = {"b", "c"};

    EXPECT_EQ(tabs.rename("b", "B"), 1);
    EXPECT_EQ(tabs.paths, (Paths{"a", "B", "c"}));
    EXPECT_TRUE(tabs.soft_wrapped.contains("B"));
    EXPECT_FALSE(tabs.soft_wrapped.contains("b"));
    EXPECT_EQ(tabs.rename("x", "y"), -1);

    // Indexes outside the list, here 7 and -1 with three tabs, change nothing.
    tabs.remove_at(7);
    tabs.remove_at(-1);
    EXPECT_EQ(tabs.paths.size(), 3u);
    tabs.remove_at(2);
    EXPECT_EQ(tabs.paths, (Paths{"a", "B"}));
    EXPECT_FALSE(tabs.soft_wrapped.contains("c"));
}

// The neighbour is the tab to the left, or the one to the right when the first tab closes: in a,
// b, c, closing 1 gives a and closing 0 gives b. A lone tab or an index outside the list gives an
// empty path.
TEST(OpenTabsListTest, NeighbourAfterClose) {
    app::FileTabs three;
    three.paths = {"a", "b", "c"};
    app::FileTabs one;
    one.paths = {"a"};
    EXPECT_EQ(three.neighbour_after_close(1), "a");
    EXPECT_EQ(three.neighbour_after_close(0), "b");
    EXPECT_EQ(three.neighbour_after_close(2), "b");
    EXPECT_EQ(three.neighbour_after_close(3), "");
    EXPECT_EQ(three.neighbour_after_close(-1), "");
    EXPECT_EQ(one.neighbour_after_close(0), "");
}

// Three small flowcharts a, b, c opened in that order in a headless state,
// with or without the window's document row.
class OpenTabsTest : public ::testing::Test {
protected:
    OpenTabsTest() : stack(ui2::text::builtin_font_specs(), nullptr) {
        ui2::install_layout_pass(ui);
        ui.set_measure_func(ui2::runtime::make_measure_function(ui, stack.text_measure(), &stack.layout_engine()));
        ui2::UITheme theme;
        theme.ui_font = stack.resolve(ui2::text::FontRole::ui);
        ui2::set_context_theme(ui, theme);
        ui.set_viewport_size({1000.0f, 600.0f});
        // The process id keeps test processes that run side by side in separate folders. Clearing
        // the folder first drops what an earlier process with the same id may have left.
        dir = fs::temp_directory_path() / ("korvane-open-tabs-" + std::to_string(::getpid()));
        fs::remove_all(dir);
        fs::create_directories(dir);
        for (const char* name : {"a", "b", "c"}) {
            paths.push_back((dir / (std::string(name) + ".mmd")).string());
            // The temporary stream closes at the end of this statement, so the file is complete
            // before a test opens it. Node names carry the file's letter, as in a1 --> a2, which
            // shows later whose text is loaded.
            std::ofstream(paths.back()) << "flowchart LR\n  " << name << "1 --> " << name << "2\n";
        }
    }
    ~OpenTabsTest() override { fs::remove_all(dir); }

    // The row is built before the first document opens. A failed ASSERT leaves only this helper,
    // so the calling test still goes on.
    void open_all(bool with_row) {
        if (with_row) app::build_document_row(ui, *state, 0);
        for (const std::string& path : paths) ASSERT_TRUE(app::bootstrap::open_document(*state, ui, path)) << path;
    }
    // Needs a document row, since it reads the labels from the bar's own nodes and not from the
    // path list.
    Paths tab_labels() {
        Paths labels;
        const std::uint32_t bar = state->file_tabs.tab_bar;
        for (std::size_t i = 0; i < ui2::tab_bar_pill_ids(ui, bar).size(); ++i) {
            const auto label = ui2::tab_bar_label_id(ui, bar, static_cast<int>(i));
            labels.push_back(ui.trait<ui2::LabelTrait>(label).text);
        }
        return labels;
    }
    std::string name_of(const std::string& path) { return fs::path(path).filename().string(); }

    // Declared before ui so that it is built first and destroyed last: the measure function given
    // to ui is made from this stack and the address of its layout engine.
    ui2::text::HeadlessTextStack stack;
    ui2::UIContext ui;
    std::unique_ptr<app::AppState> state = app::make_app_state();
    fs::path dir;
    Paths paths;
};

// Both indexes count in the fixture's paths, which stay fixed, and not in the tab list, which
// shrinks on a close.
struct CloseCase {
    const char* name;
    int active;  // opened again before the close
    int closed;
    Paths left;  // file names of the tabs left
    const char* active_after;
};

class CloseTabTest : public OpenTabsTest, public ::testing::WithParamInterface<std::tuple<CloseCase, bool>> {};

TEST_P(CloseTabTest, OpensTheNeighbourOfTheActiveTab) {
    const auto& [c, with_row] = GetParam();
    open_all(with_row);
    // Opening a path that already has a tab only makes it active, so three tabs are still there
    // when the close begins.
    ASSERT_TRUE(app::bootstrap::open_document(*state, ui, paths[static_cast<std::size_t>(c.active)]));
    app::close_document_tab(*state, ui, paths[static_cast<std::size_t>(c.closed)]);

    Paths left;
    for (const std::string& path : state->file_tabs.paths) left.push_back(name_of(path));
    EXPECT_EQ(left, c.left);
    EXPECT_EQ(name_of(state->active_path), c.active_after);
    // The first letter of the expected file name identifies the text: for a.mmd the text must
    // contain "a1 -->".
    EXPECT_EQ(state->document_text.text.find(std::string(c.active_after, 1) + "1 -->") != std::string::npos, true)
        << "the active document's text is loaded: " << state->document_text.text;
    if (with_row) {
        EXPECT_EQ(tab_labels(), c.left);
        // The bar's active index must follow the shift: when a closes while c is active, c moves
        // from 2 to 1.
        EXPECT_EQ(ui2::tab_bar_active_index(ui, state->file_tabs.tab_bar),
                  state->file_tabs.index_of(state->active_path));
    }
}

// Four closes, with and without the bar, make eight tests.
INSTANTIATE_TEST_SUITE_P(
    Cases, CloseTabTest,
    ::testing::Combine(::testing::Values(CloseCase{"active_middle", 1, 1, {"a.mmd", "c.mmd"}, "a.mmd"},
                                         CloseCase{"active_first", 0, 0, {"b.mmd", "c.mmd"}, "b.mmd"},
                                         CloseCase{"active_last", 2, 2, {"a.mmd", "b.mmd"}, "b.mmd"},
                                         CloseCase{"not_active", 2, 0, {"b.mmd", "c.mmd"}, "c.mmd"}),
                       ::testing::Bool()),
    [](const auto& info) {
        // Gives names such as active_middle_bar. googletest needs them unique and without spaces.
        return std::string(std::get<0>(info.param).name) + (std::get<1>(info.param) ? "_bar" : "_list");
    });

// The neighbour of c is b, whose file is gone. As b cannot be opened, the close is given up as a
// whole, and the list, the active path, the text and the bar stay as they were.
TEST_F(OpenTabsTest, ANeighbourThatDoesNotOpenKeepsTheTab) {
    open_all(true);
    fs::remove(paths[1]);
    app::close_document_tab(*state, ui, paths[2]);
    EXPECT_EQ(state->file_tabs.paths, paths);
    EXPECT_EQ(state->active_path, paths[2]);
    EXPECT_NE(state->document_text.text.find("c1 --> c2"), std::string::npos) << "the active document stays loaded";
    EXPECT_EQ(tab_labels().size(), 3u);
}

// Both rounds share one state, so the second, which adds the bar, starts from what the first left
// behind.
TEST_F(OpenTabsTest, ClosingTheOnlyTabLeavesNoDocument) {
    for (const bool with_row : {false, true}) {
        SCOPED_TRACE(with_row ? "tab bar" : "list only");
        if (with_row) app::build_document_row(ui, *state, 0);
        ASSERT_TRUE(app::bootstrap::open_document(*state, ui, paths[0]));
        app::close_active_document_tab(*state, ui);
        EXPECT_TRUE(state->file_tabs.paths.empty());
        EXPECT_EQ(state->active_path, "");
        EXPECT_EQ(state->document_text.text, "");
        EXPECT_TRUE(std::holds_alternative<std::monostate>(state->diagram_state));
    }
    app::close_active_document_tab(*state, ui);  // nothing open: nothing happens
    EXPECT_TRUE(state->file_tabs.paths.empty());
}

// The file stays on disk here; the call alone reports it as removed. Unlike an ordinary close, no
// neighbour takes over while there is a bar: a and b keep their tabs, but neither is active.
TEST_F(OpenTabsTest, ARemovedActiveDocumentLeavesNoActiveTabWithABar) {
    open_all(true);
    app::close_tab_of_removed_document(*state, ui, paths[2]);
    EXPECT_EQ(state->file_tabs.paths, (Paths{paths[0], paths[1]}));
    EXPECT_EQ(state->active_path, "") << "the neighbour is not opened";
    EXPECT_EQ(ui2::tab_bar_active_index(ui, state->file_tabs.tab_bar), -1);
    EXPECT_TRUE(state->empty_state.shown) << "the removed document is not shown on";
    EXPECT_EQ(state->document_text.text, "");
    EXPECT_TRUE(std::holds_alternative<std::monostate>(state->diagram_state));
}

TEST_F(OpenTabsTest, TheOnlyRemovedDocumentLeavesTheEmptyState) {
    for (const bool with_row : {false, true}) {
        SCOPED_TRACE(with_row ? "tab bar" : "list only");
        if (with_row) app::build_document_row(ui, *state, 0);
        ASSERT_TRUE(app::bootstrap::open_document(*state, ui, paths[0]));
        app::close_tab_of_removed_document(*state, ui, paths[0]);
        EXPECT_TRUE(state->file_tabs.paths.empty());
        EXPECT_TRUE(state->empty_state.shown);
        EXPECT_EQ(state->document_text.text, "");
    }
}

// Without a bar the removal ends like an ordinary close: c goes and its left neighbour b becomes
// active.
TEST_F(OpenTabsTest, ARemovedActiveDocumentOpensItsNeighbourWithoutABar) {
    open_all(false);
    app::close_tab_of_removed_document(*state, ui, paths[2]);
    EXPECT_EQ(state->file_tabs.paths, (Paths{paths[0], paths[1]}));
    EXPECT_EQ(state->active_path, paths[1]);
}

// The click handlers only record a close and a switch. process_tab_requests carries out both in
// one call and clears them.
TEST_F(OpenTabsTest, TheBarsRequestsWaitForTheNextFrame) {
    open_all(true);
    const std::uint32_t bar = state->file_tabs.tab_bar;
    ui.trait<ui2::ButtonTrait>(ui2::tab_bar_close_id(ui, bar, 2)).on_click();
    ui.trait<ui2::ButtonTrait>(ui2::tab_bar_pill_ids(ui, bar)[0]).on_click();
    EXPECT_EQ(state->file_tabs.paths.size(), 3u) << "nothing closes inside the click";
    EXPECT_EQ(state->active_path, paths[2]);

    app::process_tab_requests(*state, ui);
    EXPECT_EQ(state->file_tabs.paths, (Paths{paths[0], paths[1]}));
    EXPECT_EQ(state->active_path, paths[0]) << "the close opened b, then the chosen tab a opened";
    EXPECT_FALSE(state->file_tabs.pending_close);
    EXPECT_FALSE(state->file_tabs.pending_switch);
}

TEST_F(OpenTabsTest, TabsShowUniqueLabelsAndTooltips) {
    fs::create_directories(dir / "x");
    const std::string nested = (dir / "x" / "a.mmd").string();
    std::ofstream(nested) << "flowchart LR\n  n --> m\n";
    open_all(true);
    ASSERT_TRUE(app::bootstrap::open_document(*state, ui, nested));
    const std::string folder = dir.filename().string();
    EXPECT_EQ(tab_labels(), (Paths{folder + "/a.mmd", "b.mmd", "c.mmd", "x/a.mmd"}));
    const std::uint32_t pill = ui2::tab_bar_pill_ids(ui, state->file_tabs.tab_bar)[1];
    EXPECT_EQ(ui.trait<ui2::TooltipTrait>(pill).text, paths[1]) << "no project: the full path";
}

}  // namespace
