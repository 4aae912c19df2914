/*
 * Draws a laid-out sequence diagram, from groups through messages and notes to page texts and the
 * main frame. One entry function passes the same layout, style, transform and base layer to a draw
 * function per kind of element, and sequence_layer combines the base layer with an element kind to
 * give the layer to draw on. Page texts, the legend box and the main frame are drawn here
 * directly. Boxes are converted with to_view and have their radii and line widths multiplied by
 * the zoom, while page text rows stay in layout coordinates and travel with the transform.
 */
#include "diagram/render/sequence_render.hpp"

#include "ui2/render_context/render_context.hpp"
#include "view_map.hpp"

namespace diagram::render {

namespace {

ui2::CornerRadii radii(float r) noexcept { return {r, r, r, r}; }

// The rectangle is passed on in layout coordinates because draw_text_row receives the transform as
// well. An absent block draws nothing, so callers can hand over optional layout fields unchecked.
void draw_page_text(ui2::IUIRenderContext& context, const std::optional<layout::seqdiag::TextBlock>& block,
                    const TextCarrier& carrier, std::int32_t font_size, ui2::TextAlign align, const glm::vec4& color,
                    const RenderViewport& transform, int layer) {
    if (!block) return;
    draw_text_row(context, block->text, ui2::Rect{block->x, block->y, block->width, block->height}, carrier,
                  font_size, align, color, transform, layer);
}

void draw_diagram_frame(ui2::IUIRenderContext& context, const layout::seqdiag::FrameBlock& frame,
                        const SequenceRenderStyle& style, const RenderViewport& transform, int base_layer) {
    const float s = transform.zoom;
    const int layer = sequence_layer(base_layer, SequenceLayer::Frame);
    context.stroke_rounded_rect(to_view(frame.rect, transform), style.frame_stroke, layer, radii(style.frame_radius * s),
                                style.line_width * s);
    // The tab is converted to view coordinates once and used for both the fill and the label,
    // which is why the placement below is marked as screen space.
    const ui2::Rect tab = to_view(frame.tab, transform);
    context.fill_rounded_rect(tab, style.tab_fill, layer, radii(2 * s));
    TextPlacement placement;
    placement.rect = tab;
    placement.screen_space = true;
    placement.block_align = ui2::TextAlign::Centre;
    placement.vertical_align = ui2::TextAlign::Centre;
    draw_label_text(context, make_text_carrier(context, style.label_settings()), style.label_font_size, frame.text,
                    placement, style.frame_text, sequence_layer(base_layer, SequenceLayer::FragmentText), transform);
}

}  // namespace

void init_sequence_render_style(SequenceRenderStyle& style, SequenceDialect dialect) {
    // Assigning a fresh style drops every earlier setting, so call this before customising fields.
    // The dialect has to be set after the reset or it would be lost too.
    style = SequenceRenderStyle{};
    style.dialect = dialect;
}

void render_sequence_diagram(ui2::IUIRenderContext& context, const sequence::SequenceModel& model,
                             const layout::seqdiag::SequenceLayout& layout, const SequenceRenderStyle& style,
                             const RenderViewport& transform, int base_layer, const VisibleArea& visible) {
    // Without participants nothing at all is drawn, not even a title, legend or main frame that
    // the layout may hold.
    if (model.participants.empty()) return;
    const int L = base_layer;
    draw_sequence_groups(context, layout, style, transform, L, visible);
    draw_sequence_fragments(context, model, layout, style, transform, L, visible);
    draw_sequence_lifelines(context, model, layout, style, transform, L, visible);
    draw_sequence_activations(context, layout, style, transform, L, visible);
    draw_sequence_dividers(context, model, layout, style, transform, L, visible);
    draw_sequence_delays(context, model, layout, style, transform, L, visible);
    draw_sequence_messages(context, model, layout, style, transform, L, visible);
    draw_sequence_participants(context, model, layout, style, transform, L, visible);
    draw_sequence_refs(context, model, layout, style, transform, L, visible);
    draw_sequence_notes(context, model, layout, style, transform, L, visible);
    // Page texts and the main frame take no visible area, so they are submitted whatever part of
    // the diagram is in view.
    draw_sequence_page_texts(context, layout, style, transform, L);
    if (layout.mainframe) draw_diagram_frame(context, *layout.mainframe, style, transform, L);
}

void draw_sequence_page_texts(ui2::IUIRenderContext& context, const layout::seqdiag::SequenceLayout& layout,
                              const SequenceRenderStyle& style, const RenderViewport& transform, int base_layer) {
    const TextCarrier carrier = make_text_carrier(context, style.label_settings());
    const int layer = sequence_layer(base_layer, SequenceLayer::PageText);
    draw_page_text(context, layout.title, carrier, style.label_font_size + style.title_size_increment,
                   ui2::TextAlign::Centre, style.text,
                   transform, layer);
    draw_page_text(context, layout.header, carrier, style.page_font_size, ui2::TextAlign::End, style.page_text,
                   transform, layer);
    draw_page_text(context, layout.caption, carrier, style.caption_font_size, ui2::TextAlign::Centre, style.text,
                   transform, layer);
    draw_page_text(context, layout.footer, carrier, style.page_font_size, ui2::TextAlign::Centre, style.page_text,
                   transform, layer);
    // The legend has to stay last in this function, because this return skips everything below it.
    if (!layout.legend) return;
    const float s = transform.zoom;
    const layout::seqdiag::TextBlock& legend = *layout.legend;
    // Only the box is converted here. The legend text further down starts again from the
    // unconverted block, so passing it this rectangle would apply the transform twice.
    const ui2::Rect box = to_view(ui2::Rect{legend.x, legend.y, legend.width, legend.height}, transform);
    const int box_layer = sequence_layer(base_layer, SequenceLayer::LegendBox);
    context.fill_rounded_rect(box, style.legend_fill, box_layer, radii(style.legend_radius * s));
    context.stroke_rounded_rect(box, style.legend_border, box_layer, radii(style.legend_radius * s),
                                style.line_width * s);
    draw_page_text(context, layout.legend, carrier, style.label_font_size, ui2::TextAlign::Start, style.text,
                   transform, layer);
}

}  // namespace diagram::render
