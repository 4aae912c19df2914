/*
 * Paints single states and notes, and holds the gradient and patterned stroke helpers shared with
 * composite boxes. draw_state resolves the paint, picks an outline by kind, converts it to screen
 * units and paints it, then adds the marks or name, the point label and the description. Framed
 * states branch off early to a drawing of their own. Rectangles stay in diagram units for helpers
 * that take the viewport, while direct calls on the context use screen units. Shapes go on layer +
 * 3 and text on layer + 5.
 */
#include <algorithm>
#include <cmath>

#include "diagram/css_color.hpp"
#include "diagram/layout/text_metrics.hpp"
#include "diagram/render/edge_draw.hpp"
#include "diagram/render/label_text.hpp"
#include "diagram/render/node_box.hpp"
#include "diagram/render/node_shape_paint.hpp"
#include "diagram/render/notes.hpp"
#include "diagram/render/state_render.hpp"
#include "diagram/statediag/state_box_metrics.hpp"
#include "diagram/render/style_values.hpp"
#include "ui2/render_context/render_context.hpp"

namespace diagram::render {
namespace {

using statediag::StateInfo;
using statediag::StateKind;
using statediag::StatePaint;

ui2::Rect to_view(const ui2::Rect& r, const RenderViewport& t) {
    return {r.x * t.zoom + t.offset.x, r.y * t.zoom + t.offset.y, r.width * t.zoom, r.height * t.zoom};
}

// The view points into the state, so it must not outlive it.
std::string_view shown_name(const StateInfo& state) {
    return state.label.empty() ? std::string_view(state.id) : std::string_view(state.label);
}

// The rectangle must already be converted to screen units, which the screen_space flag declares.
TextPlacement screen_centred(const ui2::Rect& rect) {
    TextPlacement at;
    at.rect = rect;
    at.screen_space = true;
    at.block_align = ui2::TextAlign::Centre;
    at.vertical_align = ui2::TextAlign::Centre;
    return at;
}

// Measuring an empty string gives the height of one line. The result is not zoomed:
// draw_point_label scales it, while draw_description_text uses it in diagram units.
float point_line_height(std::int32_t size) {
    return layout::thread_metrics(ui2::text::FontRole::ui, size).measure("", 0, 0.0f).height;
}

// Rich text is handed over as one block, whereas plain text is split at line breaks and each line
// is placed separately.
void draw_description_text(ui2::IUIRenderContext& context, std::string_view text, const ui2::Rect& area,
                           const StateRenderConfig& config, const glm::vec4& color, const RenderViewport& t,
                           int layer) {
    const std::int32_t size = statediag::description_font_size(config.font_size);
    const LabelTextFormat format = fold_grouped_format_to_markdown(config.label_format);
    const TextCarrier carrier = make_text_carrier_with_format(context, config.label_settings(), format);
    if (is_rich_text_format(format)) {
        TextPlacement at;
        at.rect = area;
        // The range reaches 5 units past the area on both sides: x 15 with width 90 gives 10 to
        // 110.
        at.range_x0 = area.x - 5.0f;
        at.range_x1 = area.x + area.width + 5.0f;
        draw_label_text(context, carrier, size, text, at, color, layer, t);
        return;
    }
    const float line_height = point_line_height(size);
    std::size_t line = 0;
    std::size_t start = 0;
    // The comparison includes the end of the text, so a trailing line break yields a last empty
    // line and an empty text yields one line. For "a\nb" start takes the values 0 and 2, then 4
    // ends the loop.
    while (start <= text.size()) {
        // find returns npos on the last line, and the minimum turns that into the end of the text.
        const std::size_t end = std::min(text.find('\n', start), text.size());
        const glm::vec2 origin = statediag::description_line_origin(area, line_height, line);
        TextPlacement at;
        at.rect = {origin.x, origin.y, area.width, line_height};
        draw_label_text(context, carrier, size, text.substr(start, end - start), at, color, layer, t);
        ++line;
        start = end + 1;
    }
}

// Draws the divider under the name and the description below it. The 28 units match the height
// draw_state_decoration reserves for the name, so the two must be changed together.
void draw_state_description(ui2::IUIRenderContext& context, const StateInfo& state, const ui2::Rect& rect,
                            const StateRenderConfig& config, const StatePaint& paint, const RenderViewport& t,
                            int layer) {
    // A width of zero in the paint means none was set, and the configured one applies. It stays
    // unscaled because draw_patterned_line multiplies it by the zoom.
    const float width = (paint.stroke_width > 0.0f ? paint.stroke_width : config.stroke_width);
    const float y = (rect.y + 28.0f) * t.zoom + t.offset.y;
    draw_patterned_line(context, paint.border_pattern, paint.stroke, t, layer + 5,
                        {rect.x * t.zoom + t.offset.x, y}, {(rect.x + rect.width) * t.zoom + t.offset.x, y}, width);
    draw_description_text(context, state.description, statediag::composite_content_rect(rect), config, paint.text_color, t,
                          layer + 5);
}

void draw_frame_state(ui2::IUIRenderContext& context, const StateInfo& state, const ui2::Rect& rect,
                      const StateRenderConfig& config, const StatePaint& paint, const RenderViewport& t, int layer) {
    const ui2::Rect v = to_view(rect, t);
    // Zoomed here because stroke_rect and draw_polyline take screen units directly.
    const float w = (paint.stroke_width > 0.0f ? paint.stroke_width : config.stroke_width) * t.zoom;
    if (paint.gradient_end) {
        // The gradient helper does its own conversion, so it gets rect and not the converted v.
        fill_gradient_rect(context, {paint.fill, *paint.gradient_end, paint.gradient_direction}, t, layer + 3, rect,
                           0.0f);
    } else {
        context.fill_rect(v, paint.fill, layer + 3);
    }
    context.stroke_rect(v, paint.stroke, layer + 3, w);
    // The corner tab is 16 units wide, or as wide as a narrower frame. At zoom 1 its line runs
    // through 16, 0 then 16, 5 then 9, 12 and ends at 0, 12, which gives the slanted corner.
    // frame_title_tab uses the same 16 by 12.
    const float tab = std::min(rect.width, 16.0f) * t.zoom;
    const float s = t.zoom;
    const glm::vec2 tab_points[4] = {
        {v.x + tab, v.y}, {v.x + tab, v.y + 5.0f * s}, {v.x + tab - 7.0f * s, v.y + 12.0f * s}, {v.x, v.y + 12.0f * s}};
    context.draw_polyline(tab_points, 4, paint.stroke, layer + 3, w);
    const TextCarrier carrier = make_text_carrier(context, config.label_settings());
    draw_label_text(context, carrier, config.font_size, shown_name(state), screen_centred(v), paint.text_color,
                    layer + 5, t);
}

// Adds what lies on top of the outline: the name, the end dot, the history letter or the pin and
// exit marks. The box in view is already in screen units, so fixed lengths are multiplied by the
// zoom here.
void draw_state_decoration(ui2::IUIRenderContext& context, const StateInfo& state, const NodeShapeGeometry& view,
                           const StateRenderConfig& config, const StatePaint& paint, const RenderViewport& t,
                           int layer) {
    const ui2::Rect& b = view.box;
    const ui2::Rect box = b;
    const glm::vec2 c{b.x + b.width * 0.5f, b.y + b.height * 0.5f};
    const float m = std::min(b.width, b.height);
    const float line = config.stroke_width * t.zoom;
    switch (state.kind) {
        case StateKind::Normal: {
            const bool described = !state.description.empty() && !state.framed;
            // With a description the name uses the same folded format as the description text;
            // without one it keeps the configured format.
            const LabelTextFormat format =
                described ? fold_grouped_format_to_markdown(config.label_format) : config.label_format;
            const TextCarrier carrier = make_text_carrier_with_format(context, config.label_settings(), format);
            ui2::Rect area = box;
            // The name is centred in the top 28 units, which leaves the rest of the box to the
            // description. A box shorter than that limits the area to its own height.
            if (described) area.height = std::min(28.0f * t.zoom, box.height);
            draw_label_text(context, carrier, config.font_size, shown_name(state), screen_centred(area),
                            paint.text_color, layer + 5, t);
            break;
        }
        // The dot takes 0.55 of the ring's radius: a box of 20 gives a dot of radius 5.5 inside a
        // ring of radius 10.
        case StateKind::End: context.fill_circle(c, config.end_dot, layer + 3, 0.55f * m * 0.5f); break;
        case StateKind::History:
        case StateKind::DeepHistory: {
            const TextCarrier carrier =
                make_text_carrier_with_format(context, config.label_settings(), LabelTextFormat::Plain);
            draw_label_text(context, carrier, config.font_size, state.kind == StateKind::History ? "H" : "H*",
                            screen_centred(box), {1.0f, 1.0f, 1.0f, 1.0f}, layer + 5, t);
            break;
        }
        case StateKind::EntryPoint:
        case StateKind::ExitPoint: {
            const statediag::PinKind pin = statediag::pin_kind_of(state);
            if (pin == statediag::PinKind::Expansion) {
                // Three lines cut the box into four cells: at width 40 they stand at 10, 20 and
                // 30.
                for (float f : {0.25f, 0.5f, 0.75f}) {
                    const float x = b.x + b.width * f;
                    context.draw_line({x, b.y}, {x, b.y + b.height}, config.state_stroke, layer + 5, line);
                }
            } else if (pin == statediag::PinKind::None && state.kind == StateKind::ExitPoint) {
                // 0.7071 is the cosine of 45 degrees, so the cross ends on the circle. With m 20,
                // d is about 7.07 and each end lies 10 from the centre.
                const float d = 0.7071f * m * 0.5f;
                context.draw_line(c - glm::vec2(d, d), c + glm::vec2(d, d), config.state_stroke, layer + 5, line);
                context.draw_line(c + glm::vec2(-d, d), c + glm::vec2(d, -d), config.state_stroke, layer + 5, line);
            }
            break;
        }
        default: break;
    }
}

// Puts the name to the right of the point and above or below it, since the shape is too small to
// hold text.
void draw_point_label(ui2::IUIRenderContext& context, const StateInfo& state, const NodeShapeGeometry& view,
                      const StateRenderConfig& config, const RenderViewport& t, int layer, bool above) {
    const std::int32_t size = statediag::description_font_size(config.font_size);
    const float s = t.zoom;
    const float h = point_line_height(size) * s;
    const ui2::Rect& b = view.box;
    TextPlacement at;
    // At zoom 1, a box at 100, 50 of size 20 and a line height of 14 put the text at x 122, with y
    // 34 above or 72 below. The gap and the 120 unit slot grow with the zoom.
    at.rect = {b.x + b.width + 2.0f * s, above ? b.y - 2.0f * s - h : b.y + b.height + 2.0f * s, 120.0f * s, h};
    at.screen_space = true;
    at.vertical_align = ui2::TextAlign::Centre;
    const TextCarrier carrier = make_text_carrier(context, config.label_settings());
    draw_label_text(context, carrier, size, shown_name(state), at, {0.3f, 0.4f, 0.55f, 1.0f}, layer + 5, t);
}

}  // namespace

// Works in the units of rect and applies no zoom. Drawing and selection rings both start from this
// result, so a change here moves both; pins replace the outline afterwards in both callers.
NodeShapeGeometry state_shape_for_kind(StateKind kind, const ui2::Rect& rect, float corner_radius) {
    NodeShapeGeometry shape;
    shape.box = rect;
    shape.scale = 1.0f;
    switch (kind) {
        case StateKind::Normal:
            shape.outline = ShapeOutline::RoundedRectangle;
            shape.corner_radius = corner_radius;
            break;
        case StateKind::Choice: shape.outline = ShapeOutline::Diamond; break;
        case StateKind::Fork:
        case StateKind::Join: shape.outline = ShapeOutline::Rectangle; break;
        case StateKind::Start:
        case StateKind::End:
        case StateKind::History:
        case StateKind::DeepHistory:
        case StateKind::EntryPoint:
        case StateKind::ExitPoint: {
            // The circle gets the largest centred square that fits: a 40 by 20 rectangle at the
            // origin gives x 10, y 0 and side 20.
            const float d = std::min(rect.width, rect.height);
            shape.outline = ShapeOutline::Circle;
            shape.box = {rect.x + (rect.width - d) * 0.5f, rect.y + (rect.height - d) * 0.5f, d, d};
            break;
        }
        default:
            shape.outline = ShapeOutline::Rectangle;
            // A kind not listed above gets an empty box, which leaves no area to paint.
            shape.box = {rect.x, rect.y, 0.0f, 0.0f};
            break;
    }
    return shape;
}

// Colours and width from paint are read for Normal only, so the other kinds can be given a default
// paint. Widths are multiplied by scale here and come out in screen units.
ShapeStyle state_shape_style(StateKind kind, const StateRenderConfig& config, const StatePaint& paint, float scale) {
    ShapeStyle style;
    style.stroke_width = config.stroke_width * scale;
    const glm::vec4 none{0.0f};
    switch (kind) {
        case StateKind::Normal:
            style.fill_color = paint.fill;
            style.stroke_color = paint.stroke;
            // Zero means that the state sets no width, and the configured one from above remains.
            if (paint.stroke_width > 0.0f) style.stroke_width = paint.stroke_width * scale;
            break;
        case StateKind::Start:
            style.fill_color = config.start_fill;
            style.stroke_color = none;
            style.stroke_width = 0.0f;
            break;
        case StateKind::End:
            style.fill_color = none;
            style.stroke_color = config.end_ring;
            break;
        case StateKind::Choice:
            style.fill_color = config.choice_fill;
            style.stroke_color = config.state_stroke;
            break;
        case StateKind::Fork:
        case StateKind::Join:
            style.fill_color = config.bar_fill;
            style.stroke_color = none;
            style.stroke_width = 0.0f;
            break;
        case StateKind::History:
        case StateKind::DeepHistory:
            style.fill_color = config.state_fill;
            style.stroke_color = config.state_stroke;
            break;
        case StateKind::EntryPoint:
        case StateKind::ExitPoint:
            style.fill_color = config.point_fill;
            style.stroke_color = config.state_stroke;
            break;
        default:
            style.fill_color = style.stroke_color = none;
            style.stroke_width = 0.0f;
            break;
    }
    return style;
}

// rect is in diagram units and layer is the base of the state's range; shapes and text are painted
// a few layers above it.
void draw_state(ui2::IUIRenderContext& context, const StateInfo& state, const ui2::Rect& rect,
                const statediag::StateDiagramModel& model, const StateRenderConfig& config, const RenderViewport& t,
                int layer) {
    const bool simple = state.kind == StateKind::Normal;
    // Class definitions and colours of the state itself affect Normal states only.
    const StatePaint paint = simple ? statediag::resolve_state_paint(
                                          state, model.class_defs,
                                          {config.state_fill, config.state_stroke, config.state_text, config.stroke_width})
                                    : StatePaint{};
    if (simple && state.framed) {
        draw_frame_state(context, state, rect, config, paint, t, layer);
        // A framed state gets its fill, tab and name from draw_frame_state and ends here, without
        // the description step below.
        return;
    }
    NodeShapeGeometry shape = state_shape_for_kind(state.kind, rect, config.corner_radius);
    // Pins use the full rectangle with square corners, not the centred circle their kind would
    // give.
    if (statediag::pin_kind_of(state) != statediag::PinKind::None) {
        shape.outline = ShapeOutline::Rectangle;
        shape.box = rect;
        shape.corner_radius = 0.0f;
    }
    // From here on view is for calls in screen units, while rect is kept for helpers that convert
    // it themselves.
    const NodeShapeGeometry view = shape_to_view(shape, t);
    ShapeStyle style = state_shape_style(state.kind, config, paint, t.zoom);
    const ShapeLayers layers{layer + 3, layer + 3};
    if (simple) {
        const bool patterned = paint.border_pattern != model::StrokePattern::Solid;
        if (paint.gradient_end) {
            fill_gradient_rect(context, {paint.fill, *paint.gradient_end, paint.gradient_direction}, t, layer + 3,
                               rect, config.corner_radius);
            // The gradient is already painted on the same layer, and a plain fill drawn after it
            // would hide it.
            style.fill_color = glm::vec4(0.0f);
        }
        if (patterned) {
            // Fill and border are painted apart, because the shape's own stroke would be solid.
            // The pattern comes second so that the fill doesn't cover its inner half.
            ShapeStyle fill_only = style;
            fill_only.stroke_color = glm::vec4(0.0f);
            if (fill_only.filled()) paint_node_shape(context, view, false, fill_only, layers);
            stroke_patterned_rounded_rect(context, paint.border_pattern, t, layer + 3, rect, config.corner_radius,
                                          paint.stroke, paint.stroke_width > 0.0f ? paint.stroke_width : 1.5f);
        } else {
            paint_node_shape(context, view, false, style, layers);
        }
    } else {
        paint_node_shape(context, view, false, style, layers);
    }
    draw_state_decoration(context, state, view, config, paint, t, layer);
    if (state.kind == StateKind::EntryPoint || state.kind == StateKind::ExitPoint) {
        // The label goes on the side the flow comes from: above an entry in a top to bottom
        // diagram, and above an exit in a bottom to top one. All other cases put it below.
        const bool above = (model.direction == Direction::top_bottom && state.kind == StateKind::EntryPoint) ||
                           (model.direction == Direction::bottom_top && state.kind == StateKind::ExitPoint);
        draw_point_label(context, state, view, config, t, layer, above);
    }
    // Comes after the outline and uses the full rect, since the divider and the text area are
    // measured from its top edge.
    if (simple && !state.description.empty()) draw_state_description(context, state, rect, config, paint, t, layer);
}

// Start and end are fractions of the rectangle, with 0, 0 at the top left. Directions not listed
// run from top to bottom through the middle.
void fill_gradient_rect(ui2::IUIRenderContext& context, const statediag::StateGradient& gradient,
                        const RenderViewport& t, int layer, const ui2::Rect& rect, float corner_radius) {
    glm::vec2 start{0.5f, 0.0f};
    glm::vec2 end{0.5f, 1.0f};
    switch (gradient.direction) {
        case Gradient::LeftToRight: start = {0.0f, 0.5f}; end = {1.0f, 0.5f}; break;
        case Gradient::TopLeftToBottomRight: start = {0.0f, 0.0f}; end = {1.0f, 1.0f}; break;
        case Gradient::BottomLeftToTopRight: start = {0.0f, 1.0f}; end = {1.0f, 0.0f}; break;
        default: break;
    }
    // The rectangle is converted to screen units in the call, so the radius has to be scaled to
    // match.
    const float r = corner_radius * t.zoom;
    context.fill_linear_gradient_rect(to_view(rect, t), gradient.first, gradient.second, layer, {r, r, r, r}, start,
                                      end);
}

// Traces the rounded outline as one closed path in diagram units and lets the edge drawer apply
// zoom and dashes. A single path lets the pattern run on around the corners.
void stroke_patterned_rounded_rect(ui2::IUIRenderContext& context, model::StrokePattern pattern,
                                   const RenderViewport& t, int layer, const ui2::Rect& rect, float corner_radius,
                                   const glm::vec4& color, float width) {
    const float x = rect.x;
    const float y = rect.y;
    const float w = rect.width;
    const float h = rect.height;
    // The radius is limited to half of the shorter side, so opposite corners can't cross: a 30 by
    // 10 rectangle with radius 8 uses 5. It never drops below zero, and at zero the five points of
    // a corner coincide.
    const float r = std::max(0.0f, std::min({corner_radius, w * 0.5f, h * 0.5f}));
    // Sines of 0, 22.5, 45, 67.5 and 90 degrees. Read backwards the table gives the cosines, as
    // cos a equals sin(90 - a).
    static constexpr float kSin[5] = {0.0f, 0.38268343f, 0.70710677f, 0.9238795f, 1.0f};
    // Corner centres clockwise from the top right, each quarter from its start.
    const glm::vec2 centres[4] = {{x + w - r, y + r}, {x + w - r, y + h - r}, {x + r, y + h - r}, {x + r, y + r}};
    // Four corners of five points each and one closing point fill the array exactly; a finer arc
    // needs a larger array and table.
    glm::vec2 points[21];
    std::size_t n = 0;
    for (int corner = 0; corner < 4; ++corner) {
        for (int i = 0; i < 5; ++i) {
            const float sn = kSin[i];
            const float cs = kSin[4 - i];
            const glm::vec2 c = centres[corner];
            switch (corner) {
                // The top right arc starts straight above its centre and ends to the right of it.
                // The next corner starts at its own right edge, so the straight sides appear as
                // the links between arcs.
                case 0: points[n++] = {c.x + r * sn, c.y - r * cs}; break;
                case 1: points[n++] = {c.x + r * cs, c.y + r * sn}; break;
                case 2: points[n++] = {c.x - r * sn, c.y + r * cs}; break;
                default: points[n++] = {c.x - r * cs, c.y - r * sn}; break;
            }
        }
    }
    // Repeating the first point closes the outline along the top edge.
    points[n++] = points[0];
    EdgeDrawStyle style;
    style.stroke_color = color;
    style.line_width = width;
    // For a solid pattern neither flag is set.
    style.dashed = pattern == model::StrokePattern::Dashed;
    style.dotted = pattern == model::StrokePattern::Dotted;
    style.dash_length = 7.0f;
    draw_edge(context, points, n, style, t, layer, layer);
}

// The end points are in screen units but the width is in diagram units. Callers must not zoom the
// width first, or it would be scaled twice.
void draw_patterned_line(ui2::IUIRenderContext& context, model::StrokePattern pattern, const glm::vec4& color,
                         const RenderViewport& t, int layer, glm::vec2 p0, glm::vec2 p1, float width) {
    if (pattern == model::StrokePattern::Solid) {
        context.draw_line(p0, p1, color, layer, width * t.zoom);
        return;
    }
    // The edge drawer maps diagram units: bring the screen points back.
    const float s = t.zoom != 0.0f ? t.zoom : 1.0f;
    // At zoom 2 and offset 10, screen x 50 becomes 20, which the edge drawer maps back to 50. The
    // divisor is 1 when the zoom is 0, which avoids a division by zero.
    const glm::vec2 points[2] = {(p0 - t.offset) / s, (p1 - t.offset) / s};
    EdgeDrawStyle style;
    style.stroke_color = color;
    style.line_width = width;
    style.dashed = pattern == model::StrokePattern::Dashed;
    style.dotted = pattern == model::StrokePattern::Dotted;
    style.dash_length = 7.0f;
    draw_edge(context, points, 2, style, t, layer, layer);
}

// An empty colour text leaves the fill unset, so the configured note paint is resolved without an
// override.
NotePaint state_note_paint(const StateRenderConfig& config, std::string_view color_text) {
    std::optional<glm::vec4> fill;
    if (!color_text.empty()) fill = parse_css_color(color_text, CssColorMode::Css);
    return resolve_label_paint(config.note_paint, fill);
}

void draw_state_note(ui2::IUIRenderContext& context, const statediag::StateNote& note, const ui2::Rect& box,
                     const StateRenderConfig& config, const RenderViewport& t, int layer) {
    const LabelTextFormat format = fold_format_three_to_five(config.label_format);
    const TextCarrier carrier = make_text_carrier_with_format(context, config.label_settings(), format);
    // The text layer is one above the box, so the note's fill can't cover its own text.
    draw_note(context, box, note.text, carrier, state_note_paint(config, note.color), t, layer + 4, layer + 5);
}

// Returns the title area at the top left of rect, in the same units as rect. Frames have the fixed
// tab of draw_frame_state, limited to the frame's width; composites get a tab sized by their text
// and as high as the title band.
ui2::Rect frame_title_tab(const StateRenderConfig& config, const ui2::Rect& rect, bool is_frame,
                          float text_width) {
    if (is_frame) return {rect.x, rect.y, std::min(rect.width, 16.0f), 12.0f};
    BoxStyle tab = config.composite;
    // The style is switched on a copy because the width is wanted for the frame label form,
    // whatever form the configuration has.
    tab.title_style = BoxTitleStyle::FrameLabel;
    return {rect.x, rect.y, title_tab_width(tab, text_width, rect.width), config.composite.title_band};
}

}  // namespace diagram::render
