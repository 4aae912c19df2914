/*
 * Covers the explorer from a flat file listing to clicks on its rows. build_explorer_tree turns
 * paths into nested nodes, and the panel turns those into rows whose ids index its state. Clicks,
 * reveals and collapse requests only leave state behind, and update_explorer_panel brings the tree
 * view in line with it on the next frame.
 */
#include "app/explorer/explorer_panel.hpp"

#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

#include <gtest/gtest.h>

#include "app/app_state.hpp"
#include "app/reading/include_reader.hpp"
#include "ui2/containers/tree_view.hpp"
#include "ui2/core/context.hpp"
#include "ui2/core/element_builder.hpp"
#include "ui2/core/traits.hpp"
#include "ui2/layout/layout_pass.hpp"

namespace app {
namespace {

// "name" per node, "name/" for a folder, children in braces.
std::string dump(const ExplorerNode& node) {
    // Leaves out the given node's own name, so the root never shows. A folder a holding b.mmd,
    // followed by a.txt, gives "a/{b.mmd} a.txt"; a folder without children prints only its name
    // and slash.
    std::string out;
    for (const ExplorerNode& child : node.children) {
        if (!out.empty()) out += " ";
        out += child.name + (child.is_folder ? "/" : "");
        if (!child.children.empty()) out += "{" + dump(child) + "}";
    }
    return out;
}

TEST(ExplorerTree, NestsTheListingUnderItsFolders) {
    struct Case {
        const char* name;
        std::vector<std::string> paths;
        // Runs parallel to paths: entry i tells whether paths[i] is a folder. Parents that appear
        // only inside a longer path become folders without an entry of their own.
        std::vector<bool> folders;
        const char* tree;
    };
    const Case cases[] = {
        {"sorted listing", {"a", "a.txt", "a/b.mmd", "a/c", "a/c/d.puml"}, {true, false, false, true, false},
         "a/{b.mmd c/{d.puml}} a.txt"},
        {"folders never listed", {"x/y/z.md"}, {false}, "x/{y/{z.md}}"},
        {"empty parts and a repeat", {"p//q.md", "p/q.md", ""}, {false, false, false}, "p/{q.md}"},
        {"nothing", {}, {}, ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const ExplorerNode root = build_explorer_tree("/w", c.paths, c.folders);
        EXPECT_EQ(dump(root), c.tree);
    }
    // The slash at the end of the root must not be doubled in the node paths.
    const ExplorerNode root = build_explorer_tree("/w/", {"a/b.mmd"}, {false});
    EXPECT_EQ(root.children.at(0).path, "/w/a");
    EXPECT_EQ(root.children.at(0).children.at(0).path, "/w/a/b.mmd");
}

// Supplies a fixed listing that becomes rows 0 docs, 1 docs/a.mmd and 2 b.puml. No content is
// needed, since opening is only requested here.
class ListedFiles final : public IFileProvider {
public:
    std::optional<FileRecord> read_file(const std::string&) override { return std::nullopt; }
    std::vector<FileRecord> scan() override {
        return {{"docs", "docs", "", true}, {"docs/a.mmd", "a.mmd", "", false}, {"b.puml", "b.puml", "", false}};
    }
};

TEST(ExplorerPanel, ActivatingAFileAsksForItToOpen) {
    ui2::UIContext ui;
    ui2::install_layout_pass(ui);
    ui.set_viewport_size({400.0f, 600.0f});
    std::unique_ptr<AppState> app = make_app_state();
    app->workspace_root = "/w";
    app->file_provider = std::make_unique<ListedFiles>();
    ui2::ElementBuilder panel;
    panel.name("section_explorer").size(ui2::Size::fixed(300.0f), ui2::Size::fixed(400.0f))
        .layout(ui2::LayoutDirection::Vertical);
    build_explorer_panel(ui, *app, ui.create(std::move(panel), 0));
    ExplorerPanelState& state = app->explorer_panel;
    ASSERT_NE(state.tree, nullptr);
    ASSERT_EQ(state.rows.size(), 3u);
    EXPECT_EQ(state.roots, (std::vector<std::int32_t>{0, 2}));
    EXPECT_EQ(state.children[0], (std::vector<std::int32_t>{1}));
    // Layout runs before each update, and rows are looked up only after both frames.
    for (int frame = 0; frame < 2; ++frame) {
        ui.update_layout();
        update_explorer_panel(*app, 0.0f);
    }
    EXPECT_EQ(state.tree->flat_list().size(), 2u) << "folders start folded";
    // Keyed by row id, not by flat index: with docs folded, b.puml sits at flat index 1 but keeps
    // id 2.
    std::unordered_map<int, unsigned> bound;
    // Rows are bound by their place in the flat list.
    state.tree->for_each_bound_row([&](unsigned row, int index) {
        bound[state.tree->flat_list().at(static_cast<std::size_t>(index)).id] = row;
    });
    // Checked first because operator[] below would insert element 0 for an absent id.
    ASSERT_TRUE(bound.contains(0) && bound.contains(2));
    const ui2::ElementId label = nav_row_label(ui, bound[2]);
    ASSERT_NE(label, 0u);
    EXPECT_EQ(ui.try_trait<ui2::LabelTrait>(label)->text, "b.puml");
    ui.try_trait<ui2::ButtonTrait>(bound[0])->on_click();
    EXPECT_EQ(app->modals.open_document, std::nullopt) << "a folder is not opened";
    ui.try_trait<ui2::ButtonTrait>(bound[2])->on_click();
    // The request carries the full path, the workspace root joined with the listed one.
    EXPECT_EQ(app->modals.open_document, "/w/b.puml");

    app->active_path = "/w/docs/a.mmd";
    // Row 1 is still hidden in the folded docs folder, so the reveal has to expand row 0 as well
    // as select row 1.
    reveal_active_document_in_explorer(*app);
    ui.update_layout();
    update_explorer_panel(*app, 0.0f);
    EXPECT_EQ(state.tree->selected(), (std::unordered_set<int>{1}));
    EXPECT_TRUE(state.tree->is_expanded(0)) << "revealed inside its folder";

    state.collapse_all_requested = true;
    // One update both folds the tree and takes the request, so it does not fold again on later
    // frames.
    update_explorer_panel(*app, 0.0f);
    EXPECT_FALSE(state.tree->is_expanded(0));
    EXPECT_FALSE(state.collapse_all_requested);
}

}  // namespace
}  // namespace app
