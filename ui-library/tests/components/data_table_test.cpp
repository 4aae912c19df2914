/*
 * Tests a table widget through its public functions, from building and theming to sorting,
 * filtering, scrolling, selection and teardown. A test usually builds a table with make, runs
 * frame, clicks or calls a setter, and then checks elements, traits, log lines and what the
 * callbacks recorded. Row elements are pooled and show whichever data row their display position
 * maps to, so the record that bind_cell keeps, from cell id to data row, is what leads from the
 * screen back to the data. Row counts, filters and selections can be queried at once, but a frame
 * has to run before rows are read back. The last test uses the UI system's own frames instead of
 * the local frame helper.
 */
#include "ui2/components/data_table.hpp"

#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <string>
#include <utility>
#include <vector>

#include "ui2/core/log.hpp"
#include "ui2/popup/theme.hpp"
#include "../runtime/system_fixture.hpp"
#include "ui2/runtime/processors.hpp"
#include "widget_fixture.hpp"

namespace {

using ui2::ColumnDef;
using ui2::ElementId;
using ui2::TableSelectionMode;
using ui2::TableSortDirection;

// A width of 0 means "not given" and leaves the default width of ColumnDef in place. A column that
// is really zero wide has to have its width set afterwards, as the cell placement test does.
ColumnDef column(const std::string& title, bool sortable = false, float width = 0.0f) {
    ColumnDef c;
    c.title = title;
    c.sortable = sortable;
    if (width > 0.0f) c.width = ui2::Size::fixed(width);
    return c;
}

// One call of on_sort_changed. The defaulted comparison lets whole vectors of reports be compared
// with EXPECT_EQ, so the order of the reports is checked too.
struct SortReport {
    int column;
    TableSortDirection direction;
    friend bool operator==(const SortReport&, const SortReport&) = default;
};

// A 400 x 300 host; each table records what its callbacks saw, and its
// cells are read back through the data row bound into them.
class DataTableTest : public WidgetFixture {
protected:
    DataTableTest() { host = box("host", {0, 0}, {400, 300}); }

    // By default two sortable columns: Name is fixed at 150 and Size keeps the default width.
    // Tests that need an unsortable header or another selection mode pass their own.
    ui2::TableConfig config(std::vector<ColumnDef> columns = {column("Name", true, 150), column("Size", true)},
                            TableSelectionMode mode = TableSelectionMode::Single) {
        ui2::TableConfig c;
        c.columns = std::move(columns);
        c.selection_mode = mode;
        return c;
    }

    // A table over values: sort_compare compares them, bind_cell remembers
    // the data row of every cell it fills.
    ui2::TableElements make(const ui2::TableConfig& c, std::vector<int> row_values = {}, bool comparable = true,
                            ElementId parent = 0) {
        // The callbacks read this member through this, not a copy, so it is filled before the
        // table exists. A second make replaces it for earlier tables too, so sort an earlier table
        // before making the next one.
        values = std::move(row_values);
        ui2::TableCallbacks callbacks;
        callbacks.on_sort_changed = [this](int col, TableSortDirection d) { sorts.push_back({col, d}); };
        callbacks.on_row_selected = [this](int row) { selected.push_back(row); };
        callbacks.bind_cell = [this](int row, int col, ui2::Element& cell) {
            // Keyed by the cell's element id: when a pooled cell is filled again for another data
            // row, the new row overwrites the old one and the map holds what the cell shows now.
            bound[cell.id] = row;
            bound_columns[cell.id] = col;
        };
        if (comparable) {
            // The column argument is ignored, so both default columns sort by the same values. A
            // negative result puts a first: for values 1 and 3 it is -2. The test values are small
            // enough for the subtraction not to overflow.
            callbacks.sort_compare = [this](int a, int b, int) {
                ++compares;
                return values[static_cast<size_t>(a)] - values[static_cast<size_t>(b)];
            };
        }
        // A parent of 0 stands for the host box, which is why 0 can be the default argument.
        ui2::TableElements t = ui2::table(ctx, parent != 0 ? parent : host, c, std::move(callbacks));
        // The count is not part of the configuration. It must match values, because the compare
        // callback indexes values with the data rows it is given.
        ui2::set_table_row_count(ctx, t.table, static_cast<int>(values.size()));
        return t;
    }

    // Layout runs before the table update, so the update works on computed sizes of this frame.
    // Tests call this after a click or setter and before they read rows back.
    void frame() {
        ctx.update_layout();
        ui2::update_tables(ctx, 1.0f / 60.0f);
    }

    // The data rows on screen, top to bottom, as the first cell of each row holds them.
    std::vector<int> shown_rows(ElementId table) {
        // Pairs of display position and data row. Pooled elements need not be stored in screen
        // order, so the pairs are sorted by position before the data rows are taken out.
        std::vector<std::pair<int, int>> by_position;
        for (ElementId row : ui2::table_row_elements(ctx, table)) {
            const int position = ui2::table_display_index_of(ctx, table, row);
            const std::vector<ElementId> cells = ui2::table_row_cells(ctx, table, row);
            // A negative position marks a pooled element that shows no row at the moment; its
            // cells may still have an old entry in bound, so it must be skipped.
            if (position < 0 || cells.empty()) continue;
            // at() throws for a cell that was never filled, so a missing bind fails the test
            // instead of reading as data row 0.
            by_position.emplace_back(position, bound.at(cells[0]));
        }
        std::sort(by_position.begin(), by_position.end());
        std::vector<int> rows;
        for (const auto& p : by_position) rows.push_back(p.second);
        return rows;
    }

    // The pooled row element that shows a data row, 0 when none does.
    ElementId row_showing(ElementId table, int data_row) {
        // Goes by the first cell's entry in bound, so it finds a row only while it is held by a
        // pooled element, after a frame has filled it. Tables without columns have no cells and
        // give 0.
        for (ElementId row : ui2::table_row_elements(ctx, table)) {
            const std::vector<ElementId> cells = ui2::table_row_cells(ctx, table, row);
            if (ui2::table_display_index_of(ctx, table, row) >= 0 && !cells.empty() && bound[cells[0]] == data_row) {
                return row;
            }
        }
        return 0;
    }

    ElementId host = 0;
    std::vector<int> values;
    std::vector<SortReport> sorts;
    std::vector<int> selected;
    // Maps cell element id to data row; bound_columns does the same for the column. Entries of
    // destroyed tables stay behind, which does no harm as lookups start from the cells of a given
    // table.
    std::map<ElementId, int> bound;
    std::map<ElementId, int> bound_columns;
    int compares = 0;
};

// ---- configuration and building

TEST_F(DataTableTest, UnsetSizesAndColoursComeFromTheThemeAtTheParent) {
    // The first three numbers go into the configuration and the want_ fields are what must come
    // out.
    struct Case {
        const char* what;
        float row_height, header_height;
        int32_t font_size;
        float want_row, want_header;
        int32_t want_font_size;
    };
    // Zero and negative sizes both count as unset and fall back to the theme: a header height of
    // -5 gives 32, not a clamped 0. Positive values are taken as they are.
    const Case cases[] = {
        {"zero and negative", 0.0f, -5.0f, 0, 28.0f, 32.0f, 13},
        {"given", 20.0f, 40.0f, 15, 20.0f, 40.0f, 15},
    };
    for (const Case& c : cases) {
        ui2::TableConfig cfg = config({column("A", true, 100), column("B")});
        cfg.row_height = c.row_height;
        cfg.header_height = c.header_height;
        cfg.font_size = c.font_size;
        const ui2::TableElements t = make(cfg, std::vector<int>(3, 0));
        frame();
        EXPECT_FLOAT_EQ(el(t.header).computed_size.y, c.want_header) << c.what;
        // Column A is sortable, so its title is a button label, while B is a plain label. Both
        // kinds of header cell must get the same font size.
        EXPECT_EQ(ctx.trait<ui2::ButtonTrait>(t.header_cells[0]).label_style.size, c.want_font_size) << c.what;
        EXPECT_EQ(ctx.trait<ui2::LabelTrait>(t.header_cells[1]).style.size, c.want_font_size) << c.what;
        const ElementId row = row_showing(t.table, 0);
        ASSERT_NE(row, 0u) << c.what;
        EXPECT_FLOAT_EQ(el(row).computed_size.y, c.want_row) << c.what;
        // Removes the table so that the next case has the host to itself.
        ctx.destroy(t.table);
    }

    // A theme provided on the parent wins over the context's.
    ui2::UITheme near;
    // 50 differs from the 32 that the default theme gave above, so the height shows which of the
    // two themes was used.
    near.table.header_height = 50.0f;
    near.table.header_bg = {0.5f, 0.0f, 0.0f, 1.0f};
    ui2::set_context_theme(ctx, ui2::UITheme{});
    ui2::provide_theme(ctx, host, &near);
    const ui2::TableElements themed = make(config(), {1});
    frame();
    EXPECT_FLOAT_EQ(el(themed.header).computed_size.y, 50.0f);
    EXPECT_EQ(el(themed.header).panel_color, near.table.header_bg);
}

TEST_F(DataTableTest, SetColoursWinEvenWhenTransparentAndTheFontComesFromTheContextTheme) {
    ui2::TableConfig cfg = config({column("A", true, 100), column("B", false, 100)});
    // All zeros is a fully transparent colour but still a set value. Whether a colour was given
    // decides, not what it looks like, so the theme must not replace it.
    cfg.header_bg = glm::vec4(0.0f);
    cfg.header_text = glm::vec4(0.1f, 0.2f, 0.3f, 1.0f);
    cfg.cell_padding = 10.0f;
    const ui2::TableElements no_theme = make(cfg, {1});
    EXPECT_EQ(el(no_theme.header).panel_color, glm::vec4(0.0f));
    EXPECT_EQ(ctx.trait<ui2::LabelTrait>(no_theme.header_cells[1]).style.color, cfg.header_text);
    // Padding goes to the left and right only: 10 in the x and z components, 0 in y and w.
    EXPECT_EQ(el(no_theme.header_cells[0]).padding, glm::vec4(10.0f, 0.0f, 10.0f, 0.0f));
    EXPECT_FALSE(ctx.trait<ui2::ButtonTrait>(no_theme.header_cells[0]).label_style.family.regular.valid())
        << "no context theme: the default font";

    ui2::UITheme theme;
    // This handle and the one set in the configuration further down differ, so the comparison
    // tells which source supplied the font.
    theme.ui_font.regular = ui2::FontHandle{7, 3};
    ui2::set_context_theme(ctx, theme);
    // This configuration names no font, so the one of the context theme is used.
    const ui2::TableElements themed = make(config(), {1});
    EXPECT_EQ(ctx.trait<ui2::ButtonTrait>(themed.header_cells[0]).label_style.family.regular, (ui2::FontHandle{7, 3}));
    // The context theme is still set here, which shows that a font in the configuration goes
    // before it.
    cfg.font = ui2::FontHandle{9, 1};
    const ui2::TableElements own = make(cfg, {1});
    EXPECT_EQ(ctx.trait<ui2::ButtonTrait>(own.header_cells[0]).label_style.family.regular, (ui2::FontHandle{9, 1}));
}

TEST_F(DataTableTest, SortableHeaderCellsAreButtonsWithBrightenedStatesCappedAtOne) {
    ui2::TableConfig cfg = config({column("Name", true, 100), column("Note", false, 100)});
    cfg.header_bg = glm::vec4(0.95f, 0.5f, 0.2f, 0.7f);
    cfg.columns[1].alignment = ui2::TextAlign::End;
    const ui2::TableElements t = make(cfg);
    const ui2::ButtonTrait& b = ctx.trait<ui2::ButtonTrait>(t.header_cells[0]);
    EXPECT_EQ(b.label, "Name");
    EXPECT_EQ(b.normal.color, cfg.header_bg.value());
    EXPECT_EQ(b.disabled.color, cfg.header_bg.value());
    // Hovering lifts green from 0.5 to 0.58 and blue from 0.2 to 0.3. Red starts at 0.95 and stops
    // at 1.0. Pressing adds less, so red reaches 0.99 without meeting the cap. Alpha stays at 0.7
    // in both states.
    EXPECT_EQ(b.hovered.color, glm::vec4(1.0f, 0.58f, 0.3f, 0.7f));
    EXPECT_EQ(b.pressed.color, glm::vec4(0.99f, 0.54f, 0.26f, 0.7f));
    // A column that cannot be sorted gets a label in place of a button, and the label takes the
    // column's alignment.
    EXPECT_FALSE(ctx.has_trait<ui2::ButtonTrait>(t.header_cells[1]));
    const ui2::LabelTrait& label = ctx.trait<ui2::LabelTrait>(t.header_cells[1]);
    EXPECT_EQ(label.text, "Note");
    EXPECT_EQ(label.h_align, ui2::TextAlign::End);
    EXPECT_EQ(label.v_align, ui2::TextAlign::Centre);
}

TEST_F(DataTableTest, NamesEndInTheRootsIdAndFindReachesThem) {
    const ui2::TableElements a = make(config());
    const ui2::TableElements b = make(config({column("Other")}));
    for (const ui2::TableElements* t : {&a, &b}) {
        const std::string id = std::to_string(t->table);
        // The id in the name keeps two tables in one context apart, so find_id can reach each of
        // them.
        EXPECT_EQ(el(t->table).name, "table_" + id);
        EXPECT_EQ(ctx.find_id("table_" + id), t->table);
        EXPECT_EQ(el(t->header).name, "table_header_" + id);
        EXPECT_EQ(el(t->body).name, "table_body_" + id);
        // The header comes before the body, and the header's children are the header cells in
        // column order.
        EXPECT_EQ(children(t->table), (std::vector<ElementId>{t->header, t->body}));
        EXPECT_EQ(children(t->header), t->header_cells);
    }
    EXPECT_NE(el(a.table).name, el(b.table).name);
    // Header cells are named after their column title without the table's id, so two tables with
    // the same title share that name.
    EXPECT_EQ(el(a.header_cells[1]).name, "header_cell_Size");
    EXPECT_EQ(ui2::table_count(ctx), 2u);
}

TEST_F(DataTableTest, ResizableColumnsMakeTheHeaderASplitter) {
    const ui2::TableElements fixed = make(config());
    EXPECT_FALSE(ctx.has_trait<ui2::SplitterTrait>(fixed.header));
    // Just the last of three columns is marked resizable. That is enough to turn the whole header
    // into a splitter with handles at both inner boundaries, not only next to the marked column.
    std::vector<ColumnDef> columns = {column("A", false, 100), column("B"), column("C")};
    columns[2].resizable = true;
    const ui2::TableElements split = make(config(columns));
    ASSERT_TRUE(ctx.has_trait<ui2::SplitterTrait>(split.header));
    EXPECT_EQ(ctx.trait<ui2::SplitterTrait>(split.header).handle_thickness, 4u);
    // The handles are counted after a frame, whereas the trait and its thickness are there as soon
    // as the table is built.
    frame();
    EXPECT_EQ(ctx.trait<ui2::SplitterTrait>(split.header).handles.size(), 2u) << "every boundary can be dragged";
}

TEST_F(DataTableTest, ATableWithoutColumnsStillRegistersAndItsRowsHaveNoCells) {
    const ui2::TableElements t = make(config({}), {1, 2, 3});
    EXPECT_TRUE(ui2::is_table(ctx, t.table));
    EXPECT_TRUE(t.header_cells.empty());
    EXPECT_TRUE(children(t.header).empty());
    // The pool is still filled without columns, but table_row_elements reports none of it, so the
    // pool size and the list of row elements may differ.
    frame();
    EXPECT_GT(ui2::table_pooled_row_count(ctx, t.table), 0u);
    EXPECT_TRUE(ui2::table_row_elements(ctx, t.table).empty()) << "no cells, so no rows are prepared";
    for (ElementId row : children(t.body)) EXPECT_TRUE(children(row).empty());
}

TEST_F(DataTableTest, ADeadParentBuildsNothing) {
    const ElementId gone = box("gone", {0, 0}, {10, 10});
    ctx.destroy(gone);
    // Counted after the parent is gone, so an equal count later means that no element was left
    // over from the refused build.
    const std::size_t before = ctx.element_count();
    const ui2::TableElements t = ui2::table(ctx, gone, config(), {});
    EXPECT_EQ(t.table, 0u);
    EXPECT_EQ(ctx.element_count(), before);
    EXPECT_EQ(ui2::table_count(ctx), 0u);
}

TEST_F(DataTableTest, UnknownAndDestroyedTablesAnswerNeutrally) {
    const ui2::TableElements t = make(config(), {1, 2, 3});
    frame();
    ctx.destroy(t.table);
    // Covers an id that used to be a table and one that never was; both must give the same
    // answers.
    for (ElementId id : {t.table, ElementId{9999}}) {
        EXPECT_FALSE(ui2::is_table(ctx, id));
        EXPECT_EQ(ui2::table_visible_row_count(ctx, id), 0);
        EXPECT_EQ(ui2::table_sort_column(ctx, id), -1);
        EXPECT_EQ(ui2::table_sort_direction(ctx, id), TableSortDirection::None);
        EXPECT_EQ(ui2::table_pooled_row_count(ctx, id), 0u);
        EXPECT_TRUE(ui2::table_row_elements(ctx, id).empty());
        EXPECT_TRUE(ui2::table_row_cells(ctx, id, 1).empty());
        EXPECT_EQ(ui2::table_display_index_of(ctx, id, 1), -1);
        EXPECT_TRUE(ui2::table_selected_rows(ctx, id).empty());
        // The setters must ignore such an id without a warning and without calling
        // on_row_selected, as the checks after the loop show.
        ui2::set_table_row_count(ctx, id, 5);
        ui2::set_table_filter(ctx, id, [](int) { return true; });
        ui2::select_table_row(ctx, id, 0);
        ui2::scroll_table_to_row(ctx, id, 0, ui2::ScrollAlign::Nearest);
        EXPECT_FALSE(ui2::is_table_row_selected(ctx, id, 0));
    }
    EXPECT_EQ(ui2::table_count(ctx), 0u);
    EXPECT_TRUE(selected.empty());
    EXPECT_EQ(log.count(ui2::log::Level::Warn, "select_table_row"), 0u);
    // A frame must still run when no table is left.
    frame();
}

TEST_F(DataTableTest, DestroyAllTablesTakesTheirElementsAndState) {
    const ui2::TableElements a = make(config(), {1, 2});
    const ui2::TableElements b = make(config(), {3});
    frame();
    ui2::destroy_all_tables(ctx);
    EXPECT_EQ(ui2::table_count(ctx), 0u);
    EXPECT_FALSE(ctx.contains(a.table));
    EXPECT_FALSE(ctx.contains(b.body));
    EXPECT_TRUE(children(host).empty());
    frame();
}

// ---- sorting and filtering

TEST_F(DataTableTest, HeaderClicksCycleTheSortStablyAndReportEachChange) {
    // Ascending order by value is rows 1 and 4 (value 1), 3 (value 2), 0 and 2 (value 3). Rows of
    // equal value keep their data order.
    const ui2::TableElements t = make(config(), {3, 1, 3, 2, 1});
    frame();
    EXPECT_EQ(shown_rows(t.table), (std::vector<int>{0, 1, 2, 3, 4}));
    struct Step {
        int clicked;
        std::vector<int> rows;
        std::vector<SortReport> reports;
    };
    // Clicks on one header go ascending, descending, none and round again. In the last step
    // another header is clicked: the old column is reported as None first, then the new one starts
    // at Ascending. The rows stay as they were because both columns compare the same values.
    const Step steps[] = {
        {0, {1, 4, 3, 0, 2}, {{0, TableSortDirection::Ascending}}},
        {0, {0, 2, 3, 1, 4}, {{0, TableSortDirection::Descending}}},  // ties keep ascending order
        {0, {0, 1, 2, 3, 4}, {{0, TableSortDirection::None}}},
        {0, {1, 4, 3, 0, 2}, {{0, TableSortDirection::Ascending}}},
        {1, {1, 4, 3, 0, 2}, {{0, TableSortDirection::None}, {1, TableSortDirection::Ascending}}},
    };
    for (const Step& step : steps) {
        // Each step checks the reports of its own click, so earlier ones are dropped.
        sorts.clear();
        click(t.header_cells[static_cast<size_t>(step.clicked)]);
        frame();
        EXPECT_EQ(shown_rows(t.table), step.rows) << "click on " << step.clicked;
        EXPECT_EQ(sorts, step.reports) << "click on " << step.clicked;
    }
    EXPECT_EQ(ui2::table_sort_column(ctx, t.table), 1);
    EXPECT_EQ(ui2::table_sort_direction(ctx, t.table), TableSortDirection::Ascending);
}

TEST_F(DataTableTest, SortMarksFollowTheSortOnTheNextFrame) {
    const ui2::TableElements t = make(config(), {2, 1});
    // Reads the titles afresh at each call, since the sort mark is part of the button's label text
    // and changes with it.
    const auto labels = [&] {
        return std::vector<std::string>{ctx.trait<ui2::ButtonTrait>(t.header_cells[0]).label,
                                        ctx.trait<ui2::ButtonTrait>(t.header_cells[1]).label};
    };
    frame();
    click(t.header_cells[1]);
    EXPECT_EQ(labels(), (std::vector<std::string>{"Name", "Size"})) << "written by the frame";
    frame();
    EXPECT_EQ(labels(), (std::vector<std::string>{"Name", "Size \xE2\x96\xB2"}));
    click(t.header_cells[1]);
    frame();
    EXPECT_EQ(labels(), (std::vector<std::string>{"Name", "Size \xE2\x96\xBC"}));
    // Column 1 is sorted descending here. Moving the sort must take the mark off Size as well as
    // put one on Name.
    click(t.header_cells[0]);
    frame();
    EXPECT_EQ(labels(), (std::vector<std::string>{"Name \xE2\x96\xB2", "Size"}));
}

TEST_F(DataTableTest, WithoutACompareTheSortCyclesButRowsAndTitlesStayAndEachRebuildWarns) {
    // The last argument leaves sort_compare unset.
    const ui2::TableElements t = make(config(), {2, 1, 0}, false);
    frame();
    click(t.header_cells[0]);
    frame();
    EXPECT_EQ(sorts, (std::vector<SortReport>{{0, TableSortDirection::Ascending}}));
    EXPECT_EQ(shown_rows(t.table), (std::vector<int>{0, 1, 2}));
    EXPECT_EQ(ctx.trait<ui2::ButtonTrait>(t.header_cells[0]).label, "Name");
    const std::string warning = "Table: column 0 clicked but no sort_compare callback is set -- rows are not sorted";
    EXPECT_TRUE(log.has(ui2::log::Level::Warn, warning));
    // A new row count rebuilds the visible list while column 0 is still the sort column, so the
    // warning comes a second time. The frame in between added none.
    ui2::set_table_row_count(ctx, t.table, 2);
    EXPECT_EQ(log.count(ui2::log::Level::Warn, warning), 2u);
}

TEST_F(DataTableTest, FilteredRowsSortByTheirPositionInTheVisibleList) {
    const ui2::TableElements t = make(config(), {3, 1, 3, 2, 1});
    // The filter goes in first and leaves rows 1, 3 and 4 with values 1, 2 and 1. Sorting those
    // gives 1, 4, 3, which the test reads back as data rows, not as places in the filtered list.
    ui2::set_table_filter(ctx, t.table, [](int row) { return row == 1 || row == 3 || row == 4; });
    click(t.header_cells[0]);
    frame();
    EXPECT_EQ(ui2::table_visible_row_count(ctx, t.table), 3);
    EXPECT_EQ(shown_rows(t.table), (std::vector<int>{1, 4, 3}));

    // Hiding everything must not lose the sort: once the filter is cleared below, all five rows
    // come back in ascending order.
    ui2::set_table_filter(ctx, t.table, [](int) { return false; });
    frame();
    EXPECT_EQ(ui2::table_visible_row_count(ctx, t.table), 0);
    EXPECT_TRUE(shown_rows(t.table).empty());

    ui2::set_table_filter(ctx, t.table, {});  // an empty filter clears it
    frame();
    EXPECT_EQ(ui2::table_visible_row_count(ctx, t.table), 5);
    EXPECT_EQ(shown_rows(t.table), (std::vector<int>{1, 4, 3, 0, 2}));
}

TEST_F(DataTableTest, TheRowCountClampsAndDropsSelectedRowsBeyondIt) {
    const ui2::TableElements t = make(config({column("A")}, TableSelectionMode::Multiple), std::vector<int>(10, 0));
    // Row 3 is the edge case: with a count of 3 the valid rows are 0 to 2, so 3 is dropped along
    // with 9.
    for (int row : {0, 2, 3, 9}) ui2::select_table_row(ctx, t.table, row);
    ui2::set_table_row_count(ctx, t.table, 3);
    EXPECT_EQ(ui2::table_selected_rows(ctx, t.table), (std::vector<int>{0, 2}));
    // A negative count is treated as 0.
    ui2::set_table_row_count(ctx, t.table, -4);
    EXPECT_EQ(ui2::table_visible_row_count(ctx, t.table), 0);
    EXPECT_TRUE(ui2::table_selected_rows(ctx, t.table).empty());
}

TEST_F(DataTableTest, AFilterSeesTheRowCountAndRunsOncePerRowPerRebuild) {
    const ui2::TableElements t = make(config(), std::vector<int>(6, 0));
    std::vector<int> asked;
    // Setting the filter runs it straight away, without a frame, once for each row from 0 upwards.
    ui2::set_table_filter(ctx, t.table, [&asked](int row) {
        asked.push_back(row);
        return row % 2 == 0;
    });
    EXPECT_EQ(asked, (std::vector<int>{0, 1, 2, 3, 4, 5}));
    EXPECT_EQ(ui2::table_visible_row_count(ctx, t.table), 3);
    asked.clear();
    // Changing the count asks the filter again, but just for rows 0 to 2. Rows 0 and 2 pass, so
    // two are visible.
    ui2::set_table_row_count(ctx, t.table, 3);
    EXPECT_EQ(asked, (std::vector<int>{0, 1, 2}));
    EXPECT_EQ(ui2::table_visible_row_count(ctx, t.table), 2);
    ui2::clear_table_filter(ctx, t.table);
    EXPECT_EQ(ui2::table_visible_row_count(ctx, t.table), 3);
}

// ---- rows, cells and scrolling

TEST_F(DataTableTest, OnlyThePoolHasCellsAndScrollingRebindsThem) {
    const ui2::TableElements t = make(config(), std::vector<int>(1000, 0));
    frame();
    const size_t pool = ui2::table_pooled_row_count(ctx, t.table);
    ASSERT_GT(pool, 0u);
    // With the default heights the body is 300 - 32 = 268 high and holds about ten rows of 28. The
    // bound of 40 leaves room for spare rows while still being far from 1000.
    EXPECT_LT(pool, 40u);
    std::vector<ElementId> cells_before;
    // Walks the body's children, not table_row_elements, so that pooled rows showing nothing are
    // counted too.
    for (ElementId row : children(t.body)) {
        for (ElementId cell : children(row)) cells_before.push_back(cell);
    }
    EXPECT_EQ(cells_before.size(), pool * 2);

    ui2::scroll_table_to_row(ctx, t.table, 900, ui2::ScrollAlign::Start);
    frame();
    const std::vector<int> rows = shown_rows(t.table);
    ASSERT_FALSE(rows.empty());
    // The first pooled row may lie above the one scrolled to, so the test asks that 900 is within
    // the range, not that it comes first.
    EXPECT_LE(rows.front(), 900);
    EXPECT_GE(rows.back(), 900);
    EXPECT_EQ(rows.back() - rows.front() + 1, static_cast<int>(rows.size())) << "a run of consecutive rows";
    std::vector<ElementId> cells_after;
    for (ElementId row : children(t.body)) {
        for (ElementId cell : children(row)) cells_after.push_back(cell);
    }
    EXPECT_EQ(cells_after, cells_before) << "no cell is made per data row";
    for (ElementId row : ui2::table_row_elements(ctx, t.table)) {
        const std::vector<ElementId> cells = ui2::table_row_cells(ctx, t.table, row);
        ASSERT_EQ(cells.size(), 2u);
        EXPECT_EQ(bound_columns[cells[0]], 0);
        EXPECT_EQ(bound_columns[cells[1]], 1);
    }
}

TEST_F(DataTableTest, CellsSitUnderTheirColumnsInsideThePadding) {
    // The host is 400 wide: A takes 120, Hidden takes 0 and B gets the remaining 280.
    ui2::TableConfig cfg = config({column("A", false, 120), column("Hidden", false, 0), column("B")});
    cfg.columns[1].width = ui2::Size::fixed(0.0f);  // no width: skipped without moving on
    cfg.cell_padding = 5.0f;
    const ui2::TableElements t = make(cfg, {1, 2});
    frame();
    const ElementId row = row_showing(t.table, 1);
    ASSERT_NE(row, 0u);
    const std::vector<ElementId> cells = ui2::table_row_cells(ctx, t.table, row);
    ASSERT_EQ(cells.size(), 3u);
    const ui2::Element& r = el(row);
    const float b_width = el(t.header_cells[2]).computed_size.x;
    EXPECT_FLOAT_EQ(b_width, 400.0f - 120.0f);
    // A cell starts one padding inside its column and is two paddings narrower: A runs from 5 with
    // a width of 110, B from 120 + 5 = 125 with a width of 270. The height is that of the row, as
    // padding is horizontal only.
    EXPECT_EQ(el(cells[0]).computed_position, r.computed_position + glm::vec2(5.0f, 0.0f));
    EXPECT_EQ(el(cells[0]).computed_size, glm::vec2(110.0f, r.computed_size.y));
    EXPECT_EQ(el(cells[1]).computed_size, glm::vec2(0.0f)) << "never placed";
    EXPECT_EQ(el(cells[2]).computed_position, r.computed_position + glm::vec2(125.0f, 0.0f));
    EXPECT_EQ(el(cells[2]).computed_size, glm::vec2(b_width - 10.0f, r.computed_size.y));
    EXPECT_GT(el(cells[0]).computed_z, r.computed_z) << "drawn over the row's stripe";
}

// Sorting rebinds rows to other slots of the pool without a scroll: cells
// must go with their rows, not stay where the rows were.
TEST_F(DataTableTest, CellsFollowTheirRowsWhenASortMovesThem) {
    std::vector<int> v(200);
    // 37 and 200 share no factor, so every value from 0 to 199 occurs once. The sort then has no
    // ties and moves rows far from where they were.
    for (int i = 0; i < 200; ++i) v[static_cast<size_t>(i)] = (i * 37) % 200;
    const ui2::TableElements t = make(config(), v);
    frame();
    // Two short scrolls: rows that stay in view keep their slots, so the
    // slots no longer hold the rows in order.
    ui2::scroll_table_to_row(ctx, t.table, 20, ui2::ScrollAlign::Start);
    frame();
    ui2::scroll_table_to_row(ctx, t.table, 25, ui2::ScrollAlign::Start);
    frame();
    click(t.header_cells[0]);
    frame();
    // Makes sure that the loop compared something; without it the test would pass if no row were
    // shown.
    int checked = 0;
    for (ElementId row : ui2::table_row_elements(ctx, t.table)) {
        if (ui2::table_display_index_of(ctx, t.table, row) < 0) continue;
        for (ElementId cell : ui2::table_row_cells(ctx, t.table, row)) {
            EXPECT_FLOAT_EQ(el(cell).computed_position.y, el(row).computed_position.y) << "row " << row;
            ++checked;
        }
    }
    EXPECT_GT(checked, 0);
}

TEST_F(DataTableTest, StripesFollowTheDataRowAndSelectionWins) {
    ui2::TableConfig cfg = config();
    cfg.row_bg = glm::vec4(0.1f, 0.0f, 0.0f, 1.0f);
    cfg.row_bg_alt = glm::vec4(0.2f, 0.0f, 0.0f, 1.0f);
    cfg.row_bg_selected = glm::vec4(0.0f, 0.0f, 0.9f, 1.0f);
    std::vector<int> v(10);
    for (int i = 0; i < 10; ++i) v[static_cast<size_t>(i)] = i;
    const ui2::TableElements t = make(cfg, v);
    frame();
    // Works for data rows on screen only, because row_showing gives 0 for the others.
    const auto colour_of = [&](int data_row) { return el(row_showing(t.table, data_row)).panel_color; };
    EXPECT_EQ(colour_of(7), *cfg.row_bg_alt);
    EXPECT_EQ(colour_of(6), *cfg.row_bg);
    // No frame is needed between the two clicks. Descending order is 9, 8, 7 and so on, which puts
    // row 7 at position 2; a stripe taken from the position would give it the plain colour.
    click(t.header_cells[0]);
    click(t.header_cells[0]);  // descending: row 7 now sits at an even position
    frame();
    EXPECT_EQ(shown_rows(t.table).front(), 9);
    EXPECT_EQ(colour_of(7), *cfg.row_bg_alt);
    ui2::select_table_row(ctx, t.table, 7);
    EXPECT_EQ(colour_of(7), *cfg.row_bg_selected) << "restyled at once";
    ui2::deselect_table_row(ctx, t.table, 7);
    EXPECT_EQ(colour_of(7), *cfg.row_bg_alt);
    EXPECT_EQ(selected, (std::vector<int>{7})) << "deselecting reports nothing";
}

// ---- selection

TEST_F(DataTableTest, SelectionModes) {
    struct Case {
        TableSelectionMode mode;
        std::vector<int> picks;
        std::vector<int> want_selected;
        std::vector<int> want_reported;
    };
    // In Single mode the second pick replaces the first. In Multiple mode a repeated pick removes
    // the row but is still reported. In None mode picks are dropped without a report or a warning.
    const Case cases[] = {
        {TableSelectionMode::Single, {2, 5}, {5}, {2, 5}},
        {TableSelectionMode::Multiple, {2, 5}, {2, 5}, {2, 5}},
        {TableSelectionMode::Multiple, {5, 5}, {}, {5, 5}},  // the second pick toggles it off
        {TableSelectionMode::None, {2, 5}, {}, {}},
    };
    for (const Case& c : cases) {
        const ui2::TableElements t = make(config({column("A")}, c.mode), std::vector<int>(10, 0));
        // The record belongs to the fixture and would carry over from the previous case.
        selected.clear();
        for (int row : c.picks) ui2::select_table_row(ctx, t.table, row);
        EXPECT_EQ(ui2::table_selected_rows(ctx, t.table), c.want_selected) << static_cast<int>(c.mode);
        EXPECT_EQ(selected, c.want_reported) << static_cast<int>(c.mode);
        ctx.destroy(t.table);
    }
    EXPECT_EQ(log.count(ui2::log::Level::Warn, "select_table_row"), 0u);
}

TEST_F(DataTableTest, ClickingARowSelectsTheDataRowItShows) {
    const ui2::TableElements t = make(config({column("A", true)}, TableSelectionMode::Multiple), {3, 1, 2});
    frame();
    click(t.header_cells[0]);
    frame();
    // Values 3, 1, 2 in ascending order put data row 1 on top. Clicking the top element must
    // therefore report 1, not its position 0.
    ASSERT_EQ(shown_rows(t.table), (std::vector<int>{1, 2, 0}));
    const ElementId top = row_showing(t.table, 1);
    ASSERT_NE(top, 0u);
    EXPECT_TRUE(el(top).interactable);
    click(top);
    EXPECT_EQ(selected, (std::vector<int>{1}));
    // The second click takes the row out of the selection again, yet on_row_selected is called
    // once more.
    click(top);
    EXPECT_EQ(selected, (std::vector<int>{1, 1}));
    EXPECT_TRUE(ui2::table_selected_rows(ctx, t.table).empty());

    const ui2::TableElements plain = make(config({column("A")}, TableSelectionMode::None), {1});
    frame();
    EXPECT_FALSE(ctx.has_trait<ui2::ButtonTrait>(row_showing(plain.table, 0))) << "no selection, no click";
}

TEST_F(DataTableTest, RefusedSelectionsAndScrollsWarnAndChangeNothing) {
    const ui2::TableElements t = make(config({column("A")}), std::vector<int>(10, 0));
    ui2::scroll_table_to_row(ctx, t.table, 3, ui2::ScrollAlign::Nearest);
    EXPECT_TRUE(log.lines().empty()) << "before the first frame a scroll does nothing";
    frame();
    // 10 and -1 are the nearest values outside the valid range on either side.
    ui2::select_table_row(ctx, t.table, 10);
    ui2::select_table_row(ctx, t.table, -1);
    EXPECT_TRUE(log.has(ui2::log::Level::Warn, "select_table_row: row 10 out of range [0, 10)"));
    EXPECT_TRUE(log.has(ui2::log::Level::Warn, "select_table_row: row -1 out of range [0, 10)"));
    ui2::scroll_table_to_row(ctx, t.table, 10, ui2::ScrollAlign::Nearest);
    EXPECT_TRUE(log.has(ui2::log::Level::Warn, "scroll_table_to_row: data_row 10 out of range [0, 10)"));

    // Row 3 is within the range but hidden, which is refused with a different message from an
    // index out of range.
    ui2::set_table_filter(ctx, t.table, [](int row) { return row != 3; });
    ui2::select_table_row(ctx, t.table, 3);
    EXPECT_TRUE(log.has(ui2::log::Level::Warn, "select_table_row: row 3 not visible (filtered out)"));
    ui2::scroll_table_to_row(ctx, t.table, 3, ui2::ScrollAlign::Nearest);
    EXPECT_TRUE(
        log.has(ui2::log::Level::Warn, "scroll_table_to_row: data_row 3 not visible (filtered out or not in sort_order)"));
    EXPECT_TRUE(ui2::table_selected_rows(ctx, t.table).empty());
    EXPECT_TRUE(selected.empty());

    ui2::select_table_row(ctx, t.table, 4);
    ui2::clear_table_selection(ctx, t.table);
    EXPECT_TRUE(ui2::table_selected_rows(ctx, t.table).empty());
    EXPECT_EQ(selected, (std::vector<int>{4})) << "clearing reports nothing";
}

TEST_F(DataTableTest, ScrollingToARowGoesThroughFilterAndSort) {
    std::vector<int> v(300);
    for (int i = 0; i < 300; ++i) v[static_cast<size_t>(i)] = 300 - i;  // ascending sort reverses the rows
    const ui2::TableElements t = make(config(), v);
    // Leaves 200 of the 300 rows. Row 100 passes, since 100 % 3 is 1. In the reversed order the
    // 133 kept rows from 101 to 299 come before it, so its display position is 133, not 100.
    ui2::set_table_filter(ctx, t.table, [](int row) { return row % 3 != 0; });
    frame();
    click(t.header_cells[0]);
    frame();
    EXPECT_EQ(row_showing(t.table, 100), 0u) << "row 100 is far down the sorted rows";
    ui2::scroll_table_to_row(ctx, t.table, 100, ui2::ScrollAlign::Start);
    frame();
    const ElementId row = row_showing(t.table, 100);
    ASSERT_NE(row, 0u);
    // Half a unit of tolerance allows for rounding in the scroll offset. Enough rows follow row
    // 100 for it to reach the top of the body.
    EXPECT_NEAR(el(row).computed_position.y, el(t.body).computed_position.y, 0.5f) << "at the top";
}

// Callbacks run on copies: one that destroys the table mid-call is safe.
TEST_F(DataTableTest, CallbacksMayDestroyTheTable) {
    enum class Culprit { RowSelected, SortChanged, BindCell };
    for (const Culprit culprit : {Culprit::RowSelected, Culprit::SortChanged, Culprit::BindCell}) {
        ElementId id = 0;
        // Takes id by reference because the callbacks are made before the table has an id. The
        // real value is stored right after table returns and before anything can call them.
        const auto destroy = [this, &id] { ctx.destroy(id); };
        ui2::TableCallbacks callbacks;
        callbacks.sort_compare = [](int a, int b, int) { return a - b; };
        if (culprit == Culprit::RowSelected) callbacks.on_row_selected = [destroy](int) { destroy(); };
        if (culprit == Culprit::SortChanged) {
            callbacks.on_sort_changed = [destroy](int, TableSortDirection) { destroy(); };
        }
        if (culprit == Culprit::BindCell) callbacks.bind_cell = [destroy](int, int, ui2::Element&) { destroy(); };
        const ui2::TableElements t = ui2::table(ctx, host, config(), std::move(callbacks));
        id = t.table;
        ui2::set_table_row_count(ctx, id, 5);
        frame();  // binds: the third culprit strikes here
        // The clicked element belongs to the table, so it is destroyed while its own click is
        // still being handled. The header click below does the same through the sort callback.
        if (culprit == Culprit::RowSelected) click(ui2::table_row_elements(ctx, id).at(0));
        if (culprit == Culprit::SortChanged) click(t.header_cells[0]);
        EXPECT_FALSE(ui2::is_table(ctx, id)) << static_cast<int>(culprit);
        // Another update has to cope with the table being gone.
        frame();
    }
}

TEST_F(DataTableTest, TheInstalledHookRunsTheTables) {
    const ui2::TableElements t = make(config(), {1, 2});
    ui2::install_table_hooks();
    auto& hooks = ui2::runtime::widget_hooks();
    ASSERT_TRUE(hooks.tables);
    // The hook stands in for update_tables in the frame helper, so layout is run by hand first, in
    // the same order.
    ctx.update_layout();
    hooks.tables(ctx, ui2::InputState{}, 1.0f / 60.0f);
    EXPECT_GT(ui2::table_pooled_row_count(ctx, t.table), 0u);
    // The hooks are reached without a context and outlive this test, so the entry is emptied again
    // for the tests that follow.
    hooks.tables = nullptr;
}

}  // namespace

namespace {

// Brings up the whole UI system, so frame() here is the system's own and not the helper that calls
// update_tables directly.
class DataTableFrameTest : public system_test::SystemTest {};

// The UI system's frames drive the table through its hook, at rest as well
// as after a change, with nothing to warn about.
TEST_F(DataTableFrameTest, TheFrameDriverRunsTheTable) {
    // The frames reach the table through this hook, so it is installed before the first one runs.
    ui2::install_table_hooks();
    ui2::UIContext& ctx = ui.context();
    const ElementId host = box("host", {0, 0}, {400, 300});
    ui2::TableConfig config;
    config.columns = {column("Name", true)};
    ui2::TableCallbacks callbacks;
    std::map<ElementId, int> bound;
    callbacks.bind_cell = [&bound](int row, int, ui2::Element& cell) { bound[cell.id] = row; };
    // Compares in reverse, so an ascending sort of 100 rows puts data row 99 at the top. A wrong
    // order cannot pass by accident, as the unsorted table starts with row 0.
    callbacks.sort_compare = [](int a, int b, int) { return b - a; };
    const ui2::TableElements t = ui2::table(ctx, host, config, std::move(callbacks));
    ui2::set_table_row_count(ctx, t.table, 100);
    // Several frames in a row also cover the frames in which nothing has changed.
    for (int i = 0; i < 4; ++i) frame();
    EXPECT_GT(ui2::table_pooled_row_count(ctx, t.table), 0u);
    // There is one column, so the number of filled cells equals the number of row elements.
    EXPECT_EQ(bound.size(), ui2::table_row_elements(ctx, t.table).size()) << "every row in view has its cell filled";
    // Calls a copy of the handler, so the function stays alive even if the click changes the
    // button's trait.
    const std::function<void()> sort = ctx.trait<ui2::ButtonTrait>(t.header_cells[0]).on_click;
    sort();
    for (int i = 0; i < 4; ++i) frame();
    EXPECT_EQ(ctx.trait<ui2::ButtonTrait>(t.header_cells[0]).label, "Name \xE2\x96\xB2");
    // Stays -1 if no row element holds display position 0, which then fails the check below.
    int top = -1;
    for (ElementId row : ui2::table_row_elements(ctx, t.table)) {
        if (ui2::table_display_index_of(ctx, t.table, row) != 0) continue;
        top = bound[ui2::table_row_cells(ctx, t.table, row)[0]];
    }
    EXPECT_EQ(top, 99);
    // On failure the message shows the first logged line, if there is one; the check for empty
    // keeps front() from being called on an empty list.
    EXPECT_EQ(log.count(ui2::log::Level::Warn, ""), 0u) << (log.lines().empty() ? "" : log.lines().front().second);
}

}  // namespace
