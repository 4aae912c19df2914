/*
 * Paints the time axis, table, period rows, vertical lines, section separators and resource lanes
 * of a gantt chart from a finished GanttLayoutResult. The functions keep no state between calls
 * and read positions straight from the layout. Points and text boxes stay in layout units and are
 * handed on with the viewport transform, while stroke widths are multiplied by the zoom here.
 * Depth comes from gantt_layer applied to the caller's base_layer, so lines and labels drawn in
 * one loop still land on different layers. Functions that draw text first build one text carrier
 * and reuse it for all their labels.
 */
#include <algorithm>
#include <cstddef>
#include <string>

#include "gantt_draw.hpp"
#include "diagram/render/gantt_render.hpp"

namespace diagram::render {

using layout::gantt::GanttLayoutResult;

namespace {

constexpr float kTickHalfLength = 5.0f;
constexpr float kHeaderLabelInset = 5.0f;
// Least width of a period label's box, in layout units. Named day labels use it as their fixed
// width.
constexpr float kMinPeriodLabelWidth = 400.0f;

// The labelled column i of the header, inset on both sides.
ui2::Rect header_cell(const GanttLayoutResult& layout, std::size_t i, float y, float height) {
    // Column i lies between edges i and i + 1, so the caller must keep i + 1 inside
    // table_column_xs. Edges at 0 and 120 give a rect that starts at 5 and is 110 wide.
    const float x0 = layout.table_column_xs[i] + kHeaderLabelInset;
    const float x1 = layout.table_column_xs[i + 1] - kHeaderLabelInset;
    return {x0, y, x1 - x0, height};
}

}  // namespace

// Draws the axis line along the top of the grid, then a short tick across it and a label for each
// entry of axis_ticks. The tick reaches kTickHalfLength above and below the line, 10 units in all.
void draw_gantt_axis(ui2::IUIRenderContext& context, const GanttLayoutResult& layout, const GanttRenderStyle& style,
                     const RenderViewport& transform, int base_layer) {
    const float width = style.line_width * transform.zoom;
    const int layer = gantt_layer(base_layer, GanttLayer::ScaleLine);
    const float top = layout.grid_top;
    gantt_draw::line(context, {layout.origin_x, top}, {layout.chart_right, top}, style.scale_line, width, layer,
                     transform);
    const TextCarrier carrier = make_text_carrier(context, style.label_settings());
    const float w = layout.tick_label_width;
    for (const layout::gantt::GanttAxisTick& tick : layout.axis_ticks) {
        gantt_draw::line(context, {tick.x, top - kTickHalfLength}, {tick.x, top + kTickHalfLength}, style.scale_line,
                         width, layer, transform);
        // The label box is centred on the tick: with x = 100 and a label width of 60 it runs from
        // 70 to 130. Its height on the page comes from axis_label_y, not from the tick.
        gantt_draw::text(context, carrier, style.scale_font_size, tick.label,
                         {tick.x - w / 2, layout.axis_label_y, w,
                          style.scale_row_height}, ui2::TextAlign::Centre, style.scale_text,
                         gantt_layer(base_layer, GanttLayer::Text), transform);
    }
}

// Draws the table as a grid of lines first, then the header texts, then the row texts. The x
// values are column edges, so n of them bound n - 1 columns.
void draw_gantt_scale_header(ui2::IUIRenderContext& context, const GanttLayoutResult& layout,
                             const GanttRenderStyle& style, const RenderViewport& transform, int base_layer) {
    const std::vector<float>& xs = layout.table_column_xs;
    // Without headers the whole table is left out, rows included. The check on xs also has to come
    // before front(), back() and the unsigned xs.size() - 1 below, which need at least one edge.
    if (layout.table_headers.empty() || xs.empty()) return;
    const float width = style.grid_width * transform.zoom;
    const int layer = gantt_layer(base_layer, GanttLayer::GridLine);
    const float x0 = xs.front();
    const float xn = xs.back();
    for (float y : {layout.table_top, layout.table_header_bottom, layout.table_bottom}) {
        gantt_draw::line(context, {x0, y}, {xn, y}, style.scale_line, width, layer, transform);
    }
    for (float x : xs) {
        gantt_draw::line(context, {x, layout.table_bottom}, {x, layout.table_top}, style.scale_line, width, layer,
                         transform);
    }
    const TextCarrier carrier = make_text_carrier(context, style.label_settings());
    const int text_layer = gantt_layer(base_layer, GanttLayer::Text);
    // A single edge gives zero columns: its lines are drawn, but no text is.
    const std::size_t columns = xs.size() - 1;
    // Headers beyond the last column are dropped. The bound i < columns is also what makes the
    // read of edge i + 1 in header_cell valid.
    for (std::size_t i = 0; i < layout.table_headers.size() && i < columns; ++i) {
        const ui2::Rect cell = header_cell(layout, i, layout.table_top, layout.table_header_bottom - layout.table_top);
        gantt_draw::text(context, carrier, style.label_font_size, layout.table_headers[i], cell, ui2::TextAlign::Start,
                         style.text,
                         text_layer, transform);
    }
    const float rh = layout.table_row_height;
    for (const layout::gantt::GanttTableRow& row : layout.table_rows) {
        // A row may have fewer cells than there are columns, which leaves the rest blank. Extra
        // cells are ignored for the same reason as extra headers.
        for (std::size_t i = 0; i < row.cells.size() && i < columns; ++i) {
            // Rows are stored by their centre, so half a row height is taken off to get the top:
            // centre 50 and height 20 give a cell from 40 to 60.
            const ui2::Rect cell = header_cell(layout, i, row.center_y - rh / 2, rh);
            gantt_draw::text(context, carrier, style.label_font_size, row.cells[i], cell, ui2::TextAlign::Start,
                             style.text, text_layer,
                             transform);
        }
    }
}

// Draws the stacked rows of the time scale, with a line above and below each row, a line at the
// start of each cell and the cell's label. The free-standing day labels follow at the end.
void draw_gantt_period_rows(ui2::IUIRenderContext& context, const GanttLayoutResult& layout,
                            const GanttRenderStyle& style, const RenderViewport& transform, int base_layer) {
    const float width = style.grid_width * transform.zoom;
    const int layer = gantt_layer(base_layer, GanttLayer::ScaleLine);
    const int text_layer = gantt_layer(base_layer, GanttLayer::Text);
    // Row lines stop one label gap short of the chart's right edge.
    const float right = layout.chart_right - style.label_gap;
    const TextCarrier carrier = make_text_carrier(context, style.label_settings());
    for (const layout::gantt::puml::ScaleRow& row : layout.scale_rows) {
        const float bottom = row.y + row.height;
        gantt_draw::line(context, {right, row.y}, {layout.origin_x, row.y}, style.period_line, width, layer, transform);
        gantt_draw::line(context, {right, bottom}, {layout.origin_x, bottom}, style.period_line, width, layer,
                         transform);
        const std::int32_t font_size = row.major ? style.period_font_size : style.scale_font_size;
        for (const layout::gantt::puml::ScaleCell& cell : row.cells) {
            // Only the left edge of a cell is drawn, since the next cell's own left edge closes
            // it. The last cell therefore gets no line at its end.
            gantt_draw::line(context, {cell.x0, row.y}, {cell.x0, bottom}, style.period_line, width, layer, transform);
            const float span = cell.x1 - cell.x0;
            ui2::Rect box{0.0f, row.y, 0.0f, row.height};
            ui2::TextAlign align = ui2::TextAlign::Start;
            if (row.centered) {
                // Wider than a short span, so its whole label shows.
                box.width = std::max(kMinPeriodLabelWidth, span);
                // The box is centred on the cell even when it is wider than the cell. A cell from
                // 100 to 160 has a span of 60, so the box is 400 wide and starts at -70, which
                // keeps its middle at 130.
                box.x = cell.x0 + span / 2 - box.width / 2;
                align = ui2::TextAlign::Centre;
            } else {
                // A label that is not centred starts one gap inside the cell. With a gap of 4, a
                // cell starting at 100 puts its text at 104, and the box may reach past the cell's
                // end.
                box.width = std::max(kMinPeriodLabelWidth, span - style.label_gap);
                box.x = cell.x0 + style.label_gap;
            }
            // A closed cell is dimmed whether or not its row is major; the row's rank decides the
            // colour only for open cells.
            const glm::vec4& color = cell.closed ? style.dimmed_period_text
                                     : row.major ? style.period_text
                                                 : style.scale_text;
            gantt_draw::text(context, carrier, font_size, cell.label, box, align, color, text_layer, transform);
        }
    }
    for (const layout::gantt::puml::NamedDayLabel& label : layout.named_day_labels) {
        gantt_draw::text(context, carrier, style.period_font_size, label.text,
                         {label.x, label.y, kMinPeriodLabelWidth,
                          style.scale_row_height}, ui2::TextAlign::Start, style.period_text,
                         text_layer, transform);
    }
}

// Draws two sets of vertical lines: plain ones at separator_xs, down to grid_bottom_lines, and
// labelled ones from marker_lines at twice the width.
void draw_gantt_vertical_markers(ui2::IUIRenderContext& context, const GanttLayoutResult& layout,
                                 const GanttRenderStyle& style, const RenderViewport& transform, int base_layer) {
    const float width = style.marker_width * transform.zoom;
    const int layer = gantt_layer(base_layer, GanttLayer::VerticalMarker);
    for (float x : layout.separator_xs) {
        gantt_draw::line(context, {x, layout.grid_top}, {x, layout.grid_bottom_lines}, style.vertical_marker, width,
                         layer, transform);
    }
    const TextCarrier carrier = make_text_carrier(context, style.label_settings());
    // The last scale_row_height of the grid is kept for marker labels, and marker lines end where
    // that strip begins. A grid bottom of 300 and a row height of 20 end the line at 280, with the
    // label below it.
    const float label_y = layout.grid_bottom - style.scale_row_height;
    const float w = layout.tick_label_width;
    for (const layout::gantt::GanttMarkerLine& marker : layout.marker_lines) {
        gantt_draw::line(context, {marker.x, layout.grid_top}, {marker.x, label_y}, style.vertical_marker, 2 * width,
                         layer, transform);
        // Marker labels get twice the width of a tick label, centred on the line: x = 200 and w =
        // 50 give a box from 150 to 250.
        gantt_draw::text(context, carrier, style.scale_font_size, marker.label,
                         {marker.x - w, label_y, 2 * w,
                          style.scale_row_height}, ui2::TextAlign::Centre, style.vertical_marker,
                         gantt_layer(base_layer, GanttLayer::Text), transform);
    }
}

// Draws the line for the current day, with the marker's own colour, opacity and width taking
// precedence over the style where they are set.
void draw_gantt_today_marker(ui2::IUIRenderContext& context, const GanttLayoutResult& layout,
                             const GanttRenderStyle& style, const GanttTodayMarkerStyle& marker,
                             const RenderViewport& transform, int base_layer) {
    // The test is negated so that a NaN offset returns here too, along with negative ones. An
    // offset of exactly 0 is drawn at the chart's origin.
    if (!(layout.today_offset_days >= 0.0f)) return;
    // The offset may hold part of a day: 2.5 days at 20 units a day from an origin of 100 gives x
    // = 150.
    const float x = layout.today_offset_days * layout.px_per_day + layout.origin_x;
    glm::vec4 color = marker.color.value_or(style.today);
    // Opacity scales the alpha the colour already has, so 0.8 with an opacity of 0.5 becomes 0.4.
    if (marker.opacity) color.a *= *marker.opacity;
    const float width = marker.width.value_or(style.today_width) * transform.zoom;
    gantt_draw::line(context, {x, layout.grid_top}, {x, layout.grid_bottom}, color, width,
                     gantt_layer(base_layer, GanttLayer::Today), transform);
}

// Draws a horizontal line for each section title, with the title at the left end and centred on
// the line's height.
void draw_gantt_separators(ui2::IUIRenderContext& context, const GanttLayoutResult& layout,
                           const GanttRenderStyle& style, const RenderViewport& transform, int base_layer) {
    const float width = style.line_width * transform.zoom;
    const float gap = style.label_gap;
    const float left = layout.origin_x;
    const TextCarrier carrier = make_text_carrier(context, style.label_settings());
    for (const layout::gantt::GanttSectionTitle& separator : layout.section_titles) {
        const float y = separator.y;
        // A labelled line stops one gap right of its label.
        const float end = separator.text.empty() ? left : left + gap + separator.text_width + gap;
        // The line is drawn from the right towards the left. With left = 100, a gap of 4 and a
        // text 60 wide it ends at 168, clear of the label that starts at 104; with no text it runs
        // on to 100.
        gantt_draw::line(context, {layout.chart_right - gap, y}, {end, y}, style.scale_line, width,
                         gantt_layer(base_layer, GanttLayer::ScaleLine), transform);
        gantt_draw::text(
            context, carrier, style.label_font_size, separator.text,
            {left + gap, y - style.scale_row_height / 2, separator.text_width + gap,
             style.scale_row_height}, ui2::TextAlign::Start,
            style.text, gantt_layer(base_layer, GanttLayer::Text), transform);
    }
}

// Draws one lane per resource: its name between name_top and name_bottom, a line at name_bottom,
// and the load figures between that line and the lane's bottom.
void draw_gantt_resources(ui2::IUIRenderContext& context, const GanttLayoutResult& layout,
                          const GanttRenderStyle& style, const RenderViewport& transform, int base_layer) {
    const float width = style.line_width * transform.zoom;
    const float left = layout.origin_x;
    const int text_layer = gantt_layer(base_layer, GanttLayer::Text);
    const TextCarrier carrier = make_text_carrier(context, style.label_settings());
    for (const layout::gantt::puml::ResourceLoadRow& lane : layout.resource_rows) {
        gantt_draw::text(context, carrier, style.section_font_size, lane.name,
                         {left, lane.name_top, layout.chart_right - left,
                          lane.name_bottom - lane.name_top}, ui2::TextAlign::Start,
                         style.text, text_layer, transform);
        gantt_draw::line(context, {layout.chart_right - style.label_gap, lane.name_bottom}, {left, lane.name_bottom},
                         style.scale_line, width, gantt_layer(base_layer, GanttLayer::ScaleLine), transform);
        for (const layout::gantt::puml::ResourceLoadCell& item : lane.cells) {
            const glm::vec4& color = item.overloaded ? style.overload_text : style.scale_text;
            // The figure is centred between the cell's x0 and x1 and printed without a unit sign.
            // Only its colour shows an overload.
            gantt_draw::text(context, carrier, style.resource_font_size, std::to_string(item.percent),
                             {item.x0, lane.name_bottom, item.x1 - item.x0,
                              lane.bottom - lane.name_bottom}, ui2::TextAlign::Centre, color,
                             text_layer, transform);
        }
    }
}

}  // namespace diagram::render
