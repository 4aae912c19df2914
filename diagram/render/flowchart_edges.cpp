/*
 * Turns flowchart edges into draw calls: it resolves an edge's colour, width, markers and dash
 * animation into an EdgeDrawStyle, draws the edge as one or more parallel strokes, and draws its
 * label. Values set on the edge come first and the config fills the rest. Label places are worked
 * out for the whole graph into a RenderCache, which the label drawing then receives read-only, so
 * that step belongs before the labels are drawn. Strokes and labels share the config's scratch
 * route buffer when there is one, so its contents last just until the next of these calls.
 */
#include "diagram/render/flowchart_edges.hpp"

#include <cmath>
#include <optional>

#include "diagram/layout/layout_result.hpp"
#include "diagram/render/edge_label.hpp"
#include "diagram/render/edge_label_candidates.hpp"
#include "diagram/render/edge_markers.hpp"
#include "diagram/render/interaction.hpp"
#include "diagram/render/label_text.hpp"
#include "diagram/render/style_values.hpp"
#include "diagram/style/edge_curves.hpp"

namespace diagram::render {

namespace {

bool is_thick(const DiagramEdge& edge) noexcept { return edge.line_style == model::LineStyle::Thick; }

// Sets all three flags, not just the matching one, because draw_parallel_edge_strokes calls it on
// a copy that still carries the flags of the edge's main line.
void set_line_flags(EdgeDrawStyle& style, model::LineStyle line) noexcept {
    style.dashed = line == model::LineStyle::Dashed;
    style.dotted = line == model::LineStyle::Dotted;
    style.hidden = line == model::LineStyle::Invisible;
}

MarkerSpec arrow_marker(model::Arrowhead head, const FlowchartRenderConfig& config) {
    MarkerSpec spec;
    const std::optional<MarkerKind> kind = marker_kind_of_arrow(head);
    if (!kind) return spec;
    const glm::vec2 size = arrow_marker_size(head, config);
    spec.kind = *kind;
    spec.width = size.x;
    spec.length = size.y;
    spec.present = true;
    return spec;
}

MarkerSpec cardinality_marker(CrowFoot foot, const FlowchartRenderConfig& config) {
    MarkerSpec spec;
    spec.kind = marker_kind_of_cardinality(foot);
    spec.width = config.arrow_width;
    spec.length = config.arrow_length;
    spec.variant = 1;
    spec.present = true;
    return spec;
}

// Unit vector at a right angle to a→b: (10, 0) gives (0, 1). Points that nearly coincide give a
// zero vector instead of a division by almost zero.
glm::vec2 left_normal(glm::vec2 a, glm::vec2 b) noexcept {
    const glm::vec2 d = b - a;
    const float l = std::sqrt(d.x * d.x + d.y * d.y);
    if (l <= 0.0001f) return {0.0f, 0.0f};
    return {-d.y / l, d.x / l};
}

// The factor a dashed or dotted stroke's width is multiplied by.
float dash_width_factor(model::LineStyle line, std::size_t stroke_count, std::size_t index, float gap) noexcept {
    // Solid lines keep their width. A single stroke, or strokes with a gap between them, get 1.5.
    // Strokes without a gap get 3 except the last, which gets 2, so three dashed ones use 3, 3 and
    // 2.
    if (line != model::LineStyle::Dashed && line != model::LineStyle::Dotted) return 1.0f;
    if (stroke_count == 1 || gap > 0.0f) return 1.5f;
    return index + 1 < stroke_count ? 3.0f : 2.0f;
}

}  // namespace

// Width and length of the marker. The cases are numeric Arrowhead values, so renumbering that enum
// would silently give heads the wrong size; heads not listed use the configured arrow size.
glm::vec2 arrow_marker_size(model::Arrowhead head, const FlowchartRenderConfig& config) noexcept {
    switch (static_cast<int>(head)) {
        case 2: return {6.0f, 8.0f};
        case 6: return {18.0f, 0.0f};
        case 8:
        case 9: return {8.0f, 12.0f};
        case 10: return {10.0f, 10.0f};
        case 11: return {16.0f, 16.0f};
        case 12:
        case 13: return {14.0f, 19.0f};
        case 14: return {20.0f, 12.0f};
        case 15:
        case 16: return {8.0f, 9.0f};
        default: return {config.arrow_width, config.arrow_length};
    }
}

// A stroke set in the edge's style wins even if it is transparent, whereas the edge's plain colour
// counts just when its alpha is above zero.
glm::vec4 edge_base_color(const DiagramEdge& edge, const FlowchartRenderConfig& config) noexcept {
    if (edge.style.stroke) return *edge.style.stroke;
    if (edge.color.a > 0.0f) return edge.color;
    return config.edge_color;
}

float edge_base_width(const DiagramEdge& edge, const FlowchartRenderConfig& config) noexcept {
    if (edge.style.stroke_width) return *edge.style.stroke_width;
    if (edge.width > 0.0f) return edge.width;
    return config.edge_width;
}

// Compares neighbouring segments by cross product, so the limit depends on their lengths as well
// as the angle. Segments (10, 0) and (10, 0.02) give 0.2 and count as straight; (10, 0.03) gives
// 0.3 and counts as a bend. A route that doubles straight back gives 0, and fewer than three
// points never bend.
bool route_bends(const glm::vec2* route, std::size_t count) noexcept {
    for (std::size_t i = 0; i + 2 < count; ++i) {
        const glm::vec2 u = route[i + 1] - route[i];
        const glm::vec2 v = route[i + 2] - route[i + 1];
        if (std::abs(u.x * v.y - u.y * v.x) > 0.25f) return true;
    }
    return false;
}

// Without target_arrow the end marker stays at its default, even if the edge has a crow's foot
// there. At both ends a crow's foot takes precedence over the arrowhead.
EdgeDrawStyle flowchart_edge_style(const DiagramEdge& edge, const FlowchartRenderConfig& config, bool target_arrow,
                                   bool middle_marker) {
    EdgeDrawStyle style;
    const float thick = is_thick(edge) ? config.thick_factor : 1.0f;
    const float base_width = edge_base_width(edge, config);
    const EdgeInteraction state = interaction_state_of(config.interaction, edge.id);
    // The thick factor goes into the normal width before the state is applied, while the selection
    // width is passed as it is.
    const StateColor picked =
        pick_state_color(state.selected, state.hovered, edge_base_color(edge, config), state.selection_color,
                         state.hover_color, base_width * thick, config.interaction.selection_stroke_width);
    style.stroke_color = picked.color;
    style.line_width = picked.width;
    const std::optional<float> opacity = edge.style.stroke_opacity;
    // Opacity is applied after the state colour is picked, so it also fades the selection and
    // hover colours.
    if (opacity) style.stroke_color.a *= *opacity;
    set_line_flags(style, edge.line_style);
    style.dash_length = config.dash_length;

    if (target_arrow) {
        if (const auto foot = edge.crow_foot_to()) {
            style.end_marker = cardinality_marker(*foot, config);
        } else {
            style.end_marker = arrow_marker(edge.arrow_end, config);
        }
    }
    if (const auto foot = edge.crow_foot_from()) {
        style.start_marker = cardinality_marker(*foot, config);
    } else {
        style.start_marker = arrow_marker(edge.arrow_start, config);
    }
    const ConnectorFlags flags = line_pattern_flags(static_cast<int>(edge.middle_glyph()));
    style.socket_behind = flags.socket_behind;
    style.socket_ahead = flags.socket_ahead;
    style.middle_connector = flags.middle_connector;
    if (middle_marker) style.middle_marker = arrow_marker(edge.arrow_end, config);

    style.marker_fill = config.marker_fill;
    if (opacity) style.marker_fill.a *= *opacity;
    // Markers are outlined with the plain width, so a thick line doesn't get thicker marker
    // outlines.
    style.marker_stroke_width = base_width;
    style.curve = edge.interpolate;
    if (edge.style.stroke_dasharray) {
        style.dash_pattern = *edge.style.stroke_dasharray;
        // An empty dash list counts as no pattern.
        style.has_dash_pattern = !edge.style.stroke_dasharray->empty();
    }
    const double period = edge.animation;
    if (period > 0.0) {
        // The offset falls from the full dash_offset towards 0 over each period and then starts
        // again. With a period of 2 and the clock at 0.5, it is 0.75 of dash_offset. A clock that
        // isn't finite would give NaN, which the next line turns into 0.
        style.dash_offset = (1.0 - std::fmod(config.animation_clock, period) / period) * edge.dash_offset;
        if (!std::isfinite(style.dash_offset)) style.dash_offset = 0.0;
    }
    return style;
}

// Shifts a route sideways by d, keeping each segment parallel to its original. The route must not
// point into out, which is cleared before the route is read.
void offset_route(const glm::vec2* route, std::size_t count, float d, std::vector<glm::vec2>& out) {
    out.clear();
    if (count == 0) return;
    if (count == 1) {
        out.push_back(route[0]);
        return;
    }
    out.push_back(route[0] + left_normal(route[0], route[1]) * d);
    for (std::size_t i = 1; i + 1 < count; ++i) {
        const glm::vec2 p = left_normal(route[i - 1], route[i]);
        const glm::vec2 q = left_normal(route[i], route[i + 1]);
        // Moves the corner to where the two shifted segments meet. For (0, 0), (10, 0), (10, 10)
        // and d = 2 the normals are (0, 1) and (-1, 0), denom is 1 and the corner lands on (8, 2),
        // which is 2 from both segments.
        const float denom = 1.0f + p.x * q.x + p.y * q.y;
        if (denom > 0.0001f) {
            out.push_back(route[i] + (p + q) * (d / denom));
        } else {
            // When the route turns straight back the normals cancel and the shifted segments have
            // no meeting point, so the normal of the outgoing segment is used alone.
            out.push_back(route[i] + q * d);
        }
    }
    out.push_back(route[count - 1] + left_normal(route[count - 2], route[count - 1]) * d);
}

// Draws the edge's own line as stroke 0 and its extra strokes beside it, centred on the route.
// With two extras and a gap of 1 the spacing is 3 and the offsets are 3, 0 and -3. The route must
// not lie in config.scratch->route, since each shifted copy is written there.
void draw_parallel_edge_strokes(ui2::IUIRenderContext& context, const DiagramEdge& edge, const glm::vec2* route,
                                std::size_t count, const EdgeDrawStyle& style, const FlowchartRenderConfig& config,
                                const RenderViewport& viewport, int layer) {
    const std::span<const EdgeStroke> extras = edge.strokes();
    const std::size_t k = extras.size();
    const std::size_t stroke_count = k + 1;
    const float spacing = 2.0f + config.stroke_gap;
    const float extra_width = edge_base_width(edge, config);
    std::vector<glm::vec2> local;
    std::vector<glm::vec2>& shifted = config.scratch ? config.scratch->route : local;
    EdgePathScratch* path_scratch = config.scratch ? &config.scratch->edge_path : nullptr;
    for (std::size_t i = 0; i < stroke_count; ++i) {
        EdgeDrawStyle s = style;
        model::LineStyle line = edge.line_style;
        if (i == 0) {
            // A hidden main line still keeps its place in the row, and the extra strokes are drawn
            // all the same.
            if (style.hidden) continue;
        } else {
            const EdgeStroke& extra = extras[i - 1];
            line = edge.stroke_line_style(extra);
            if (line == model::LineStyle::Invisible) continue;
            const glm::vec4 colour{extra.colour[0], extra.colour[1], extra.colour[2], extra.colour[3]};
            // An extra stroke replaces the colour and width of the copied style, so selection and
            // hover show on the main line alone. Markers, curve and dash pattern are kept from the
            // copy.
            s.stroke_color = colour.a > 0.0f ? colour : config.edge_color;
            s.line_width = extra_width * (line == model::LineStyle::Thick ? config.thick_factor : 1.0f);
            set_line_flags(s, line);
        }
        s.line_width *= dash_width_factor(line, stroke_count, i, config.stroke_gap);
        const float d = static_cast<float>(k) * spacing / 2.0f - static_cast<float>(i) * spacing;
        offset_route(route, count, d, shifted);
        draw_edge(context, shifted.data(), shifted.size(), s, viewport, layer, layer + 4, path_scratch);
    }
}

void draw_flowchart_edge_label(ui2::IUIRenderContext& context, const DiagramEdge& edge, const glm::vec2* route,
                               std::size_t count, const FlowchartRenderConfig& config, const RenderViewport& viewport,
                               int layer, const RenderCache* cache) {
    if (edge.label.empty() || count < 2) return;
    std::vector<glm::vec2> local;
    const glm::vec2* path = route;
    std::size_t path_count = count;
    // A curved edge is sampled into points so that the label is placed along the curve and not
    // along the straight lines between its route points. The path may then live in the shared
    // scratch buffer, which must stay untouched until the label is drawn.
    if (!is_linear_curve(edge.interpolate)) {
        std::vector<glm::vec2>& sampled = config.scratch ? config.scratch->route : local;
        sample_curve(route, count, edge.interpolate, 8, sampled);
        path = sampled.data();
        path_count = sampled.size();
    }
    const EdgeInteraction state = interaction_state_of(config.interaction, edge.id);
    EdgeLabelStyle style = config.edge_label_style;
    if (edge.style.font.size) style.font_size = *edge.style.font.size;
    if (edge.style.color) {
        style.text_color = *edge.style.color;
    } else if (edge.text_color.a > 0.0f) {
        style.text_color = edge.text_color;
    }
    // The carrier is built from the edge's text format first and the font override is laid over
    // it. The measure function in resolve_edge_label_positions repeats these steps and the font
    // size choice; if they differ, labels are placed for a size they aren't drawn at.
    TextCarrier carrier = make_text_carrier_with_format(context, config.label_settings(),
                                                        edge.effective_text_format(config.label_format));
    carrier = apply_font_override(context, font_override_of(edge.style.font), carrier);
    EdgeLabelRequest request;
    request.text = edge.label;
    request.edge_id = edge.id;
    request.route = path;
    request.route_count = path_count;
    // An end with an arrowhead gives up one configured arrow length, so the label is placed along
    // the part of the line between the heads.
    request.start_margin = marker_kind_of_arrow(edge.arrow_start) ? config.arrow_length : 0.0f;
    request.end_margin = marker_kind_of_arrow(edge.arrow_end) ? config.arrow_length : 0.0f;
    request.self_loop = edge.from == edge.to;
    request.placement = edge.has_branch() ? AnchorPlacement::NearStart : AnchorPlacement::Middle;
    draw_edge_label(context, request, carrier, style, state, cache, viewport, layer + 5);
}

// Rebuilds in place if the cache already holds a structure, else creates it. Afterwards
// cache.activity is set, which resolve_edge_label_positions relies on when it dereferences it.
void rebuild_activity_structure(RenderCache& cache, const DiagramGraph& graph) {
    if (cache.activity) {
        cache.activity->rebuild(graph);
    } else {
        cache.activity.emplace(graph);
    }
}

void resolve_edge_label_positions(ui2::IUIRenderContext& context, const DiagramGraph& graph,
                                  const layout::LayoutResult& layout, const FlowchartRenderConfig& config,
                                  RenderCache& cache) {
    rebuild_activity_structure(cache, graph);
    // Returns half the label's size plus padding on each axis: a text of 40 by 12 with padding 3
    // gives (23, 9).
    const EdgeLabelMeasure measure = [&context, &graph, &config](std::uint64_t id, std::string_view text) {
        const float p = config.edge_label_style.padding;
        TextCarrier carrier;
        std::int32_t size = config.edge_label_style.font_size;
        // Edge ids have 32 bits while label ids have 64. A larger id is not cut down, which could
        // hit an unrelated edge, but is measured with the default text settings.
        const DiagramEdge* edge = id <= 0xffffffffu ? graph.find_edge(static_cast<std::uint32_t>(id)) : nullptr;
        if (edge) {
            carrier = make_text_carrier_with_format(context, config.label_settings(),
                                                    edge->effective_text_format(config.label_format));
            carrier = apply_font_override(context, font_override_of(edge->style.font), carrier);
            if (edge->style.font.size) size = *edge->style.font.size;
        } else {
            carrier = make_text_carrier(context, config.label_settings());
        }
        const glm::vec2 wh = measure_label(context, carrier, label_font_family(context, carrier), size, text);
        return glm::vec2(wh.x / 2.0f + p, wh.y / 2.0f + p);
    };
    collect_edge_label_candidates(graph, *cache.activity, layout, config.arrow_length, config.arrow_length, measure,
                                  cache.label_candidates, cache.labelled_edges);
    // Uses the candidates and edge ids collected just above, so the two calls can't be swapped.
    cached_edge_label_positions(cache, cache.label_candidates.data(), cache.label_candidates.size(), nullptr, 0,
                                config.label_placement, cache.labelled_edges.data(), cache.labelled_edges.size());
}

}  // namespace diagram::render
