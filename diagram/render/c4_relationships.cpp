/*
 * Draws one C4 relationship: the line with its arrowheads, then its step badge and label.
 * draw_c4_relationship fills a stroke from the explicit arrow if there is one, otherwise from the
 * direction flags, draws the route, and then asks for a label position using the margins from
 * c4_arrow_end_margins. Badge, boxed label and plain label all hang on that one position, so
 * without it only the line appears. Hover and selection come from the config and take precedence
 * over the relationship's own line colour.
 */
#include <algorithm>
#include <cstdio>

#include "diagram/render/render_config.hpp"
#include "diagram/render/c4_render.hpp"
#include "diagram/render/edge_draw.hpp"
#include "diagram/render/edge_label.hpp"
#include "diagram/render/label_text.hpp"
#include "diagram/render/style_values.hpp"
#include "ui2/render_context/render_context.hpp"

namespace diagram::render {
namespace {

// Keeps only the part of the colour before the first ';', so "red;x" gives "red"; without a ';'
// find returns npos and the whole string stays. A thickness of zero or less falls back to the
// caller's width.
EdgeStyleDeclaration style_declaration(const plantuml::LinkStyle& style, float width) {
    EdgeStyleDeclaration d;
    const std::string_view color = style.color;
    d.color = std::string(color.substr(0, color.find(';')));
    d.dashed = style.dashed;
    d.dotted = style.dotted;
    d.thick = style.bold;
    d.width = style.thickness > 0.0f ? style.thickness : width;
    return d;
}

MarkerSpec arrow_marker(model::Arrowhead head, float size) {
    MarkerSpec spec;
    if (const auto kind = marker_kind_of_arrow(head)) {
        spec = {*kind, size, size, 0, true};
    }
    return spec;
}

}  // namespace

EdgeLabelStyle default_c4_label_style() noexcept { return default_edge_label_style(); }

// Returns the start and end lengths taken up by arrowheads, so that label anchoring can leave them
// out. An explicit arrow decides alone, even when both its heads are None and the result is {0,
// 0}; the bidirectional flag and the variant count only without one. With margin 8, a back variant
// gives {8, 0} and a plain relationship {0, 8}.
std::pair<float, float> c4_arrow_end_margins(const c4::C4Relationship& r, float margin) noexcept {
    if (r.arrow) {
        return {r.arrow->head_start != model::Arrowhead::None ? margin : 0.0f,
                r.arrow->head_end != model::Arrowhead::None ? margin : 0.0f};
    }
    if (r.bidirectional) return {margin, margin};
    if (c4::is_back_variant(r.variant)) return {margin, 0.0f};
    return {0.0f, margin};
}

// Hover is tested before selection, so an edge that is both shows the hover colour.
glm::vec4 c4_relationship_color(std::uint32_t edge_id, const C4RenderConfig& config) noexcept {
    if (edge_id == config.interaction.hovered_id) return config.interaction.hover_color;
    if (is_emphasized(config.interaction, edge_id)) return config.interaction.selection_color;
    return config.relationship_color;
}

void draw_c4_relationship(ui2::IUIRenderContext& context, const c4::C4DiagramModel& model,
                          const c4::C4Relationship& relationship, const c4::C4RelRenderStyle& style,
                          std::uint32_t edge_id, const std::vector<glm::vec2>& route,
                          const c4::C4RelationshipLabel& label, const C4RenderConfig& config,
                          const RenderViewport& t, int line_layer, int label_layer, const RenderCache* cache) {
    const bool spec = relationship.arrow.has_value();
    // A hidden arrow style drops the badge and label along with the line, since the return comes
    // before all drawing.
    if (route.size() < 2 || (spec && relationship.arrow->style.hidden)) return;
    const bool hovered = edge_id == config.interaction.hovered_id;
    const bool selected = is_emphasized(config.interaction, edge_id);
    const bool emphasised = hovered || selected;
    const glm::vec4 color = emphasised       ? c4_relationship_color(edge_id, config)
                            : style.line ? *style.line
                                              : config.relationship_color;
    EdgeDrawStyle stroke;
    stroke.stroke_color = color;
    stroke.line_width = config.relationship_width;
    stroke.dash_length = config.relationship_dash_length;
    if (spec) {
        const c4::C4RelArrow& arrow = *relationship.arrow;
        stroke.end_marker = arrow_marker(arrow.head_end, config.arrow_size);
        stroke.start_marker = arrow_marker(arrow.head_start, config.arrow_size);
        const ConnectorFlags flags = line_pattern_flags(static_cast<int>(arrow.circle_decoration));
        stroke.socket_behind = flags.socket_behind;
        stroke.socket_ahead = flags.socket_ahead;
        stroke.middle_connector = flags.middle_connector;
        stroke.marker_fill = config.marker_fill;
        stroke.marker_stroke_width = config.relationship_width;
        apply_edge_style(stroke, style_declaration(arrow.style, config.relationship_width), emphasised);
        // Runs after apply_edge_style and combines with OR, so the render style can add a dash or
        // dot pattern but cannot remove one that the arrow already set.
        stroke.dashed = stroke.dashed || style.dashed;
        stroke.dotted = stroke.dotted || style.dotted;
    } else {
        stroke.dashed = style.dashed;
        stroke.dotted = style.dotted;
        const float width =
            model.notation == c4::C4Notation::PlantUml ? config.plantuml_arrow_width : config.arrow_size;
        const MarkerSpec head{MarkerKind::FilledTriangle, width, config.arrow_size, 0, true};
        if (relationship.bidirectional) {
            stroke.end_marker = stroke.start_marker = head;
        } else if (c4::is_back_variant(relationship.variant)) {
            stroke.start_marker = head;
        } else {
            stroke.end_marker = head;
        }
        stroke.marker_stroke_width = 0.0f;
    }
    // The order matters: an explicit thickness replaces the doubled width instead of being doubled
    // itself. A width of 1 becomes 2 with bold, but 3 with bold and thickness 3. Emphasised edges
    // skip both adjustments.
    if (!emphasised) {
        if (style.bold) stroke.line_width *= 2.0f;
        if (style.thickness > 0.0f) stroke.line_width = style.thickness;
    }
    EdgePathScratch* path_scratch = config.scratch ? &config.scratch->edge_path : nullptr;
    draw_edge(context, route.data(), route.size(), stroke, t, line_layer + 3, line_layer + 4, path_scratch);

    const auto [start_margin, end_margin] = c4_arrow_end_margins(relationship, config.arrow_size);
    EdgeLabelRequest request;
    request.text = relationship.label;
    request.edge_id = edge_id;
    request.fixed_point = label.fixed_point;
    request.has_fixed_point = label.has_fixed_point != 0;
    request.route = route.data();
    request.route_count = route.size();
    request.start_margin = start_margin;
    request.end_margin = end_margin;
    const std::optional<glm::vec2> at = edge_label_position(request, cache);
    if (!at) return;
    const float s = t.zoom;
    const TextCarrier carrier = make_text_carrier(context, config.label_settings());
    if (label.step > 0) {
        // Puts the badge's centre 10 units inside the label's left edge, so its circle of radius
        // 10 touches that edge. With at->x 100 and width 80 the label starts at 60, the centre is
        // 70 and the circle spans 60 to 80. These are diagram units; zoom and offset are applied
        // in the draw calls.
        const glm::vec2 centre{at->x - label.width * 0.5f + 10.0f, at->y};
        context.fill_circle(centre * s + t.offset, config.step_badge_fill, label_layer, 10.0f * s);
        context.stroke_circle(centre * s + t.offset, config.step_badge_border, label_layer, 10.0f * s,
                              config.step_badge_border_width * s);
        // Sixteen characters hold any 32-bit int with its terminator, and snprintf would truncate
        // rather than overrun.
        char number[16];
        std::snprintf(number, sizeof number, "%d", label.step);
        TextPlacement place;
        place.rect = {centre.x - 10.0f, centre.y - 10.0f, 20.0f, 20.0f};
        place.block_align = ui2::TextAlign::Centre;
        place.vertical_align = ui2::TextAlign::Centre;
        draw_label_text(context, carrier, config.step_number_size, number, place, config.step_number_color,
                        label_layer + 1, t);
    }
    // Comes after the badge on purpose of order: a numbered step without any text still shows its
    // number.
    if (relationship.label.empty() && label.text.empty()) return;
    const EdgeInteraction interaction{config.interaction.hover_color, config.interaction.selection_color, selected,
                                      hovered};
    if (!relationship.techn.empty() || label.inset > 0.0f || !label.text.empty()) {
        // The box is in screen units. The inset moves the left edge and shortens the width by the
        // same amount, so the right edge stays put: at zoom 1 and offset 0, centre 100, width 80
        // and inset 24 give x 84 and width 56, ending at 140.
        const ui2::Rect box{(at->x - label.width * 0.5f) * s + t.offset.x + label.inset * s,
                            (at->y - label.height * 0.5f) * s + t.offset.y, (label.width - label.inset) * s,
                            label.height * s};
        LabelStatePaint paint = select_state_paint(config.label_style, interaction);
        if (!hovered && !selected && style.text) paint.text_color = *style.text;
        fill_and_stroke_rounded(context, box, paint, label_layer, config.label_style.corner_radius * s);
        TextPlacement place;
        // The rectangles below derive from box, which already includes zoom and offset, so they
        // must be marked as screen space. The technology row reuses this placement and its
        // alignment.
        place.screen_space = true;
        place.block_align = ui2::TextAlign::Centre;
        place.vertical_align = ui2::TextAlign::Centre;
        place.rect = {box.x, box.y + label.text_top * s, box.width, label.text_height * s};
        draw_label_text(context, carrier, config.label_style.font_size,
                        label.text.empty() ? std::string_view(relationship.label) : std::string_view(label.text), place,
                        paint.text_color, label_layer + 1, t);
        // The bracketed technology row is drawn only beside the relationship's own label; a
        // prepared label.text takes the place of both. Its colour reacts to hover but not to
        // selection.
        if (label.text.empty() && !relationship.techn.empty()) {
            std::string local;
            std::string& line = config.scratch ? config.scratch->text : local;
            line.assign("[");
            line += relationship.techn;
            line += "]";
            const glm::vec4 techn_color = hovered               ? config.label_style.hovered_text_color
                                          : style.text ? *style.text
                                                                 : config.technology_text;
            place.rect = {box.x, box.y + label.technology_top * s, box.width, label.technology_height * s};
            draw_label_text(context, carrier, config.font_size, line, place, techn_color, label_layer + 1, t);
        }
        return;
    }
    EdgeLabelStyle plain = config.label_style;
    // The override goes into a copy, so the shared label style in the config stays unchanged for
    // the next relationship.
    if (style.text) plain.text_color = *style.text;
    draw_edge_label(context, request, carrier, plain, interaction, cache, t, label_layer);
}

}  // namespace diagram::render
