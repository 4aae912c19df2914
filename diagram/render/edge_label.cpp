/*
 * Draws an edge's label as a rounded box with text on top, and supplies a callback that measures
 * labels for placement. draw_edge_label drops labels that are empty, not drawn at the current text
 * size or without a position, then converts the position to screen space for draw_label_box. That
 * function picks the colours for the interaction state, sizes the box from the text and paints the
 * box first, with the text one layer higher. Style sizes and label positions are in diagram units
 * until transform.zoom scales them.
 */
#include "diagram/render/edge_label.hpp"

#include <algorithm>

#include "diagram/layout/text_metrics.hpp"
#include "diagram/render/label_text.hpp"
#include "diagram/render/render_cache.hpp"
#include "diagram/render/rich_text_draw.hpp"
#include "diagram/style/font_spec.hpp"
#include "ui2/render_context/render_context.hpp"

namespace diagram::render {

namespace {


}  // namespace

// Hover is tested before selection, so an edge that is both gets the hovered colours. The border
// colour comes from the interaction but its width from the style. The resting state sets
// has_border to false, so its zero colour and width are not used.
LabelStatePaint select_state_paint(const EdgeLabelStyle& style, const EdgeInteraction& interaction) noexcept {
    if (interaction.hovered) {
        return {style.hovered_background, style.hovered_text_color, true, interaction.hover_color,
                style.hovered_border_width};
    }
    if (interaction.selected) {
        return {style.selected_background, style.selected_text_color, true, interaction.selection_color,
                style.selected_border_width};
    }
    return {style.background, style.text_color, false, glm::vec4(0.0f), 0.0f};
}

void fill_and_stroke_rounded(ui2::IUIRenderContext& context, const ui2::Rect& rect, const LabelStatePaint& paint,
                             int layer, float radius) {
    const ui2::CornerRadii radii{radius, radius, radius, radius};
    context.fill_rounded_rect(rect, paint.fill, layer, radii);
    if (paint.has_border) context.stroke_rounded_rect(rect, paint.border_color, layer, radii, paint.border_width);
}

// A cached placement wins over the request's fixed point, which wins over a point computed from
// the route. Edge id 0 and self-loops bypass the cache; collect_edge_label_candidates leaves
// self-loops out as well. The result is nullopt when no source applies, for example with a
// one-point route.
std::optional<glm::vec2> edge_label_position(const EdgeLabelRequest& request, const RenderCache* cache) {
    if (cache && request.edge_id != 0 && !request.self_loop) {
        const auto it = cache->placed_labels.find(request.edge_id);
        if (it != cache->placed_labels.end()) return glm::vec2(it->second.x, it->second.y);
    }
    if (request.has_fixed_point) return request.fixed_point;
    if (request.route && request.route_count >= 2) {
        return path_label_point(request.route, request.route_count, request.self_loop, request.placement,
                                request.start_margin, request.end_margin);
    }
    return std::nullopt;
}

void draw_edge_label(ui2::IUIRenderContext& context, const EdgeLabelRequest& request, const TextCarrier& carrier,
                     const EdgeLabelStyle& style, const EdgeInteraction& interaction, const RenderCache* cache,
                     const RenderViewport& transform, int layer) {
    if (request.text.empty()) return;
    // Tested before the position lookup and any layout, so text too small to draw at this zoom
    // costs no measuring.
    if (!text_is_drawn(text_pixel_size(style.font_size, transform), transform)) return;
    const std::optional<glm::vec2> at = edge_label_position(request, cache);
    if (!at) return;
    const ui2::text::FontFamily& family = label_font_family(context, carrier);
    const glm::vec2 centre = *at * transform.zoom + transform.offset;
    draw_label_box(context, request.text, carrier, family, style, centre, transform, layer, interaction,
                   request.spans);
}

// Expects centre in screen units already, while style is still in diagram units and is scaled
// here. Spans take priority and skip markup parsing; markup with real formatting is drawn and
// returns early; whatever remains is drawn as one plain string.
void draw_label_box(ui2::IUIRenderContext& context, std::string_view text, const TextCarrier& carrier,
                    const ui2::text::FontFamily& family, const EdgeLabelStyle& style, glm::vec2 centre,
                    const RenderViewport& transform, int layer, const EdgeInteraction& interaction,
                    std::span<const ui2::text::RichTextSpan> spans) {
    const LabelStatePaint paint = select_state_paint(style, interaction);
    const float s = transform.zoom;
    const float pad = style.padding * s;
    const float radius = style.corner_radius * s;

    glm::vec2 screen_size{0.0f};
    std::int32_t px = 0;
    // Declared at function scope because text may be pointed at a layout's plain_text and is read
    // again after the branch has ended.
    RichTextLayout scratch;
    if (!spans.empty()) {
        px = text_pixel_size(style.font_size, transform);
        const ui2::TextLayoutSummary summary =
            context.layout_styled_text(carrier.regular_font, family, px, text, spans.data(), spans.size());
        screen_size = {summary.width, summary.height};
    } else {
        const RichTextLayout* rich = try_markup_layout(carrier, style.font_size, text, scratch, 0.0f);
        if (rich && !rich->is_plain) {
            const float w = rich->width * s;
            const float h = rich->height * s;
            // The layout's size is in diagram units, so it is scaled before the padding is added
            // on both sides: a width of 50 at zoom 2 with a scaled pad of 8 gives a box 116 wide.
            fill_and_stroke_rounded(context, {centre.x - w / 2 - pad, centre.y - h / 2 - pad, w + 2 * pad, h + 2 * pad},
                                    paint, layer, radius);
            RichTextPlacement placement;
            placement.x = centre.x - w / 2;
            placement.y = centre.y - h / 2;
            placement.w = w;
            placement.h = h;
            placement.align = ui2::TextAlign::Centre;
            placement.line_align = ui2::TextAlign::Centre;
            placement.vertical_align = ui2::TextAlign::Start;
            placement.rule_x0 = centre.x - w / 2 - pad;
            placement.rule_x1 = centre.x + w / 2 + pad;
            placement.color = paint.text_color;
            placement.z = layer + 1;
            draw_rich_text(context, *rich, carrier, style.font_size, placement, transform);
            return;
        }
        // From here on the measured and the drawn string are both the plain text from the layout,
        // not the raw markup.
        if (rich) text = rich->plain_text;
        px = context_text_pixel_size(context, style.font_size, transform);
        const layout::ITextMetrics& metrics =
            layout::cached_thread_metrics(carrier.font_role, face_style_of(carrier.face), px);
        const auto [w, h] = layout::measure_markup_text(metrics, LabelTextFormat::Plain, text);
        screen_size = {w, h};
    }
    const glm::vec2 units = measure_label(context, carrier, family, style.font_size, text, spans);
    // Takes the larger of the size at the actual pixel font and the zoomed diagram-unit size, so
    // neither measurement overflows the box. With 103 on screen, 50 units at zoom 2 and a pad of
    // 8, the width is max(103, 100) + 16 = 119.
    const float width = std::max(screen_size.x, units.x * s) + 2 * pad;
    const float height = std::max(screen_size.y, units.y * s) + 2 * pad;
    const ui2::Rect box{centre.x - width / 2, centre.y - height / 2, width, height};
    fill_and_stroke_rounded(context, box, paint, layer, radius);
    if (!spans.empty()) {
        context.draw_styled_text(carrier.regular_font, family, px, text, spans.data(), spans.size(), box,
                                 ui2::TextAlign::Centre, ui2::TextAlign::Centre, paint.text_color, layer + 1);
    } else {
        context.draw_text_in_rect(carrier.regular_font, px, text, box, ui2::TextAlign::Centre, ui2::TextAlign::Centre,
                                  paint.text_color, layer + 1);
    }
}

// The returned function holds a pointer to context, which must outlive it, but its own copies of
// carrier, font size and padding. It ignores the edge id and returns half extents in diagram
// units: a 40 by 16 text with padding 4 gives (24, 12).
LabelMeasureFn make_label_measure_fn(ui2::IUIRenderContext& context, const TextCarrier& carrier,
                                     const EdgeLabelStyle& style) {
    ui2::IUIRenderContext* target = &context;
    const std::int32_t font_size = style.font_size;
    const float padding = style.padding;
    return [target, carrier, font_size, padding](std::uint64_t, std::string_view text) {
        const glm::vec2 size = measure_label(*target, carrier, label_font_family(*target, carrier), font_size, text);
        return glm::vec2(size.x * 0.5f + padding, size.y * 0.5f + padding);
    };
}

}  // namespace diagram::render
