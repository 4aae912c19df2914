#pragma once

// Data tables: a fixed header row of column titles over a scrolling body of
// pooled rows. The table holds no cell data: the application fills the
// visible cells through bind_cell, orders rows through sort_compare and may
// hide rows with a filter. Rows are data rows 0 .. row count - 1.

#include <cstddef>
#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include <glm/vec4.hpp>

#include "ui2/containers/virtual_list.hpp"
#include "ui2/core/element.hpp"
#include "ui2/render_context/types.hpp"

namespace ui2 {

class UIContext;

enum class TableSelectionMode : int32_t { None = 0, Single = 1, Multiple = 2 };
enum class TableSortDirection : int32_t { None = 0, Ascending = 1, Descending = 2 };

struct ColumnDef {
    std::string title;  // also names the header cell "header_cell_<title>"
    Size width = Size::flex(1.0f);
    float min_width = 0.0f;  // applied when above 0
    float max_width = 0.0f;  // applied when above 0
    bool sortable = false;   // a click on the title cycles ascending, descending, unsorted
    bool resizable = false;  // any resizable column makes every column boundary draggable
    TextAlign alignment = TextAlign::Start;  // title of a column that is not sortable
};

// Values of 0 or less, unset colours, an empty font and a font size below 1
// take the theme's.
struct TableConfig {
    std::vector<ColumnDef> columns;
    Size width = Size::fill(1.0f);
    float row_height = 0.0f;
    float row_spacing = 0.0f;
    float header_height = 0.0f;
    TableSelectionMode selection_mode = TableSelectionMode::None;
    std::optional<glm::vec4> row_bg;
    std::optional<glm::vec4> row_bg_alt;  // odd data rows
    std::optional<glm::vec4> row_bg_selected;
    std::optional<glm::vec4> header_bg;
    std::optional<glm::vec4> header_text;
    std::optional<float> cell_padding;  // left and right of every cell
    FontHandle font{};
    int32_t font_size = 0;
    int32_t overscan = 4;  // rows kept bound beyond each end of the view
};

struct TableCallbacks {
    // A sort change; switching from a sorted column first reports (old column, None).
    std::function<void(int column, TableSortDirection direction)> on_sort_changed;
    // After a row click or select_table_row changed the selection (also when it toggled the row off).
    std::function<void(int data_row)> on_row_selected;
    // Fills one visible cell.
    std::function<void(int data_row, int column, Element& cell)> bind_cell;
    // Negative, zero or positive as row a sorts before, with or after row b in the column.
    std::function<int(int row_a, int row_b, int column)> sort_compare;
};

struct TableElements {
    ElementId table = 0;   // "table_<id>"; the id every operation takes
    ElementId header = 0;  // "table_header_<id>"
    ElementId body = 0;    // "table_body_<id>"
    std::vector<ElementId> header_cells;  // in column order
};

// Builds a table under parent with no rows; set_table_row_count gives it rows.
TableElements table(UIContext& ctx, ElementId parent, const TableConfig& config, TableCallbacks callbacks);

// ---- queries; an id that names no table answers 0, -1, false or empty.
bool is_table(const UIContext& ctx, ElementId table);
size_t table_count(const UIContext& ctx);
// Rows that pass the filter (all rows without one).
int table_visible_row_count(const UIContext& ctx, ElementId table);
int table_sort_column(const UIContext& ctx, ElementId table);  // -1: unsorted
TableSortDirection table_sort_direction(const UIContext& ctx, ElementId table);
// Row elements of the body's pool, 0 before the first frame.
size_t table_pooled_row_count(const UIContext& ctx, ElementId table);
// The live, active pooled row elements, in the order they were pooled.
std::vector<ElementId> table_row_elements(const UIContext& ctx, ElementId table);
// The cell elements of a pooled row, in column order.
std::vector<ElementId> table_row_cells(const UIContext& ctx, ElementId table, ElementId row);
// The display position a pooled row shows, -1 when none.
int table_display_index_of(const UIContext& ctx, ElementId table, ElementId row);

// ---- rows, filter and sort
// Negative counts are 0; selected rows at or beyond the count are dropped.
void set_table_row_count(UIContext& ctx, ElementId table, int count);
// Shows only the rows the filter keeps; an empty function clears the filter.
void set_table_filter(UIContext& ctx, ElementId table, std::function<bool(int data_row)> filter);
void clear_table_filter(UIContext& ctx, ElementId table);

// ---- selection and scrolling, by data row
// Single: the row alone; Multiple: toggles the row. A row out of range or
// filtered out is refused with a warning; nothing happens without a
// selection mode.
void select_table_row(UIContext& ctx, ElementId table, int data_row);
void deselect_table_row(UIContext& ctx, ElementId table, int data_row);
void clear_table_selection(UIContext& ctx, ElementId table);
bool is_table_row_selected(const UIContext& ctx, ElementId table, int data_row);
// Ascending.
std::vector<int> table_selected_rows(const UIContext& ctx, ElementId table);
// Does nothing before the first frame.
void scroll_table_to_row(UIContext& ctx, ElementId table, int data_row, ScrollAlign alignment);

// Once per frame after layout: sort marks, column widths, the row pool and
// the cell rectangles of every table; dt in seconds.
void update_tables(UIContext& ctx, float dt);
// Destroys every table's element tree and state.
void destroy_all_tables(UIContext& ctx);

// Installs update_tables as the UI system's per-frame table processor.
void install_table_hooks();

}  // namespace ui2
