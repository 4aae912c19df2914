/*
 * Drives a file tab bar through its click handlers and checks when a requested close or switch
 * takes effect. A click leaves a request in the tab state, and process_tab_requests carries it out
 * later, as a frame would. Requests that would leave the active document are held while a document
 * operation runs; the others go through at once. The tests work on real files in a temporary
 * folder, because documents are opened by path. The last test covers the bar's default style
 * separately.
 */
#include "app/shell/file_tab_bar.hpp"

#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "app/app_state.hpp"
#include "app/bootstrap/window_main.hpp"
#include "app/canvas/open_tabs.hpp"
#include "ui2/containers/tab_bar.hpp"
#include "ui2/core/context.hpp"
#include "ui2/popup/theme.hpp"

namespace app {
namespace {

namespace fs = std::filesystem;
using Paths = std::vector<std::string>;

// Tabs a, b and c in a bar, c active.
struct ThreeTabs {
    // The process id in the folder name keeps test runs in parallel processes apart, and clearing
    // the folder first removes what an aborted run with the same id left. The bar is built before
    // the documents are opened. Opening them in order leaves the last one, c, active at index 2.
    ThreeTabs() {
        ui2::set_context_theme(ui, ui2::UITheme{});
        dir = fs::temp_directory_path() / ("korvane-tab-requests-" + std::to_string(::getpid()));
        fs::remove_all(dir);
        fs::create_directories(dir);
        build_file_tab_bar(ui, 0, *app);
        for (const char* name : {"a", "b", "c"}) {
            paths.push_back((dir / (std::string(name) + ".mmd")).string());
            // For a the file reads "flowchart LR" and then "a1 --> a2".
            std::ofstream(paths.back()) << "flowchart LR\n  " << name << "1 --> " << name << "2\n";
            bootstrap::open_document(*app, ui, paths.back());
        }
    }
    ~ThreeTabs() { fs::remove_all(dir); }

    ui2::UIContext ui;
    std::unique_ptr<AppState> app = make_app_state();
    fs::path dir;
    Paths paths;
};

class TabRequestsTest : public ::testing::Test {
protected:
    // Must stay the first member: the references below bind to its contents, and members are
    // initialised in the order of their declaration.
    std::unique_ptr<ThreeTabs> fresh = std::make_unique<ThreeTabs>();
    ui2::UIContext& ui = fresh->ui;
    std::unique_ptr<AppState>& app = fresh->app;
    Paths& paths = fresh->paths;
};

TEST(TabRequests, TheGuardHoldsRequestsThatLeaveTheActiveDocument) {
    struct Case {
        const char* name;
        std::optional<int> close;   // tab index
        std::optional<int> select;  // tab index
        bool busy;                  // a document operation runs: the guard says "not yet"
        Paths tabs_after;
        // An index into the three original paths, not into the tabs that remain. After a is
        // closed, c is second in the bar but still has index 2 here.
        int active_after;
        bool pending_after;
    };
    const Case cases[] = {
        {"the active tab waits while busy", 2, std::nullopt, true, {"a", "b", "c"}, 2, true},
        {"the active tab closes once free", 2, std::nullopt, false, {"a", "b"}, 1, false},
        {"an inactive tab closes at once", 0, std::nullopt, true, {"b", "c"}, 2, false},
        {"a switch waits while busy", std::nullopt, 0, true, {"a", "b", "c"}, 2, true},
        {"the active tab again needs no guard", std::nullopt, 2, true, {"a", "b", "c"}, 2, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // A new set of tabs for each case, so a close in one row cannot shift the indexes of the
        // next.
        ThreeTabs t;
        const std::uint32_t bar = t.app->file_tabs.tab_bar;
        if (c.close) t.ui.trait<ui2::ButtonTrait>(ui2::tab_bar_close_id(t.ui, bar, *c.close)).on_click();
        if (c.select) t.ui.trait<ui2::ButtonTrait>(ui2::tab_bar_pill_ids(t.ui, bar)[*c.select]).on_click();
        // Set after the click and before processing, since the guard is asked when the request is
        // processed, not when it is made.
        t.app->document_mutation_in_progress = c.busy;
        process_tab_requests(*t.app, t.ui);
        // A held request must still be held after the second pass, and one already carried out
        // must not run again and close another tab.
        process_tab_requests(*t.app, t.ui);  // a later frame asks again
        Paths names;
        for (const std::string& path : t.app->file_tabs.paths) names.push_back(fs::path(path).stem().string());
        EXPECT_EQ(names, c.tabs_after);
        EXPECT_EQ(t.app->active_path, t.paths[static_cast<std::size_t>(c.active_after)]);
        EXPECT_EQ(t.app->file_tabs.pending_close.has_value() || t.app->file_tabs.pending_switch.has_value(),
                  c.pending_after);
    }
}

TEST_F(TabRequestsTest, AWaitingCloseGoesThroughOnceTheGuardAllows) {
    const std::uint32_t bar = app->file_tabs.tab_bar;
    ui.trait<ui2::ButtonTrait>(ui2::tab_bar_close_id(ui, bar, 2)).on_click();
    app->document_mutation_in_progress = true;
    process_tab_requests(*app, ui);
    EXPECT_EQ(app->document_ui.status_text->get(),
              "A document operation is still completing. Please try closing the document again.");
    // The request holds the path, not the tab index, so it still names the same document if other
    // tabs move.
    ASSERT_EQ(app->file_tabs.pending_close, paths[2]);
    app->document_mutation_in_progress = false;
    // There is no second click: the close that was held earlier is what goes through now.
    process_tab_requests(*app, ui);
    EXPECT_EQ(app->file_tabs.paths, (Paths{paths[0], paths[1]}));
    EXPECT_EQ(app->active_path, paths[1]);
}

TEST_F(TabRequestsTest, TheLaterOfTwoSwitchesWins) {
    const std::uint32_t bar = app->file_tabs.tab_bar;
    ui.trait<ui2::ButtonTrait>(ui2::tab_bar_pill_ids(ui, bar)[0]).on_click();
    // Both clicks come before any processing, so the second overwrites the first and a is never
    // opened in between.
    ui.trait<ui2::ButtonTrait>(ui2::tab_bar_pill_ids(ui, bar)[1]).on_click();
    process_tab_requests(*app, ui);
    EXPECT_EQ(app->active_path, paths[1]);
    EXPECT_FALSE(app->file_tabs.pending_switch);
}

TEST_F(TabRequestsTest, ClosingTheLastTabLeavesTheEmptyState) {
    for (int left = 3; left > 0; --left) {
        // Index 0 is right in each round because the remaining tabs move up. The first two rounds
        // close the inactive a and b, and the third closes the active c.
        ui.trait<ui2::ButtonTrait>(ui2::tab_bar_close_id(ui, app->file_tabs.tab_bar, 0)).on_click();
        process_tab_requests(*app, ui);
    }
    EXPECT_TRUE(app->file_tabs.paths.empty());
    EXPECT_EQ(app->active_path, "");
    EXPECT_TRUE(app->empty_state.shown);
    EXPECT_EQ(app->view_mode.mode, ViewMode::Visual);
    EXPECT_TRUE(std::holds_alternative<std::monostate>(app->diagram_state));

    // Closing a tab leaves its file on disk, so the same path can be opened again.
    bootstrap::open_document(*app, ui, paths[0]);
    EXPECT_FALSE(app->empty_state.shown) << "opening a document leaves it";
    EXPECT_EQ(app->view_mode.mode, ViewMode::CodeVisual);
}

TEST(FileTabStyle, TheBarsLook) {
    std::unique_ptr<AppState> app = make_app_state();
    ui2::TabBarConfig config;
    // A leftover tab shows that applying the style also empties the tab list.
    config.tabs.emplace_back();
    default_file_tab_style(config, *app);
    EXPECT_TRUE(config.tabs.empty());
    EXPECT_EQ(config.id_prefix, "tab_");
    EXPECT_EQ(config.close_icon, "x");
    EXPECT_FLOAT_EQ(config.tab_height, 32.0f);
    // The size goes through the font resources' scaling, so a fixed 13 would be wrong at another
    // scale.
    EXPECT_EQ(config.font_size, app->font_resources.scaled_px(13));
    EXPECT_FLOAT_EQ(config.hover_border_width, 0.0f);
    EXPECT_FLOAT_EQ(config.min_tab_width, 135.0f);
    EXPECT_FLOAT_EQ(config.max_tab_width, 280.0f);
    EXPECT_FLOAT_EQ(config.tab_separator_width, 1.0f);
    EXPECT_FLOAT_EQ(config.close_icon_alpha, 1.0f);
    EXPECT_FALSE(config.close_overlay);
}

}  // namespace
}  // namespace app
