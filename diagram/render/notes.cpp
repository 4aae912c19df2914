/*
 * Draws notes and their connectors, header bands, badges, icons and toggle buttons. Notes,
 * connectors, header bands and node badges take diagram coordinates and are converted here, zoom
 * first and offset second; the letter badge's centre, the icon box and the toggle square are used
 * as they come. Label text of notes and header bands is placed in diagram units, and
 * draw_label_text gets the viewport along with it. Filled shapes go through paint_node_shape where
 * a node outline is involved, and otherwise straight to the context.
 */
#include "diagram/render/notes.hpp"

#include <algorithm>

#include "diagram/geometry/bounds.hpp"
#include "diagram/render/label_text.hpp"
#include "diagram/render/node_shape_paint.hpp"
#include "diagram/render/shape_text_insets.hpp"
#include "diagram/render/style_values.hpp"
#include "ui2/render_context/render_context.hpp"

namespace diagram::render {

namespace {

// Sizes take the zoom but not the offset. With zoom 2 and offset (10, 0), x 5 and width 30 become
// 20 and 60.
ui2::Rect to_screen(const ui2::Rect& r, const RenderViewport& t) {
    return {r.x * t.zoom + t.offset.x, r.y * t.zoom + t.offset.y, r.width * t.zoom, r.height * t.zoom};
}

glm::vec2 to_screen(glm::vec2 p, const RenderViewport& t) { return p * t.zoom + t.offset; }

NodeShapeGeometry rectangle_shape(const ui2::Rect& r) {
    NodeShapeGeometry g;
    g.outline = ShapeOutline::Rectangle;
    g.box = r;
    return g;
}

// A pattern outside the three draws solid.
model::StrokePattern dash_pattern_of(model::StrokePattern pattern) {
    switch (pattern) {
        case model::StrokePattern::Dashed:
        case model::StrokePattern::Dotted: return pattern;
        default: return model::StrokePattern::Solid;
    }
}

}  // namespace

void draw_note(ui2::IUIRenderContext& context, const ui2::Rect& rect, std::string_view text,
               const TextCarrier& carrier, const NotePaint& paint, const RenderViewport& transform, int box_layer,
               int text_layer) {
    const float s = transform.zoom;
    const ui2::Rect r = to_screen(rect, transform);
    ShapeStyle style;
    style.fill_color = paint.fill;
    style.stroke_color = paint.border_color;
    // The border width is scaled by hand because paint_node_shape works on view geometry and
    // applies no zoom of its own to the style.
    style.stroke_width = paint.border_width * s;
    paint_node_shape(context, rectangle_shape(r), false, style, {box_layer, box_layer});

    const float f = paint.fold * s;
    const float right = r.x + r.width;
    // The fold is a triangle in the border colour at the top right corner. With right edge 100,
    // top 0 and fold 10 its corners are (90, 0), (100, 10) and (90, 10). It shares the layer of
    // the box and is issued after it.
    context.fill_triangle({right - f, r.y}, {right, r.y + f}, {right - f, r.y + f}, paint.border_color, box_layer);

    // Uses the unscaled rect, not r, since the placement stays in diagram units; passing r would
    // apply the zoom twice.
    const ui2::Rect inner = common::shape_text_rect(rectangle_shape(rect), {6.0f, 6.0f}, {0.0f, 0.0f});
    TextPlacement placement;
    placement.rect = inner;
    placement.block_align = ui2::TextAlign::Start;
    placement.line_align = ui2::TextAlign::Start;
    placement.has_line_align = true;
    placement.vertical_align = ui2::TextAlign::Centre;
    // The horizontal range covers the whole note, while the text rect above is the inset one.
    placement.range_x0 = rect.x;
    placement.range_x1 = rect.x + rect.width;
    draw_label_text(context, carrier, paint.font_size, text, placement, paint.text_color, text_layer, transform);
}

// A point inside the rect comes back unchanged; one outside moves to the closest point of the
// rect.
glm::vec2 clamp_point_to_rect(glm::vec2 point, const ui2::Rect& rect) noexcept {
    return {std::min(rect.x + rect.width, std::max(rect.x, point.x)),
            std::min(rect.y + rect.height, std::max(rect.y, point.y))};
}

// Clamps first, so a point outside is already on the border and one of its four distances is about
// zero. A point inside is pushed out to the closest side: in a 100 x 40 rect at the origin, (30,
// 10) has distances 30, 70, 10 and 30, and goes to (30, 0) on the top.
glm::vec2 nearest_point_on_rect_border(glm::vec2 point, const ui2::Rect& rect) noexcept {
    const glm::vec2 c = clamp_point_to_rect(point, rect);
    const float left = c.x - rect.x;
    const float right = rect.x + rect.width - c.x;
    const float top = c.y - rect.y;
    const float bottom = rect.y + rect.height - c.y;
    const float m = std::min({left, right, top, bottom});
    // m is a copy of one of the four values, so comparing floats with == is exact here. On a tie
    // the order of the tests decides: left, right, top, then bottom.
    if (m == left) return {rect.x, c.y};
    if (m == right) return {rect.x + rect.width, c.y};
    if (m == top) return {c.x, rect.y};
    return {c.x, rect.y + rect.height};
}

void draw_note_connector(ui2::IUIRenderContext& context, const ui2::Rect& note, const ui2::Rect& target,
                         const glm::vec4& color, bool nearest_border, const RenderViewport& transform,
                         float line_width, float dash_length, int layer) {
    const auto nearest = [nearest_border](glm::vec2 p, const ui2::Rect& r) {
        return nearest_border ? nearest_point_on_rect_border(p, r) : clamp_point_to_rect(p, r);
    };
    const glm::vec2 centre{note.x + note.width * 0.5f, note.y + note.height * 0.5f};
    // The target end is found first, from the note's centre, and the note end is then found from
    // that point. For a 40 x 20 note at the origin and a 50 x 50 target at (100, 0), the centre
    // (20, 10) gives b = (100, 10), which gives a = (40, 10). Without nearest_border, a centre
    // lying inside the target is itself taken as b.
    const glm::vec2 b = nearest(centre, target);
    const glm::vec2 a = nearest(b, note);
    const float s = transform.zoom;
    context.draw_dashed_line(to_screen(a, transform), to_screen(b, transform), color, layer, dash_length * s,
                             line_width * s);
}

// Paints in steps: body fill without stroke, band, outline without fill, title, and the optional
// separator. Splitting body and outline lets the band go on a layer between them, so that it does
// not cover the border. Returns the lower edge of the band in diagram units, the place where the
// content below may start.
float draw_header_band(ui2::IUIRenderContext& context, const NodeShapeGeometry& shape, std::string_view title,
                       const TextCarrier& carrier, bool separator, const HeaderBandStyle& style,
                       const HeaderBandLayers& layers, const RenderViewport& transform) {
    const float s = transform.zoom;
    const ui2::Rect& box = shape.box;
    const float bh = style.band_height;
    const NodeShapeGeometry view = shape_to_view(shape, transform);

    ShapeStyle body;
    body.fill_color = style.body_fill;
    body.stroke_color = glm::vec4(0.0f);
    body.stroke_width = 0.0f;
    paint_node_shape(context, view, false, body, {layers.body, layers.body});

    context.fill_rect({box.x * s + transform.offset.x, box.y * s + transform.offset.y, box.width * s, bh * s},
                      style.band_fill, layers.band);

    ShapeStyle outline;
    outline.fill_color = glm::vec4(0.0f);
    outline.stroke_color = style.stroke_color;
    outline.stroke_width = style.stroke_width * s;
    outline.dash_kind = dash_pattern_of(style.dash_kind);
    // The dash length is 7 diagram units, scaled so that the dashes grow with the shape.
    outline.dash_length = 7.0f * s;
    paint_node_shape(context, view, false, outline, {layers.outline, layers.outline});

    TextPlacement placement;
    // The box is not converted, as draw_label_text receives the transform.
    placement.rect = {box.x, box.y, box.width, bh};
    placement.block_align = ui2::TextAlign::Centre;
    placement.vertical_align = ui2::TextAlign::Centre;
    draw_label_text(context, carrier, style.title_font_size, title, placement, style.title_color, layers.title,
                    transform);

    if (separator) {
        const float y = (box.y + bh) * s + transform.offset.y;
        context.draw_line({box.x * s + transform.offset.x, y}, {(box.x + box.width) * s + transform.offset.x, y},
                          style.stroke_color, layers.separator, style.stroke_width * s);
    }
    return box.y + bh;
}

void draw_letter_badge(ui2::IUIRenderContext& context, const TextCarrier& carrier, std::string_view text,
                       glm::vec2 centre, const glm::vec4& fill, const glm::vec4& stroke,
                       const RenderViewport& transform, int circle_layer, int text_layer) {
    const float s = transform.zoom;
    // The centre is already in screen coordinates, but the radius of 11 is in diagram units: zoom
    // 2 gives a radius of 22 and a text square of 44. The placement is marked screen_space to
    // match.
    const float r = 11.0f * s;
    context.fill_circle(centre, fill, circle_layer, r);
    context.stroke_circle(centre, stroke, circle_layer, r, 1.0f * s);
    TextPlacement placement;
    placement.rect = {centre.x - r, centre.y - r, 2 * r, 2 * r};
    placement.screen_space = true;
    placement.block_align = ui2::TextAlign::Centre;
    placement.vertical_align = ui2::TextAlign::Centre;
    draw_label_text(context, make_bold_text_carrier(context, carrier), 14, text, placement, contrast_text_color(fill),
                    text_layer, transform);
}

void draw_node_badge(ui2::IUIRenderContext& context, const TextBadgeStyle& style, const TextCarrier& carrier,
                     std::string_view text, const ui2::Rect& node_rect, const RenderViewport& transform, int layer) {
    // When the label would be too small to draw, the pill is left out too, so no empty badge
    // remains.
    if (!text_is_drawn(text_pixel_size(style.font_size, transform), transform)) return;
    const float s = transform.zoom;
    const std::int32_t px = pixel_font_size(context, style.font_size, transform);
    const float text_width = context.layout_text(carrier.regular_font, px, text).width;
    const float ph = style.height * s;
    // The pill starts at the node's left side and is centred on its top edge: height 16 at zoom 2
    // is 32 pixels, 16 of them above the node. text_width was measured at the pixel font size, so
    // unlike the padding it must not be multiplied by the zoom.
    const ui2::Rect pill{node_rect.x * s + transform.offset.x, node_rect.y * s + transform.offset.y - ph / 2,
                         2 * style.padding * s + text_width, ph};
    const float radius = style.corner_radius * s;
    context.fill_rounded_rect(pill, style.fill, layer + 15, {radius, radius, radius, radius});
    context.draw_text_in_rect(carrier.regular_font, px, text, pill, ui2::TextAlign::Centre, ui2::TextAlign::Centre,
                              style.text_color, layer + 16);
}

void draw_icon_in_rect(ui2::IUIRenderContext& context, const ui2::Rect& box, std::string_view icon,
                       const glm::vec4& color, int layer, float size) {
    context.draw_icon(icon, geometry::icon_square_in_box(box, size), color, layer);
}

void draw_toggle_button(ui2::IUIRenderContext& context, const ui2::Rect& square, bool collapsed,
                        const ToggleButtonStyle& style, int layer) {
    const float r = style.corner_radius;
    const ui2::CornerRadii radii{r, r, r, r};
    context.fill_rounded_rect(square, style.fill, layer, radii);
    context.stroke_rounded_rect(square, style.border, layer, radii, style.border_width);
    const glm::vec2 c{square.x + 0.5f * square.width, square.y + 0.5f * square.height};
    // This is half the length of a sign stroke: a width of 16 with a fraction of 0.25 gives 4, so
    // a line of 8.
    const float a = square.width * style.sign_fraction;
    context.draw_line({c.x - a, c.y}, {c.x + a, c.y}, style.sign, layer + 1, style.sign_width);
    // The upright stroke turns the minus into a plus for the collapsed state.
    if (collapsed) context.draw_line({c.x, c.y - a}, {c.x, c.y + a}, style.sign, layer + 1, style.sign_width);
}

std::int32_t pixel_font_size(const ui2::IUIRenderContext& context, std::int32_t font_size,
                             const RenderViewport& transform) noexcept {
    return context_text_pixel_size(context, font_size, transform);
}

}  // namespace diagram::render
