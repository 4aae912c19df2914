/*
 * Checks how a tree view turns ids from a data source into a flat list of visible rows, and how
 * expansion, selection and scrolling act on that list. The default tree has roots 1 and 6, with 2
 * and 3 under 1, 4 and 5 under 2, and 7 under 6. make() builds the view, and a second make()
 * starts again with a new one. Results are read back through visible_ids(), the events strings,
 * selection_changes and the log.
 */
#include <gtest/gtest.h>

#include "tree_view_fixture.hpp"

namespace {

using tree_test::TreeViewFixture;
using V = std::vector<int>;

TEST_F(TreeViewFixture, FlatteningFollowsExpansionAndSkipsCyclesAndSharedNodes) {
    make();
    EXPECT_EQ(visible_ids(), (V{1, 6}));
    EXPECT_EQ(tree->list()->item_count(), 2);
    tree->expand(1);
    tree->expand(2);
    EXPECT_EQ(visible_ids(), (V{1, 2, 4, 5, 3, 6}));
    // The walk is depth first, so index 2 is node 4: root 1 has depth 0, node 2 has depth 1 and
    // its child 4 has depth 2.
    EXPECT_EQ(tree->flat_list()[2].depth, 2);
    EXPECT_TRUE(tree->flat_list()[1].expanded);
    EXPECT_EQ(tree->list()->item_count(), 6);

    // 5 points back at its ancestor 1; 7 also sits under 3.
    kids[5] = {1};
    kids[3] = {7};
    // Expanding flattens again from the current children, so the edited kids count without a new
    // data source.
    tree->expand(5);
    tree->expand(3);
    tree->expand(6);
    // Node 3 is walked before root 6, so 7 gets its row under 3 and is skipped under 6, with the
    // same log text as a true cycle.
    EXPECT_EQ(visible_ids(), (V{1, 2, 4, 5, 3, 7, 6}));
    EXPECT_TRUE(log.has(2, "TreeView: cycle detected for node 1, skipping"));
    EXPECT_TRUE(log.has(2, "TreeView: cycle detected for node 7, skipping"));
}

TEST_F(TreeViewFixture, ExpandCollapseAndToggleCallOnlyForRealChanges) {
    make();
    tree->expand(3);  // leaf
    tree->collapse(1);  // not expanded
    EXPECT_TRUE(events.empty());
    tree->toggle(1);
    tree->expand(2);
    tree->toggle(1);
    EXPECT_EQ(events, (std::vector<std::string>{"expand 1", "expand 2", "collapse 1"}));
    tree->expand(1);  // descendants keep their state
    EXPECT_EQ(visible_ids(), (V{1, 2, 4, 5, 3, 6}));

    events.clear();
    // The bulk calls change the whole tree but report no single expand or collapse.
    tree->collapse_all();
    EXPECT_EQ(visible_ids(), (V{1, 6}));
    tree->expand_all();
    EXPECT_EQ(visible_ids(), (V{1, 2, 4, 5, 3, 6, 7}));
    EXPECT_TRUE(events.empty());

    tree->select(4);
    // Setting a source drops expansion, selection and anchor, even if the ids are the same. The
    // count of 1 comes from select(4), so the reset itself does not notify.
    tree->set_data_source(source());
    EXPECT_EQ(visible_ids(), (V{1, 6}));
    EXPECT_TRUE(tree->selected().empty());
    EXPECT_EQ(tree->anchor(), -1);
    EXPECT_EQ(selection_changes, 1);
}

TEST_F(TreeViewFixture, MaxDepthHidesDeepNodes) {
    ui2::TreeViewConfig c = default_config();
    c.max_depth = 1;
    make(c);
    // A node needs a depth below max_depth. Roots have depth 0, so a limit of 1 keeps them and
    // cuts off their children even when the parent is expanded.
    tree->expand(1);
    EXPECT_EQ(visible_ids(), (V{1, 6}));
    EXPECT_TRUE(log.has(2, "TreeView: depth 1 >= max_depth 1 for node 2, skipping subtree"));
    tree->scroll_to_node(2);
    EXPECT_TRUE(log.has(2, "TreeView::scroll_to_node: node 2 not in flat_list after expand"));

    c.max_depth = 0;
    make(c);
    EXPECT_TRUE(visible_ids().empty());
}

TEST_F(TreeViewFixture, SelectionModes) {
    ui2::TreeViewConfig c = default_config();
    c.selection_mode = ui2::TreeSelection::Multiple;
    make(c);
    tree->expand_all();

    tree->select(5);
    tree->select(5);  // already the whole selection
    EXPECT_EQ(selection_changes, 1);
    tree->select_with_modifiers(5, false, false);  // notifies even so
    EXPECT_EQ(selection_changes, 2);

    // The first flag toggles one node. Adding 3 makes it the anchor; removing 5 leaves the anchor
    // at 3.
    tree->select_with_modifiers(3, true, false);
    EXPECT_EQ(tree->selected(), (std::unordered_set<int>{5, 3}));
    EXPECT_EQ(tree->anchor(), 3);
    tree->select_with_modifiers(5, true, false);
    EXPECT_EQ(tree->selected(), (std::unordered_set<int>{3}));
    EXPECT_EQ(tree->anchor(), 3);

    tree->select_with_modifiers(2, false, true);  // range from the anchor 3 up to 2
    // Rows run 1 2 4 5 3 6 7, and the range follows that order rather than the ids, which is why 4
    // and 5 are in it.
    EXPECT_EQ(tree->selected(), (std::unordered_set<int>{2, 4, 5, 3}));
    EXPECT_EQ(last_selection, tree->selected());

    tree->collapse(2);
    const int before = selection_changes;
    tree->select_range(4, 6);  // 4 is collapsed away
    EXPECT_EQ(selection_changes, before);

    tree->select_all();
    EXPECT_EQ(tree->selected(), (std::unordered_set<int>{1, 2, 4, 5, 3, 6, 7}));  // hidden ones stay

    tree->clear_selection();
    EXPECT_TRUE(tree->selected().empty());
    const int after = selection_changes;
    tree->clear_selection();
    EXPECT_EQ(selection_changes, after);
}

TEST_F(TreeViewFixture, SingleSelectionIgnoresModifiersAndSelectAll) {
    make();
    tree->select_all();
    EXPECT_EQ(selection_changes, 0);
    tree->select_with_modifiers(6, true, true);
    EXPECT_EQ(tree->selected(), (std::unordered_set<int>{6}));

    ui2::TreeViewConfig c = default_config();
    c.selection_mode = ui2::TreeSelection::Multiple;
    make(c);
    tree->select_with_modifiers(6, false, true);  // no anchor yet
    EXPECT_EQ(tree->selected(), (std::unordered_set<int>{6}));
    EXPECT_EQ(tree->anchor(), 6);
}

TEST_F(TreeViewFixture, ScrollToNodeExpandsAncestorsRootFirst) {
    // A deep chain under node 6 so that scrolling is needed.
    kids[7] = {8};
    kids[8] = {9};
    roots = {1};
    for (int i = 100; i < 130; ++i) roots.push_back(i);
    roots.push_back(6);
    make();
    frame();
    // Once 6, 7 and 8 are open, node 9 sits at row index 34, far below the view.
    tree->scroll_to_node(9);
    EXPECT_EQ(events, (std::vector<std::string>{"expand 6", "expand 7", "expand 8"}));
    EXPECT_TRUE(tree->selected().empty());
    frame();
    EXPECT_NE(row_of(9), 0u);
    EXPECT_GT(ctx.trait<ui2::ScrollTrait>(container).offset.y, 0.0f);

    events.clear();
    tree->scroll_to_node(555);
    EXPECT_TRUE(log.has(2, "TreeView::scroll_to_node: node 555 not found in tree"));
    EXPECT_TRUE(events.empty());
}

}  // namespace
