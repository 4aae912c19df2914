/*
 * Checks the arithmetic that turns natural widths or weights into column widths, then how fitting
 * applies it to a table whose width or borders change, and last how a fixed width reaches the
 * labels inside a cell. The fixture runs no layout pass: tests write computed sizes by hand and
 * call the fit, which returns whether it changed anything. The layout and the fractions carry
 * state from one call to the next, so the order of steps within a test matters.
 */
#include "ui2/md/table_fit.hpp"

#include <gtest/gtest.h>

#include <vector>

#include "ui2/containers/split_pane.hpp"
#include "ui2/core/context.hpp"
#include "ui2/core/traits.hpp"

namespace {

using V = std::vector<float>;

void expect_near(const V& got, const V& want, const char* what) {
    // ASSERT leaves only this helper, not the calling test, but that is enough to keep the loop
    // from indexing past the end of want.
    ASSERT_EQ(got.size(), want.size()) << what;
    for (size_t i = 0; i < got.size(); ++i) EXPECT_NEAR(got[i], want[i], 0.05f) << what << " column " << i;
}

TEST(TableColumnWidths, ShrinkAndDistribute) {
    struct Case {
        const char* what;
        bool by_weight;
        V input, minimums;
        float available;
        V want;
    };
    // Shrinking 100 and 300 to 200: the floors take 96, and the remaining 104 is split by the
    // excesses 52 and 252, giving about 65.8 and 134.2. A column naturally below 48 uses its own
    // width as floor, so 40 stays and its neighbour gets 60. A missing minimum means the floor of
    // 48 alone. By weight, 0.1 of 300 would be 30, so that column is raised to 48 and the other
    // gets 252.
    const Case cases[] = {
        {"fits", false, {100, 200}, {}, 400, {100, 200}},
        {"proportional shrink", false, {100, 300}, {}, 200, {48 + 52 * 104.0f / 304, 48 + 252 * 104.0f / 304}},
        {"narrow column keeps its natural width", false, {40, 300}, {}, 100, {40, 60}},
        {"minimum above the floor", false, {100, 300}, {90}, 200, {90 + 10 * 62.0f / 262, 48 + 252 * 62.0f / 262}},
        {"never below the bounds", false, {100, 100}, {}, 50, {48, 48}},
        {"small fraction takes the floor", true, {0.1f, 0.9f}, {}, 300, {48, 252}},
        {"non-positive weights are equal", true, {0, -1, 0}, {}, 300, {100, 100, 100}},
        {"even split", true, {1, 1}, {}, 200, {100, 100}},
    };
    for (const Case& c : cases) {
        const V got = c.by_weight ? ui2::md::distribute_by_weights(c.input, c.minimums, c.available, 48)
                                  : ui2::md::shrink_to_fit_widths(c.input, c.minimums, c.available, 48);
        expect_near(got, c.want, c.what);
    }
}

class TableFitTest : public ::testing::Test {
protected:
    TableFitTest() {
        ui2::Element t;
        t.width = ui2::Size::fixed(400.0f);
        layout.table = ctx.create(std::move(t), 0);
        // Takes the place of a layout pass, since fitting reads the table's computed width.
        ctx.find_element(layout.table)->computed_size = {400.0f, 100.0f};
        ui2::SplitPaneConfig sc;
        sc.panes = {{100, 0, -1, false}, {100, 0, -1, true}};
        const ui2::SplitPaneResult header = ui2::split_pane(ctx, layout.table, sc);
        layout.header_row = header.container;
        layout.header_cells = header.panes;
        for (int r = 0; r < 2; ++r) {
            std::vector<uint32_t> row;
            // The second row is one cell short, so fitting has to cope with rows that have fewer
            // cells than the header.
            for (int c = 0; c < (r == 0 ? 2 : 1); ++c) row.push_back(ctx.create(ui2::Element{}, layout.table));
            layout.rows.push_back(row);
        }
        layout.natural_widths = {100, 300};
        // Leftover pinned sizes would be taken for a finished drag and turned into fractions by
        // the first fit.
        ctx.trait<ui2::SplitterTrait>(layout.header_row).size_overrides.clear();
    }
    float width_of(uint32_t id) { return ctx.find_element(id)->width.value; }
    void resize_table(float w) { ctx.find_element(layout.table)->computed_size.x = w; }

    ui2::UIContext ctx;
    ui2::md::TableLayout layout;
    V fractions;
};

TEST_F(TableFitTest, FitsOnceAndAgainOnlyWhenTheWidthChanges) {
    EXPECT_TRUE(ui2::md::fit_table_columns(ctx, layout, fractions));
    EXPECT_FLOAT_EQ(width_of(layout.header_cells[1]), 300.0f);
    EXPECT_FLOAT_EQ(width_of(layout.rows[0][1]), 300.0f);
    EXPECT_FLOAT_EQ(width_of(layout.rows[1][0]), 100.0f);
    EXPECT_FALSE(ui2::md::fit_table_columns(ctx, layout, fractions));
    resize_table(400.3f);
    // A change of 0.3 is too small to count, so the widths are left alone.
    EXPECT_FALSE(ui2::md::fit_table_columns(ctx, layout, fractions));
    resize_table(200.0f);
    EXPECT_TRUE(ui2::md::fit_table_columns(ctx, layout, fractions));
    EXPECT_NEAR(width_of(layout.rows[0][0]), 48 + 52 * 104.0f / 304, 0.05f);
    // Automatic fits leave the fractions empty; only a drag fills them.
    EXPECT_TRUE(fractions.empty());
}

TEST_F(TableFitTest, DraggedBordersBecomeFractions) {
    ui2::md::fit_table_columns(ctx, layout, fractions);
    ui2::SplitterTrait& split = ctx.trait<ui2::SplitterTrait>(layout.header_row);
    // During the drag the body follows the header; a zero-width cell is left alone.
    split.active_handle = 0;
    ctx.find_element(layout.header_cells[0])->computed_size.x = 160.0f;
    ctx.find_element(layout.header_cells[1])->computed_size.x = 0.0f;
    EXPECT_TRUE(ui2::md::fit_table_columns(ctx, layout, fractions));
    EXPECT_FLOAT_EQ(width_of(layout.rows[0][0]), 160.0f);
    EXPECT_FLOAT_EQ(width_of(layout.rows[0][1]), 300.0f);

    // Drag ends with pinned sizes: 160 / 240 become the proportions.
    split.active_handle = -1;
    // Only one cell is pinned; the other's share comes from its computed width, so 160 / (160 +
    // 240) = 0.4.
    split.size_overrides[layout.header_cells[0]] = 160.0f;
    ctx.find_element(layout.header_cells[1])->computed_size.x = 240.0f;
    EXPECT_TRUE(ui2::md::fit_table_columns(ctx, layout, fractions));
    expect_near(fractions, {0.4f, 0.6f}, "fractions");
    // The pins are cleared once they are fractions, so the next resize can scale both columns.
    EXPECT_TRUE(split.size_overrides.empty());
    resize_table(800.0f);
    EXPECT_TRUE(ui2::md::fit_table_columns(ctx, layout, fractions));
    // The natural 100 and 300 would fit into 800, but the dragged proportions take precedence: 0.4
    // x 800 = 320.
    EXPECT_NEAR(width_of(layout.rows[0][0]), 320.0f, 0.05f);
    EXPECT_NEAR(width_of(layout.rows[0][1]), 480.0f, 0.05f);
}

TEST(WrapWidth, ReachesWrappingFitLabelsOnly) {
    ui2::UIContext ctx;
    ui2::Element cell;
    cell.padding = {5.0f, 0.0f, 5.0f, 0.0f};
    const uint32_t root = ctx.create(std::move(cell), 0);
    ui2::Element flow;
    flow.wrap = true;
    const uint32_t wrapper = ctx.create(std::move(flow), root);
    auto label = [&](uint32_t parent, ui2::Size w, bool single_line) {
        ui2::Element e;
        e.width = w;
        const uint32_t id = ctx.create(std::move(e), parent);
        ui2::LabelTrait l;
        l.single_line = single_line ? 1 : 0;
        ctx.set_trait<ui2::LabelTrait>(id, std::move(l));
        return id;
    };
    const uint32_t fit = label(wrapper, ui2::Size::fit(), false);
    const uint32_t fixed = label(wrapper, ui2::Size::fixed(50.0f), false);
    const uint32_t single = label(wrapper, ui2::Size::fit(), true);
    const uint32_t outside = label(root, ui2::Size::fit(), false);  // its parent does not wrap

    EXPECT_TRUE(ui2::set_fixed_width(ctx, root, 120.0f));
    // The label gets the inner width: 120 less 5 of padding on each side. The other three keep a
    // max_width of 0 because each misses one condition: fit width, several lines or a wrapping
    // parent.
    EXPECT_FLOAT_EQ(ctx.trait<ui2::LabelTrait>(fit).max_width, 110.0f);
    EXPECT_FLOAT_EQ(ctx.trait<ui2::LabelTrait>(fixed).max_width, 0.0f);
    EXPECT_FLOAT_EQ(ctx.trait<ui2::LabelTrait>(single).max_width, 0.0f);
    EXPECT_FLOAT_EQ(ctx.trait<ui2::LabelTrait>(outside).max_width, 0.0f);
    EXPECT_FALSE(ui2::set_fixed_width(ctx, root, 120.4f));
    // This call takes the inner width directly, so 110.2 is compared with the 110 already set and
    // is too close to count.
    EXPECT_FALSE(ui2::propagate_wrap_width(ctx, root, 110.2f));
    EXPECT_TRUE(ui2::propagate_wrap_width(ctx, root, 90.0f));
    // An unknown element id gives false.
    EXPECT_FALSE(ui2::set_fixed_width(ctx, 9999, 10.0f));
}

}  // namespace
