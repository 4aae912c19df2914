/*
 * Builds Markdown tables and checks the path from cell contents to column widths: metrics come
 * from a cache or are measured and stored, are fitted to the available width, and end up as fixed
 * widths on the cells. The hooks feed this path and also receive its results, which the fixture
 * keeps in two vectors. Hooks are read during the build, so they are set before it. A registered
 * layout can later be fitted again, once the real width is known.
 */
#include <gtest/gtest.h>

#include <cfloat>
#include <string>
#include <utility>
#include <vector>

#include "md_build_fixture.hpp"
#include "ui2/md/table_fit.hpp"
#include "ui2/text/text_measure.hpp"

namespace {

using namespace ui2::md;
using ui2::ElementId;
using ui2::Size;

// Every byte is 7 pixels wide, whatever the font; remembers the fonts asked for.
class FixedWidthMeasure : public ui2::IUITextMeasure {
public:
    // Counts bytes, not characters, so expected widths are easy to work out for ASCII text: "abcd"
    // is 28 wide.
    std::pair<float, float> measure(const ui2::text::SizedFont& font, std::string_view text,
                                    ui2::text::TextWrap) override {
        fonts.push_back(font);
        return {7.0f * static_cast<float>(text.size()), 10.0f};
    }
    ui2::text::FontMetrics font_metrics(const ui2::text::SizedFont&) override { return {}; }
    // Adds no lines and returns a view of the caller's own vector, so the span is valid only as
    // long as that vector is.
    std::span<const ui2::text::MeasuredLine> wrap_lines(const ui2::text::SizedFont&, std::string_view,
                                                        ui2::text::TextWrap,
                                                        std::vector<ui2::text::MeasuredLine>& out) override {
        return out;
    }
    ui2::text::CaretStops layout(const ui2::text::SizedFont&, std::string_view, ui2::text::TextWrap) override {
        return {};
    }
    std::vector<ui2::text::SizedFont> fonts;
};

class TableBuildTest : public ui2_test::MdBuildFixture {
protected:
    // Header cell widths of the first table below the block.
    std::vector<float> header_widths(ElementId block) {
        // Descends from the block through the scroll frame and the grid to the header row, the
        // grid's first child. The values read are the requested widths, so no layout pass is
        // needed.
        const ElementId header = children(children(children(block)[0])[0])[0];
        std::vector<float> out;
        for (const ElementId cell : children(header)) out.push_back(el(cell).width.value);
        return out;
    }
    std::vector<TableLayout> registered;
    std::vector<std::pair<int, TableColumnMetrics>> stored;
    // Install before building, and build with block index 4, which the register hook checks.
    // Metrics are kept with the table's ordinal, so several tables in one block can be told apart.
    void keep_tables() {
        hooks.register_table_widths = [this](int block, TableLayout t) {
            EXPECT_EQ(block, 4);
            registered.push_back(std::move(t));
        };
        hooks.store_table_metrics = [this](int, int ordinal, TableColumnMetrics m) {
            stored.emplace_back(ordinal, std::move(m));
        };
    }
};

TEST_F(TableBuildTest, CachedMetricsAreDistributedOverTheAvailableWidth) {
    // Natural widths that fit are kept. Otherwise each column starts at the larger of 48 and its
    // minimum, and the remaining space is shared by how far each natural width exceeds that floor.
    // First case: floors 48 and 216 leave 136 of 400, the excesses are 252 and 284, so column 0
    // gets 48 + 252 x 136 / 536 = 111.94. When the floors alone exceed the width, they are used as
    // they are.
    const struct {
        float available;
        std::vector<float> preferred;
        std::vector<float> minimum;
        std::vector<float> widths;
    } cases[] = {
        {400.0f, {300.0f, 500.0f}, {16.0f, 216.0f}, {111.940f, 288.060f}},
        {720.0f, {300.0f, 400.0f}, {16.0f, 16.0f}, {300.0f, 400.0f}},  // fits: kept
        {100.0f, {300.0f, 500.0f}, {16.0f, 216.0f}, {48.0f, 216.0f}},  // floors: the frame scrolls
        {0.0f, {500.0f, 500.0f}, {16.0f, 16.0f}, {360.0f, 360.0f}},    // no width: 720
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.available);
        const TableColumnMetrics cached{c.preferred, c.minimum};
        // The hook hands out a pointer to this iteration's local, so it is set anew before each
        // build.
        hooks.cached_table_metrics = [&](int, int) { return &cached; };
        hooks.available_width = [&] { return c.available; };
        bool stored_any = false;
        hooks.store_table_metrics = [&](int, int, TableColumnMetrics) { stored_any = true; };
        const ElementId block = build("| a | b |\n|---|---|\n| 1 | 2 |");
        const std::vector<float> widths = header_widths(block);
        ASSERT_EQ(widths.size(), 2u);
        for (std::size_t i = 0; i < 2; ++i) EXPECT_NEAR(widths[i], c.widths[i], 0.01f) << i;
        EXPECT_FALSE(stored_any) << "cached metrics are not stored again";
    }
}

TEST_F(TableBuildTest, MeasuresWidestLinesAndImagesAndStoresThem) {
    FixedWidthMeasure measure;
    hooks.text_measure = &measure;
    hooks.image_size = [](const std::string& src) {
        return src == "s" ? std::pair<float, float>{200.0f, 100.0f} : std::pair<float, float>{0.0f, 0.0f};
    };
    keep_tables();
    build(only_block("| ab | c |\n|---|--:|\n| abcd<br>x | ![i](s) |\n| y | ![alt](unknown) |"), 4);
    ASSERT_EQ(stored.size(), 1u);
    // Each width includes 16 of horizontal cell padding: 4 bytes x 7 + 16 = 44, and 200 + 16 =
    // 216. Text can wrap, so its minimum is the padding alone, while the picture needs its full
    // width as minimum too.
    EXPECT_EQ(stored[0].first, 0);
    // Column 0: "abcd" is the widest line; column 1: the picture.
    EXPECT_EQ(stored[0].second, (TableColumnMetrics{{44.0f, 216.0f}, {16.0f, 216.0f}}));
    ASSERT_EQ(registered.size(), 1u);
    EXPECT_EQ(registered[0].natural_widths, stored[0].second.preferred);
    EXPECT_EQ(registered[0].min_widths, stored[0].second.minimum);

    // A cache of the wrong shape is measured again.
    const TableColumnMetrics wrong{{1.0f}, {1.0f}};
    hooks.cached_table_metrics = [&](int, int) { return &wrong; };
    build(only_block("| ab | c |\n|---|--:|\n| abcd<br>x | ![i](s) |"), 4);
    // The cached entry has one column and the table has two, so it is ignored and the fresh result
    // is stored a second time.
    EXPECT_EQ(stored.size(), 2u);
}

TEST_F(TableBuildTest, WithoutATextMeasureTextIsZeroWideAndSaidOncePerBlock) {
    keep_tables();
    build(only_block("> | a | b |\n> |---|---|\n> | 1 | 2 |\n>\n> | c |\n> |---|"), 4);
    // Two tables are built in this block, yet the message appears once.
    EXPECT_EQ(log.count_containing("md table: no text_measure -- text intrinsics are 0"), 1u);
    ASSERT_EQ(stored.size(), 2u);
    EXPECT_EQ(stored[0].first, 0);
    EXPECT_EQ(stored[1].first, 1) << "the second table of the block";
    EXPECT_EQ(stored[0].second.preferred, (std::vector<float>{16.0f, 16.0f}));
    build(only_block("| a |\n|---|"), 4);
    // The log keeps the first message, so a total of two means the second build reported again.
    EXPECT_EQ(log.count_containing("md table: no text_measure"), 2u);
}

TEST_F(TableBuildTest, GridOfRowsWithAlignedCellsAndResizableHeader) {
    keep_tables();
    hooks.available_width = [] { return 720.0f; };
    const Block block = only_block("| l | c | r |\n|:--|:-:|--:|\n| 1 | 2 | 3 |\n| 4 | 5 | 6 |");
    const ElementId id = build(block, 4);
    const ElementId frame = children(id)[0];
    EXPECT_EQ(ctx.trait<ui2::ScrollTrait>(frame).flags, 2);
    EXPECT_EQ(ctx.trait<ui2::ScrollTrait>(frame).track_color, theme.table_row_alt_background);
    const std::vector<ElementId> grid = children(children(frame)[0]);
    // header, rule, then a separator and a row per body row
    ASSERT_EQ(grid.size(), 6u);
    EXPECT_EQ(el(grid[0]).panel_color, theme.table_header_background);
    EXPECT_EQ(el(grid[1]).height, Size::fixed(1.0f));
    EXPECT_EQ(label(grid[2]).text, "\n");
    EXPECT_EQ(el(grid[3]).panel_color, theme.table_row_background);
    EXPECT_EQ(el(grid[5]).panel_color, theme.table_row_alt_background);

    const ui2::TextAlign aligns[] = {ui2::TextAlign::Start, ui2::TextAlign::Centre, ui2::TextAlign::End};
    const std::vector<ElementId> header_cells = children(grid[0]);
    const std::vector<ElementId> body_cells = children(grid[5]);
    for (std::size_t i = 0; i < 3; ++i) {
        const ui2::LabelTrait& head = label(children(header_cells[i])[0]);
        EXPECT_EQ(head.h_align, aligns[i]);
        EXPECT_EQ(head.style.face, ui2::TextFace::Bold);
        EXPECT_EQ(head.style.color, theme.heading_color);
        const ui2::LabelTrait& body = label(children(body_cells[i])[0]);
        EXPECT_EQ(body.h_align, aligns[i]);
        EXPECT_EQ(body.style.color, theme.text_color);
        // The floor of 48 does not apply here: three columns of 16 fit into 720, so they keep
        // their natural width.
        EXPECT_EQ(el(body_cells[i]).width, Size::fixed(16.0f)) << "padding only: nothing measures the text";
        EXPECT_EQ(el(body_cells[i]).padding, glm::vec4(8.0f, 4.0f, 8.0f, 4.0f));
    }
    EXPECT_EQ(texts(header_cells[0]), (std::vector<std::string>{"l", " | "}));
    // Ties the " | " and newline labels in the tree to the format of block_plain_text; a change to
    // one has to be matched in the other.
    EXPECT_EQ(selectable_text(id), block_plain_text(block));

    const ui2::SplitterTrait& splitter = ctx.trait<ui2::SplitterTrait>(grid[0]);
    EXPECT_EQ(splitter.handle_thickness, 5u);
    for (const ElementId cell : header_cells) {
        // The lower drag limit equals the floor used when shrinking, and there is no practical
        // upper limit.
        EXPECT_EQ(splitter.pane_limits.at(cell), (std::pair<float, float>{48.0f, FLT_MAX}));
    }
    ASSERT_EQ(registered.size(), 1u);
    const TableLayout& t = registered[0];
    EXPECT_EQ(t.table, frame);
    EXPECT_EQ(t.header_row, grid[0]);
    EXPECT_EQ(t.header_cells, header_cells);
    ASSERT_EQ(t.rows.size(), 2u);
    EXPECT_EQ(t.rows[1], body_cells);
    EXPECT_FLOAT_EQ(t.last_width, 720.0f);
    // The build only notes the width it worked with; fitted stays false until the table is fitted
    // after layout.
    EXPECT_FALSE(t.fitted);

    // Without the hook nothing is resizable.
    hooks.register_table_widths = nullptr;
    const ElementId plain = build(block, 4);
    EXPECT_FALSE(ctx.has_trait<ui2::SplitterTrait>(children(children(children(plain)[0])[0])[0]));
}

TEST_F(TableBuildTest, HandleFitsTheColumnsOnceLaidOut) {
    keep_tables();
    const TableColumnMetrics cached{{300.0f, 500.0f}, {16.0f, 216.0f}};
    hooks.cached_table_metrics = [&](int, int) { return &cached; };
    build(only_block("| a | b |\n|---|---|\n| 1 | 2 |"), 4);
    // Fitting uses the table's computed width, so layout has to run first. By the shrink rule the
    // columns come to about 206 and 394; only their sum is asserted.
    ctx.update_layout();  // the root is 600 wide
    ASSERT_EQ(registered.size(), 1u);
    std::vector<float> fractions;
    EXPECT_TRUE(fit_table_columns(ctx, registered[0], fractions));
    const float first = el(registered[0].header_cells[0]).width.value;
    EXPECT_NEAR(first + el(registered[0].header_cells[1]).width.value, 600.0f, 0.01f);
    EXPECT_FLOAT_EQ(el(registered[0].rows[0][0]).width.value, first);
}

TEST_F(TableBuildTest, TableWithoutHeaderCellsStillTakesItsRows) {
    const Block block{TableBlock{{}, {}, {TableRow{}, TableRow{}}}};
    const ElementId id = build(block);
    const std::vector<ElementId> grid = children(children(children(id)[0])[0]);
    // Header, rule and two separator and row pairs exist even with no columns, so row positions in
    // the grid do not depend on the cells.
    ASSERT_EQ(grid.size(), 6u);
    EXPECT_TRUE(children(grid[0]).empty());
    EXPECT_TRUE(children(grid[3]).empty());
}

}  // namespace
