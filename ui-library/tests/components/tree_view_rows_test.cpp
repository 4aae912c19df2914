/*
 * Checks what a tree view puts on its row elements (indent, traits, click handlers, the twisty
 * cell) and which rows it binds again after a change. Templates, builders and binders are set
 * after make() and before frame(), because rows are bound during a frame. Row elements are pooled
 * and reused for other nodes, so two tests change roots, call refresh() and then look at the same
 * element id. Clicks are simulated by calling the stored callbacks directly.
 */
#include <gtest/gtest.h>

#include "tree_view_fixture.hpp"

namespace {

using tree_test::TreeViewFixture;

class TreeRowsTest : public TreeViewFixture {
protected:
    // Rows clicked through their button, as the pointer would.
    void click(ui2::ElementId row) {
        ui2::ButtonTrait* b = ctx.try_trait<ui2::ButtonTrait>(row);
        ASSERT_NE(b, nullptr);
        ASSERT_TRUE(b->on_click);
        b->on_click();
    }
};

TEST_F(TreeRowsTest, BuilderPaddingAddsToTheIndent) {
    make();
    tree->set_row_template(two_cells);
    tree->set_row_builder([](const ui2::FlatNode&) {
        ui2::ElementBuilder b;
        b.padding(glm::vec4{4.0f, 0.0f, 0.0f, 0.0f});
        return b;
    });
    tree->expand(1);
    tree->expand(2);
    frame();
    // Each level indents by 16: node 4 at depth 2 gets 4 + 2 * 16 = 36, while root 1 keeps just
    // the builder's 4.
    EXPECT_FLOAT_EQ(ctx.find_element(row_of(4))->padding.x, 36.0f);
    EXPECT_FLOAT_EQ(ctx.find_element(row_of(1))->padding.x, 4.0f);
    // The label cell starts after the indent and the twisty.
    const ui2::Element& row = *ctx.find_element(row_of(4));
    // Child 0 is the twisty, 16 wide, so child 1 starts at 36 + 16 = 52 from the row's left edge.
    const ui2::Element* text = ctx.element_at(row.children[1]);
    EXPECT_FLOAT_EQ(text->computed_position.x - row.computed_position.x, 36.0f + 16.0f);
}

TEST_F(TreeRowsTest, RecycledRowsKeepNothingOfTheirPreviousNode) {
    // Node 1 gets a tooltip, a label and a button; node 6 a plain description.
    make();
    tree->set_row_template(two_cells);
    int clicks_on_1 = 0;
    tree->set_row_builder([&](const ui2::FlatNode& n) {
        ui2::ElementBuilder b;
        // Node 6 gets an empty builder, so a trait found on its row later can only be left over
        // from node 1.
        if (n.id == 1) b.tooltip("first").text("alpha").button([&] { ++clicks_on_1; });
        return b;
    });
    frame();
    const ui2::ElementId row = row_of(1);
    ASSERT_TRUE(ctx.has_trait<ui2::TooltipTrait>(row));
    // Rebind the same pool row to node 6.
    roots = {6};
    tree->refresh();
    frame();
    // Guards the checks below: on a different element they would pass without any cleanup having
    // taken place.
    ASSERT_EQ(row_of(6), row);
    EXPECT_FALSE(ctx.has_trait<ui2::TooltipTrait>(row));
    EXPECT_FALSE(ctx.has_trait<ui2::LabelTrait>(row));
    EXPECT_FALSE(ctx.has_trait<ui2::ButtonTrait>(row));
    EXPECT_EQ(clicks_on_1, 0);
}

TEST_F(TreeRowsTest, ClickSelectsTheCurrentNodeOnceWithoutNestedWrappers) {
    // The template gives every row a button; the builder gives none.
    make();
    int own_clicks = 0;
    tree->set_row_template([&](ui2::UIContext& c, unsigned row) {
        two_cells(c, row);
        ui2::ButtonTrait b;
        b.on_click = [&] { ++own_clicks; };
        c.set_trait<ui2::ButtonTrait>(row, std::move(b));
    });
    tree->set_row_builder([](const ui2::FlatNode&) { return ui2::ElementBuilder{}; });
    frame();
    const ui2::ElementId row = row_of(1);
    // Each rebind installs the selecting click handler again. If it wrapped the handler from the
    // bind before, one click would select several times.
    for (int rebind = 0; rebind < 5; ++rebind) {
        tree->list()->rebind_all();
        frame();
    }
    // Now the row shows node 6.
    roots = {6, 1};
    tree->refresh();
    frame();
    // The element that showed node 1 now shows node 6, so a handler still holding the old id would
    // select 1.
    ASSERT_EQ(row_of(6), row);
    // Reset just before the click, so the count covers that click alone.
    selection_changes = 0;
    click(row);
    EXPECT_EQ(selection_changes, 1);
    EXPECT_EQ(last_selection, (std::unordered_set<int>{6}));
    EXPECT_EQ(own_clicks, 1);
}

TEST_F(TreeRowsTest, ClickWrapsTheDescriptionsOwnCallback) {
    make();
    tree->set_row_template(two_cells);
    std::vector<int> clicked;
    tree->set_row_builder([&](const ui2::FlatNode& n) {
        ui2::ElementBuilder b;
        // The id is copied into the callback, so the click does not depend on n outliving the
        // builder call.
        b.button([&clicked, id = n.id] { clicked.push_back(id); });
        return b;
    });
    frame();
    click(row_of(6));
    // One click does both jobs: it selects the node and runs the callback from the description.
    EXPECT_EQ(single_selected(), 6);
    EXPECT_EQ(clicked, (std::vector<int>{6}));
    // A button alone would suggest a focusable element, but the rows stay out of focus handling.
    EXPECT_FALSE(ctx.find_element(row_of(6))->trait_bits & ui2::ElementFlag::Focusable);
}

TEST_F(TreeRowsTest, TwistyTogglesNodesWithChildrenOnly) {
    kids[6].push_back(8);
    make();
    tree->set_row_template(two_cells);
    frame();
    const unsigned twisty = tree->twisty_cell_of(row_of(1));
    ASSERT_NE(twisty, 0u);
    // The cell takes the pointer only while its node has children; for the leaf below it is off.
    EXPECT_TRUE(ctx.find_element(twisty)->interactable);
    ctx.trait<ui2::PointerTrait>(twisty).on_click();
    EXPECT_TRUE(tree->is_expanded(1));
    // Node 3 has no row until a frame has bound the rows that the expansion revealed.
    frame();
    const unsigned leaf = tree->twisty_cell_of(row_of(3));
    EXPECT_FALSE(ctx.find_element(leaf)->interactable);
    // The leaf's cell still has a callback, and calling it directly must change nothing: the event
    // list keeps its single entry.
    ctx.trait<ui2::PointerTrait>(leaf).on_click();
    EXPECT_EQ(events, (std::vector<std::string>{"expand 1"}));

    // With on_toggle set the application decides.
    ui2::TreeViewCallbacks cb = recording();
    std::vector<int> toggled;
    cb.on_toggle = [&](int id) { toggled.push_back(id); };
    make(default_config(), std::move(cb));
    tree->set_row_template(two_cells);
    frame();
    ctx.trait<ui2::PointerTrait>(tree->twisty_cell_of(row_of(6))).on_click();
    EXPECT_EQ(toggled, (std::vector<int>{6}));
    // The view only reports the click. Node 6 stays collapsed until the application expands it.
    EXPECT_FALSE(tree->is_expanded(6));
}

TEST_F(TreeRowsTest, MissingTwistyCellIsReportedPerRow) {
    ui2::TreeViewConfig c = default_config();
    // two_cells gives cells 0 and 1, so index 2 does not exist in any row.
    c.twisty_cell = 2;
    make(c);
    tree->set_row_template(two_cells);
    frame();
    EXPECT_EQ(log.count(2, "TreeView: the row template has no cell 2 for the twisty"),
              static_cast<size_t>(tree->pool_row_count()));
    // The missing cell costs a row its twisty, not its binding.
    EXPECT_NE(row_of(1), 0u);
}

TEST_F(TreeRowsTest, SelectionChangesRebindOnlyTheirRows) {
    for (int i = 100; i < 104; ++i) roots.push_back(i);
    make();
    int binds = 0;
    tree->set_row_binder([&](const ui2::FlatNode&, unsigned) { ++binds; });
    frame();
    tree->select(6);
    // Cleared after select() and before frame(), so only bindings made by the frame are counted.
    // With nothing selected before, only row 6 changes its look.
    binds = 0;
    frame();
    EXPECT_EQ(binds, 1);
    tree->select(100);
    binds = 0;
    frame();
    EXPECT_EQ(binds, 2);  // 6 and 100

    // A hidden node: the set changes, no row is rebound.
    tree->select(4);
    binds = 0;
    frame();
    EXPECT_EQ(binds, 1);  // only 100 loses its look
    EXPECT_EQ(single_selected(), 4);
}

TEST_F(TreeRowsTest, PendingScrollToAGoneNodeIsDropped) {
    make();
    frame();
    tree->reveal_and_select(7);  // collapsed under 6: no row
    frame();
    EXPECT_FLOAT_EQ(ctx.trait<ui2::ScrollTrait>(container).offset.y, 0.0f);
    // The selection holds although node 6 stays collapsed and 7 has no row to scroll to.
    EXPECT_EQ(single_selected(), 7);
}

// While its context lives, the view takes its key handler off the container
// when it goes; after the context, it touches no element (the sanitizers
// see any touch).
TEST_F(TreeRowsTest, DestroyedAfterItsContextTouchesNoElement) {
    auto other = std::make_unique<ui2::UIContext>();
    ui2::install_layout_pass(*other);
    const ui2::ElementId box = other->create("box", 0);
    auto view = std::make_unique<ui2::TreeView>(*other, box, source(), default_config(), ui2::TreeViewCallbacks{});
    ASSERT_TRUE(other->has_trait<ui2::KeyHandlerTrait>(box));
    // The context is still alive here, so the view has to remove its key handler itself.
    view.reset();
    EXPECT_FALSE(other->has_trait<ui2::KeyHandlerTrait>(box));

    view = std::make_unique<ui2::TreeView>(*other, box, source(), default_config(), ui2::TreeViewCallbacks{});
    // The order matters: the context goes first, so the view is destroyed with no element left to
    // clean up.
    other.reset();
    view.reset();
}

}  // namespace
