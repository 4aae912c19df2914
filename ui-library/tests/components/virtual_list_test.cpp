/*
 * Checks which items a virtual list keeps bound to pooled rows, where it places them and how it
 * reacts to scrolling, changed counts and bad settings. The first half uses one fixed height, so
 * the expected numbers follow from index times height. The second half measures rows: heights
 * start as estimates, are replaced as rows are bound and laid out, and can move the scroll offset
 * so that visible rows stay still. Most steps take effect only in the next frame(), which is why
 * tests change something, run a frame and then look.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "virtual_list_fixture.hpp"

namespace {

using ui2::MeasureResult;

TEST_F(VirtualListFixture, FixedRowsCoverTheViewAndFollowTheScroll) {
    ui2::VirtualListConfig c = fixed(1000, 20.0f);
    c.overscan = 2;
    make(c);
    frame();
    EXPECT_EQ(list->first_index(), 0);
    EXPECT_EQ(list->last_index(), 12);  // 10 visible + the one cut at the bottom + 2 overscan
    EXPECT_EQ(list->first_visible(), 0);
    EXPECT_EQ(list->last_visible(), 9) << "item 10 starts at the viewport's bottom edge";
    EXPECT_EQ(active_rows(), 13);
    EXPECT_FLOAT_EQ(ctx.trait<ui2::ScrollTrait>(container).content_size.y, 20000.0f);
    EXPECT_FLOAT_EQ(row_of(3).computed_position.x, 10.0f);
    EXPECT_FLOAT_EQ(screen_top(3), 60.0f);
    EXPECT_FLOAT_EQ(row_of(3).computed_size.x, 300.0f);
    EXPECT_FLOAT_EQ(row_of(3).computed_size.y, 20.0f);
    // Rows must lie above their container in depth order.
    EXPECT_GT(row_of(3).computed_z, ctx.find_element(container)->computed_z);

    // Rows that stay in the window keep their element and are not bound again.
    const ui2::ElementId kept = list->element_for_index(5);
    binds.clear();
    scroll_to(50.0f);
    frame();
    // Visible items 2 to 12 widened by an overscan of 2 give 0 to 14. Before the scroll the window
    // ended at 12, so only 13 and 14 are bound.
    EXPECT_EQ(list->first_index(), 0);
    EXPECT_EQ(list->last_index(), 14);
    EXPECT_EQ(list->first_visible(), 2);
    EXPECT_EQ(list->last_visible(), 12) << "50..250 shows items 2 to 12";
    EXPECT_EQ(list->element_for_index(5), kept);
    EXPECT_EQ(binds, (std::vector<int>{13, 14}));
    EXPECT_FLOAT_EQ(screen_top(5), 50.0f);
    EXPECT_EQ(list->index_for_element(kept), 5);
    EXPECT_EQ(list->index_for_element(0), -1);

    // A far jump rebinds every row; the pool does not grow.
    const size_t pool = list->pool().size();
    scroll_to(10000.0f);
    frame();
    // 10000 / 20 = 500, less 2 overscan. The window ends at 10200 / 20 + 2 = 512, which makes 15
    // rows, as many as the pool already has from the scroll before.
    EXPECT_EQ(list->first_index(), 498);
    EXPECT_EQ(list->pool().size(), pool);
    EXPECT_FLOAT_EQ(screen_top(500), 0.0f);
    EXPECT_EQ(active_rows(), list->last_index() - list->first_index() + 1);
}

TEST_F(VirtualListFixture, QuietFramesDoNothing) {
    make(fixed(100, 20.0f));
    frame();
    binds.clear();
    const uint64_t layouts = list->row_layouts();
    const ui2::ElementId row = list->element_for_index(2);
    const glm::vec2 at = ctx.find_element(row)->computed_position;
    list->update(0.016f);  // no layout pass between: warned once, no work
    ctx.update_layout();
    list->update(0.016f);
    EXPECT_TRUE(binds.empty());
    EXPECT_EQ(list->row_layouts(), layouts);
    EXPECT_EQ(ctx.find_element(row)->computed_position, at);
    // A second call without a layout pass; the count of 1 shows that the warning is not repeated.
    list->update(0.016f);
    EXPECT_EQ(log.count(2, "VirtualList::update() called without update_layout() since last update"), 1u);
}

TEST_F(VirtualListFixture, IndexAtOffsetAndContentHeight) {
    ui2::VirtualListConfig c = fixed(10, 20.0f);
    c.spacing = 5.0f;
    make(c);
    EXPECT_FLOAT_EQ(list->content_height(), 10 * 20.0f + 9 * 5.0f);
    struct Case {
        float y;
        int index;
    };
    // Items start every 25 units (20 height + 5 spacing), and the gap belongs to the item above
    // it: 24.9 is still item 0 and 25 is item 1. 240 / 25 = 9.6 gives item 9. Offsets outside the
    // content clamp to the first or last item.
    for (const Case& k : {Case{-3.0f, 0}, Case{0.0f, 0}, Case{24.9f, 0}, Case{25.0f, 1}, Case{240.0f, 9},
                          Case{5000.0f, 9}}) {
        EXPECT_EQ(list->index_at_offset(k.y), k.index) << "y=" << k.y;
    }
    EXPECT_FLOAT_EQ(list->item_offset(3), 75.0f);
    EXPECT_FLOAT_EQ(list->item_offset(-1), 0.0f);
}

TEST_F(VirtualListFixture, EmptyListShowsNothing) {
    ui2::VirtualListConfig c = fixed(5, 20.0f);
    make(c);
    frame();
    EXPECT_EQ(active_rows(), 5);
    list->set_item_count(0);
    frame();
    EXPECT_EQ(list->first_index(), 0);
    // An empty window runs from 0 to -1, so a loop from first to last index does nothing.
    EXPECT_EQ(list->last_index(), -1);
    EXPECT_EQ(list->last_visible(), -1);
    EXPECT_EQ(active_rows(), 0);
    EXPECT_FLOAT_EQ(list->content_height(), 0.0f);
    // Even with no items the answer is 0, so callers have to check the count before they use it as
    // an item.
    EXPECT_EQ(list->index_at_offset(10.0f), 0);
}

TEST_F(VirtualListFixture, BadConfigurationsAreLoggedAndSurvived) {
    ui2::VirtualListConfig c = fixed(5, 20.0f);
    c.spacing = -4.0f;
    c.column_spacing = -1.0f;
    make(c);
    EXPECT_TRUE(log.has(2, "VirtualList: negative spacing -4 clamped to 0 (negative row gaps are not supported)"));
    EXPECT_TRUE(log.has(2, "VirtualList: negative column_spacing -1 clamped to 0"));
    // config() returns the corrected value, not the one passed in.
    EXPECT_FLOAT_EQ(list->config().spacing, 0.0f);

    ui2::VirtualList missing(ctx, 9999, fixed(5, 20.0f));
    EXPECT_TRUE(log.has(3, "VirtualList container 9999 must exist"));
    missing.set_item_count(8);
    // Without a container the list ignores the new count and keeps the 5 it was made with.
    EXPECT_EQ(missing.item_count(), 5);

    ui2::Element laid;
    laid.name = "stacked";
    // The list sets row positions itself, so it refuses a container whose own layout would place
    // them too.
    laid.trait_bits |= ui2::ElementFlag::LayoutContainer;
    const ui2::ElementId stacked = ctx.create(std::move(laid), 0);
    ctx.update_layout();
    ui2::VirtualList refused(ctx, stacked, fixed(5, 20.0f));
    EXPECT_TRUE(log.has(3, "VirtualList container 'stacked' must not have layout enabled \xE2\x80\x94 VirtualList "
                           "manages positions"));
    refused.update(0.016f);
    EXPECT_TRUE(refused.pool().empty());

    list->scroll_to_index(7, ui2::ScrollAlign::Nearest);
    EXPECT_TRUE(log.has(2, "VirtualList::scroll_to_index: index 7 out of range [0, 5)"));
}

TEST_F(VirtualListFixture, ContainerDestroyedLeavesTheListDormant) {
    make(fixed(50, 20.0f));
    frame();
    ctx.destroy(container);
    ctx.update_layout();
    // This update notices that the container is gone and marks the list as not initialised; the
    // next one has to return without work.
    list->update(0.016f);
    EXPECT_FALSE(list->initialised());
    list->update(0.016f);
    list.reset();  // destroys no element of the gone container
}

TEST_F(VirtualListFixture, ScrollToIndexAlignments) {
    make(fixed(100, 20.0f));
    frame();
    struct Case {
        float from;
        int index;
        ui2::ScrollAlign align;
        float to;
    };
    // Content is 100 * 20 = 2000 and the view 200, so the largest offset is 1800. Item 20 spans
    // 400 to 420: Nearest from above gives 420 - 200 = 220, and Center gives 410 - 100 = 310.
    const Case cases[] = {
        {0.0f, 5, ui2::ScrollAlign::Nearest, 0.0f},             // already visible
        {0.0f, 20, ui2::ScrollAlign::Nearest, 220.0f},          // bottom edge meets the view's bottom
        {300.0f, 5, ui2::ScrollAlign::Nearest, 100.0f},         // above: its top at the view's top
        {0.0f, 20, ui2::ScrollAlign::Start, 400.0f},
        {0.0f, 20, ui2::ScrollAlign::Center, 310.0f},
        {0.0f, 20, static_cast<ui2::ScrollAlign>(3), 0.0f},     // unknown alignment
        {0.0f, 99, ui2::ScrollAlign::Start, 1800.0f},           // clamped to the maximum
        {400.3f, 20, ui2::ScrollAlign::Start, 400.3f},          // within half a pixel
    };
    for (const Case& k : cases) {
        scroll_to(k.from);
        frame();
        list->scroll_to_index(k.index, k.align);
        // The offset changes inside the call, before any frame.
        EXPECT_FLOAT_EQ(scroll_y(), k.to) << "index " << k.index << " align " << static_cast<int>(k.align);
        frame();
        // The unknown alignment leaves the offset at 0, where item 20 lies outside the window and
        // has no row.
        if (k.align != static_cast<ui2::ScrollAlign>(3)) {
            EXPECT_NE(list->element_for_index(k.index), 0u);
        }
    }
}

// Vertical rows holding one child whose height comes from the item.
class VariableListTest : public VirtualListFixture {
protected:
    // Sets up measured rows in three steps: the create function gives a row one cell, the bind
    // function copies heights[i] to that cell, and the measure function reports the height that
    // layout then gave the row. A test changes an item's height by writing heights[i] and
    // rebinding it.
    ui2::VirtualList& make_variable(int n, float estimate, bool anchor = true) {
        ui2::VirtualListConfig c = fixed(n, estimate);
        c.height_mode = ui2::ItemHeights::Measured;
        c.row_direction = ui2::RowCells::Stacked;
        c.anchor_scroll = anchor ? 1 : 0;
        c.overscan = 2;
        make(c);
        heights.assign(static_cast<size_t>(n), estimate);
        list->set_create_func([](ui2::UIContext& ctx, uint32_t row) {
            ui2::Element cell;
            cell.name = "cell";
            cell.width = ui2::Size::fill();
            cell.height = ui2::Size::fixed(10.0f);
            ctx.create(std::move(cell), row);
        });
        // Replaces the bind function set by make(), so it has to record the binding too. It relies
        // on the create function having added child 0.
        list->set_bind_func([this](int i, ui2::Element& row) {
            binds.push_back(i);
            ui2::Element* cell = ctx.element_at(row.children.at(0));
            cell->height = ui2::Size::fixed(heights[static_cast<size_t>(i)]);
        });
        list->set_measure_func([this](int i, ui2::Element& row, float) {
            ++measured;
            // not_ready wins over answer; with neither set, the row's real laid-out height is
            // returned.
            if (not_ready) return MeasureResult{ui2::MeasureStatus::NotReady, 0.0f};
            if (answer) return MeasureResult{ui2::MeasureStatus::Ready, *answer};
            (void)i;
            return MeasureResult{ui2::MeasureStatus::Ready, row.computed_size.y};
        });
        return *list;
    }

    // Tops of consecutive bound rows never overlap and leave no gap.
    void expect_rows_stack() {
        // With one row or an empty window there is no pair to compare, and the check passes.
        for (int i = list->first_index(); i < list->last_index(); ++i) {
            const ui2::Element& a = row_of(i);
            const ui2::Element& b = row_of(i + 1);
            EXPECT_NEAR(a.computed_position.y + a.computed_size.y, b.computed_position.y, 0.5f) << "rows " << i;
        }
    }

    std::vector<float> heights;
    int measured = 0;
    bool not_ready = false;
    std::optional<float> answer;
};

TEST_F(VariableListTest, MeasuredHeightsReplaceEstimates) {
    make_variable(100, 20.0f);
    for (int i = 0; i < 100; ++i) heights[static_cast<size_t>(i)] = i % 2 ? 30.0f : 15.0f;
    frame();
    // One frame is enough to bind, lay out and measure the rows in the window.
    EXPECT_TRUE(list->is_item_measured(0));
    EXPECT_FLOAT_EQ(list->item_height(1), 30.0f);
    // Items 0 and 1 measure 15 and 30, so item 2 starts at 45 instead of the estimated 40.
    EXPECT_FLOAT_EQ(list->item_offset(2), 45.0f);
    // Item 90 was never in the window, so it keeps its estimate of 20.
    EXPECT_FALSE(list->is_item_measured(90));
    EXPECT_FLOAT_EQ(list->item_height(90), 20.0f);
    expect_rows_stack();
    EXPECT_FALSE(list->has_pending_measurements());
    EXPECT_NEAR(ctx.trait<ui2::ScrollTrait>(container).content_size.y, list->content_height(), 0.01f);

    // Nothing changes: no more measuring.
    const int before = measured;
    frame();
    frame();
    EXPECT_EQ(measured, before);
}

TEST_F(VariableListTest, FirstMeasurementAgainstItsOwnEstimateRepublishesRows) {
    make_variable(100, 20.0f);
    list->set_initial_heights([](int) { return 50.0f; });
    // Rows measure 20, the configured estimate, while each item carried 50.
    for (int i = 0; i < 4 && (i == 0 || list->measuring()); ++i) frame();
    EXPECT_FALSE(list->has_pending_measurements());
    // Three measured items of 20 give 60. Comparing the result with the configured 20 instead of
    // the item's own 50 would show no change and leave the offset at 150.
    EXPECT_FLOAT_EQ(list->item_offset(3), 60.0f);
    expect_rows_stack();
    int measured_items = 0;
    for (int i = 0; i < 100; ++i) measured_items += list->is_item_measured(i) ? 1 : 0;
    // Ten rows of 20 are the least that fill a view of 200.
    EXPECT_GE(measured_items, 10);
    // Measured items count 20 and the others keep 50. With 13 measured, that is 260 + 4350 = 4610.
    EXPECT_NEAR(list->content_height(), 20.0f * measured_items + 50.0f * (100 - measured_items), 0.5f);
    EXPECT_NEAR(ctx.trait<ui2::ScrollTrait>(container).content_size.y, list->content_height(), 0.5f);
}

TEST_F(VariableListTest, GrowthAboveTheFirstVisibleRowKeepsTheViewSteady) {
    make_variable(200, 20.0f);
    frame();
    scroll_to(410.0f);
    frame();
    frame();
    const int first = list->first_visible();
    ASSERT_EQ(first, 20);
    EXPECT_EQ(list->last_visible(), 30) << "410..610 shows items 20 to 30";
    // Item 20 starts at 400 and the offset is 410, so its top is 10 above the view's top.
    const float top = screen_top(first);
    // Item 19 sits in the overscan above the first visible row.
    heights[19] = 50.0f;
    // Writing heights[19] alone changes nothing on screen; the rebind runs the bind function,
    // which passes it on to the cell.
    list->rebind(19);
    frame();
    frame();
    EXPECT_FLOAT_EQ(list->item_height(19), 50.0f);
    // Item 19 grew by 30, so item 20 now starts at 430. Moving the offset from 410 to 440 keeps
    // its top at -10.
    EXPECT_NEAR(scroll_y(), 440.0f, 0.5f);
    EXPECT_NEAR(screen_top(first), top, 0.5f);

    // Below the first visible row: the scroll offset stays.
    heights[25] = 60.0f;
    list->rebind(25);
    frame();
    frame();
    EXPECT_NEAR(scroll_y(), 440.0f, 0.5f);
    EXPECT_NEAR(screen_top(first), top, 0.5f);
    expect_rows_stack();
}

TEST_F(VariableListTest, GrowthAboveWithoutAnchoringMovesRowsDown) {
    make_variable(200, 20.0f, false);
    frame();
    scroll_to(400.0f);
    frame();
    const float top = screen_top(25);
    heights[20] = 50.0f;
    list->rebind(20);
    frame();
    EXPECT_NEAR(scroll_y(), 400.0f, 0.5f);
    // Item 25 starts at 500, 100 below the view's top. Item 20 grows by 30 and the offset stays at
    // 400, so item 25 moves to 130.
    EXPECT_NEAR(screen_top(25), top + 30.0f, 0.5f);
}

TEST_F(VariableListTest, NotReadyRowsTimeOutAtTheirEstimate) {
    make_variable(30, 20.0f);
    not_ready = true;
    // Five frames of half a second add up to 2.5 s, past the 2 s limit.
    for (int i = 0; i < 5; ++i) frame(0.5f);
    EXPECT_FALSE(list->has_pending_measurements());
    EXPECT_EQ(log.count(2, "not ready after 2s; fixing at estimate 20"), static_cast<size_t>(active_rows()));
    EXPECT_TRUE(log.has(2, "VirtualList: block 0 not ready after 2s; fixing at estimate 20"));
    // Giving up ends the waiting but does not count as a measurement.
    EXPECT_FALSE(list->is_item_measured(0));
    const int before = measured;
    frame(0.5f);
    // Rows that timed out are not asked again in later frames.
    EXPECT_EQ(measured, before);
}

TEST_F(VariableListTest, InvalidHeightsAreRejected) {
    make_variable(30, 20.0f);
    answer = std::numeric_limits<float>::quiet_NaN();
    frame();
    EXPECT_TRUE(log.has(2, "VirtualList: measure_func returned invalid height nan for block 0; keeping estimate"));
    EXPECT_FALSE(list->is_item_measured(0));
    // A rejected height still ends the measurement, so the list does not keep asking for it.
    EXPECT_FALSE(list->has_pending_measurements());

    list->update_item_height(3, -2.0f);
    EXPECT_TRUE(log.has(2, "VirtualList::update_item_height: invalid height -2 for index 3 rejected"));
    // A height set directly counts as measured, which is why the estimates set below do not
    // replace it.
    list->update_item_height(3, 44.0f);
    EXPECT_FLOAT_EQ(list->item_height(3), 44.0f);

    list->set_initial_heights([](int i) {
        if (i == 5) return 0.0f;
        if (i == 6) return -1.0f;
        // NaN fails every ordered comparison, so testing for values of 0 or less would not catch
        // it; it needs a finiteness test.
        if (i == 7) return std::numeric_limits<float>::quiet_NaN();
        return 33.0f;
    });
    EXPECT_TRUE(log.has(2, "VirtualList::set_initial_heights: non-finite/non-positive estimate 0 for index 5 ignored"));
    EXPECT_TRUE(log.has(2, "VirtualList::set_initial_heights: non-finite/non-positive estimate -1 for index 6 ignored"));
    EXPECT_EQ(log.count(2, "VirtualList::set_initial_heights"), 3u);
    // A rejected estimate leaves the item at its old 20 and does not stop the later items from
    // getting theirs.
    EXPECT_FLOAT_EQ(list->item_height(5), 20.0f);
    EXPECT_FLOAT_EQ(list->item_height(8), 33.0f);
    EXPECT_FLOAT_EQ(list->item_height(3), 44.0f);  // measured items keep their height
}

TEST_F(VariableListTest, RebindBudgetStopsAtEight) {
    make_variable(30, 20.0f);
    // Keeps item 2 from measuring Ready, which would end the count of forced rebinds.
    not_ready = true;
    frame();
    // The first 8 calls use up the budget; the other 4 are ignored and log a single warning
    // between them.
    for (int i = 0; i < 12; ++i) list->force_rebind(2);
    EXPECT_EQ(log.count(2, "VirtualList: force_rebind budget (8) exhausted for block 2; ignoring further rebinds "
                           "until it measures Ready"),
              1u);
    binds.clear();
    frame();
    // The accepted requests merge into one binding in the next frame.
    EXPECT_EQ(std::count(binds.begin(), binds.end(), 2), 1);
    list->rebind(2);  // forgets the count
    binds.clear();
    frame();
    EXPECT_EQ(std::count(binds.begin(), binds.end(), 2), 1);
    // One index on each side of the valid range 0 to 29; the calls only have to return.
    list->force_rebind(-1);
    list->force_rebind(30);
}

TEST_F(VariableListTest, ResetAndWidthChangeMeasureAgainWithoutJumps) {
    make_variable(100, 20.0f);
    for (float& h : heights) h = 25.0f;
    frame();
    const float offset = list->item_offset(4);
    const int before = measured;
    list->reset_heights();
    // Four items of 25 put item 4 at 100. Falling back to the configured 20 would move it to 80
    // and make the view jump.
    EXPECT_FLOAT_EQ(list->item_offset(4), offset);  // old heights stay as estimates
    EXPECT_FALSE(list->is_item_measured(4));
    frame();
    // Each row in the window is measured once more, and no item outside it.
    EXPECT_EQ(measured - before, active_rows());
    EXPECT_TRUE(list->is_item_measured(4));

    // Direct updates above the first visible row go through the anchor too.
    // A width change re-measures; the first pass (last width 0) did not.
    const int again = measured;
    ctx.find_element(container)->width = ui2::Size::fixed(250.0f);
    // The width was written straight into the element, so the context has to be told that layout
    // is due.
    ctx.mark_dirty(container, ui2::Dirty::Layout);
    frame();
    EXPECT_EQ(measured - again, active_rows());
    EXPECT_FLOAT_EQ(row_of(0).computed_size.x, 250.0f);
}

}  // namespace
