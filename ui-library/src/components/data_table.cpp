/*
 * Builds a sortable, filterable, selectable table from a header row and a scrolling body whose
 * rows are pooled by a VirtualList. The state is stored under the table's element id, and
 * functions look it up by that id, again after user callbacks, since a callback may destroy the
 * table. Filter changes rebuild the visible rows first and the sort order second, because the
 * order indexes the visible rows. A per-frame update refreshes header marks and column widths,
 * runs the list, gives new pooled rows their cells, and places those cells under the header
 * columns.
 */
#include "ui2/components/data_table.hpp"

#include <algorithm>
#include <cmath>
#include <memory>
#include <string>
#include <unordered_set>
#include <utility>

#include "ui2/containers/virtual_list.hpp"
#include "ui2/core/component_registry.hpp"
#include "ui2/core/context.hpp"
#include "ui2/core/element_builder.hpp"
#include "ui2/core/log.hpp"
#include "ui2/layout/sizing.hpp"
#include "ui2/popup/theme.hpp"
#include "ui2/runtime/processors.hpp"

namespace ui2 {

namespace {

// Widths are compared with the last stored width, not with the previous frame's, so slow drift
// still registers: with 100 stored, 100.005 is ignored and 100.012 is taken.
constexpr float kWidthTolerance = 0.01f;
constexpr float kPlacementTolerance = 0.01f;

// The caller's TableConfig with theme values filled in. It is resolved once, when the table is
// built, so the rest of the code reads plain values without asking the theme.
struct ResolvedTableConfig {
    std::vector<ColumnDef> columns;
    Size width = Size::fill(1.0f);
    float row_height = 28.0f;
    float row_spacing = 0.0f;
    float header_height = 32.0f;
    TableSelectionMode selection_mode = TableSelectionMode::None;
    glm::vec4 row_bg{0.0f};
    glm::vec4 row_bg_alt{0.0f};
    glm::vec4 row_bg_selected{0.0f};
    glm::vec4 header_bg{0.0f};
    glm::vec4 header_text{0.0f};
    float cell_padding = 6.0f;
    FontHandle font{};
    int32_t font_size = 13;
    int32_t overscan = 4;
};

// A pooled row element of the body, its cells in column order and where they
// were last placed.
struct PooledRow {
    ElementId row = 0;
    std::vector<ElementId> cells;
    glm::vec2 placed_position{0.0f};
    // Starts negative so that a new row differs from its first computed size and gets its cells
    // placed.
    glm::vec2 placed_size{-1.0f};
};

// Rows are numbered in three ways. A data row is the caller's index, a displayed row is an index
// into visible_rows (or the data row itself without a filter), and a display position is where the
// list shows it after sorting. With visible_rows {2, 5, 9} and sort_order {2, 0, 1}, position 0
// shows displayed row 2, which is data row 9. Mixing these numbers up selects or binds the wrong
// row.
struct TableState {
    ResolvedTableConfig config;
    std::function<void(int, TableSortDirection)> on_sort_changed;
    std::function<void(int)> on_row_selected;
    std::function<void(int, int, Element&)> bind_cell;
    std::function<int(int, int, int)> sort_compare;

    // -1 while no column is sorted.
    int sort_column = -1;
    TableSortDirection sort_direction = TableSortDirection::None;
    // Display position -> displayed row; empty: the identity.
    std::vector<int> sort_order;
    // The sort state the header labels were last written for; update_table rewrites the labels
    // only when it differs from the current one.
    int shown_sort_column = -1;
    TableSortDirection shown_sort_direction = TableSortDirection::None;

    std::function<bool(int)> filter;
    std::vector<int> visible_rows;  // data rows the filter keeps, ascending
    bool filter_active = false;

    TableSelectionMode selection_mode = TableSelectionMode::None;
    // Holds data rows, so a selection stays with its row through sorting and filtering.
    std::unordered_set<int> selected_rows;

    std::vector<PooledRow> row_pool;  // in the order the rows were pooled
    // Header cell widths as last read, in column order; place_cells lays the body cells out from
    // them.
    std::vector<float> column_widths;

    ElementId table_id = 0;
    ElementId header_id = 0;
    ElementId body_id = 0;
    std::vector<ElementId> header_cells;
    // Shared so that an update keeps the list alive through a callback that
    // destroys the table.
    std::shared_ptr<VirtualList> list;
    int row_count = 0;

    int displayed_count() const {
        return filter_active ? static_cast<int>(visible_rows.size()) : row_count;
    }

    // The data row a display position shows; -1 when it shows none.
    int data_row_at(int position) const {
        int row = position;
        // A position past the end of sort_order falls through unmapped and is taken as a displayed
        // row.
        if (!sort_order.empty() && static_cast<size_t>(position) < sort_order.size()) {
            row = sort_order[static_cast<size_t>(position)];
            if (row < 0) return -1;
        }
        if (filter_active) {
            if (static_cast<size_t>(row) >= visible_rows.size()) return -1;
            row = visible_rows[static_cast<size_t>(row)];
        }
        return row;
    }

    // The displayed row of a data row; -1 when the filter hides it.
    int displayed_row_of(int data_row) const {
        if (!filter_active) return data_row;
        // The binary search relies on visible_rows being ascending. With {2, 5, 9}, data row 5
        // gives 1 and data row 4 gives -1.
        const auto it = std::lower_bound(visible_rows.begin(), visible_rows.end(), data_row);
        if (it == visible_rows.end() || *it != data_row) return -1;
        return static_cast<int>(it - visible_rows.begin());
    }

    // The result points into row_pool, so it is no longer valid once a row is added there.
    PooledRow* pooled(ElementId row) {
        for (PooledRow& p : row_pool) {
            if (p.row == row) return &p;
        }
        return nullptr;
    }
    const PooledRow* pooled(ElementId row) const { return const_cast<TableState*>(this)->pooled(row); }
};

TableState* find_table(const UIContext& ctx, ElementId table) { return find_component<TableState>(ctx, table); }

glm::vec4 brighten(glm::vec4 c, float r, float g, float b) {
    return {std::min(c.r + r, 1.0f), std::min(c.g + g, 1.0f), std::min(c.b + b, 1.0f), c.a};
}

Visual solid(glm::vec4 color) {
    Visual v;
    v.color = color;
    return v;
}

TextStyle header_text_style(const ResolvedTableConfig& config) {
    TextStyle style;
    style.family.regular = config.font;
    style.size = config.font_size;
    style.color = config.header_text;
    return style;
}

ResolvedTableConfig resolve_config(UIContext& ctx, ElementId parent, const TableConfig& config) {
    const UITheme& theme = theme_for(ctx, parent);
    ResolvedTableConfig r;
    r.columns = config.columns;
    r.width = config.width;
    // A height of zero or less means "use the theme", as does a font size of zero or less further
    // down; the colours and the padding are optionals instead, so a padding of 0 is kept.
    r.row_height = config.row_height > 0.0f ? config.row_height : theme.table.row_height;
    r.row_spacing = config.row_spacing;
    r.header_height = config.header_height > 0.0f ? config.header_height : theme.table.header_height;
    r.selection_mode = config.selection_mode;
    r.row_bg = config.row_bg.value_or(theme.table.row_bg);
    r.row_bg_alt = config.row_bg_alt.value_or(theme.table.row_bg_alt);
    r.row_bg_selected = config.row_bg_selected.value_or(theme.table.row_bg_selected);
    r.header_bg = config.header_bg.value_or(theme.table.header_bg);
    r.header_text = config.header_text.value_or(theme.table.header_text);
    r.cell_padding = config.cell_padding.value_or(theme.table.cell_padding_h);
    r.font = config.font;
    // A font that was not given comes from the context's theme rather than the parent's, and stays
    // a default handle if the context has none.
    if (!r.font.valid()) {
        const UITheme* context = find_context_theme(ctx);
        r.font = context ? context->ui_font.regular : FontHandle{};
    }
    r.font_size = config.font_size > 0 ? config.font_size : theme.table.font_size;
    r.overscan = config.overscan;
    return r;
}

// ---- sorting and filtering

// Copies of the callbacks and lists are sorted or filtered, then stored: a
// filter or comparison that changes the table cannot pull them from under
// the work.
void rebuild_visible_rows(UIContext& ctx, ElementId table) {
    TableState* s = find_table(ctx, table);
    if (!s) return;
    // Cleared before the early return, so a table without an active filter holds no stale rows.
    s->visible_rows.clear();
    if (!s->filter_active || !s->filter) return;
    const std::function<bool(int)> keep = s->filter;
    const int count = s->row_count;
    std::vector<int> rows;
    for (int row = 0; row < count; ++row) {
        if (keep(row)) rows.push_back(row);
    }
    // The filter may have destroyed the table, so the state is looked up again and the result
    // dropped if it is gone.
    if ((s = find_table(ctx, table))) s->visible_rows = std::move(rows);
}

// Rebuilds the display order over the displayed rows and hands the list its new item count. It has
// to run after rebuild_visible_rows, whose result it indexes, and also when nothing is sorted,
// because the count reaches an existing list from here.
void rebuild_sort_order(UIContext& ctx, ElementId table) {
    TableState* s = find_table(ctx, table);
    if (!s) return;
    const int n = s->displayed_count();
    std::vector<int> order;
    if (s->sort_column >= 0 && s->sort_direction != TableSortDirection::None) {
        // Without a comparison the order stays empty, which data_row_at reads as the identity: the
        // rows remain in displayed order.
        if (!s->sort_compare) {
            log::write_line(log::Level::Warn,
                            "Table: column {} clicked but no sort_compare callback is set -- rows are not sorted",
                            s->sort_column);
        } else if (n > 0) {
            const std::function<int(int, int, int)> compare = s->sort_compare;
            const std::vector<int> visible = s->filter_active ? s->visible_rows : std::vector<int>{};
            const bool filtered = s->filter_active;
            const int column = s->sort_column;
            const bool ascending = s->sort_direction == TableSortDirection::Ascending;
            order.resize(static_cast<size_t>(n));
            for (int i = 0; i < n; ++i) order[static_cast<size_t>(i)] = i;
            // Stable from ascending order: equal rows keep their order in both directions.
            std::stable_sort(order.begin(), order.end(), [&](int a, int b) {
                // The order holds displayed rows, but the callback compares data rows, so both
                // sides are translated first.
                if (filtered) {
                    a = visible[static_cast<size_t>(a)];
                    b = visible[static_cast<size_t>(b)];
                }
                const int rc = compare(a, b, column);
                // Descending tests for a positive result instead of reversing the ascending order,
                // which would also reverse equal rows. The callback must be consistent, with
                // compare(a, b) and compare(b, a) of opposite sign, or std::stable_sort has no
                // valid ordering to work with.
                return ascending ? rc < 0 : rc > 0;
            });
            s = find_table(ctx, table);
            if (!s) return;
        }
    }
    s->sort_order = std::move(order);
    if (s->list) s->list->set_item_count(s->displayed_count());
}

// Repeated clicks on one column go from ascending to descending to unsorted, and a click on
// another column starts there at ascending. The rows are reordered before on_sort_changed runs, so
// the callback sees the new order.
void on_header_cell_clicked(UIContext& ctx, ElementId table, int column) {
    TableState* s = find_table(ctx, table);
    if (!s) return;
    // Kept because the third click resets sort_column to -1, and the report still has to name the
    // column that was cleared.
    const int previous = s->sort_column;
    if (column == previous) {
        switch (s->sort_direction) {
            case TableSortDirection::None: s->sort_direction = TableSortDirection::Ascending; break;
            case TableSortDirection::Ascending: s->sort_direction = TableSortDirection::Descending; break;
            default:
                s->sort_column = -1;
                s->sort_direction = TableSortDirection::None;
                break;
        }
    } else {
        s->sort_column = column;
        s->sort_direction = TableSortDirection::Ascending;
    }
    // Read before the rebuild, whose comparison callback may change or destroy the table.
    const int now_column = s->sort_column;
    const TableSortDirection now_direction = s->sort_direction;
    rebuild_sort_order(ctx, table);

    s = find_table(ctx, table);
    if (!s || !s->on_sort_changed) return;
    const std::function<void(int, TableSortDirection)> report = s->on_sort_changed;
    // Moving the sort sends two reports, the old column first: from column 2 to column 0 gives (2,
    // None) and then (0, Ascending).
    if (previous >= 0 && column != previous) {
        report(previous, TableSortDirection::None);
        report(column, now_direction);
    } else if (now_column >= 0) {
        report(now_column, now_direction);
    } else {
        report(previous, TableSortDirection::None);
    }
}

void apply_sort_marks(UIContext& ctx, TableState& s) {
    const size_t n = std::min(s.header_cells.size(), s.config.columns.size());
    for (size_t i = 0; i < n; ++i) {
        const ColumnDef& column = s.config.columns[i];
        const ElementId cell = s.header_cells[i];
        // Only sortable columns were built as buttons; the others are labels and carry no sort
        // mark.
        if (!column.sortable || !ctx.has_trait<ButtonTrait>(cell)) continue;
        // Each label starts again from the plain title, so marks do not pile up and the previously
        // sorted column loses its own.
        std::string label = column.title;
        // Without a comparison the rows are not reordered, so no direction is shown either.
        if (static_cast<int>(i) == s.sort_column && s.sort_compare) {
            if (s.sort_direction == TableSortDirection::Ascending) label += " \xE2\x96\xB2";
            if (s.sort_direction == TableSortDirection::Descending) label += " \xE2\x96\xBC";
        }
        ctx.set_button_text(cell, label);
    }
}

// ---- building

ElementId create_header_cell(UIContext& ctx, ElementId header, ElementId table, const ResolvedTableConfig& config,
                             int index) {
    const ColumnDef& column = config.columns[static_cast<size_t>(index)];
    ElementBuilder b;
    b.name("header_cell_" + column.title).width(column.width).height(Size::fill(1.0f));
    // A limit of zero or less means the column has none.
    if (column.min_width > 0.0f) b.min_width(column.min_width);
    if (column.max_width > 0.0f) b.max_width(column.max_width);
    b.padding(glm::vec4(config.cell_padding, 0.0f, config.cell_padding, 0.0f));
    if (column.sortable) {
        ButtonTrait button;
        button.label = column.title;
        button.label_style = header_text_style(config);
        button.normal = solid(config.header_bg);
        button.hovered = solid(brighten(config.header_bg, 0.08f, 0.08f, 0.10f));
        button.pressed = solid(brighten(config.header_bg, 0.04f, 0.04f, 0.06f));
        button.disabled = solid(config.header_bg);
        UIContext* context = &ctx;
        // The click captures the table id, not its state, so a click after the table is gone finds
        // nothing and returns. The context is held by pointer and must outlive the cell.
        button.on_click = [context, table, index] { on_header_cell_clicked(*context, table, index); };
        b.button(std::move(button));
    } else {
        LabelTrait label;
        label.text = column.title;
        label.style = header_text_style(config);
        label.h_align = column.alignment;
        label.v_align = TextAlign::Centre;
        b.label_ = std::move(label);
    }
    return ctx.create_element(b.build(), header);
}

// Cells are created in column order; apply_sort_marks and place_cells rely on header cell i
// belonging to column i.
std::vector<ElementId> create_header_cells(UIContext& ctx, ElementId header, ElementId table,
                                           const ResolvedTableConfig& config) {
    std::vector<ElementId> cells;
    cells.reserve(config.columns.size());
    for (size_t i = 0; i < config.columns.size(); ++i) {
        cells.push_back(create_header_cell(ctx, header, table, config, static_cast<int>(i)));
    }
    return cells;
}

// ---- rows

void apply_row_style(UIContext& ctx, const TableState& s, ElementId row, int data_row) {
    Element* e = ctx.find_element(row);
    if (!e) return;
    Visual fill;
    // Selection takes precedence over striping. Stripes follow the data row, not the display
    // position, so data row 3 keeps row_bg_alt wherever sorting puts it, and neighbouring rows can
    // share a shade.
    if (s.selected_rows.count(data_row) != 0) {
        fill.color = s.config.row_bg_selected;
    } else {
        fill.color = data_row % 2 != 0 ? s.config.row_bg_alt : s.config.row_bg;
    }
    set_panel_fill(*e, fill);
    ctx.mark_dirty(row, Dirty::Paint);
}

// Recolours rows that are already bound after the selection changed. Rows bound later get their
// colour in bind_table_row.
void restyle_visible_rows(UIContext& ctx, const TableState& s) {
    if (!s.list) return;
    for (const PooledRow& p : s.row_pool) {
        const Element* e = ctx.find_element(p.row);
        if (!e || !e->layout_excluded || !e->active) continue;
        const int position = s.list->index_for_element(p.row);
        // A pooled element that shows no item at the moment has no data row to take a colour from.
        if (position < 0) continue;
        const int data_row = s.data_row_at(position);
        if (data_row >= 0) apply_row_style(ctx, s, p.row, data_row);
    }
}

// Fills one pooled row for a display position: each cell goes through bind_cell with the data row
// and column index, then the row gets its background. The list calls this through the adapter. A
// row that has no cells yet gets only the background here and is bound again once update_table has
// prepared it.
void bind_table_row(UIContext& ctx, ElementId table, int position, ElementId row) {
    const TableState* s = find_table(ctx, table);
    if (!s || position < 0) return;
    const int data_row = s->data_row_at(position);
    if (data_row < 0) return;
    const PooledRow* pooled = s->pooled(row);
    if (pooled && s->bind_cell) {
        // The callback and cell ids are copied because bind_cell may change or destroy the table
        // while the loop runs. Each cell is looked up just before its call for the same reason.
        const std::function<void(int, int, Element&)> bind = s->bind_cell;
        const std::vector<ElementId> cells = pooled->cells;
        for (size_t i = 0; i < cells.size(); ++i) {
            if (Element* cell = ctx.find_element(cells[i])) bind(data_row, static_cast<int>(i), *cell);
        }
        s = find_table(ctx, table);
        if (!s) return;
    }
    apply_row_style(ctx, *s, row, data_row);
}

// The adapter carries the table id rather than a pointer to the state, so it does nothing once the
// table no longer exists.
VirtualList::BindFunc make_table_adapter(UIContext& ctx, ElementId table) {
    UIContext* context = &ctx;
    return [context, table](int position, Element& row) { bind_table_row(*context, table, position, row.id); };
}

void on_table_row_clicked(UIContext& ctx, ElementId table, ElementId row) {
    const TableState* s = find_table(ctx, table);
    if (!s || !s->list) return;
    // Pooled elements are reused for different rows, so the data row is worked out at the moment
    // of the click, not when the handler was attached.
    const int position = s->list->index_for_element(row);
    if (position < 0) return;
    const int data_row = s->data_row_at(position);
    if (data_row < 0) return;
    select_table_row(ctx, table, data_row);
}

void notify_row_selected(UIContext& ctx, ElementId table, int data_row) {
    const TableState* s = find_table(ctx, table);
    if (!s || !s->on_row_selected) return;
    // Copied so that the callback may destroy the table, and the stored function with it, while it
    // is running.
    const std::function<void(int)> report = s->on_row_selected;
    report(data_row);
}

// Gives every new row of the list's pool its cells (and, with a selection
// mode, a click that selects it); the number of rows prepared.
size_t ensure_cells_for_pool(UIContext& ctx, ElementId table) {
    TableState* s = find_table(ctx, table);
    if (!s || !s->list || s->config.columns.empty() || s->list->pool().empty()) return 0;
    // New rows are gathered first, so that the list's pool is not being iterated while elements
    // are created.
    std::vector<ElementId> fresh;
    for (const RowSlot& slot : s->list->pool()) {
        if (ctx.contains(slot.id) && !s->pooled(slot.id)) fresh.push_back(slot.id);
    }
    const size_t columns = s->config.columns.size();
    const bool selectable = s->selection_mode != TableSelectionMode::None;
    UIContext* context = &ctx;
    for (ElementId row : fresh) {
        if (selectable) {
            ButtonTrait button;
            // The button is there only for its click. Its visuals are None, which leaves the row's
            // look to apply_row_style.
            button.normal = Visual{VisualKind::None};
            button.hovered = Visual{VisualKind::None};
            button.pressed = Visual{VisualKind::None};
            button.disabled = Visual{VisualKind::None};
            button.on_click = [context, table, row] { on_table_row_clicked(*context, table, row); };
            ctx.set_trait<ButtonTrait>(row, std::move(button));
            if (Element* e = ctx.find_element(row)) e->interactable = true;
        }
        PooledRow pooled;
        pooled.row = row;
        pooled.cells.reserve(columns);
        for (size_t c = 0; c < columns; ++c) {
            Element cell;
            cell.active = true;
            // Layout skips the cells; place_cells writes their position and size.
            cell.layout_excluded = true;
            pooled.cells.push_back(ctx.create(std::move(cell), row));
        }
        // Looked up again after creating elements, before the row is recorded in the state.
        s = find_table(ctx, table);
        if (!s) return 0;
        s->row_pool.push_back(std::move(pooled));
    }
    // A non-zero result tells update_table that these rows were bound without cells and need a
    // second bind.
    return fresh.size();
}

// Re-reads the header cells' widths; true when one changed.
bool refresh_column_widths(UIContext& ctx, TableState& s) {
    if (s.header_cells.empty()) return false;
    bool changed = false;
    // The first call sizes the list with zeros and reports a change, so that the body cells are
    // placed.
    if (s.column_widths.size() != s.header_cells.size()) {
        s.column_widths.resize(s.header_cells.size(), 0.0f);
        changed = true;
    }
    for (size_t i = 0; i < s.header_cells.size(); ++i) {
        const Element* cell = ctx.find_element(s.header_cells[i]);
        // A header cell that no longer exists keeps its last width, so the columns after it do not
        // shift.
        if (!cell) continue;
        const float w = cell->computed_size.x;
        if (std::fabs(w - s.column_widths[i]) > kWidthTolerance) {
            s.column_widths[i] = w;
            changed = true;
        }
    }
    if (changed) ctx.request_repaint();
    return changed;
}

bool moved(glm::vec2 a, glm::vec2 b) {
    return std::fabs(a.x - b.x) > kPlacementTolerance || std::fabs(a.y - b.y) > kPlacementTolerance;
}

// Lays the cells of each pooled row out under the columns. A row is placed
// again when the columns changed or the row itself moved or resized (a
// scroll, a resize, or a rebind after sorting or filtering), since the cells
// are outside the layout pass.
void place_cells(UIContext& ctx, TableState& s, bool columns_changed) {
    bool placed_any = false;
    for (PooledRow& p : s.row_pool) {
        const Element* row = ctx.find_element(p.row);
        if (!row || !row->active || p.cells.empty()) continue;
        const glm::vec2 position = row->computed_position;
        const glm::vec2 size = row->computed_size;
        // The stored placement spares unmoved rows the work. A change in column widths affects the
        // cells although the row stays put, so it overrides the check.
        if (!columns_changed && !moved(position, p.placed_position) && !moved(size, p.placed_size)) continue;
        // One level above the row, so that the cells are drawn over its background.
        const int32_t z = row->computed_z + 1;
        float x = 0.0f;
        for (size_t i = 0; i < p.cells.size(); ++i) {
            const float w = i < s.column_widths.size() ? s.column_widths[i] : 0.0f;
            // A column without a positive width takes no space and its cell is left as it was.
            // Written as a negation, the test also rejects NaN.
            if (!(w > 0.0f)) continue;
            Element* cell = ctx.find_element(p.cells[i]);
            if (!cell) continue;
            // Padding is taken from both sides of the cell, while x advances by the full column
            // width. For a row at x 10, padding 6 and widths 120 and 80, the cells start at 16 and
            // 136 and are 108 and 68 wide.
            cell->computed_position = {position.x + x + s.config.cell_padding, position.y};
            // A column narrower than its two paddings gives an empty cell, not a negative size:
            // width 10 with padding 6 becomes 0.
            cell->computed_size = {std::max(0.0f, w - 2.0f * s.config.cell_padding), size.y};
            cell->computed_z = z;
            x += w;
        }
        p.placed_position = position;
        p.placed_size = size;
        placed_any = true;
    }
    if (placed_any) {
        // The cells were moved by writing their computed values directly, outside layout, so the
        // render list has to be told.
        ctx.invalidate_render_list();
        ctx.request_repaint();
    }
}

// Attaches the list to the body element. Rows have one fixed height, and the adapter is set before
// the first update so that this update can already bind.
void create_list(UIContext& ctx, ElementId table, TableState& s) {
    VirtualListConfig c;
    c.item_count = s.displayed_count();
    c.item_height = s.config.row_height;
    c.spacing = s.config.row_spacing;
    c.overscan = s.config.overscan;
    c.height_mode = ItemHeights::Fixed;
    c.anchor_scroll = 1;
    c.row_direction = RowCells::SideBySide;
    c.column_spacing = 0.0f;
    c.measure_timeout = 2.0f;
    s.list = std::make_shared<VirtualList>(ctx, s.body_id, c);
    s.list->set_bind_func(make_table_adapter(ctx, table));
}

// One frame of work for one table, and the order matters: widths are read before cells are placed,
// the list must run before its pool can be given cells, and placement comes last, when rows are
// bound and have their cells.
void update_table(UIContext& ctx, ElementId table, float dt) {
    TableState* s = find_table(ctx, table);
    if (!s) return;
    if (s->sort_column != s->shown_sort_column || s->sort_direction != s->shown_sort_direction) {
        apply_sort_marks(ctx, *s);
        s->shown_sort_column = s->sort_column;
        s->shown_sort_direction = s->sort_direction;
    }
    // Kept for place_cells at the end. The call stores the new widths, so asking again later would
    // report no change.
    const bool columns_changed = refresh_column_widths(ctx, *s);
    if (!s->list) create_list(ctx, table, *s);

    const std::shared_ptr<VirtualList> list = s->list;
    list->update(dt);
    if (ensure_cells_for_pool(ctx, table) > 0) {
        // Rows bound before they had cells are bound again, now with their cells.
        if (!find_table(ctx, table)) return;
        list->set_bind_func(make_table_adapter(ctx, table));
        list->update(dt);
    }
    // Binding runs user code, so the state pointer from above may no longer be valid.
    if ((s = find_table(ctx, table))) place_cells(ctx, *s, columns_changed);
}

}  // namespace

// ---- building and queries

TableElements table(UIContext& ctx, ElementId parent, const TableConfig& config, TableCallbacks callbacks) {
    const ResolvedTableConfig resolved = resolve_config(ctx, parent, config);

    ElementBuilder root;
    root.width(resolved.width).height(Size::fill(1.0f)).layout(LayoutDirection::Vertical);
    // The root is created first because the names and the header's click handlers need its id.
    const ElementId id = ctx.create_element(root.build(), parent);
    // Without a root nothing else is created, and the caller gets a default TableElements.
    if (id == 0) return {};
    const std::string suffix = std::to_string(id);
    ctx.set_name(id, "table_" + suffix);

    ElementBuilder header;
    header.name("table_header_" + suffix).width(Size::fill(1.0f)).height(Size::fixed(resolved.header_height));
    header.layout(LayoutDirection::Horizontal).panel_color(resolved.header_bg);
    // One resizable column is enough to give the whole header a splitter.
    const bool resizable = std::any_of(resolved.columns.begin(), resolved.columns.end(),
                                       [](const ColumnDef& c) { return c.resizable; });
    if (resizable) {
        SplitterTrait splitter;
        splitter.handle_thickness = 4;
        header.splitter(std::move(splitter));
    }
    const ElementId header_id = ctx.create_element(header.build(), id);
    std::vector<ElementId> cells = create_header_cells(ctx, header_id, id, resolved);

    ElementBuilder body;
    // The body takes the height the fixed header leaves in the vertical layout.
    body.name("table_body_" + suffix).width(Size::fill(1.0f)).height(Size::flex(1.0f));
    ScrollTrait scroll;
    scroll.flags = 1;
    scroll.thickness = theme_for(ctx, id).scrollbar.width;
    body.scroll_ = std::move(scroll);
    const ElementId body_id = ctx.create_element(body.build(), id);
    // The body has a scroll trait but no layout of its own, so this warning bit is set up front.
    if (Element* e = ctx.find_element(body_id)) e->once_warnings |= LayoutWarn::ScrollWithoutLayout;

    TableState state;
    state.config = resolved;
    state.on_sort_changed = std::move(callbacks.on_sort_changed);
    state.on_row_selected = std::move(callbacks.on_row_selected);
    state.bind_cell = std::move(callbacks.bind_cell);
    state.sort_compare = std::move(callbacks.sort_compare);
    state.selection_mode = resolved.selection_mode;
    state.table_id = id;
    state.header_id = header_id;
    state.body_id = body_id;
    state.header_cells = cells;
    // Registered last, when the ids are known. The table starts with no rows until
    // set_table_row_count is called, and its list is created by the first update.
    register_component<TableState>(ctx, id, std::move(state));

    return TableElements{id, header_id, body_id, std::move(cells)};
}

bool is_table(const UIContext& ctx, ElementId table) { return find_table(ctx, table) != nullptr; }

size_t table_count(const UIContext& ctx) { return component_count<TableState>(ctx); }

// Counts the rows that pass the filter, not those currently scrolled into view. An unknown table
// counts as 0.
int table_visible_row_count(const UIContext& ctx, ElementId table) {
    const TableState* s = find_table(ctx, table);
    return s ? s->displayed_count() : 0;
}

int table_sort_column(const UIContext& ctx, ElementId table) {
    const TableState* s = find_table(ctx, table);
    return s ? s->sort_column : -1;
}

TableSortDirection table_sort_direction(const UIContext& ctx, ElementId table) {
    const TableState* s = find_table(ctx, table);
    return s ? s->sort_direction : TableSortDirection::None;
}

// The number of row elements the list holds, which is separate from the number of rows in the
// data; 0 before the first update.
size_t table_pooled_row_count(const UIContext& ctx, ElementId table) {
    const TableState* s = find_table(ctx, table);
    return s && s->list ? s->list->pool().size() : 0;
}

// Active rows in pooling order, which need not be their order on screen; table_display_index_of
// gives an element's position.
std::vector<ElementId> table_row_elements(const UIContext& ctx, ElementId table) {
    std::vector<ElementId> rows;
    const TableState* s = find_table(ctx, table);
    if (!s) return rows;
    for (const PooledRow& p : s->row_pool) {
        const Element* e = ctx.find_element(p.row);
        if (e && e->active) rows.push_back(p.row);
    }
    return rows;
}

std::vector<ElementId> table_row_cells(const UIContext& ctx, ElementId table, ElementId row) {
    const TableState* s = find_table(ctx, table);
    const PooledRow* p = s ? s->pooled(row) : nullptr;
    // Empty for a row that has not been given cells yet, as well as for an unknown row or table.
    return p ? p->cells : std::vector<ElementId>{};
}

int table_display_index_of(const UIContext& ctx, ElementId table, ElementId row) {
    const TableState* s = find_table(ctx, table);
    return s && s->list ? s->list->index_for_element(row) : -1;
}

void destroy_all_tables(UIContext& ctx) { destroy_all_components<TableState>(ctx); }

// ---- rows, filter and sort

void set_table_row_count(UIContext& ctx, ElementId table, int count) {
    TableState* s = find_table(ctx, table);
    if (!s) return;
    s->row_count = std::max(count, 0);
    // Selected rows beyond the new end are dropped, so they do not come back selected if the table
    // grows again: going from 10 rows to 4 keeps only selections among 0 to 3.
    std::erase_if(s->selected_rows, [n = s->row_count](int row) { return row >= n; });
    // The filter has to run first, because the sort order is built over the rows it keeps.
    if (s->filter_active) rebuild_visible_rows(ctx, table);
    rebuild_sort_order(ctx, table);
}

// The filter is run over the data rows now and its result is kept; later frames do not call it. If
// its answer depends on outside values, set it again when they change. Selected rows it hides stay
// selected. An empty function removes the filter.
void set_table_filter(UIContext& ctx, ElementId table, std::function<bool(int data_row)> filter) {
    if (!filter) {
        clear_table_filter(ctx, table);
        return;
    }
    TableState* s = find_table(ctx, table);
    if (!s) return;
    s->filter = std::move(filter);
    // Set before the rebuild, which produces no rows while the filter is inactive.
    s->filter_active = true;
    rebuild_visible_rows(ctx, table);
    rebuild_sort_order(ctx, table);
}

void clear_table_filter(UIContext& ctx, ElementId table) {
    TableState* s = find_table(ctx, table);
    if (!s) return;
    s->filter_active = false;
    s->filter = nullptr;
    s->visible_rows.clear();
    // The old order indexed the filtered rows, so it cannot be used for the full set and is
    // rebuilt.
    rebuild_sort_order(ctx, table);
}

// ---- selection and scrolling

void select_table_row(UIContext& ctx, ElementId table, int data_row) {
    TableState* s = find_table(ctx, table);
    if (!s || s->selection_mode == TableSelectionMode::None) return;
    if (data_row < 0 || data_row >= s->row_count) {
        log::write_line(log::Level::Warn, "select_table_row: row {} out of range [0, {})", data_row, s->row_count);
        return;
    }
    if (s->filter_active) {
        const int displayed = s->displayed_row_of(data_row);
        if (displayed < 0 || (!s->sort_order.empty() && static_cast<size_t>(displayed) >= s->sort_order.size())) {
            log::write_line(log::Level::Warn, "select_table_row: row {} not visible (filtered out)", data_row);
            return;
        }
    }
    switch (s->selection_mode) {
        case TableSelectionMode::Multiple:
            // A second selection of the same row toggles it off. The callback runs in both cases,
            // so it has to ask is_table_row_selected which one happened.
            if (s->selected_rows.erase(data_row) == 0) s->selected_rows.insert(data_row);
            break;
        case TableSelectionMode::Single:
            s->selected_rows.clear();
            s->selected_rows.insert(data_row);
            break;
        default: s->selected_rows.insert(data_row); break;
    }
    restyle_visible_rows(ctx, *s);
    // Comes last because the callback may destroy the table, after which the state pointer must
    // not be used.
    notify_row_selected(ctx, table, data_row);
}

// Unlike selecting, this and clear_table_selection do not call on_row_selected.
void deselect_table_row(UIContext& ctx, ElementId table, int data_row) {
    TableState* s = find_table(ctx, table);
    if (!s) return;
    s->selected_rows.erase(data_row);
    restyle_visible_rows(ctx, *s);
}

void clear_table_selection(UIContext& ctx, ElementId table) {
    TableState* s = find_table(ctx, table);
    if (!s) return;
    s->selected_rows.clear();
    restyle_visible_rows(ctx, *s);
}

bool is_table_row_selected(const UIContext& ctx, ElementId table, int data_row) {
    const TableState* s = find_table(ctx, table);
    return s && s->selected_rows.count(data_row) != 0;
}

std::vector<int> table_selected_rows(const UIContext& ctx, ElementId table) {
    const TableState* s = find_table(ctx, table);
    if (!s) return {};
    std::vector<int> rows(s->selected_rows.begin(), s->selected_rows.end());
    // The set has no defined order, so the rows are sorted to give callers a stable, ascending
    // result.
    std::sort(rows.begin(), rows.end());
    return rows;
}

void scroll_table_to_row(UIContext& ctx, ElementId table, int data_row, ScrollAlign alignment) {
    TableState* s = find_table(ctx, table);
    // Before the first update there is no list to scroll, and the request is dropped without a
    // warning.
    if (!s || !s->list) return;
    if (data_row < 0 || data_row >= s->row_count) {
        log::write_line(log::Level::Warn, "scroll_table_to_row: data_row {} out of range [0, {})", data_row, s->row_count);
        return;
    }
    // Runs the mapping of data_row_at backwards. With visible_rows {2, 5, 9} and sort_order {2, 0,
    // 1}, data row 5 is displayed row 1, which is found at position 2. The second step searches
    // the order from the start, so its cost grows with the number of displayed rows.
    int position = s->displayed_row_of(data_row);
    if (position >= 0 && !s->sort_order.empty()) {
        const auto it = std::find(s->sort_order.begin(), s->sort_order.end(), position);
        position = it == s->sort_order.end() ? -1 : static_cast<int>(it - s->sort_order.begin());
    }
    if (position < 0) {
        log::write_line(log::Level::Warn, "scroll_table_to_row: data_row {} not visible (filtered out or not in sort_order)",
                        data_row);
        return;
    }
    s->list->scroll_to_index(position, alignment);
}

// ---- per frame

void update_tables(UIContext& ctx, float dt) {
    if (component_count<TableState>(ctx) == 0) return;
    // Only the id is passed on; update_table looks the state up itself, as it must do again after
    // callbacks.
    for_each_component<TableState>(ctx, [&ctx, dt](uint32_t id, TableState&) { update_table(ctx, id, dt); });
}

void install_table_hooks() {
    // The input state is not used here, since header and row clicks arrive through the button
    // handlers.
    runtime::widget_hooks().tables = [](UIContext& ctx, const InputState&, float dt) { update_tables(ctx, dt); };
}

}  // namespace ui2
