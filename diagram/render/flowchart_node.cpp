/*
 * Draws one flowchart node in screen space, from its body through to the badges on top. Colours
 * come first, resolved from class style, the node's own values and the configuration. The node's
 * outline is then built in diagram units and converted with the viewport's zoom and offset. A
 * note, terminal, framed icon or ordinary shape each takes its own path; media and label follow
 * where they apply, then rings and badges. Painting helpers share one base layer number and add
 * fixed offsets to it, so those offsets decide what covers what. Overlays may go to a separate
 * base context while the node itself is drawn into another.
 */
#include "diagram/render/flowchart_node.hpp"

#include <algorithm>
#include <array>
#include <cmath>
#include <optional>
#include <string>

#include "diagram/layout/text_metrics.hpp"
#include "diagram/node_geometry.hpp"
#include "diagram/plantuml/sprites.hpp"
#include "diagram/render/group_layers.hpp"
#include "diagram/render/label_text.hpp"
#include "diagram/render/node_box.hpp"
#include "diagram/render/node_shape_paint.hpp"
#include "diagram/render/notes.hpp"
#include "diagram/render/shape_compositing.hpp"
#include "diagram/render/shape_text_insets.hpp"
#include "diagram/render/sprite_draw.hpp"
#include "diagram/render/style_values.hpp"
#include "diagram/style/css_values.hpp"
#include "ui2/render_context/render_context.hpp"

namespace diagram::render {

namespace {

ui2::CornerRadii radii(float r) noexcept { return {r, r, r, r}; }

// Stands in for the backdrop when a translucent fill is flattened to judge label contrast; it is
// not painted here.
constexpr glm::vec4 kCanvasColor{0.95f, 0.95f, 0.97f, 1.0f};
constexpr glm::vec4 kFallbackLabelColor{0.15f, 0.15f, 0.2f, 1.0f};
constexpr float kSpriteHeight = 18.0f;

// Exact, case-sensitive names that may be passed to draw_icon for icon media. The size is written
// out: more names than 57 fail to compile, while a larger size without more names leaves empty
// entries that would make an empty name count as built in. A few names occur twice, which does not
// affect lookup but does show in the list handed to callers.
constexpr std::array<std::string_view, 57> kBuiltinIcons{
    "folder-open", "code", "file-text", "image", "file", "triangle-alert", "circle-alert", "folder", "network",
    "plus", "minus", "maximize", "table", "list", "arrow-down-up", "download", "settings", "pencil", "trash-2",
    "paint-bucket", "pen", "hexagon", "tag", "align-start-vertical", "lock", "arrow-left", "arrow-right",
    "arrow-up", "x", "send", "eye", "eye-off", "copy", "share-2", "maximize", "disc", "square-check", "square",
    "chevron-right", "chevron-down", "chevrons-down-up", "chevron-left", "undo-2", "sparkles", "ellipsis",
    "list-tree", "circle-question-mark", "view-code", "view-split", "view-visual", "user", "layout-template",
    "sliders-horizontal", "circle", "database", "copy", "list",
};

// Nodes in these roles ignore their own stroke and text colours in the colour functions below, so
// adding a role here changes both outline and label.
bool has_special_role(const DiagramNode& node) noexcept {
    switch (node.activity_role()) {
        case ActivityRole::RepeatCond:
        case ActivityRole::Merge:
        case ActivityRole::IfCond:
        case ActivityRole::WhileCond:
        case ActivityRole::SwitchCond:
        case ActivityRole::RepeatEntry: return true;
        default: return false;
    }
}

// Extension points turn the label into composed text, so a node can have something to show even
// when its label is empty.
bool has_body_rows(const DiagramNode& node) noexcept {
    const UmlElementInfo* info = node.element_info();
    return info != nullptr && !info->extension_points.empty();
}

// A media node with show_label at 0 hides its text completely, body rows included. This check also
// decides whether height is reserved for text below or beside the media, so measuring and drawing
// agree.
bool has_text_to_show(const DiagramNode& node) noexcept {
    if (node.media && node.media->show_label == 0) return false;
    return !node.label.empty() || has_body_rows(node);
}

// Scales first, then shifts: with zoom 2 and offset (10, 20), the box (5, 5, 30, 10) becomes (20,
// 30, 60, 20). Applying it to a rectangle already on screen would scale it twice.
ui2::Rect to_screen(const ui2::Rect& b, const RenderViewport& v) noexcept {
    const float s = v.zoom;
    return {b.x * s + v.offset.x, b.y * s + v.offset.y, b.width * s, b.height * s};
}

glm::vec2 centre_of(const ui2::Rect& r) noexcept { return {r.x + r.width / 2.0f, r.y + r.height / 2.0f}; }

ui2::Rect square_at(glm::vec2 c, float side) noexcept { return {c.x - side / 2.0f, c.y - side / 2.0f, side, side}; }

std::int32_t node_font_size(const DiagramNode& node, const FlowchartRenderConfig& config) noexcept {
    return node.style.font.size.value_or(config.node_font_size);
}

OpacityLayerTarget* target_of(ui2::IUIRenderContext& context, OpacityLayerTarget* given) noexcept {
    return find_opacity_target(context, given);
}

// Returns the context of an opened opacity layer, or the given context when there is no target or
// the layer cannot be opened. Callers can therefore draw into the result without checking, but
// must not assume that the opacity was applied.
ui2::IUIRenderContext& opened_or(ui2::IUIRenderContext& context, OpacityLayerTarget* target, int layer,
                                 float opacity) {
    if (!target) return context;
    ui2::IUIRenderContext* opened = target->open_layer(&context, layer, layer_opacity(opacity));
    return opened ? *opened : context;
}

NodeShapeGeometry square_geometry(ShapeOutline outline, const ui2::Rect& square, float radius) noexcept {
    NodeShapeGeometry g;
    g.outline = outline;
    g.box = square;
    g.corner_radius = radius;
    return g;
}

// Translucent bodies are composited; shapes the compositing cannot draw
// fall back to painting, in a layer for the cylinder and subroutine.
void paint_with_opacity(ui2::IUIRenderContext& context, const DiagramNode& node, const NodeShapeGeometry& view,
                        const ShapeStyle& style, ShapeLayers layers, std::optional<float> opacity,
                        OpacityLayerTarget* given, int layer) {
    // A missing opacity counts as opaque, so the ordinary case skips compositing altogether.
    if (!opacity || *opacity >= 1.0f) {
        paint_node_shape(context, view, false, style, layers);
        return;
    }
    const float o = *opacity;
    // A true result means the shape has been drawn in full; going on after it would paint the
    // shape a second time.
    if (fill_and_stroke_shape(context, style, layers, o, 0.0f, view)) return;
    const bool layered = node.shape == model::NodeShape::Cylinder || node.shape == model::NodeShape::Subroutine;
    if (layered && o > 0.0f) {
        ui2::IUIRenderContext& into = opened_or(context, target_of(context, given), layer + 7, o);
        paint_node_shape(into, view, false, style, layers);
        return;
    }
    paint_node_shape(context, view, false, style, layers);
}

// Works from the view geometry, which is already on screen, so only the stroke width still needs
// the zoom. The radius is half the shorter side, which keeps the mark round in a box that is not
// square.
void draw_terminal(ui2::IUIRenderContext& context, TerminalKind kind, const DiagramNode& node,
                   const NodeShapeGeometry& view, const NodeColors& colors, const FlowchartRenderConfig& config,
                   const RenderViewport& viewport, int layer) {
    const glm::vec4 color = node.style.fill.value_or(config.terminal_color);
    const ui2::Rect b{view.box.x, view.box.y, view.box.width, view.box.height};
    const float r = std::min(b.width, b.height) / 2.0f;
    const glm::vec2 c = centre_of(b);
    const float w = colors.stroke_width * viewport.zoom;
    switch (kind) {
        case TerminalKind::Start: context.fill_circle(c, color, layer + 7, r); break;
        case TerminalKind::Stop:
            context.stroke_circle(c, color, layer + 13, r, w);
            // The inner disc has 6/11 of the ring's radius: a ring of radius 11 holds a disc of
            // radius 6. The ring sits on a higher layer than the disc.
            context.fill_circle(c, color, layer + 7, r * 6.0f / 11.0f);
            break;
        case TerminalKind::EndFlow: {
            context.stroke_circle(c, color, layer + 13, r, w);
            // Each arm of the cross ends 0.875 r from the centre along a diagonal, so it stops
            // short of the ring. With r = 16 the arm is 14 long, and d is about 9.9 on each axis.
            const float d = 0.875f * r / std::sqrt(2.0f);
            context.draw_line(c - glm::vec2(d, d), c + glm::vec2(d, d), color, layer + 13, w * 5.0f / 3.0f);
            context.draw_line({c.x - d, c.y + d}, {c.x + d, c.y - d}, color, layer + 13, w * 5.0f / 3.0f);
            break;
        }
        default: break;
    }
}

// The body of a node that is not a note, a terminal or a framed icon.
void draw_body(ui2::IUIRenderContext& context, const DiagramNode& node, const NodeShapeGeometry& geometry,
               const NodeShapeGeometry& view, const NodeColors& colors, const FlowchartRenderConfig& config,
               const RenderViewport& viewport, int layer, OpacityLayerTarget* given) {
    const float s = viewport.zoom;
    const ShapeLayers layers{layer + 7, layer + 13};
    // An actor is drawn as an icon alone, with none of the style handling below. The band is
    // computed from the geometry in diagram units, because the reserves are passed unscaled, and
    // is converted to screen afterwards.
    if (node.is_actor_element()) {
        const DecorationReserve reserve = node.decoration_reserve();
        const ui2::Rect band = common::shape_body_band_rect(geometry, {reserve.stereotype, reserve.figure});
        const ui2::Rect screen = to_screen(band, viewport);
        draw_icon_in_rect(context, screen, "user", colors.stroke, layer + 13, std::min(screen.width, screen.height));
        return;
    }
    ShapeStyle paint;
    paint.fill_color = colors.fill;
    paint.stroke_color = colors.stroke;
    paint.stroke_width = colors.stroke_width * s;
    if (node.style.stroke_dasharray) paint.dash_pattern = *node.style.stroke_dasharray;
    // The dash pattern must be in place before this call, since the border style is derived from
    // the whole paint. The opacities are set on the result, not on the input.
    ShapeStyle style = apply_border_style(node.stroke_pattern, s, paint);
    style.fill_opacity = node.style.fill_opacity.value_or(1.0f);
    style.stroke_opacity = node.style.stroke_opacity.value_or(1.0f);
    NodeShapeGeometry body = view;
    if (node.is_interface_element()) {
        // An interface is a circle 16 units across, centred in the node whatever its size. At zoom
        // 1.5 it measures 24 on screen.
        const float side = 16.0f * s;
        const ui2::Rect b{view.box.x, view.box.y, view.box.width, view.box.height};
        body = square_geometry(ShapeOutline::Circle, square_at(centre_of(b), side), 0.0f);
    } else if (node.shape == model::NodeShape::Bar) {
        // Starting from an empty style drops the dash pattern, border and separate fill and stroke
        // opacities set above, leaving a bar as one solid fill. Its colour skips the node's own
        // fill and goes straight from class style to configuration.
        style = ShapeStyle{};
        style.fill_color = node.style.fill.value_or(config.bar_fill);
        style.stroke_color = glm::vec4(0.0f);
        style.stroke_width = 0.0f;
    }
    const std::optional<float> opacity = node.style.opacity;
    const bool plain_path = view.outline == ShapeOutline::Path && static_cast<int>(view.path) == 0;
    // With an opacity set, even 1, such a path is drawn in two passes: a composited one for the
    // fill, then the outline alone over it. Zero opacity draws nothing.
    if (opacity && plain_path) {
        const float o = *opacity;
        const std::optional<float> t = std::nullopt;  // the model keeps no text opacity
        if (o <= 0.0f || t.value_or(1.0f) <= 0.0f) return;
        ShapeStyle fill_pass = style;
        // Without a class stroke the first pass carries no outline, which leaves the outline
        // entirely to the second pass.
        if (!node.style.stroke) fill_pass.stroke_color = glm::vec4(0.0f);
        if (!fill_and_stroke_shape(context, fill_pass, layers, o, 0.0f, body)) {
            paint_node_shape(context, body, false, fill_pass, layers);
        }
        ShapeStyle stroke_pass = style;
        stroke_pass.fill_color = glm::vec4(0.0f);
        // The second pass is painted directly, without compositing, so the opacity has to go into
        // the stroke's alpha here: alpha 0.8 at opacity 0.5 becomes 0.4.
        stroke_pass.stroke_color.a *= o;
        paint_node_shape(context, body, false, stroke_pass, layers);
        return;
    }
    paint_with_opacity(context, node, body, style, layers, opacity, given, layer);
}

// Needs node.media to be set, as it is dereferenced at once. The media box arrives in diagram
// units. Icons use the largest centred square that fits it, while images get the whole rectangle.
void draw_media(ui2::IUIRenderContext& context, const DiagramNode& node, const ui2::Rect& media_box,
                const NodeColors& colors, const FlowchartRenderConfig& config, const RenderViewport& viewport,
                int layer, OpacityLayerTarget* given) {
    const NodeMedia& media = *node.media;
    const float s = viewport.zoom;
    const ui2::Rect rect = to_screen(media_box, viewport);
    const glm::vec2 c = centre_of(rect);
    const float k = std::min(rect.width, rect.height);
    const std::optional<float> opacity = node.style.opacity;
    ui2::Rect icon_rect = square_at(c, k);
    if (media.is_icon != 0 && has_drawn_frame(media.form)) {
        const ShapeOutline outline = media.form == IconForm::Square    ? ShapeOutline::Rectangle
                                     : media.form == IconForm::Rounded ? ShapeOutline::RoundedRectangle
                                                                       : ShapeOutline::Circle;
        const NodeShapeGeometry frame = square_geometry(outline, icon_rect, 5.0f * s);
        // The frame uses the fill colour for its border too, so it reads as one solid plate; the
        // stroke colour is kept for the icon on top.
        ShapeStyle style;
        style.fill_color = colors.fill;
        style.stroke_color = colors.fill;
        style.stroke_width = colors.stroke_width * s;
        style.fill_opacity = node.style.fill_opacity.value_or(1.0f);
        style.stroke_opacity = node.style.stroke_opacity.value_or(1.0f);
        const ShapeLayers layers{layer + 7, layer + 13};
        // Compositing is tried only below full opacity. Both an opaque frame and a failed
        // composite end up in the plain paint, so the frame is drawn exactly once.
        if (!(opacity && *opacity < 1.0f && fill_and_stroke_shape(context, style, layers, *opacity, 0.0f, frame))) {
            paint_node_shape(context, frame, false, style, layers);
        }
        const float size = media.width;
        // Recovers the icon's share of the framed box, which is the icon plus 15 units of padding.
        // A circle measures the icon by its diagonal so that the corners fit inside. For a 30-unit
        // icon in a square frame g is 45, so a 90-pixel box gives a 60-pixel icon; in a circle g
        // is about 57.4 and the icon shrinks to about 47. A g of zero or less would break the
        // division, so the icon then fills the box.
        const float g = media.form == IconForm::Circle ? size * std::sqrt(2.0f) + 15.0f : size + 15.0f;
        icon_rect = square_at(c, g > 0.0f ? k * size / g : k);
    }
    // The layer is opened only after the frame is painted, because the frame has handled its own
    // opacity; drawing it in here would fade it twice.
    ui2::IUIRenderContext& into =
        opacity && *opacity < 1.0f ? opened_or(context, target_of(context, given), layer + 14, *opacity) : context;
    if (media.is_icon != 0) {
        // An unknown icon name is shown as a warning triangle in the same square, so the node
        // keeps its layout and the problem stays visible.
        if (is_builtin_icon(media.source)) {
            into.draw_icon(media.source, icon_rect, colors.stroke, layer + 14);
        } else {
            draw_icon_in_rect(into, icon_rect, "triangle-alert", colors.stroke, layer + 14, icon_rect.width);
        }
        return;
    }
    // Both the pointer and the callable behind it may be empty. Either case counts as unavailable
    // and leads to the warning icon below, whereas an image still loading gets a neutral picture
    // icon.
    const ImageDrawResult result = config.image_drawer && *config.image_drawer
                                       ? (*config.image_drawer)(into, media.source, rect, layer + 14)
                                       : ImageDrawResult::unavailable;
    if (result == ImageDrawResult::drawn) return;
    const std::string_view stand_in = result == ImageDrawResult::loading ? "image" : "triangle-alert";
    draw_icon_in_rect(into, square_at(c, k), stand_in, colors.stroke, layer + 14, k);
}

// Marks a node that stands for hidden content: an outer frame, a count pill and, if enabled, a
// toggle. All sizes come from the configuration in diagram units and are scaled here, except
// sign_fraction, which is passed on as it is.
void draw_collapsed_extras(ui2::IUIRenderContext& context, const DiagramNode& node, const NodeShapeGeometry& view,
                           const NodeColors& colors, const FlowchartRenderConfig& config,
                           const RenderViewport& viewport, int layer) {
    const float s = viewport.zoom;
    const CountPillStyle& pill = config.count_pill;
    const ui2::Rect b{view.box.x, view.box.y, view.box.width, view.box.height};
    const float inset = pill.frame_inset * s;
    const ui2::Rect frame{b.x - inset, b.y - inset, b.width + 2.0f * inset, b.height + 2.0f * inset};
    // Adding the inset to the corner radius keeps the outer frame's curve parallel to the node's.
    // At zoom 1, a 100 by 40 node with radius 5 and inset 4 gets a 108 by 48 frame with radius 9.
    context.stroke_rounded_rect(frame, colors.stroke, layer + 16,
                                radii(node.corner_radius * s + inset), colors.stroke_width * s);
    if (node.count_badge > 0) {
        const float ph = pill.height * s;
        const float pw = pill.width * s;
        // The pill ends flush with the node's right edge and straddles the top edge, half above
        // and half inside. A height of 16 puts its top 8 above the node.
        const ui2::Rect box{b.x + b.width - pw, b.y - ph / 2.0f, pw, ph};
        context.fill_rounded_rect(box, pill.fill, layer + 20, radii(pill.corner_radius * s));
        std::string text(1, '(');
        text += std::to_string(node.count_badge);
        text += ')';
        const TextCarrier carrier = make_text_carrier(context, config.label_settings());
        TextPlacement placement;
        placement.rect = box;
        // The pill's box is already on screen, so the placement must say so, or the viewport would
        // be applied to it again.
        placement.screen_space = true;
        placement.block_align = ui2::TextAlign::Centre;
        placement.vertical_align = ui2::TextAlign::Centre;
        draw_label_text(context, carrier, pill.font_size, text, placement, pill.text_color, layer + 21, viewport);
    }
    if (config.group_toggles) {
        const TogglePaint& t = config.toggle_paint;
        const float side = t.size * s;
        const float m = t.margin * s;
        ToggleButtonStyle toggle;
        toggle.fill = t.fill;
        toggle.border = t.stroke;
        toggle.sign = t.sign;
        toggle.border_width = t.border_width * s;
        toggle.corner_radius = t.corner_radius * s;
        toggle.sign_fraction = t.sign_fraction;
        toggle.sign_width = t.sign_width * s;
        // The toggle sits inside the top right corner, on a layer above the pill and its text, so
        // it stays visible where they overlap.
        draw_toggle_button(context, {b.x + b.width - side - m, b.y + m, side, side}, true, toggle, layer + 22);
    }
}

}  // namespace

// The span points at a constant with static storage, so it stays valid for the life of the
// program.
std::span<const std::string_view> builtin_icon_names() noexcept { return kBuiltinIcons; }

bool is_builtin_icon(std::string_view name) noexcept {
    return std::find(kBuiltinIcons.begin(), kBuiltinIcons.end(), name) != kBuiltinIcons.end();
}

// Settles stroke, fill and width separately. Class style generally comes first, then the node's
// own value, then the configuration; an own colour counts as set only when its alpha is above
// zero.
NodeColors flowchart_node_colors(const DiagramNode& node, const FlowchartRenderConfig& config) noexcept {
    NodeColors c;
    const bool special = has_special_role(node);
    const bool own_stroke = node.stroke.a > 0.0f;
    // A special role with its own stroke goes back to the configured stroke, and even a class
    // stroke does not override that. Without an own stroke, the class stroke still applies.
    if (special && own_stroke) {
        c.stroke = config.node_stroke;
    } else {
        c.stroke = node.style.stroke.value_or(own_stroke ? node.stroke : config.node_stroke);
    }
    if (node.style.fill) {
        c.fill = *node.style.fill;
    } else if (node.fill.a > 0.0f) {
        c.fill = node.fill;
    } else if (shape_size_rule(node.shape).filled) {
        // Shapes that are solid by nature take an outline colour as their fill, so that they do
        // not appear hollow. A special role's own stroke is passed over here as well.
        c.fill = node.style.stroke.value_or(own_stroke && !special ? node.stroke : config.node_stroke);
    } else {
        c.fill = config.node_fill;
    }
    if (node.style.stroke_width) {
        // A class width is taken as given, so zero there removes the outline, whereas a zero width
        // on the node itself means unset.
        c.stroke_width = *node.style.stroke_width;
    } else {
        c.stroke_width = node.stroke_width > 0.0f ? node.stroke_width : config.node_stroke_width;
    }
    return c;
}

// Gathers three inputs for the final choice: an explicit colour, the fill to contrast with, and a
// fallback. The fill is flattened first, so that contrast is judged on the colour seen over the
// canvas and not on the raw translucent one.
glm::vec4 node_label_color(const DiagramNode& node, const FlowchartRenderConfig& config) {
    const ResolvedStyle& cls = node.style;
    std::optional<glm::vec4> fill;
    if (cls.fill) {
        fill = *cls.fill;
    } else if (node.fill.a > 0.0f) {
        fill = node.fill;
    }
    fill = flatten_over_background(fill, cls.fill_opacity, kCanvasColor);

    std::optional<glm::vec4> explicit_color;
    // The class colour wins for ordinary nodes, then the node's own text colour. For a special
    // role the class colour counts only if the node has no text colour of its own; if it has one,
    // neither is used and the label is left to contrast or the fallback.
    if (cls.color && node.text_color.a <= 0.0f) {
        explicit_color = *cls.color;
    } else if (!has_special_role(node)) {
        if (cls.color) {
            explicit_color = *cls.color;
        } else if (node.text_color.a > 0.0f) {
            explicit_color = node.text_color;
        }
    }

    std::optional<glm::vec4> contrast;
    glm::vec4 fallback = kFallbackLabelColor;
    const bool framed_icon = node.media && node.media->is_icon != 0 && node.media->form != IconForm::Node;
    if (!framed_icon) {
        // The unit-sized geometry serves only to ask whether the shape has a body, so its
        // dimensions do not matter. A bodiless shape or a fully transparent class fill offers
        // nothing to contrast with.
        const NodeShapeGeometry geometry = node_shape_geometry(node, {0.0f, 0.0f, 1.0f, 1.0f}, 0.0f);
        const bool fill_visible = !cls.fill || cls.fill->a != 0.0f;
        const bool opacity_visible = !cls.fill_opacity || *cls.fill_opacity != 0.0f;
        if (shape_has_body(geometry) && fill_visible && opacity_visible) {
            contrast = fill;
            fallback = config.node_text_color;
        }
    }
    return resolve_text_color(explicit_color, contrast, fallback);
}

// Splits the label band between media and text once the text height is known. That height stays
// zero when no text is shown, so none is reserved.
IconNodeBoxes node_media_text_boxes(const DiagramNode& node, const layout::NodeBox& box,
                                    const FlowchartRenderConfig& config, const layout::LabelLines* lines,
                                    bool size_fixed) {
    const ui2::Rect band = node_label_rect(node, box);
    float text_height = 0.0f;
    if (has_text_to_show(node)) {
        if (lines && !lines->lines.empty()) {
            // The last line adds its height, not a full advance: three lines with advance 18 and
            // height 16 give 2 × 18 + 16 = 52. The subtraction relies on the check above that
            // there is at least one line.
            text_height = static_cast<float>(lines->lines.size() - 1) * lines->line_box.line_advance +
                          lines->line_box.line_height;
        } else {
            const layout::ITextMetrics& base = layout::thread_metrics(ui2::text::FontRole::ui, config.node_font_size);
            const layout::ITextMetrics& metrics = node.style.font.resolve_metrics(base);
            const std::string text = node_display_label(node);
            // Without laid-out lines the text is measured afresh, wrapped to the band's width with
            // the node's font overrides, so this path costs more.
            text_height = layout::measure_markup_text_wrapped(metrics, nullptr,
                                                              node.effective_text_format(config.label_format), text,
                                                              band.width)
                              .height;
        }
    }
    return icon_node_boxes(node, size_fixed, {band.x, band.y}, {band.width, band.height}, text_height);
}

// Draws the stereotype band first, then the label. Each may be absent, and nothing is drawn at all
// once the zoomed text counts as too small.
void draw_node_label(ui2::IUIRenderContext& context, const DiagramNode& node, const layout::NodeBox& box,
                     const FlowchartRenderConfig& config, const RenderViewport& viewport, int layer,
                     const layout::LabelLines* lines, const parser::plantuml::SpriteDefinition* sprites,
                     std::size_t sprite_count, const ui2::Rect* media_text_box) {
    const std::string_view stereotype = node.stereotype_text();
    const bool has_text = has_text_to_show(node);
    if (stereotype.empty() && !has_text) return;
    const std::int32_t font_size = node_font_size(node, config);
    TextCarrier carrier = make_text_carrier(context, config.label_settings());
    carrier = apply_font_override(context, font_override_of(node.style.font), carrier);
    const std::int32_t px = text_pixel_size(font_size, viewport);
    if (!text_is_drawn(px, viewport)) return;
    const glm::vec4 color = node_label_color(node, config);

    const ui2::Rect shape_box = box;
    NodeShapeGeometry geometry;
    if (node.is_interface_element()) {
        geometry.outline = ShapeOutline::Rectangle;
        // Used only to place the stereotype of an interface. The band starts 12 units below the
        // centre, 4 below the edge of the 16-unit circle. A 60-unit box leaves 18 units for it;
        // anything under 24 is clamped to zero height.
        geometry.box = {box.x, box.y + box.height / 2.0f + 12.0f, box.width, std::max(0.0f, box.height / 2.0f - 12.0f)};
    } else {
        geometry = node_shape_geometry(node, shape_box, config.node_corner_radius);
    }
    const DecorationReserve reserve = node.decoration_reserve();
    const glm::vec2 bands{reserve.stereotype, reserve.figure};

    if (!stereotype.empty()) {
        const ui2::Rect band = common::shape_header_band_rect(geometry, bands);
        // A leading $ asks for a sprite. If no table is given or the name is not in it, the
        // stereotype is written out as text instead.
        const parser::plantuml::SpriteDefinition* sprite =
            stereotype.front() == '$' && sprites ? parser::plantuml::find_sprite(sprites, sprite_count, stereotype)
                                                 : nullptr;
        if (sprite) {
            draw_sprite(context, *sprite, color, layer + 14, viewport,
                        {band.x + band.width / 2.0f, band.y + band.height / 2.0f}, kSpriteHeight);
        } else {
            std::string local;
            // Reuses the configuration's scratch string when there is one, to save an allocation
            // per node. Its previous contents are overwritten, so no view into it may be kept
            // across this call.
            std::string& text = config.scratch ? config.scratch->text : local;
            text.assign("\xC2\xAB");
            text.append(stereotype);
            text.append("\xC2\xBB");
            TextPlacement placement;
            placement.rect = to_screen(band, viewport);
            placement.screen_space = true;
            placement.block_align = ui2::TextAlign::Centre;
            placement.vertical_align = ui2::TextAlign::Centre;
            // A fresh carrier and the configured size keep the node's font overrides off the
            // stereotype; only the label follows them.
            const TextCarrier plain = make_text_carrier(context, config.label_settings());
            draw_label_text(context, plain, common::reduced_font_size(static_cast<float>(config.node_font_size)), text,
                            placement, color, layer + 14, viewport);
        }
    }
    if (!has_text) return;

    ui2::Rect text_rect = node_text_area(node, shape_box, config.label_format);
    if (node.media) {
        // A box passed in saves measuring again. The fallback assumes the size is not fixed, so a
        // caller with a fixed-size node must pass the box to get matching positions.
        text_rect = media_text_box ? *media_text_box : node_media_text_boxes(node, box, config, lines, false).text;
    }
    // Composed text needs storage of its own, and the view below points into it, so this string
    // must outlive the drawing calls. A plain label is viewed in place without a copy.
    const std::string display = has_body_rows(node) ? node_display_label(node) : std::string();
    const std::string_view text = has_body_rows(node) ? std::string_view(display) : std::string_view(node.label);
    const LabelTextFormat format = node.effective_text_format(config.label_format);
    if (label_needs_rich_text(format, text)) {
        TextCarrier rich = make_text_carrier_with_format(context, config.label_settings(), format);
        rich = apply_font_override(context, font_override_of(node.style.font), rich);
        TextPlacement placement;
        placement.rect = text_rect;
        placement.block_align = ui2::TextAlign::Centre;
        const model::NodeShape shape = node.shape;
        // The listed shapes centre each line; others, and actors whatever their shape, start lines
        // at the left of a block that is itself centred.
        const bool centred = !node.is_actor_element() &&
                             (shape == model::NodeShape::Diamond || shape == model::NodeShape::Circle ||
                              shape == model::NodeShape::Hexagon || shape == model::NodeShape::DoubleCircle ||
                              shape == model::NodeShape::Ellipse);
        placement.line_align = centred ? ui2::TextAlign::Centre : ui2::TextAlign::Start;
        placement.has_line_align = true;
        placement.vertical_align = ui2::TextAlign::Centre;
        placement.range_x0 = box.x;
        placement.range_x1 = box.x + box.width;
        draw_label_text(context, rich, font_size, text, placement, color, layer + 14, viewport);
        return;
    }
    const ui2::Rect screen = to_screen(text_rect, viewport);
    // The layout's lines are reused only if they were wrapped at exactly this width. Lines wrapped
    // at 120 are not used for a 118-wide area, since they could run past its edge; the text is
    // wrapped again instead.
    if (lines && !lines->lines.empty() && lines->wrap_width == text_rect.width) {
        const MeasuredLines measured{lines->lines, lines->pixel_size, lines->line_box};
        draw_text_lines(context, carrier.regular_font, measured, lines->font_size, screen, ui2::TextAlign::Centre,
                        ui2::TextAlign::Centre, color, layer + 14,
                        viewport);
        return;
    }
    // Lines break where they break at the layout's size: the pixel size of a
    // zoomed font is rounded, and breaking on screen would wrap tight labels.
    TextPlacement placement;
    placement.rect = text_rect;
    placement.block_align = ui2::TextAlign::Centre;
    placement.line_align = ui2::TextAlign::Centre;
    placement.has_line_align = true;
    placement.vertical_align = ui2::TextAlign::Centre;
    draw_label_text(context, carrier, font_size, text, placement, color, layer + 14, viewport);
}

// Places a padlock inside the top right corner. Below the minimum on-screen size it is left out:
// size 12 at zoom 0.5 gives 6, which a minimum of 8 rejects.
void draw_lock_badge(ui2::IUIRenderContext& context, const LockBadgeStyle& badge, const layout::NodeBox& box,
                     const RenderViewport& viewport, int layer) {
    const float scale = viewport.zoom;
    const float s = badge.size * scale;
    if (badge.min_size > s) return;
    const float e = badge.inset * scale;
    const float x = box.x * scale + viewport.offset.x + box.width * scale - e - s;
    const float y = box.y * scale + viewport.offset.y + e;
    const float k = badge.shackle_width_ratio * s;
    const float f = badge.body_height_ratio * s;
    // The shackle reaches halfway down the body, and the body on the next layer hides its lower
    // end. With s = 16 and f = 8 the shackle is 12 tall and the body starts at 8, covering the
    // last 4. A radius of half the width rounds its top into an arch.
    context.stroke_rounded_rect({x + (s - k) / 2.0f, y, k, s - f / 2.0f}, badge.stroke, layer + 18,
                                radii(k / 2.0f), badge.shackle_stroke_width * scale);
    context.fill_rounded_rect({x, y + s - f, s, f}, badge.fill, layer + 19,
                              radii(badge.body_corner_radius * scale));
}

// A null context draws nothing, not even the overlays meant for a base context.
void draw_flowchart_node(ui2::IUIRenderContext* context_ptr, const DiagramNode& node, const layout::NodeBox& box,
                         const FlowchartRenderConfig& config, const RenderViewport& viewport, int layer,
                         const layout::LabelLines* lines, const parser::plantuml::SpriteDefinition* sprites,
                         std::size_t sprite_count, bool size_fixed, ui2::IUIRenderContext* base,
                         OpacityLayerTarget* opacity) {
    if (!context_ptr) return;
    ui2::IUIRenderContext& context = *context_ptr;
    // Rings and badges go to the base context if one is given, so they stay out of whatever
    // context holds the node's own drawing.
    ui2::IUIRenderContext& over = base ? *base : context;
    const NodeColors colors = flowchart_node_colors(node, config);
    const ui2::Rect shape_box = box;
    const NodeShapeGeometry geometry = node_shape_geometry(node, shape_box, config.node_corner_radius);
    const NodeShapeGeometry view = shape_to_view(geometry, viewport);
    const RingLayers rings{layer + 10, layer + 13, layer + 15, layer + 17};
    const HighlightRing highlight{config.second_highlight.color, config.second_highlight.width};

    if (node.is_note()) {
        NotePaint paint = config.note_paint;
        // A note's own fill adjusts a copy of the configured paint, leaving the configuration
        // unchanged for other notes.
        if (node.fill.a > 0.0f) paint = resolve_label_paint(paint, node.fill);
        const TextCarrier carrier = make_text_carrier(context, config.label_settings());
        draw_note(context, box, node.label, carrier, paint, viewport, layer + 7,
                  layer + 14);
    } else {
        const TerminalKind terminal = terminal_kind_of(node);
        const bool framed_icon = node.media && node.media->is_icon != 0 && node.media->form != IconForm::Node;
        if (terminal != TerminalKind::None) {
            // Terminals take precedence over bodies and get no label. A framed icon skips the body
            // because draw_media paints its frame, and a body here would show behind it.
            draw_terminal(context, terminal, node, view, colors, config, viewport, layer);
        } else if (!framed_icon) {
            draw_body(context, node, geometry, view, colors, config, viewport, layer, opacity);
        }
        IconNodeBoxes boxes;
        if (node.media) {
            // Computed once and shared, so the media and the label use the same split, including
            // the size_fixed flag that draw_node_label does not receive. The label gets a pointer
            // to this local, valid only during that call.
            boxes = node_media_text_boxes(node, box, config, lines, size_fixed);
            draw_media(context, node, boxes.media, colors, config, viewport, layer, opacity);
        }
        if (terminal == TerminalKind::None) {
            draw_node_label(context, node, box, config, viewport, layer, lines, sprites, sprite_count,
                            node.media ? &boxes.text : nullptr);
        }
    }

    draw_node_rings(over, node.name, view, highlight, config.interaction, config.search_highlight, rings, viewport);
    if (!node.is_note() && !node.icon.empty()) {
        const float s = viewport.zoom;
        const float side = config.icon_badge.size * s;
        // The icon badge disappears below its minimum on-screen size. It sits at the top left,
        // opposite the lock.
        if (side >= config.icon_badge.min_size) {
            const float i = config.icon_badge.inset * s;
            over.draw_icon(node.icon,
                           {box.x * s + viewport.offset.x + i, box.y * s + viewport.offset.y + i, side, side},
                           colors.stroke, layer + 14);
        }
    }
    // Lock and tag badges apply to notes as well, unlike the icon badge and the collapsed extras.
    if (node.locked != 0) draw_lock_badge(over, config.lock_badge, box, viewport, layer);
    if (!node.tag_text.empty()) {
        const TextCarrier carrier = make_text_carrier(over, config.label_settings());
        draw_node_badge(over, config.badge_style, carrier, node.tag_text, box,
                        viewport, layer + 15);
    }
    if (!node.is_note() && node.count_badge > 0) {
        draw_collapsed_extras(over, node, view, colors, config, viewport, layer);
    }
}

}  // namespace diagram::render
