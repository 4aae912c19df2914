/*
 * Supplies the default look of labels, notes, group boxes, badges and interaction highlights, and
 * carries configured sizes over to hit testing. The style functions return fresh values, so a
 * caller can change its copy freely. draw_node_badges is the one function here that draws: it
 * joins nodes to their layout boxes by id.
 */
#include "diagram/render/render_config.hpp"

namespace diagram::render {

EdgeLabelStyle default_edge_label_style() noexcept {
    EdgeLabelStyle s;
    s.font_size = 11;
    s.text_color = {0.15f, 0.15f, 0.2f, 1.0f};
    s.background = {0.95f, 0.95f, 0.97f, 0.8f};
    s.padding = 3.0f;
    s.corner_radius = 2.0f;
    s.hovered_background = {0.99f, 0.85f, 0.45f, 0.95f};
    s.hovered_text_color = {0.1f, 0.1f, 0.1f, 1.0f};
    s.hovered_border_width = 1.5f;
    s.selected_background = {0.85f, 0.92f, 1.0f, 0.95f};
    s.selected_text_color = {0.15f, 0.15f, 0.2f, 1.0f};
    s.selected_border_width = 1.0f;
    return s;
}

// Filled by position, so the values must follow the member order of NotePaint; swapping two
// colours there would still compile.
NotePaint default_note_paint() noexcept {
    return {{1.0f, 0.98f, 0.8f, 1.0f}, {0.7f, 0.68f, 0.5f, 1.0f}, 1.0f, 8.0f, {0.1f, 0.1f, 0.1f, 1.0f}, 11};
}

BoxStyle default_group_box_style() noexcept {
    BoxStyle s;
    s.fill = {0.9f, 0.93f, 0.98f, 0.7f};
    s.stroke = {0.6f, 0.68f, 0.8f, 1.0f};
    s.stroke_width = 1.0f;
    s.corner_radius = 8.0f;
    s.title_band = 20.0f;
    s.padding = 4.0f;
    s.title_font_size = 11;
    s.title_color = {0.3f, 0.4f, 0.55f, 1.0f};
    s.selection_ring = {0.4f, 0.55f, 0.8f, 1.0f};
    s.focus_ring = {0.15f, 0.55f, 0.3f, 1.0f};
    s.focus_fill = {0.2f, 0.7f, 0.4f, 0.16f};
    s.title_style = BoxTitleStyle::Plain;
    s.header_band = HeaderBand::FullWidth;
    s.title_align = ui2::TextAlign::Start;
    s.border_style = model::StrokePattern::Solid;
    s.dash_pattern = {};
    s.opacity = 1.0f;
    return s;
}

// Positional like the note paint: reordering members of TextBadgeStyle changes what these numbers
// mean.
TextBadgeStyle default_text_badge_style() noexcept {
    return {{0.36f, 0.31f, 0.52f, 1.0f}, {1.0f, 1.0f, 1.0f, 1.0f}, 10, 14.0f, 6.0f, 3.0f};
}

InteractionState default_interaction_state() {
    InteractionState s;
    s.selection_color = {0.55f, 0.75f, 1.0f, 1.0f};
    s.hover_color = {0.95f, 0.7f, 0.1f, 1.0f};
    s.selection_stroke_width = 2.5f;
    return s;
}

// Takes the sizes from the same config the renderer is given, so clickable areas follow a change
// of edge width, toggle size or label padding. The order must match the members of HitOptions.
interaction::HitOptions hit_options_from_config(const FlowchartRenderConfig& config) noexcept {
    return {config.edge_width,
            config.toggle_paint.size,
            config.toggle_paint.margin,
            config.group_box_style.title_band,
            static_cast<float>(config.edge_label_style.font_size),
            config.edge_label_style.padding};
}

// Badges are drawn in node order, all on the one layer given. The box is passed on in layout
// coordinates together with the transform.
void draw_node_badges(ui2::IUIRenderContext& context, std::span<const DiagramNode> nodes,
                      const layout::NodeBoxMap& boxes, const TextBadgeStyle& style, const TextCarrier& carrier,
                      const RenderViewport& transform, int layer) {
    for (const DiagramNode& node : nodes) {
        if (node.tag_text.empty()) continue;
        const auto box = boxes.find(node.id);
        // A node the layout did not place has no box to attach a badge to, so it is skipped rather
        // than drawn at a default position.
        if (box == boxes.end()) continue;
        const ui2::Rect rect{box->second.x, box->second.y, box->second.width, box->second.height};
        draw_node_badge(context, style, carrier, node.tag_text, rect, transform, layer);
    }
}

}  // namespace diagram::render
