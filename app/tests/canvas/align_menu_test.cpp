/*
 * Checks the alignment menu of the node toolbar, from its table of rows to its effect on the
 * document. The button depends on how many nodes are selected, the popup builds one child per row
 * and closes when the selection changes, and aligning writes node positions into the active view
 * as one step of the history.
 */
#include "app/canvas/align_menu.hpp"

#include <gtest/gtest.h>

#include "app/canvas/node_toolbar.hpp"
#include "inline_edit_fixture.hpp"

namespace {

using app::AlignKind;

TEST(AlignMenuRows, ListTheOperationsInMenuOrder) {
    std::vector<std::string_view> ids;
    for (const app::AlignMenuRow& row : app::kAlignMenuRows) ids.push_back(row.id);
    EXPECT_EQ(ids, (std::vector<std::string_view>{"align_left", "align_center", "align_right", "align_top",
                                                  "align_middle", "align_bottom", "distribute_h", "distribute_v"}));
    // Label and kind seem crossed but belong together: centring left to right is CenterV, and
    // centring top to bottom is CenterH.
    EXPECT_EQ(app::kAlignMenuRows[1].kind, AlignKind::CenterV);
    EXPECT_EQ(app::kAlignMenuRows[1].label, "Align center");
    EXPECT_EQ(app::kAlignMenuRows[4].kind, AlignKind::CenterH);
    EXPECT_EQ(app::kAlignMenuRows[4].label, "Align middle");
}

class AlignMenu : public app::testing::InlineEditTest {};

TEST_F(AlignMenu, ShowsForTwoNodesAndClosesWhenTheSelectionChanges) {
    app::AppState& state = open(app::testing::kCommentedFlowchart);
    app::build_node_toolbar(ui, state);
    ui.set_active(state.node_toolbar.container, true);  // shown, as when its button is clicked
    state.canvas.selection.set_nodes({"A"});
    app::update_alignment_tool(ui, state);
    EXPECT_FALSE(ui.find_element(state.node_toolbar.align_button)->active) << "one node";

    state.canvas.selection.set_nodes({"A", "C"});
    app::update_alignment_tool(ui, state);
    EXPECT_TRUE(ui.find_element(state.node_toolbar.align_button)->active);
    app::open_align_menu(ui, state);
    const ui2::Element* popup = ui.find_element(state.node_toolbar.align_popup);
    ASSERT_NE(popup, nullptr);
    ASSERT_EQ(popup->children.size(), 8u);
    EXPECT_TRUE(ui.element_at(popup->children[0])->interactable);
    // Child 6 is distribute_h. Two selected nodes are enough to align but not to distribute, so
    // the row is present and does not react.
    EXPECT_FALSE(ui.element_at(popup->children[6])->interactable) << "distributing takes three";

    app::update_alignment_tool(ui, state);
    EXPECT_NE(state.node_toolbar.align_popup, 0u) << "nothing changed";
    // Two nodes are still selected, so the count alone would keep the menu open; it closes because
    // the set differs. An id of 0 means no popup.
    state.canvas.selection.set_nodes({"A", "B"});
    app::update_alignment_tool(ui, state);
    EXPECT_EQ(state.node_toolbar.align_popup, 0u) << "another selection";
}

TEST_F(AlignMenu, AligningIsOneUndoStep) {
    app::AppState& state = open(app::testing::kCommentedFlowchart);
    state.canvas.selection.set_nodes({"A", "B", "C"});
    const std::size_t steps = state.history.size();
    app::align_selected_nodes(state, ui, AlignKind::Top);
    EXPECT_EQ(state.history.size(), steps + 1);
    const model::View* view = state.canonical.document->find_view(state.canonical.active_view_id);
    ASSERT_NE(view, nullptr);
    std::vector<float> ys;
    for (const char* node : {"A", "B", "C"}) {
        // Only nodes with a stored position are compared, as an entry may exist without one.
        const auto entry = view->layout.nodes.find(app::testing::element_named(state, node));
        if (entry != view->layout.nodes.end() && entry->second.has_position) ys.push_back(entry->second.y);
    }
    // Without this check the loop below would pass on an empty list.
    ASSERT_FALSE(ys.empty());
    for (float y : ys) EXPECT_FLOAT_EQ(y, ys.front());
}

}  // namespace
