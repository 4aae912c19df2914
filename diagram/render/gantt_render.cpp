/*
 * Draws a Gantt chart from a finished layout, whose boxes are in diagram units and are mapped to
 * the screen as they are drawn. render_gantt_chart runs the passes in a fixed order, from section
 * bands and day bands to dependencies and markers, and ends with the title and page decorations.
 * The passes keep no state between them: each is given the layout, the style, the transform and a
 * base layer, from which gantt_layer derives the layer to draw on. Passes that are also given the
 * visible area can skip what lies outside it.
 */
#include "diagram/render/gantt_render.hpp"

#include <cstddef>

#include "diagram/render/decorations.hpp"
#include "gantt_draw.hpp"
#include "diagram/text/keyword_tables.hpp"
#include "ui2/render_context/render_context.hpp"

namespace diagram::render {

namespace gantt_draw {

// Only the ends go through the view. The width is passed on as it is, so callers that want it to
// follow the zoom multiply it themselves, as the grid and insertion lines do.
void line(ui2::IUIRenderContext& context, glm::vec2 from, glm::vec2 to, const glm::vec4& color, float width, int layer,
          const RenderViewport& view) {
    context.draw_line(to_view(from, view), to_view(to, view), color, layer, width);
}

void fill(ui2::IUIRenderContext& context, const ui2::Rect& box, const glm::vec4& color, int layer,
          const RenderViewport& view) {
    // Makes no visibility test. Passes that cull map the box themselves, test it and then fill it
    // directly, which avoids mapping it twice.
    context.fill_rounded_rect(to_view(box, view), color, layer, ui2::CornerRadii{});
}

void text(ui2::IUIRenderContext& context, const TextCarrier& carrier, std::int32_t font_size, std::string_view text,
          const ui2::Rect& box, ui2::TextAlign align, const glm::vec4& color, int layer, const RenderViewport& view) {
    TextPlacement placement;
    // The box stays in diagram units because draw_label_text is given the view as well. Mapping it
    // here would apply zoom and offset twice.
    placement.rect = box;
    placement.block_align = align;
    placement.vertical_align = ui2::TextAlign::Centre;
    draw_label_text(context, carrier, font_size, text, placement, color, layer, view);
}

}  // namespace gantt_draw

using layout::gantt::GanttLayoutResult;
using layout::gantt::GanttSectionLayout;

namespace {

// Carries the texts over into the type that the shared decoration code takes. The chart title is
// not among them; draw_title handles it.
Decorations decorations_of(const plantuml::DiagramDecorations& d) {
    Decorations out;
    out.header = d.header;
    out.footer = d.footer;
    out.caption = d.caption;
    out.legend = d.legend;
    out.legend_placement = d.legend_placement;
    return out;
}

void draw_title(ui2::IUIRenderContext& context, const TextCarrier& carrier, std::string_view title,
                const GanttLayoutResult& layout, const GanttRenderStyle& style, const RenderViewport& transform,
                int base_layer) {
    if (title.empty()) return;
    gantt_draw::text(context, carrier, style.title_font_size, title, layout.title_box, ui2::TextAlign::Centre,
                     style.title,
                     gantt_layer(base_layer, GanttLayer::Text), transform);
}

void draw_page_decorations(ui2::IUIRenderContext& context, const TextCarrier& carrier,
                           const plantuml::DiagramDecorations& texts, const GanttLayoutResult& layout,
                           const RenderViewport& transform, int base_layer) {
    // Leaves before any layout work when there is nothing to place.
    if (decorations_empty(texts)) return;
    const Decorations decorations = decorations_of(texts);
    const DecorationStyle decoration_style;
    // The empty string fills the title argument, since the chart's title has its own box in the
    // Gantt layout and is drawn by draw_title. The same value goes to draw_decorations so that
    // placing and drawing agree.
    const DecorationLayout placed = layout_decorations(decorations, "", layout.content_bounds(), decoration_style);
    draw_decorations(context, decorations, "", placed, decoration_style, carrier, transform,
                     gantt_layer(base_layer, GanttLayer::Text), base_layer);
}

}  // namespace

GanttTodayMarkerStyle today_marker_style_of(const gantt::GanttDiagramModel& model) {
    // Passes on the model's three values unchanged; no default is filled in at this point.
    return {model.today_marker_stroke, model.today_marker_stroke_width, model.today_marker_opacity};
}

void render_gantt_chart(ui2::IUIRenderContext& context, const gantt::GanttDiagramModel& model,
                        const GanttLayoutResult& layout, const GanttRenderStyle& style, const RenderViewport& transform,
                        int base_layer, const VisibleArea& visible) {
    // Stops only if the model and the layout both lack sections; if either has some, drawing goes
    // ahead. On this early return the title and decorations are left out too.
    if (model.sections.empty() && layout.sections.empty()) return;
    const int L = base_layer;
    draw_gantt_section_bands(context, layout, style, transform, L, visible);
    draw_gantt_day_bands(context, layout, style, transform, L, visible);
    draw_gantt_marked_ranges(context, layout, style, transform, L, visible);
    draw_gantt_grid_lines(context, layout, style, transform, L);
    draw_gantt_section_labels(context, layout, style, transform, L);
    draw_gantt_scale_header(context, layout, style, transform, L);
    draw_gantt_vertical_markers(context, layout, style, transform, L);
    draw_gantt_tasks(context, layout, style, transform, L, visible);
    draw_gantt_dependencies(context, layout, style, transform, L);
    draw_gantt_notes(context, layout, style, transform, L, visible);
    draw_gantt_today_marker(context, layout, style, today_marker_style_of(model), transform, L);
    draw_gantt_period_rows(context, layout, style, transform, L);
    draw_gantt_separators(context, layout, style, transform, L);
    draw_gantt_resources(context, layout, style, transform, L);
    // The plain axis is drawn only when the layout has no scale rows, so the two kinds of time
    // scale do not appear together.
    if (layout.scale_rows.empty()) draw_gantt_axis(context, layout, style, transform, L);

    // A negative y means there is no insertion line to show, while 0 is a valid position. The line
    // runs from the layout's left edge to the chart's right edge, and its width follows the zoom.
    if (style.insertion_y >= 0.0f) {
        gantt_draw::line(context, {layout.min_x, style.insertion_y}, {layout.chart_right, style.insertion_y},
                         style.insertion_color, style.insertion_width * transform.zoom,
                         gantt_layer(L, GanttLayer::Insertion), transform);
    }
    // One text carrier serves both the title and the page decorations, so they share the same
    // label settings.
    const TextCarrier carrier = make_text_carrier(context, style.label_settings());
    draw_title(context, carrier, model.title, layout, style, transform, L);
    draw_page_decorations(context, carrier, model.decorations, layout, transform, L);
}

void draw_gantt_section_bands(ui2::IUIRenderContext& context, const GanttLayoutResult& layout,
                              const GanttRenderStyle& style, const RenderViewport& transform, int base_layer,
                              const VisibleArea& visible) {
    for (std::size_t i = 0; i < layout.sections.size(); ++i) {
        const GanttSectionLayout& section = layout.sections[i];
        // Skips sections without bars and bands without a positive width; written this way, the
        // test also rejects a NaN width.
        if (section.bars.empty() || !(section.band_box.width > 0.0f)) continue;
        const ui2::Rect band = to_view(section.band_box, transform);
        if (!is_visible_in_viewport(band, visible)) continue;
        // The colour follows the section's index and not the number of bands drawn. If section 1
        // has no bars, sections 0 and 2 both get the even colour, and culling a band does not make
        // the others swap colours while scrolling.
        const glm::vec4& color = i % 2 == 0 ? style.even_section_band : style.odd_section_band;
        context.fill_rounded_rect(band, color, gantt_layer(base_layer, GanttLayer::SectionBand), ui2::CornerRadii{});
    }
}

void draw_gantt_day_bands(ui2::IUIRenderContext& context, const GanttLayoutResult& layout,
                          const GanttRenderStyle& style, const RenderViewport& transform, int base_layer,
                          const VisibleArea& visible) {
    const float top = layout.grid_top;
    // Bands cover the same height as the grid lines, from grid_top to grid_bottom_lines, so both
    // end level.
    const float height = layout.grid_bottom_lines - layout.grid_top;
    const auto band = [&](float x, float width, const glm::vec4& color, GanttLayer layer) {
        const ui2::Rect box = to_view({x, top, width, height}, transform);
        if (!is_visible_in_viewport(box, visible)) return;
        context.fill_rounded_rect(box, color, gantt_layer(base_layer, layer), ui2::CornerRadii{});
    };
    // Closed days share one colour from the style, whereas coloured days bring their own. Each
    // kind names its own layer, so where they overlap, the layers and not the order of these loops
    // set which is on top.
    for (const layout::gantt::GanttDayBand& b : layout.excluded_day_bands) {
        band(b.x, b.width, style.closed_day, GanttLayer::ClosedDay);
    }
    for (const layout::gantt::GanttColouredDayBand& b : layout.coloured_day_bands) {
        band(b.x, b.width, b.colour, GanttLayer::ColouredDay);
    }
}

void draw_gantt_marked_ranges(ui2::IUIRenderContext& context, const GanttLayoutResult& layout,
                              const GanttRenderStyle& style, const RenderViewport& transform, int base_layer,
                              const VisibleArea& visible) {
    for (const GanttSectionLayout& section : layout.sections) {
        // Marked ranges are drawn even for a section without bars, unlike its band, because only
        // the box itself is tested.
        for (const ui2::Rect& range : section.shaded_boxes) {
            const ui2::Rect box = to_view(range, transform);
            if (!is_visible_in_viewport(box, visible)) continue;
            context.fill_rounded_rect(box, style.marked_range, gantt_layer(base_layer, GanttLayer::MarkedRange),
                                      ui2::CornerRadii{});
        }
    }
}

void draw_gantt_grid_lines(ui2::IUIRenderContext& context, const GanttLayoutResult& layout,
                           const GanttRenderStyle& style, const RenderViewport& transform, int base_layer) {
    // Scaled by the zoom because the line helper takes its width in screen pixels: a grid width of
    // 1 becomes 2 pixels at zoom 2.
    const float width = style.grid_width * transform.zoom;
    const int layer = gantt_layer(base_layer, GanttLayer::GridLine);
    const auto grid_line = [&](float x) {
        gantt_draw::line(context, {x, layout.grid_top}, {x, layout.grid_bottom_lines}, style.grid_line, width, layer,
                         transform);
    };
    for (const layout::gantt::GanttAxisTick& tick : layout.axis_ticks) grid_line(tick.x);
    for (float x : layout.extra_grid_xs) grid_line(x);
}

void draw_gantt_section_labels(ui2::IUIRenderContext& context, const GanttLayoutResult& layout,
                               const GanttRenderStyle& style, const RenderViewport& transform, int base_layer) {
    // Built here and not passed in, so this pass can be called without render_gantt_chart.
    const TextCarrier carrier = make_text_carrier(context, style.label_settings());
    for (const GanttSectionLayout& section : layout.sections) {
        // A label box of exactly zero height counts as no label. Without this test the name would
        // still be drawn, centred on an empty box.
        if (section.name.empty() || section.label_box.height == 0.0f) continue;
        gantt_draw::fill(context, section.label_box, style.section_label_fill,
                         gantt_layer(base_layer, GanttLayer::SectionLabelBox), transform);
        gantt_draw::text(context, carrier, style.section_font_size, section.name, section.label_box,
                         ui2::TextAlign::Centre,
                         style.section_label_text, gantt_layer(base_layer, GanttLayer::Text), transform);
    }
}

}  // namespace diagram::render
