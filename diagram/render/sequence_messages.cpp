/*
 * Draws messages as arrows with heads, circles or crosses at their ends, plus a number badge and a
 * label. For each visible message, draw_message_arrow turns the arrow code and end markers into an
 * edge style and a route of two or four points, and draw_message_line draws that route and its
 * circles. The label follows separately and depends only on the layout entry and the text. Routes
 * stay in diagram units until they are drawn, while circles, badges and label boxes are converted
 * here.
 */
#include <algorithm>
#include <array>
#include <cmath>

#include <glm/geometric.hpp>

#include "diagram/render/node_shape_paint.hpp"
#include "diagram/render/sequence_render.hpp"
#include "ui2/render_context/render_context.hpp"
#include "view_map.hpp"

namespace diagram::render {

namespace {

// Markers are as long as they are wide. Setting present is what switches a marker on, so an end
// that never gets a spec from here keeps the default one.
MarkerSpec marker_of(MarkerKind kind, float size) {
    MarkerSpec spec;
    spec.kind = kind;
    spec.width = size;
    spec.length = size;
    spec.present = true;
    return spec;
}

// Moves the end point r towards its neighbour when the segment is longer than r.
void pull_back(glm::vec2& end, glm::vec2 neighbour, float r) {
    const glm::vec2 d = neighbour - end;
    const float length = glm::length(d);
    // With r 5, an end at x 100 and a neighbour at x 0 the end moves to x 95. A segment of length
    // r or less is left alone, which also keeps coinciding points from dividing by zero.
    if (length > r) end += d * (r / length);
}

}  // namespace

// Splits the arrow code in two: the remainder by 2 gives the dash, the quotient gives the head.
// Code 3 is dashed and lands in case 1. The heads of pairs 0 and 1 depend on the dialect; the rest
// are the same for both.
MessageMarkers message_markers_of_arrow(sequence::ArrowKind kind, SequenceDialect dialect) noexcept {
    MessageMarkers m;
    // Even codes draw the solid line, odd ones the dashed line of the same pair.
    const auto arrow = static_cast<std::uint32_t>(kind);
    // A code outside the known range yields default markers instead of falling into the last case
    // of the switch.
    if (arrow >= sequence::kArrowKindCount) return m;
    const bool plantuml = dialect == SequenceDialect::PlantUml;
    m.dashed = arrow % 2 == 1;
    const auto end = [&m](MarkerKind kind) {
        m.end_on = true;
        m.end_kind = kind;
    };
    switch (arrow / 2) {
        case 0:  // "->" and "-->": a plain line, headed in PlantUML text
            if (plantuml) end(MarkerKind::FilledTriangle);
            break;
        case 1:  // sync and return
            end(plantuml ? MarkerKind::OpenArrow : MarkerKind::FilledTriangle);
            break;
        case 2:
            end(MarkerKind::OpenArrow);
            break;
        // The only pair with a head at both ends.
        case 3:
            end(MarkerKind::FilledTriangle);
            m.start_on = true;
            m.start_kind = MarkerKind::FilledTriangle;
            break;
        case 4:
            end(MarkerKind::HalfTriangleUpper);
            break;
        case 5:
            end(MarkerKind::HalfOpenArrowUpper);
            break;
        case 6:
            end(MarkerKind::HalfTriangleLower);
            break;
        // Takes every remaining pair below kArrowKindCount, so a pair added to the enum would be
        // drawn with this head until it gets a case of its own.
        default:
            end(MarkerKind::HalfOpenArrowLower);
            break;
    }
    return m;
}

void draw_sequence_messages(ui2::IUIRenderContext& context, const sequence::SequenceModel& model,
                            const layout::seqdiag::SequenceLayout& layout, const SequenceRenderStyle& style,
                            const RenderViewport& transform, int base_layer, const VisibleArea& visible) {
    const std::size_t count = std::min(model.messages.size(), layout.message_layouts.size());
    for (std::size_t i = 0; i < count; ++i) {
        const layout::seqdiag::MessageLayout& entry = layout.message_layouts[i];
        // The layout can suppress a message here, and the model can do so further down through its
        // decoration; either one drops both arrow and label.
        if (!entry.visible) continue;
        const ui2::Rect& label = entry.label_rect;
        // The visibility box has to hold label and line together, otherwise a message would vanish
        // while one of them is still in view.
        const float left = std::min({label.x, entry.start_x, entry.end_x});
        const float top = label.y;
        // A self message extends to its loop, not to end_x. The loop may also turn left, which
        // loop_left below allows for.
        const float right = entry.self ? std::max(label.x + label.width, entry.loop_x)
                                       : std::max({label.x + label.width, entry.start_x, entry.end_x});
        // The extra marker size leaves room for an arrow head that reaches below the line.
        const float bottom = (entry.self ? entry.loop_bottom : std::max(entry.y, entry.end_y)) + style.marker_size;
        const float loop_left = entry.self ? std::min(left, entry.loop_x) : left;
        if (!is_visible_in_viewport(to_view(ui2::Rect{loop_left, top, right - loop_left, bottom - top}, transform),
                                    visible)) {
            continue;
        }
        const sequence::MessageInfo& message = model.messages[i];
        if (message.decoration.hidden) continue;
        draw_message_arrow(context, message, entry, style, transform, base_layer);
        draw_message_label(context, entry.text, entry, style, transform, base_layer);
    }
}

void draw_message_arrow(ui2::IUIRenderContext& context, const sequence::MessageInfo& message,
                        const layout::seqdiag::MessageLayout& entry, const SequenceRenderStyle& style,
                        const RenderViewport& transform, int base_layer) {
    MessageMarkers markers = message_markers_of_arrow(message.arrow_style, style.dialect);
    // A cross replaces whatever head the arrow code chose, so this must follow the lookup. A
    // circle, set further down, is drawn in addition to the head.
    if (message.to_marker == sequence::ArrowMarker::cross) {
        markers.end_on = true;
        markers.end_kind = MarkerKind::Cross;
    }
    if (message.from_marker == sequence::ArrowMarker::cross) {
        markers.start_on = true;
        markers.start_kind = MarkerKind::Cross;
    }
    markers.circle_at_end = message.to_marker == sequence::ArrowMarker::circle;
    markers.circle_at_start = message.from_marker == sequence::ArrowMarker::circle;

    EdgeDrawStyle edge;
    edge.stroke_color = color_value(entry.color).value_or(style.message_line);
    // Left unscaled, like the dash and marker sizes, because draw_edge gets the transform.
    edge.line_width = style.line_width;
    // A dotted message is drawn with the dashed line.
    edge.dashed = markers.dashed || message.decoration.dotted;
    edge.dash_length = style.dash_length;
    if (markers.end_on) edge.end_marker = marker_of(markers.end_kind, style.marker_size);
    if (markers.start_on) edge.start_marker = marker_of(markers.start_kind, style.marker_size);
    edge.marker_stroke_width = style.line_width;

    const glm::vec2 from{entry.start_x, entry.y};
    // Only the first two points are set for a plain message, and count tells how many to use.
    std::array<glm::vec2, 4> points{from, glm::vec2{entry.end_x, entry.end_y}};
    std::size_t count = 2;
    if (entry.self) {
        // Out to the loop, down, and back to the same lifeline: start_x 100, y 50, loop_x 140 and
        // loop_bottom 80 give (100,50), (140,50), (140,80), (100,80).
        points = {from, glm::vec2{entry.loop_x, entry.y}, glm::vec2{entry.loop_x, entry.loop_bottom},
                  glm::vec2{entry.start_x, entry.loop_bottom}};
        count = 4;
    }
    draw_message_line(context, points.data(), count, edge, markers, style.edge_scratch, style.end_circle_radius,
                      transform, base_layer);
}

void draw_message_line(ui2::IUIRenderContext& context, const glm::vec2* points, std::size_t count,
                       const EdgeDrawStyle& edge, const MessageMarkers& markers, EdgePathScratch* scratch,
                       float end_circle_radius, const RenderViewport& transform, int base_layer) {
    // Fewer than two points leave an end without a neighbour to be pulled towards, and more than
    // four would overrun the local route.
    if (count < 2 || count > 4) return;
    std::array<glm::vec2, 4> route{};
    std::copy(points, points + count, route.begin());
    // The true ends are kept before the route is shortened, because the circles are centred on
    // them.
    const glm::vec2 first = route[0];
    const glm::vec2 last = route[count - 1];
    // Shortening lets the line or its head stop at the circle's rim. A line from 0 to 100 with
    // radius 4 and circles at both ends runs from 4 to 96.
    if (markers.circle_at_start) pull_back(route[0], route[1], end_circle_radius);
    if (markers.circle_at_end) pull_back(route[count - 1], route[count - 2], end_circle_radius);
    const int marker_layer = sequence_layer(base_layer, SequenceLayer::MessageMarker);
    draw_edge(context, route.data(), count, edge, transform, sequence_layer(base_layer, SequenceLayer::MessageLine),
              marker_layer, scratch);
    // The pull-back used diagram units and the circle is drawn in view units, so the radius is
    // scaled here to keep rim and line end together at any zoom.
    const float r = end_circle_radius * transform.zoom;
    if (markers.circle_at_end) context.fill_circle(to_view(last, transform), edge.stroke_color, marker_layer, r);
    if (markers.circle_at_start) context.fill_circle(to_view(first, transform), edge.stroke_color, marker_layer, r);
}

// Draws the number badge and the label independently, so a message may have either, both or
// neither.
void draw_message_label(ui2::IUIRenderContext& context, std::string_view label,
                        const layout::seqdiag::MessageLayout& entry, const SequenceRenderStyle& style,
                        const RenderViewport& transform, int base_layer) {
    if (entry.number.empty() && label.empty()) return;
    const float s = transform.zoom;
    const TextCarrier carrier = make_text_carrier(context, style.label_settings());
    const int text_layer = sequence_layer(base_layer, SequenceLayer::MessageText);
    const int badge_layer = sequence_layer(base_layer, SequenceLayer::MessageBadge);
    // Shared by badge and label; rect and block alignment are set anew before each use.
    TextPlacement placement;
    placement.screen_space = true;
    placement.vertical_align = ui2::TextAlign::Centre;
    if (!entry.number.empty()) {
        NodeShapeGeometry badge;
        badge.outline = ShapeOutline::Stadium;
        const ui2::Rect& b = entry.badge;
        badge.box = b;
        ShapeStyle paint;
        paint.fill_color = style.participant_fill;
        paint.stroke_color = style.badge_stroke;
        paint.stroke_width = style.line_width * s;
        paint_node_shape(context, shape_to_view(badge, transform), false, paint, {badge_layer, badge_layer});
        placement.rect = to_view(b, transform);
        placement.block_align = ui2::TextAlign::Centre;
        draw_label_text(context, carrier, style.small_font_size, entry.number, placement, style.on_fill_text,
                        text_layer, transform);
    }
    if (label.empty()) return;
    const float r = style.label_radius * s;
    // The background lies on the badge layer, below the text layer. It has its own rect, separate
    // from the text box.
    context.fill_rounded_rect(to_view(entry.label_background, transform), style.label_background, badge_layer,
                              {r, r, r, r});
    placement.rect = to_view(entry.text_box, transform);
    placement.block_align = style.message_label_align;
    draw_label_text(context, carrier, style.label_font_size, label, placement, style.text, text_layer, transform);
}

}  // namespace diagram::render
