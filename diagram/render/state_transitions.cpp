/*
 * Draws the transitions of a state diagram: for each graph edge that has a route and a matching
 * transition it strokes the line and then places the label. The label takes one of three paths:
 * centred on the line inside a gap cut with clip_segment_to_rect, at the point kept beside a link
 * note, or wherever draw_edge_label puts it along the route. A RenderScratch is shared through the
 * pass; draw_transitions must fill its label size index before the loop, because label_size_of
 * reads it while edges are drawn.
 */
#include <algorithm>
#include <cmath>

#include <glm/geometric.hpp>

#include "diagram/layout/text_metrics.hpp"
#include "diagram/render/edge_draw.hpp"
#include "diagram/render/edge_label.hpp"
#include "diagram/render/label_text.hpp"
#include "diagram/render/notes.hpp"
#include "diagram/render/state_render.hpp"
#include "ui2/render_context/render_context.hpp"

namespace diagram::render {
namespace {

using statediag::Transition;

// Only the part of the colour before the first semicolon is kept, so "red;bold" yields "red";
// without a semicolon find returns npos and substr keeps the whole string.
EdgeStyleDeclaration style_declaration(const plantuml::LinkStyle& style) {
    EdgeStyleDeclaration d;
    const std::string_view color = style.color;
    d.color = std::string(color.substr(0, color.find(';')));
    d.dashed = style.dashed;
    d.dotted = style.dotted;
    d.thick = style.bold;
    d.width = style.thickness;
    return d;
}

// Starts from the configured look, already adjusted for selection or hover, and applies the
// transition's own link style last, telling apply_edge_style whether the edge is highlighted.
EdgeDrawStyle transition_stroke(const Transition& transition, const StateRenderConfig& config, bool emphasized,
                                bool hovered) {
    const InteractionState& state = config.interaction;
    const StateColor line = pick_state_color(emphasized, hovered, config.transition_color, state.selection_color,
                                             state.hover_color, config.transition_width, state.selection_stroke_width);
    EdgeDrawStyle style;
    style.stroke_color = line.color;
    style.line_width = line.width;
    style.dash_length = 6.0f;
    style.end_marker = {transition.circled_target ? MarkerKind::ArrowAndCircle : MarkerKind::FilledTriangle,
                        0.8f * config.arrow_size, config.arrow_size, 0, true};
    // Whether the start marker shows depends on crossed_source, while the end marker is always
    // switched on here and only changes its kind.
    style.start_marker = {MarkerKind::CircleWithCross, 0.8f * config.arrow_size, config.arrow_size, 0,
                          transition.crossed_source};
    style.marker_fill = {1.0f, 1.0f, 1.0f, 1.0f};
    style.marker_stroke_width = line.width;
    apply_edge_style(style, style_declaration(transition.style), emphasized || hovered);
    return style;
}

// The point half way along the route; its last point when the walk falls short.
glm::vec2 route_middle(const std::vector<glm::vec2>& route) {
    // Needs at least one point, since back() on an empty vector is undefined. For (0,0), (10,0),
    // (10,30) the total is 40 and left starts at 20; the first segment uses up 10, and the second
    // is cut at 10/30 of its length, giving (10,10).
    float total = 0.0f;
    for (std::size_t i = 1; i < route.size(); ++i) total += glm::length(route[i] - route[i - 1]);
    float left = total * 0.5f;
    for (std::size_t i = 1; i < route.size(); ++i) {
        const float len = glm::length(route[i] - route[i - 1]);
        // The len > 0 test prevents 0/0 when all points coincide; such a route ends at its last
        // point.
        if (len >= left && len > 0.0f) return route[i - 1] + (route[i] - route[i - 1]) * (left / len);
        left -= len;
    }
    return route.back();
}

// What the label helpers need for one draw_transitions call. It holds references to that call's
// arguments and scratch, so it must not outlive the call; cache may be null.
struct TransitionPass {
    const RenderArgs& args;
    const StateSceneView& view;
    const StateRenderConfig& config;
    RenderCache* cache;
    RenderScratch& scratch;
    int base;
    int state_count;
};

// The index stores position plus one so that zero can mean "no size": a stored 3 selects
// label_sizes[2]. A null result makes the caller measure the text itself.
const StateLabelSize* label_size_of(const TransitionPass& pass, std::uint32_t edge_id) {
    const auto& index = pass.scratch.label_size_index;
    if (edge_id >= index.size() || index[edge_id] == 0) return nullptr;
    return &pass.view.label_sizes[index[edge_id] - 1];
}

// Draws a label at a point the caller has already chosen. The cache argument is null here, unlike
// in the call at the end of draw_transitions.
void draw_label_at(const TransitionPass& pass, std::string_view label, std::uint32_t edge_id, glm::vec2 point,
                   const std::vector<glm::vec2>& route, const EdgeLabelStyle& style) {
    EdgeLabelRequest request;
    request.text = label;
    request.edge_id = edge_id;
    request.fixed_point = point;
    request.has_fixed_point = true;
    request.route = route.data();
    request.route_count = route.size();
    const TextCarrier carrier = make_text_carrier_with_format(pass.args.context, pass.config.label_settings(),
                                                              collapse_text_format(pass.config.label_format));
    draw_edge_label(pass.args.context, request, carrier, style, interaction_state_of(pass.config.interaction, edge_id),
                    nullptr, pass.args.viewport, pass.base + 4);
}

// Splits the route where it enters and leaves the label's box, strokes the two pieces, and draws
// the label in the gap at the same centre.
void draw_on_line(const TransitionPass& pass, const Transition& transition, std::uint32_t edge_id,
                  const std::vector<glm::vec2>& route, const EdgeDrawStyle& stroke, int marker_layer) {
    if (route.empty()) return;
    const StateRenderConfig& config = pass.config;
    glm::vec2 half{0.0f};
    // A recorded size is used as it stands; only the measured fallback adds label_padding, on each
    // side of the text.
    if (const StateLabelSize* size = label_size_of(pass, edge_id)) {
        half = {size->half_width, size->half_height};
    } else {
        const layout::ITextMetrics& metrics =
            layout::thread_metrics(ui2::text::FontRole::ui, config.edge_label_style.font_size);
        const auto [w, h] =
            layout::measure_markup_text(metrics, collapse_text_format(config.label_format), transition.label);
        half = {w * 0.5f + config.label_padding, h * 0.5f + config.label_padding};
    }
    glm::vec2 centre = route_middle(route);
    // A cached placement replaces the route's middle before the box is built, so the gap follows
    // the label to its new position.
    if (pass.cache) {
        const auto placed = pass.cache->placed_labels.find(edge_id);
        if (placed != pass.cache->placed_labels.end()) centre = {placed->second.x, placed->second.y};
    }
    const ui2::Rect box{centre.x - half.x, centre.y - half.y, 2.0f * half.x, 2.0f * half.y};

    // These buffers are reused between edges to save allocations. The route passed in must not be
    // one of them, as clearing would empty it before it is read.
    std::vector<glm::vec2>& first = pass.scratch.route;
    std::vector<glm::vec2>& second = pass.scratch.joined_route;
    first.clear();
    second.clear();
    // Looks for the first segment that meets the box. With a segment from (0,0) to (100,0) and a
    // box spanning x 40 to 60, t0 is 0.4 and the first piece ends at (40,0).
    for (std::size_t i = 1; i < route.size(); ++i) {
        const SegmentClip clip = clip_segment_to_rect(route[i - 1], route[i], box);
        if (!clip.hit) continue;
        first.assign(route.begin(), route.begin() + static_cast<std::ptrdiff_t>(i));
        first.push_back(route[i - 1] + clip.t0 * (route[i] - route[i - 1]));
        break;
    }
    // Walks backwards to find the last exit from the box, so a route that crosses it several times
    // has everything in between left out. In the example above t1 is 0.6 and the second piece runs
    // from (60,0) to (100,0). Stopping at i >= 1 keeps the unsigned counter from wrapping, and an
    // empty first piece means no segment hit, so the search is skipped.
    for (std::size_t i = route.size() - 1; i >= 1 && !first.empty(); --i) {
        const SegmentClip clip = clip_segment_to_rect(route[i - 1], route[i], box);
        if (!clip.hit) continue;
        second.push_back(route[i - 1] + clip.t1 * (route[i] - route[i - 1]));
        second.insert(second.end(), route.begin() + static_cast<std::ptrdiff_t>(i), route.end());
        break;
    }
    const RenderViewport& t = pass.args.viewport;
    // The route misses the box entirely, for instance when a cached placement lies away from the
    // line, so it is stroked whole with both markers.
    if (first.empty() && second.empty()) {
        draw_edge(pass.args.context, route.data(), route.size(), stroke, t, pass.base + 1, marker_layer,
                  &pass.scratch.edge_path);
    } else {
        if (!first.empty()) {
            // The first piece stops at the label, not at the target, so its end marker is turned
            // off; otherwise an arrowhead would appear at the gap.
            EdgeDrawStyle head_less = stroke;
            head_less.end_marker.present = false;
            draw_edge(pass.args.context, first.data(), first.size(), head_less, t, pass.base + 1, marker_layer,
                      &pass.scratch.edge_path);
        }
        if (!second.empty()) {
            // Likewise the second piece starts at the label and must not repeat the start marker.
            EdgeDrawStyle tail_less = stroke;
            tail_less.start_marker.present = false;
            draw_edge(pass.args.context, second.data(), second.size(), tail_less, t, pass.base + 1, marker_layer,
                      &pass.scratch.edge_path);
        }
    }
    // Works on a copy, so clearing the background here leaves the configured style intact for the
    // other label paths.
    EdgeLabelStyle style = config.edge_label_style;
    style.background = glm::vec4(0.0f);
    draw_label_at(pass, transition.label, edge_id, centre, route, style);
}

void draw_link_note(const TransitionPass& pass, const LinkNoteBox& box, const statediag::LinkNote& note) {
    const TextCarrier carrier = make_text_carrier(pass.args.context, pass.config.label_settings());
    draw_note(pass.args.context, box.box, note.text, carrier, state_note_paint(pass.config, note.color),
              pass.args.viewport, pass.base + 4, pass.base + 5);
}

}  // namespace

// Parametric clipping: each of the four sides narrows the range t0 to t1 of the segment that lies
// inside. From (0,0) to (100,0) against x 40 to 60 and y -10 to 10, the left side raises t0 to
// 40/100, the right side lowers t1 to 60/100, and the horizontal sides change nothing. Touching a
// side counts as a hit.
SegmentClip clip_segment_to_rect(glm::vec2 from, glm::vec2 to, const ui2::Rect& rect) noexcept {
    const glm::vec2 d = to - from;
    float t0 = 0.0f;
    float t1 = 1.0f;
    const auto clip = [&](float p, float q) {
        // The segment runs parallel to this side, so it is either wholly on the inner half or
        // wholly outside; deciding here also avoids dividing by zero.
        if (p == 0.0f) return q >= 0.0f;
        const float r = q / p;
        // A negative p means the segment is entering across this side, which can only raise t0; a
        // positive p means leaving, which can only lower t1.
        if (p < 0.0f) {
            if (r > t1) return false;
            t0 = std::max(t0, r);
        } else {
            if (r < t0) return false;
            t1 = std::min(t1, r);
        }
        return true;
    };
    if (clip(-d.x, from.x - rect.x) && clip(d.x, rect.x + rect.width - from.x) && clip(-d.y, from.y - rect.y) &&
        clip(d.y, rect.y + rect.height - from.y) && t0 <= t1)
        return {true, t0, t1};
    return {};
}

// Each edge passes its skip tests first, then gets its line, then its label. The cache, the view
// state and config.scratch are all optional.
void draw_transitions(const RenderArgs& args, const DiagramGraph& graph, const StateSceneView& view,
                      const StateRenderConfig& config, RenderCache* cache) {
    RenderScratch local;
    RenderScratch& scratch = config.scratch ? *config.scratch : local;
    auto& index = scratch.label_size_index;
    index.clear();
    // With 10 edges and 5 sizes the largest id indexed is 4 * 15 + 1024 = 1084. For duplicate ids
    // the first entry wins, because a filled slot is not overwritten.
    for (std::size_t i = 0; i < view.label_sizes.size(); ++i) {
        const std::uint32_t id = view.label_sizes[i].edge_id;
        // Ids far beyond the transitions would make the index huge: measure those.
        if (id > 4 * (graph.edges.size() + view.label_sizes.size()) + 1024) continue;
        if (id >= index.size()) index.resize(static_cast<std::size_t>(id) + 1, 0);
        if (index[id] == 0) index[id] = static_cast<std::uint32_t>(i + 1);
    }
    const TransitionPass pass{args,  view, config, cache, scratch, args.base_layer,
                              static_cast<int>(view.model.states.size())};
    const auto& transitions = view.model.transitions;
    const RenderViewport& t = args.viewport;
    EdgeBoundsCache* bounds = args.view_state ? &args.view_state->edge_bounds : nullptr;
    for (const DiagramEdge& edge : graph.edges) {
        const auto route_it = args.layout.edge_routes.find(edge.id);
        if (route_it == args.layout.edge_routes.end()) continue;
        const auto tr = view.transition_by_edge.find(edge.id);
        // The stored index is checked against the current transitions, so one that is out of range
        // skips the edge and does not read past the end.
        if (tr == view.transition_by_edge.end() || tr->second >= transitions.size()) continue;
        const std::vector<glm::vec2>& route = route_it->second;
        if (args.visible_area.set && route.size() >= 2) {
            const ui2::Rect screen =
                edge_screen_bounds(route.data(), route.size(), t, bounds, edge.id, config.arrow_size * t.zoom);
            if (!is_visible_in_viewport(screen, args.visible_area)) continue;
        }
        const Transition& transition = transitions[tr->second];
        if (transition.style.hidden) continue;
        const bool emphasized = is_emphasized(config.interaction, edge.id);
        const bool hovered = edge.id == config.interaction.hovered_id;
        const EdgeDrawStyle stroke = transition_stroke(transition, config, emphasized, hovered);
        // Transitions with a cross or circle put their markers on a layer that rises with the
        // number of states: with 5 states that is base + 160, against base + 2 for plain
        // arrowheads.
        const int marker_layer = transition.crossed_source || transition.circled_target
                                     ? args.base_layer + 32 * pass.state_count
                                     : args.base_layer + 2;
        // draw_on_line strokes the line itself, so this branch must continue before the ordinary
        // draw_edge or the gap would be painted over.
        if (!transition.label.empty() && !transition.note && view.model.edge_labels_as_nodes) {
            draw_on_line(pass, transition, edge.id, route, stroke, marker_layer);
            continue;
        }
        draw_edge(args.context, route.data(), route.size(), stroke, t, args.base_layer + 1, marker_layer,
                  &scratch.edge_path);
        const auto note_box = std::find_if(view.link_note_boxes.begin(), view.link_note_boxes.end(),
                                           [&](const LinkNoteBox& b) { return b.edge_id == edge.id; });
        // Both the laid-out box and the note text are required; if either is missing, the edge
        // falls through to ordinary label placement.
        if (note_box != view.link_note_boxes.end() && transition.note) {
            draw_link_note(pass, *note_box, *transition.note);
            if (!transition.label.empty())
                draw_label_at(pass, transition.label, edge.id, note_box->label_point, route, config.edge_label_style);
            continue;
        }
        if (transition.label.empty()) continue;
        // No fixed point is set, so the position is left to draw_edge_label, which gets the route,
        // an end margin of one arrow size and the cache.
        EdgeLabelRequest request;
        request.text = transition.label;
        request.edge_id = edge.id;
        request.route = route.data();
        request.route_count = route.size();
        request.end_margin = config.arrow_size;
        const TextCarrier carrier = make_text_carrier_with_format(args.context, config.label_settings(),
                                                                  collapse_text_format(config.label_format));
        draw_edge_label(args.context, request, carrier, config.edge_label_style,
                        interaction_state_of(config.interaction, edge.id), cache, t, args.base_layer + 4);
    }
}

}  // namespace diagram::render
