/*
 * Paints C4 elements and boundaries: shape, border, shadow and text. For each, a resolve function
 * first merges the model's style with the configured defaults into a paint, and the draw function
 * then works from that paint. Geometry is computed in diagram units and converted by zoom and
 * offset just before painting. Much of the drawing shares a layer number, so the order of calls
 * matters: shadow, then fill, then outline, with text on a higher layer.
 */
#include <algorithm>
#include <cmath>

#include "diagram/c4/c4_texts.hpp"
#include "diagram/css_color.hpp"
#include "diagram/render/c4_render.hpp"
#include "diagram/render/label_text.hpp"
#include "diagram/render/node_box.hpp"
#include "diagram/render/node_shape_paint.hpp"
#include "diagram/render/notes.hpp"
#include "diagram/render/rich_text_draw.hpp"
#include "diagram/render/style_values.hpp"
#include "ui2/render_context/render_context.hpp"
#include "util/text.hpp"

namespace diagram::render {
namespace {

using c4::C4BoxStyle;

// Scales first and offsets second: at zoom 2 and offset 10, x = 5 becomes 20. Sizes are only
// scaled.
ui2::Rect to_view(const ui2::Rect& r, const RenderViewport& t) {
    return {r.x * t.zoom + t.offset.x, r.y * t.zoom + t.offset.y, r.width * t.zoom, r.height * t.zoom};
}

// The range lookup relies on the enumerators from SystemDb to InfrastructureNodeExt being
// consecutive and on `kind_fills` having the same order. Inserting a kind in that range without a
// matching fill shifts the colours after it. Kinds outside the range and the cases use the system
// fill.
glm::vec4 kind_fill(structure::C4ElementKind kind, const C4RenderConfig& config) {
    using enum structure::C4ElementKind;
    switch (kind) {
        case Person: return config.person_fill;
        case PersonExt: return config.external_person_fill;
        case System: return config.system_fill;
        case SystemExt: return config.external_system_fill;
        default: break;
    }
    // One fill for each kind from SystemDb to InfrastructureNodeExt.
    if (kind >= SystemDb && kind <= InfrastructureNodeExt)
        return config.kind_fills[static_cast<std::size_t>(kind) - static_cast<std::size_t>(SystemDb)];
    return config.system_fill;
}

// Models without PlantUML data have no header style and count as Default.
c4::C4BoxStyle box_style_of(const c4::C4DiagramModel& model) {
    return model.plantuml ? model.plantuml->box_style : C4BoxStyle::Default;
}

// Draws the kinds for which is_plantuml_element_kind holds. They use the simple colours of the
// configuration instead of a resolved paint, and show only one text block. `shape` comes in
// diagram units and is converted here.
void draw_kind_25_to_28(ui2::IUIRenderContext& context, const c4::C4Element& element,
                        const c4::C4ElementTextLayout& text, glm::vec2 p, glm::vec2 size,
                        const C4RenderConfig& config, const RenderViewport& t, int layer,
                        const NodeShapeGeometry& shape) {
    const float s = t.zoom;
    if (element.kind == structure::C4ElementKind::Actor) {
        // The icon is centred on the element's full width in a band 32 units high, which is 64
        // pixels at zoom 2.
        const ui2::Rect band{p.x * s + t.offset.x, p.y * s + t.offset.y, size.x * s, 32.0f * s};
        draw_icon_in_rect(context, band, "user", config.simple_border, layer + 7, 32.0f * s);
    } else {
        const NodeShapeGeometry view = shape_to_view(shape, t);
        // Fill and outline are two passes, each with the other colour fully transparent, so that
        // each pass paints just its own part.
        ShapeStyle fill;
        fill.fill_color = config.simple_fill;
        fill.stroke_color = glm::vec4(0.0f);
        paint_node_shape(context, view, false, fill, {layer + 7, layer + 7});
        ShapeStyle stroke;
        stroke.fill_color = glm::vec4(0.0f);
        stroke.stroke_color = config.simple_border;
        stroke.stroke_width = config.simple_border_width * s;
        paint_node_shape(context, view, true, stroke, {layer + 7, layer + 7});
    }
    const ui2::Rect area =
        c4::element_text_rect(element.kind, p, size, {config.corner_radius, config.queue_cap_ratio, 40.0f});
    const c4::C4TextBlock& block = text.blocks[2];
    // Interface kinds keep their text at the top of the area; other kinds centre it. In an area 60
    // high, a block of 20 starts 20 below the top.
    const float y = c4::is_interface_kind(element.kind) ? area.y : area.y + (area.height - block.height) * 0.5f;
    const TextCarrier carrier = make_text_carrier(context, config.label_settings());
    draw_c4_text_block(context, carrier, block, text_pixel_size(block.font_size, t), {area.x, y, area.width, block.height},
                       ui2::TextAlign::Centre, config.simple_text, layer + 9, t);
}

}  // namespace

// An explicit style wins, then the NewStyle header, then the configuration. Under NewStyle the
// kind's colour moves from the fill to the text and border, so kinds can still be told apart.
C4ElementPaint resolve_c4_element_paint(const c4::C4ElementRenderStyle& style, const c4::C4Element& element,
                                        C4BoxStyle header_style, const C4RenderConfig& config) {
    const glm::vec4 k = kind_fill(element.kind, config);
    const bool new_style = header_style == C4BoxStyle::NewStyle;
    C4ElementPaint p;
    p.fill = style.fill ? *style.fill : new_style ? config.new_style_fill : k;
    // A custom fill alone also leads here, because the text colour has to be chosen to go with
    // that fill. If no branch applies, `text_color_set` is not set and draw_c4_element colours
    // each block from the configuration.
    if (style.fill || style.text) {
        p.text_color = resolve_text_color(style.text, style.fill, glm::vec4(0.0f));
        p.text_color_set = true;
    } else if (new_style) {
        p.text_color = k;
        p.text_color_set = true;
    }
    // A fully transparent border counts as no border style and gets the default.
    if (style.border && style.border->a > 0.0f) p.border_color = *style.border;
    else p.border_color = new_style ? k : config.element_border;
    p.border_width = style.thickness > 0.0f ? style.thickness : config.element_border_width;
    // Sharp and eight-sided shapes come first, so they keep square corners even when the header
    // style would round them. After that, a rounded shape or a header style other than Default
    // gives the larger-precedence rounded radius.
    if (style.shape == c4::C4BoxShape::sharp || style.shape == c4::C4BoxShape::eight_sided) p.corner_radius = 0.0f;
    else if (style.shape == c4::C4BoxShape::rounded || header_style != C4BoxStyle::Default)
        p.corner_radius = config.rounded_corner_radius;
    else p.corner_radius = config.corner_radius;
    p.shadow = style.shadow;
    return p;
}

C4ElementPaint resolve_c4_element_paint_from_model(const c4::C4DiagramModel& model, const c4::C4Element& element,
                                                   const C4RenderConfig& config) {
    return resolve_c4_element_paint(c4::element_render_style(model, element), element, box_style_of(model), config);
}

// `rect` is in diagram units and is converted here. `pixel_size` serves the plain path only; the
// markup path lays out from the block's own font size and wrap width.
void draw_c4_text_block(ui2::IUIRenderContext& context, const TextCarrier& carrier, const c4::C4TextBlock& block,
                        std::int32_t pixel_size, const ui2::Rect& rect, ui2::TextAlign align, const glm::vec4& color,
                        int layer, const RenderViewport& t) {
    if (block.empty() || rect.width <= 0.0f || rect.height <= 0.0f) return;
    const ui2::Rect view = to_view(rect, t);
    if (!block.markup.empty()) {
        // Declared outside the call because the returned reference may point to it, so it has to
        // live until draw_rich_text is done.
        RichTextLayout scratch;
        const RichTextLayout& laid_out = lay_out_label_markup(carrier, block.markup, block.font_size, scratch,
                                                              block.wrap_width);
        RichTextPlacement at;
        at.x = view.x;
        at.y = view.y;
        at.w = view.width;
        at.h = view.height;
        at.align = at.line_align = align;
        at.vertical_align = ui2::TextAlign::Centre;
        at.rule_x0 = view.x;
        at.rule_x1 = view.x + view.width;
        at.color = color;
        at.z = layer;
        draw_rich_text(context, laid_out, carrier, block.font_size, at, t);
        return;
    }
    // Plain text too small to show at this zoom is skipped before the line data is built.
    if (!text_is_drawn(pixel_size, t)) return;
    const MeasuredLines lines{block.lines, pixel_size, block.line_box};
    draw_text_lines(context, carrier.regular_font, lines, block.font_size, view, align, ui2::TextAlign::Centre, color,
                    layer, t);
}

// Returns the shape in diagram units, also when the text is left out, while draw_c4_boundary
// returns its outline in view units. The body uses layer + 7, a person's head layer + 8 and text
// layer + 9, so text stays on top.
NodeShapeGeometry draw_c4_element(ui2::IUIRenderContext& context, const c4::C4DiagramModel& model,
                                  const c4::C4Element& element, const c4::C4ElementRenderStyle& style,
                                  const c4::C4ElementTextLayout& text, glm::vec2 p, glm::vec2 size,
                                  const C4RenderConfig& config, const RenderViewport& t, int layer) {
    if (c4::is_plantuml_element_kind(element.kind)) {
        const NodeShapeGeometry shape =
            c4::element_shape_geometry(element.kind, p, size, {0.0f, config.queue_cap_ratio, 40.0f});
        draw_kind_25_to_28(context, element, text, p, size, config, t, layer, shape);
        return shape;
    }
    const float s = t.zoom;
    const C4ElementPaint paint = resolve_c4_element_paint(style, element, box_style_of(model), config);
    ShapeStyle stroke;
    stroke.fill_color = glm::vec4(0.0f);
    stroke.stroke_color = paint.border_color;
    stroke.stroke_width = paint.border_width * s;
    stroke.dash_kind = style.line == c4::C4LineStyle::dashed   ? model::StrokePattern::Dashed
                       : style.line == c4::C4LineStyle::dotted ? model::StrokePattern::Dotted
                                                               : model::StrokePattern::Solid;
    stroke.dash_length = config.dash_length * s;
    const c4::C4ShapeParams params{paint.corner_radius, config.queue_cap_ratio, 40.0f};
    const NodeShapeGeometry shape = c4::element_shape_geometry(element.kind, p, size, params);
    const NodeShapeGeometry view = shape_to_view(shape, t);
    ShapeStyle fill;
    fill.stroke_color = glm::vec4(0.0f);
    // The shadow is the same shape built again at a shifted position. It shares the body's layer,
    // so it has to be painted before the body.
    if (paint.shadow) {
        fill.fill_color = config.shadow_color;
        const NodeShapeGeometry moved = c4::element_shape_geometry(element.kind, p + config.shadow_offset, size, params);
        paint_node_shape(context, shape_to_view(moved, t), false, fill, {layer + 7, layer + 7});
    }
    if (is_person_kind(element.kind)) {
        const float r = config.person_head_radius;
        // Placed so that the head's lower edge lies 40 below the element's top: with p.y = 100 and
        // a radius of 24 the centre is at 116 and the lower edge at 140.
        const glm::vec2 centre{p.x + size.x * 0.5f, p.y + 40.0f - r};
        context.fill_circle(centre * s + t.offset, paint.fill, layer + 8, r * s);
        // The circle above has no outline of its own, so the head is stroked as a separate circle
        // shape with the element's border style.
        NodeShapeGeometry head;
        head.outline = ShapeOutline::Circle;
        head.box = {centre.x - r, centre.y - r, 2.0f * r, 2.0f * r};
        paint_node_shape(context, shape_to_view(head, t), true, stroke, {layer + 8, layer + 8});
    }
    fill.fill_color = paint.fill;
    paint_node_shape(context, view, false, fill, {layer + 7, layer + 7});
    if (paint.border_color.a > 0.0f) paint_node_shape(context, view, true, stroke, {layer + 7, layer + 7});

    // The second block's size decides for all three: if it is too small to show, no text is drawn
    // at all.
    if (!text_is_drawn(text_pixel_size(text.blocks[1].font_size, t), t)) return shape;
    // The text area is computed from the configured corner radius, not the resolved one, so a
    // style that changes the corners does not move the text.
    const ui2::Rect area = c4::element_text_rect(element.kind, p, size, {config.corner_radius, config.queue_cap_ratio, 40.0f});
    if (area.width <= 0.0f || area.height <= 0.0f) return shape;
    const TextCarrier carrier = make_text_carrier(context, config.label_settings());
    // Blocks are stacked from the top without gaps: heights of 20, 30 and 15 put them at 0, 20 and
    // 50 below the area's top.
    float y = area.y;
    for (int i = 0; i < 3; ++i) {
        const c4::C4TextBlock& block = text.blocks[i];
        // A resolved text colour applies to all three blocks. Without one, the middle block has
        // its own configured colour.
        const glm::vec4 color = paint.text_color_set ? paint.text_color
                                : i == 1             ? config.second_block_text
                                                     : config.text_block_color;
        draw_c4_text_block(context, carrier, block, text_pixel_size(block.font_size, t),
                           {area.x, y, area.width, block.height}, ui2::TextAlign::Centre, color, layer + 9, t);
        y += block.height;
    }
    return shape;
}

// Null means an ordinary boundary, and callers branch on that. Otherwise the pointer leads into
// `config`, which must outlive its use.
const DeploymentNodeStyle* deployment_node_style(structure::C4BoundaryKind kind,
                                                 const C4RenderConfig& config) noexcept {
    if (kind == structure::C4BoundaryKind::DeploymentNodeExt) return &config.external_deployment_node;
    if (kind == structure::C4BoundaryKind::DeploymentNode) return &config.deployment_node;
    return nullptr;
}

// Starts from the defaults of the boundary kind and lays the style over them. Border values are
// passed on almost raw; stroke_c4_outline replaces the missing ones later, since its defaults
// depend on the caller.
C4BoundaryPaint resolve_c4_boundary_paint(const c4::C4ElementRenderStyle& style, structure::C4BoundaryKind kind,
                                          std::int32_t depth, const C4RenderConfig& config) {
    C4BoundaryPaint p;
    glm::vec4 text = config.boundary_text;
    if (const DeploymentNodeStyle* d = deployment_node_style(kind, config)) {
        text = config.deployment_text;
        // Nesting depth picks one of three shades: depth 1 or less takes the first, 2 the second,
        // and 3 or more the third.
        p.fill = d->shades[static_cast<std::size_t>(std::clamp(depth - 1, 0, 2))];
    }
    p.text_color = text;
    // A fully transparent fill counts as unset, so the default fill stays and a text colour, if
    // given, is used as it is in the branch below.
    if (style.fill && style.fill->a > 0.0f) {
        p.fill = *style.fill;
        p.text_color = resolve_text_color(style.text, style.fill, text);
        p.text_color_set = true;
    } else if (style.text) {
        p.text_color = *style.text;
        p.text_color_set = true;
    }
    // Alpha 0 marks "no border colour" for stroke_c4_outline.
    p.border_color = style.border ? *style.border : glm::vec4(0.0f);
    p.border_width = style.thickness;
    p.line_style = style.line;
    p.shadow = style.shadow;
    return p;
}

namespace {

// `default_width` is in diagram units and is scaled here, but `rect` and `radius` must already be
// in view units. Scaling the radius again would make the corners too round when zoomed in.
void stroke_c4_outline(ui2::IUIRenderContext& context, const ui2::Rect& rect, const C4BoundaryPaint& paint,
                       const glm::vec4& default_color, bool dashed_by_default, const C4RenderConfig& config,
                       float default_width, float radius, float scale, int layer) {
    const glm::vec4 color = paint.border_color.a > 0.0f ? paint.border_color : default_color;
    const float width = (paint.border_width > 0.0f ? paint.border_width : default_width) * scale;
    int pattern = 0;  // 0 solid, 1 dashed, 2 dotted
    switch (paint.line_style) {
        // Only an unset line style follows the caller's default; an explicit solid style turns off
        // the dashes of an ordinary boundary.
        case c4::C4LineStyle::unset: pattern = dashed_by_default ? 1 : 0; break;
        case c4::C4LineStyle::solid: pattern = 0; break;
        case c4::C4LineStyle::dashed: pattern = 1; break;
        case c4::C4LineStyle::dotted: pattern = 2; break;
        // Line styles other than those above draw no outline at all.
        default: return;
    }
    // The radius matters only for solid outlines; dashed and dotted ones are stroked as plain
    // rectangles and differ in their dash length.
    if (pattern == 0) context.stroke_rounded_rect(rect, color, layer, {radius, radius, radius, radius}, width);
    else context.stroke_dashed_rect(rect, color, layer, (pattern == 1 ? config.dash_length : config.dot_length) * scale, width);
}

void draw_description_block(ui2::IUIRenderContext& context, const c4::C4TextBlock& block, const ui2::Rect& rect,
                            ui2::TextAlign align, const glm::vec4& color, const C4RenderConfig& config,
                            const RenderViewport& t, int layer) {
    const TextCarrier carrier = make_text_carrier(context, config.label_settings());
    draw_c4_text_block(context, carrier, block, text_pixel_size(block.font_size, t), rect, align, color, layer, t);
}

}  // namespace

// A boundary with content gets a header at its top, while an empty one spreads its text over the
// whole box. `depth` matters only for the shade of deployment nodes. Box and shadow go on `layer`
// and the text on layer + 1.
BoxOutline draw_c4_boundary(ui2::IUIRenderContext& context, const c4::C4DiagramModel& model,
                            const c4::C4Boundary& boundary, const c4::C4ElementRenderStyle& style, std::int32_t depth,
                            const c4::C4TextBlock* description, glm::vec2 pos, glm::vec2 size, bool empty,
                            const C4RenderConfig& config, const RenderViewport& t, int layer) {
    const float s = t.zoom;
    const C4BoundaryPaint paint = resolve_c4_boundary_paint(style, boundary.kind, depth, config);
    const DeploymentNodeStyle* d = deployment_node_style(boundary.kind, config);
    // Scaled here once, for the fills, the outline and the returned result.
    const float r = d ? d->corner_radius * s : 0.0f;
    const ui2::Rect rect{pos.x, pos.y, size.x, size.y};
    const ui2::Rect view = to_view(rect, t);
    const ui2::CornerRadii radii{r, r, r, r};
    if (paint.shadow) {
        context.fill_rounded_rect(to_view({pos.x + config.shadow_offset.x, pos.y + config.shadow_offset.y, size.x, size.y}, t),
                                  config.shadow_color, layer, radii);
    }
    // Deployment nodes are filled in each case and have a solid outline by default. Other
    // boundaries are filled only if the fill is visible, and are dashed by default.
    if (d) {
        context.fill_rounded_rect(view, paint.fill, layer, radii);
        stroke_c4_outline(context, view, paint, d->border, false, config, d->border_width, r, s, layer);
    } else {
        if (paint.fill.a > 0.0f) context.fill_rounded_rect(view, paint.fill, layer, {0, 0, 0, 0});
        stroke_c4_outline(context, view, paint, config.boundary_border, true, config, config.boundary_border_width,
                          0.0f, s, layer);
    }

    const c4::BoundaryHeaderMetrics& k = c4::default_boundary_header_metrics();
    const float p = k.padding;
    // The text side is honoured for PlantUML notation only; other notations use the default
    // alignment.
    const c4::C4TextSide a = model.notation == c4::C4Notation::PlantUml ? boundary.text_side : c4::C4TextSide::none;
    const TextCarrier carrier = make_text_carrier(context, config.label_settings());
    std::string type;
    c4::append_boundary_type_label(type, boundary);
    // Binds the carrier, text colour, layer and viewport that the label, type and stereotype
    // share, so that each call gives only its rectangle, font and alignment.
    const auto text = [&](std::string_view value, const ui2::Rect& at_rect, std::int32_t font, ui2::TextAlign block,
                          ui2::TextAlign vertical, std::int32_t option) {
        TextPlacement at;
        at.rect = at_rect;
        at.block_align = block;
        at.vertical_align = vertical;
        at.layout_option = option;
        draw_label_text(context, carrier, font, value, at, paint.text_color, layer + 1, t);
    };
    if (!empty) {
        // Keeps room for the toggle at the right: a box 200 wide with padding 10, toggle size 16
        // and inset 4 leaves 160. If nothing is left, the whole header is skipped, description
        // included.
        const float w = size.x - 2.0f * p - (config.toggle_size + config.toggle_inset);
        if (w > 0.0f) {
            // In a header only the right side changes the alignment; left and none both start at
            // the left edge.
            const ui2::TextAlign block = a == c4::C4TextSide::right ? ui2::TextAlign::End : ui2::TextAlign::Start;
            text(boundary.label, {pos.x + p, pos.y + p, w, k.label_line_height}, config.boundary_title_size, block,
                 ui2::TextAlign::Start, 1);
            text(type, {pos.x + p, pos.y + k.type_line_top, w, k.type_line_height}, config.font_size, block,
                 ui2::TextAlign::Start, 1);
            if (description) {
                // The description lies below the type line, clear of the toggle, so it gets the
                // full width between the paddings.
                draw_description_block(context, *description,
                                       {pos.x + p, pos.y + k.type_line_top + k.type_line_height, size.x - 2.0f * p,
                                        description->height},
                                       block, paint.text_color, config, t, layer + 1);
            }
        }
    } else {
        // The stereotype line is drawn for empty boundaries only, and takes no height when there
        // is none.
        const std::string_view stereotype = c4::boundary_stereotype(boundary);
        const float sh = stereotype.empty() ? 0.0f : k.type_line_height;
        const float dh = description ? description->height : 0.0f;
        // The label gets what the fixed lines leave over: a height of 120 with padding 10, a type
        // line of 16 and no stereotype or description leaves 84. In a box that is too small it
        // becomes 0, not negative.
        const float label_h = std::max(0.0f, size.y - 2.0f * p - sh - k.type_line_height - dh);
        // Whole label lines that fit, at least one: 84 high with lines of 20 gives 4.
        const auto option = std::max<std::int32_t>(1, static_cast<std::int32_t>(label_h / k.label_line_height));
        const ui2::TextAlign block = a == c4::C4TextSide::left    ? ui2::TextAlign::Start
                                     : a == c4::C4TextSide::right ? ui2::TextAlign::End
                                              : ui2::TextAlign::Centre;
        // Text centred for lack of a side uses the full width; text set to a side keeps the
        // padding away from the edge.
        const float q = a == c4::C4TextSide::none ? 0.0f : p;
        const float w = size.x - 2.0f * q;
        float y = pos.y + p;
        if (!stereotype.empty()) {
            text(stereotype, {pos.x + q, y, w, sh}, config.font_size, block, ui2::TextAlign::Centre, 1);
            y += sh;
        }
        text(boundary.label, {pos.x + q, y, w, label_h}, config.boundary_title_size, block, ui2::TextAlign::Centre,
             option);
        text(type, {pos.x + q, y + label_h, w, k.type_line_height}, config.font_size, block, ui2::TextAlign::Centre, 1);
        if (description) {
            draw_description_block(context, *description, {pos.x + q, y + label_h + k.type_line_height, w, dh}, block,
                                   paint.text_color, config, t, layer + 1);
        }
    }
    BoxOutline outline;
    outline.kind = BoxOutlineKind::RoundedRect;
    // Both the rectangle and the radius are already zoomed, so a caller must not convert them
    // again.
    outline.rect = view;
    outline.corner_radius = r;
    return outline;
}

}  // namespace diagram::render
