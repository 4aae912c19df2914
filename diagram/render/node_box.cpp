/*
 * Paints titled boxes and the rings that mark boxes and nodes as focused, selected, highlighted or
 * found. draw_node_box turns a rectangle in diagram units into screen units, paints it and returns
 * the outline it used, which draw_interaction_outlines later needs to trace the same shape. The
 * ring functions for nodes take a ready screen shape instead. Within a box the fill goes on the
 * given layer, border and divider one above, and the title two above. Line widths are multiplied
 * by the zoom once, before they reach a ShapeStyle.
 */
#include "diagram/render/node_box.hpp"

#include <algorithm>

#include "diagram/render/label_text.hpp"
#include "diagram/render/node_shape_paint.hpp"
#include "diagram/render/shape_compositing.hpp"
#include "diagram/style/rich_layout.hpp"
#include "ui2/render_context/render_context.hpp"
#include "ui2/render_context/path_cache.hpp"
#include "ui2/render_context/vector_path.hpp"

namespace diagram::render {

namespace {

// Serves both as dash length and as the width of the folder tab's slanted side, so a change here
// alters both.
constexpr float kDash = 7.0f;

// A pattern outside the three draws solid.
model::StrokePattern pattern_of(model::StrokePattern pattern) {
    switch (pattern) {
        case model::StrokePattern::Dashed:
        case model::StrokePattern::Dotted: return pattern;
        default: return model::StrokePattern::Solid;
    }
}

glm::vec2 to_screen(glm::vec2 p, const RenderViewport& t) { return p * t.zoom + t.offset; }

// Does no scaling: rectangle and radius must already be in the same space.
NodeShapeGeometry rounded_shape(const ui2::Rect& r, float radius) {
    NodeShapeGeometry g;
    g.outline = ShapeOutline::RoundedRectangle;
    g.box = r;
    g.corner_radius = radius;
    return g;
}

// Measures without zoom, so that the result can be compared with the unscaled box width. A rich
// layout's width counts only if the markup holds more than plain text; otherwise the text is
// measured in the regular font.
float title_width(ui2::IUIRenderContext& context, std::string_view title, const BoxStyle& style,
                  const TextCarrier& carrier) {
    if (title.empty()) return 0.0f;
    RichTextLayout scratch;
    const RichTextLayout* rich = try_markup_layout(carrier, style.title_font_size, title, scratch, 0.0f);
    if (rich && !rich->is_plain) return rich->width;
    // The title may now view text held by the layout, so scratch has to live until the measuring
    // below is done.
    if (rich) title = rich->plain_text;
    return context.layout_text(carrier.regular_font, style.title_font_size, title).width;
}

}  // namespace

float title_tab_width(const BoxStyle& style, float text_width, float box_width) noexcept {
    const float p = style.padding;
    if (style.title_style == BoxTitleStyle::FolderTab) {
        // Keeps room for the slanted side on the right. Text 40 and padding 5 give 47 in a box 100
        // wide, but 33 in one 40 wide.
        return std::min(std::max(0.0f, box_width - kDash), text_width + p + 2.0f);
    }
    // At least 10 wide, or the whole box if that is narrower. Text 40 and padding 5 give 52 in a
    // box 100 wide.
    return std::max(std::min(box_width, 10.0f), std::min(box_width, text_width + p + kDash));
}

// Codes 3 and 4 leave title_style alone, codes 1 and 2 leave title_align alone, and other codes
// change nothing, so the result depends on what the style held before.
void apply_box_title_style(int code, BoxStyle& style) noexcept {
    switch (code) {
        case 1: style.title_style = BoxTitleStyle::FrameLabel; style.header_band = HeaderBand::None; break;
        case 2: style.title_style = BoxTitleStyle::FolderTab; style.header_band = HeaderBand::UnderTab; break;
        case 3: style.header_band = HeaderBand::FullWidth; style.title_align = ui2::TextAlign::Centre; break;
        case 4: style.header_band = HeaderBand::None; style.title_align = ui2::TextAlign::Centre; break;
        default: break;
    }
}

ShapeStyle apply_border_style(model::StrokePattern pattern, float scale, ShapeStyle paint) noexcept {
    // Only the numeric values 0 to 2 replace the dash kind; any other value keeps the one already
    // in paint.
    if (static_cast<std::uint8_t>(pattern) < 3) paint.dash_kind = pattern;
    paint.dash_length = kDash * scale;
    paint.pattern_scale = paint.dash_pattern.empty() ? 1.0f : scale;
    return paint;
}

// The widths are scaled here, so draw_interaction_outlines uses them without the zoom. The values
// go in by position and must follow the order of BoxRingPaint.
BoxRingPaint make_box_paint(const BoxStyle& style, const SearchHighlight& search, float scale) noexcept {
    return {style.selection_ring, style.focus_ring, style.focus_fill, search.ring_color, style.stroke_width * scale,
            search.ring_width * scale};
}

BoxOutline draw_node_box(ui2::IUIRenderContext& context, std::string_view title, const ui2::Rect& rect,
                         const BoxStyle& style, const TextCarrier& carrier, const RenderViewport& transform,
                         int layer) {
    const float s = transform.zoom;
    const ui2::Rect screen{rect.x * s + transform.offset.x, rect.y * s + transform.offset.y, rect.width * s,
                           rect.height * s};
    const float band = style.title_band;
    const float t = band * s;
    const float r = style.corner_radius * s;
    BoxOutline outline;
    outline.rect = screen;
    outline.corner_radius = r;

    ShapeStyle paint;
    paint.fill_color = style.fill;
    paint.stroke_color = style.stroke;
    paint.stroke_width = style.stroke_width * s;
    // An explicit dash pattern wins over border_style.
    paint.dash_kind = !style.dash_pattern.empty() ? model::StrokePattern::Dashed : pattern_of(style.border_style);
    paint.dash_length = kDash * s;
    paint.dash_pattern = style.dash_pattern;
    paint.pattern_scale = style.dash_pattern.empty() ? 1.0f : s;

    float tab = 0.0f;
    // Measuring the title is needed only where a tab or a short divider depends on it; elsewhere
    // tab stays 0. It uses rect.width, not the screen width, because the text is measured
    // unscaled.
    if (t > 0.0f && (style.title_style != BoxTitleStyle::Plain || style.header_band == HeaderBand::UnderTab)) {
        tab = title_tab_width(style, title_width(context, title, style, carrier), rect.width);
    }

    bool composited = false;
    // Translucent plain boxes go through one combined call. The divider height travels with it for
    // a full-width band, since the separate divider step below is skipped once this succeeds. On
    // false, the ordinary painting takes over.
    if (style.opacity < 1.0f && style.title_style == BoxTitleStyle::Plain) {
        const float divider = style.header_band == HeaderBand::FullWidth ? t : 0.0f;
        composited =
            fill_and_stroke_shape(context, paint, {layer, layer + 1}, style.opacity, divider, rounded_shape(screen, r));
    }
    if (!composited) {
        if (style.title_style == BoxTitleStyle::FolderTab) {
            const float x = rect.x, y = rect.y, w = rect.width, h = rect.height;
            // Clockwise on screen from the top left. A 100 by 60 box at the origin with tab 40 and
            // band 20 gives (0,0), (40,0), (47,20), (100,20), (100,60), (0,60). The minimum stops
            // the slanted side from passing the right edge.
            const glm::vec2 corners[6] = {{x, y}, {x + tab, y}, {x + tab + std::min(w - tab, kDash), y + band},
                                          {x + w, y + band}, {x + w, y + h}, {x, y + h}};
            // Recorded so that rings drawn later follow the tab instead of the full rectangle.
            outline.kind = BoxOutlineKind::Polygon;
            outline.point_count = 6;
            for (int i = 0; i < 6; ++i) outline.points[i] = to_screen(corners[i], transform);
            paint_polygon(context, outline.points.data(), 6, paint, {layer, layer + 1});
        } else {
            context.fill_rounded_rect(screen, style.fill, layer, {r, r, r, r});
            // The fill has just been painted one layer lower, so the border pass gets a fully
            // transparent fill to avoid covering it twice.
            ShapeStyle border = paint;
            border.fill_color = glm::vec4(0.0f);
            paint_node_shape(context, rounded_shape(screen, r), false, border, {layer + 1, layer + 1});
        }
    }
    if (style.title_style == BoxTitleStyle::FrameLabel) {
        // Three lines close off the label in the top left corner, with the lower right corner cut.
        // Tab 52 and band 20 give a cut of 10: from (52,0) down to (52,10), across to (42,20),
        // then left to (0,20). A band under 10 shrinks the cut to the band, so the first line
        // never runs upwards.
        const float c = std::min(band, 10.0f);
        const glm::vec2 p0 = to_screen({rect.x + tab, rect.y}, transform);
        const glm::vec2 p1 = to_screen({rect.x + tab, rect.y + band - c}, transform);
        const glm::vec2 p2 = to_screen({rect.x + tab - c, rect.y + band}, transform);
        const glm::vec2 p3 = to_screen({rect.x, rect.y + band}, transform);
        context.draw_line(p0, p1, style.stroke, layer + 1, style.stroke_width * s);
        context.draw_line(p1, p2, style.stroke, layer + 1, style.stroke_width * s);
        context.draw_line(p2, p3, style.stroke, layer + 1, style.stroke_width * s);
    }
    // A box without a title band is finished here and gets neither divider nor title. The negated
    // test also catches a band that is not a number.
    if (!(t > 0.0f)) return outline;

    if (!composited && (style.header_band == HeaderBand::UnderTab || style.header_band == HeaderBand::FullWidth)) {
        // Adding kDash carries the line on to where the slanted side meets the band: tab 40 gives
        // 47.
        const float width = style.header_band == HeaderBand::UnderTab ? std::min(tab + kDash, rect.width) : rect.width;
        if (style.dash_pattern.empty()) {
            context.fill_rect({screen.x, screen.y + t, width * s, style.stroke_width * s}, style.stroke, layer + 1);
        } else {
            // A stroked path is centred on its coordinates while the filled rectangle above starts
            // at the band. Half the stroke width makes both cover the same strip: with band 20 and
            // stroke 2, from 20 to 22.
            const float y = rect.y + band + style.stroke_width / 2.0f;
            ui2::VectorPathBuilder line;
            line.move_to({rect.x, y});
            line.line_to({rect.x + width, y});
            ui2::PathStyle dashed;
            dashed.stroke_color = style.stroke;
            dashed.stroke_width = style.stroke_width * s;
            dashed.dashes = style.dash_pattern;
            dashed.dash_scale = s;
            try {
                // The path stays in diagram units and the transform places it, whereas
                // stroke_width in the style is already multiplied by the zoom.
                context.draw_path(line.build(0.25f), ui2::PathTransform{transform.offset, s}, dashed, layer + 1);
            } catch (const std::exception&) {
                // Coordinates the path refuses: no divider.
            }
        }
    }
    if (!title.empty()) {
        const float p = style.padding;
        TextPlacement placement;
        // In diagram units, because draw_label_text receives the transform itself. A band of 30
        // with padding 5 leaves a text height of 20.
        placement.rect = {rect.x + p, rect.y + p, rect.width - 2 * p, band - 2 * p};
        placement.block_align = style.title_align;
        placement.vertical_align = ui2::TextAlign::Centre;
        draw_label_text(context, carrier, style.title_font_size, title, placement, style.title_color, layer + 2,
                        transform);
    }
    return outline;
}

// Traces an outline that is already in screen units. A colour with zero alpha switches off that
// part of a lane band.
void draw_highlight_outline(ui2::IUIRenderContext& context, const BoxOutline& outline, const ShapeStyle& style,
                            ShapeLayers layers) {
    switch (outline.kind) {
        case BoxOutlineKind::RoundedRect:
            paint_node_shape(context, rounded_shape(outline.rect, outline.corner_radius), false, style, layers);
            break;
        case BoxOutlineKind::Polygon:
            // The cap keeps the read within the six points that draw_node_box fills.
            paint_polygon(context, outline.points.data(), std::min<std::size_t>(outline.point_count, 6), style,
                          layers);
            break;
        case BoxOutlineKind::LaneBand: {
            const ui2::Rect& r = outline.rect;
            if (style.fill_color.a > 0.0f) context.fill_rounded_rect(r, style.fill_color, layers.fill, {});
            if (style.stroke_color.a > 0.0f) {
                // A lane band gets only its left and right sides; top and bottom stay open.
                context.draw_line({r.x, r.y}, {r.x, r.y + r.height}, style.stroke_color, layers.stroke,
                                  style.stroke_width);
                context.draw_line({r.x + r.width, r.y}, {r.x + r.width, r.y + r.height}, style.stroke_color,
                                  layers.stroke, style.stroke_width);
            }
            break;
        }
    }
}

// Focus hides selection, so a box that is both shows only the focus ring. The search ring is
// decided separately and can appear together with either, on its own layer.
void draw_interaction_outlines(ui2::IUIRenderContext& context, std::string_view name, const BoxOutline& outline,
                               bool focused, const InteractionState& state, const SearchHighlight& search,
                               const BoxRingPaint& paint, int state_layer, int search_layer) {
    ShapeStyle ring;
    if (focused) {
        ring.fill_color = paint.focus_fill;
        ring.stroke_color = paint.focus_ring;
        // The ring grows with the box's own border: stroke 1.5 at zoom 2 gives 3, hence 9 for
        // focus and 6 for selection.
        ring.stroke_width = 3.0f * paint.ring_width;
        draw_highlight_outline(context, outline, ring, {state_layer, state_layer});
    } else if (is_selected_name(state, name)) {
        ring.stroke_color = paint.selection_ring;
        ring.stroke_width = 2.0f * paint.ring_width;
        draw_highlight_outline(context, outline, ring, {state_layer, state_layer});
    }
    if (contains_name(search, name)) {
        ShapeStyle found;
        found.stroke_color = paint.search_ring;
        found.stroke_width = paint.search_ring_width;
        draw_highlight_outline(context, outline, found, {search_layer, search_layer});
    }
}

// Fill and stroke share the highlight colour, but the stroke's alpha is set to 0.8 whatever the
// colour had. ring_width must come in already scaled.
RingPaint make_ring_paint(const HighlightRing& highlight, const SearchHighlight& search,
                          const InteractionState& state, float ring_width) noexcept {
    glm::vec4 stroke = highlight.color;
    stroke.a = 0.8f;
    return {highlight.color, stroke, state.selection_color, search.ring_color, ring_width};
}

// The shape must already be in screen units; the transform only scales line widths. Unlike the box
// outlines, highlight, selection and search do not exclude each other, so one node can get all
// three rings.
void draw_node_rings(ui2::IUIRenderContext& context, std::string_view name, const NodeShapeGeometry& shape,
                     const HighlightRing& highlight, const InteractionState& state, const SearchHighlight& search,
                     RingLayers layers, const RenderViewport& transform) {
    // Without the empty check, a node with an empty name would light up whenever nothing is
    // highlighted.
    const bool highlighted = !state.highlighted_name.empty() && state.highlighted_name == name;
    const bool selected = is_selected_name(state, name);
    const bool searched = contains_name(search, name);
    if (!highlighted && !selected && !searched) return;
    const float s = transform.zoom;
    const RingPaint ring = make_ring_paint(highlight, search, state, state.selection_stroke_width * s);
    if (highlighted) {
        ShapeStyle style;
        style.fill_color = ring.highlight_fill;
        style.stroke_color = ring.highlight_stroke;
        style.stroke_width = ring.ring_width;
        paint_node_shape(context, shape, true, style, {layers.highlight_fill, layers.highlight_stroke});
    }
    if (selected) {
        ShapeStyle style;
        style.stroke_color = ring.selection;
        style.stroke_width = ring.ring_width;
        paint_node_shape(context, shape, true, style, {layers.selection, layers.selection});
    }
    if (searched) {
        ShapeStyle style;
        style.stroke_color = ring.search;
        style.stroke_width = search.ring_width * s;
        paint_node_shape(context, shape, true, style, {layers.search, layers.search});
    }
}

void draw_node_rings_rounded(ui2::IUIRenderContext& context, std::string_view name, const ui2::Rect& rect,
                             const HighlightRing& highlight, const InteractionState& state, float corner_radius,
                             const SearchHighlight& search, RingLayers layers, const RenderViewport& transform) {
    draw_node_rings(context, name, rounded_shape(rect, corner_radius), highlight, state, search, layers, transform);
}

}  // namespace diagram::render
