/*
 * Draws the relation lines of a class diagram with their markers, labels, qualifier boxes and
 * association junctions. draw_relations first collects the straight segments of the lines and
 * builds a grid over them, because the end-label placement of each relation works against that
 * shared set. It then resolves each graph edge to a model relation and a route and passes both to
 * draw_relation. Qualifier boxes and junctions follow once the relations are done. The steps share
 * the buffers in RenderScratch, so their order matters. The route and marker helpers outside the
 * anonymous namespace hold the rules for joined routes and for which marker wins at each end.
 */
#include <algorithm>

#include "diagram/classdiag/class_drawing_queries.hpp"
#include "diagram/node_shape.hpp"
#include "diagram/render/class_render.hpp"
#include "diagram/render/edge_draw.hpp"
#include "diagram/render/edge_label.hpp"
#include "diagram/render/edge_path.hpp"
#include "diagram/render/label_text.hpp"
#include "diagram/render/node_shape_paint.hpp"
#include "ui2/render_context/render_context.hpp"

namespace diagram::render {
namespace {

// Codes above Many are rejected before the cast, so an out-of-range byte yields no marker. The
// test relies on Many being the highest enumerator.
std::optional<MarkerKind> cardinality_marker(std::uint8_t code) noexcept {
    if (code > static_cast<std::uint8_t>(CrowFoot::Many)) return std::nullopt;
    return marker_kind_of_cardinality(static_cast<CrowFoot>(code));
}

EdgeStyleDeclaration style_declaration(const plantuml::LinkStyle& style) {
    EdgeStyleDeclaration d;
    const std::string_view color = style.color;
    // Keeps the text before the first semicolon, so "red;x" gives "red". Without a semicolon find
    // returns npos and substr keeps the whole string.
    d.color = std::string(color.substr(0, color.find(';')));
    d.dashed = style.dashed;
    d.dotted = style.dotted;
    d.thick = style.bold;
    d.width = style.thickness;
    return d;
}

// Bundles one relation's drawing inputs. The relation and points are references, and points may
// refer to scratch.route, which the next relation can overwrite, so an instance must be used up
// before the loop moves on.
struct RelationDraw {
    const classdiag::ClassRelation& relation;
    std::uint32_t edge_id;
    const std::vector<glm::vec2>& points;
    std::optional<glm::vec2> label_anchor;
    bool emphasized;
    bool hovered;
};

void draw_relation(ui2::IUIRenderContext& context, const RelationDraw& r, const ClassRenderConfig& config,
                   const RenderViewport& transform, int layer, RenderScratch& scratch, const RenderCache* cache) {
    // A line needs two points. A hidden relation loses its labels too, since this return comes
    // before all drawing.
    if (r.points.size() < 2 || r.relation.link_style.hidden) return;
    const InteractionState& state = config.interaction;
    const StateColor line = pick_state_color(r.emphasized, r.hovered, config.relation_stroke, state.selection_color,
                                             state.hover_color, config.stroke_width, state.selection_stroke_width);
    EdgeDrawStyle style;
    style.stroke_color = line.color;
    style.line_width = line.width;
    style.dashed = r.relation.line_style == model::LineStyle::Dashed;
    style.dash_length = config.dash_length;
    style.marker_fill = config.marker_fill;
    style.marker_stroke_width = config.stroke_width;
    const RelationMarkers markers = relation_end_markers(r.relation);
    // An end without a marker keeps the default spec of EdgeDrawStyle.
    if (markers.to_end) {
        style.end_marker = marker_spec_for_kind(*markers.to_end, config);
        style.end_marker.present = true;
    }
    if (markers.from_end) {
        style.start_marker = marker_spec_for_kind(*markers.from_end, config);
        style.start_marker.present = true;
    }
    // The declared link style goes on last, over the configured values and markers, and is told
    // whether the line is currently emphasized or hovered.
    apply_edge_style(style, style_declaration(r.relation.link_style), r.emphasized || r.hovered);
    draw_edge(context, r.points.data(), r.points.size(), style, transform, layer + 3, layer + 4, &scratch.edge_path);

    const TextCarrier carrier = make_text_carrier(context, config.label_settings());
    // Placement receives the segments of the whole diagram, not just this route, so the segments
    // and the grid must already be built when this runs.
    place_relation_end_labels(r.relation, r.points.data(), r.points.size(), config, scratch.end_labels,
                              scratch.segments.data(), scratch.segments.size(), &scratch.segment_grid);
    for (const EndLabelPlacement& placed : scratch.end_labels) {
        TextPlacement at;
        at.rect = placed.rect;
        at.block_align = ui2::TextAlign::Centre;
        at.line_align = ui2::TextAlign::Centre;
        at.has_line_align = true;
        at.vertical_align = ui2::TextAlign::Start;
        draw_label_text(context, carrier, config.end_label_font_size, placed.text, at, config.end_label_color,
                        layer + 5, transform);
    }

    // The end labels are already drawn at this point, so a relation without a middle label still
    // shows them.
    if (r.relation.label.empty()) return;
    EdgeLabelRequest request;
    request.text = r.relation.label;
    request.edge_id = r.edge_id;
    // An anchor is set only for a route extended through a junction. Other relations leave the
    // position to the label code, which gets the route and the cache.
    if (r.label_anchor) {
        request.fixed_point = *r.label_anchor;
        request.has_fixed_point = true;
    }
    request.route = r.points.data();
    request.route_count = r.points.size();
    request.start_margin = optional_marker_inset(style.start_marker);
    request.end_margin = optional_marker_inset(style.end_marker);
    // The middle label needs its own carrier because its text format passes through
    // collapse_text_format, while the end labels use the label settings as they are.
    const TextCarrier label_carrier =
        make_text_carrier_with_format(context, config.label_settings(), collapse_text_format(config.label_format));
    const EdgeInteraction interaction{state.hover_color, state.selection_color, r.emphasized, r.hovered};
    draw_edge_label(context, request, label_carrier, config.edge_label_style, interaction, cache, transform,
                    layer + 5);
}

// Strokes a line without markers and with the plain relation colour, so lines drawn through here
// don't react to selection or hover.
void stroke_plain(ui2::IUIRenderContext& context, const std::vector<glm::vec2>& points, bool dashed,
                  const ClassRenderConfig& config, const RenderViewport& transform, int layer,
                  RenderScratch& scratch) {
    EdgeDrawStyle style;
    style.stroke_color = config.relation_stroke;
    style.line_width = config.stroke_width;
    style.dashed = dashed;
    style.dash_length = config.dash_length;
    style.marker_fill = config.marker_fill;
    draw_edge(context, points.data(), points.size(), style, transform, layer + 3, layer + 4, &scratch.edge_path);
}

// Completes the association points: the pieces that no relation has drawn, then a dot at the
// node's centre. A junction whose node has no layout box is skipped entirely.
void draw_association_junctions(ui2::IUIRenderContext& context, const ClassRenderInputs& inputs,
                                const layout::LayoutResult& layout, const ClassRenderConfig& config,
                                const RenderViewport& transform, int layer, RenderScratch& scratch) {
    for (const AssociationJunction& j : inputs.junctions) {
        const std::optional<glm::vec2> c = layout_node_center(layout, j.node_id);
        if (!c) continue;
        // For a through junction, relation_route_points has already joined the second half to the
        // relation's own line. Otherwise both halves are joined here, and nothing is stroked
        // unless both routes exist.
        if (!j.through) {
            const auto* a = layout_edge_route(layout, j.edge_a);
            const auto* b = layout_edge_route(layout, j.edge_b);
            if (a && b) {
                // joined_route served as a buffer while segments were collected. The segments hold
                // copies of the points, so it can be overwritten now.
                join_routes_through_point(*a, *b, scratch.joined_route, *c);
                stroke_plain(context, scratch.joined_route, false, config, transform, layer, scratch);
            }
        }
        if (const auto* link = layout_edge_route(layout, j.edge_c)) {
            stroke_plain(context, *link, j.dashed == 1, config, transform, layer, scratch);
        }
        // fill_circle gets no viewport, so centre and radius are converted here. The radius is 2
        // layout units, which is 3 at zoom 1.5.
        context.fill_circle(*c * transform.zoom + transform.offset, config.relation_stroke, layer + 4,
                            2.0f * transform.zoom);
    }
}

}  // namespace

// Turns a relation kind into markers per end. A kind without a marker leaves both ends empty, and
// a bidirectional relation gets the same marker twice, whichever end the kind prefers.
RelationMarkers relation_kind_markers(classdiag::ClassRelationKind kind, bool bidirectional) noexcept {
    const classdiag::RelationKindMarker head = classdiag::relation_kind_marker(kind);
    RelationMarkers out;
    if (!head.marker) return out;
    if (bidirectional) {
        out.to_end = out.from_end = head.marker;
    } else if (head.at_from_end) {
        out.from_end = head.marker;
    } else {
        out.to_end = head.marker;
    }
    return out;
}

// Settles the marker at each end in rising priority: the relation kind, then the second head, then
// explicit cardinalities.
RelationMarkers relation_end_markers(const classdiag::ClassRelation& relation) noexcept {
    RelationMarkers out = relation_kind_markers(relation.kind, relation.bidirectional);
    // Link stands for the absence of a second head.
    if (relation.co_head != classdiag::ClassRelationKind::Link) {
        const classdiag::RelationKindMarker head = classdiag::relation_kind_marker(relation.kind);
        const std::optional<MarkerKind> co = classdiag::relation_kind_marker(relation.co_head).marker;
        (head.at_from_end ? out.to_end : out.from_end) = co;
    }
    // A cardinality overrides the earlier result even when its code is out of range, in which case
    // the end is left without a marker.
    if (relation.crow_foot_from) out.from_end = cardinality_marker(*relation.crow_foot_from);
    if (relation.crow_foot_to) out.to_end = cardinality_marker(*relation.crow_foot_to);
    return out;
}

// Sizes a marker by kind. Diamonds are square and configured by half their size, so a half size of
// 6 gives 12 by 12. Kinds other than the filled triangle and the diamonds share the arrow size and
// get variant 1.
MarkerSpec marker_spec_for_kind(MarkerKind kind, const ClassRenderConfig& config) noexcept {
    MarkerSpec spec;
    spec.kind = kind;
    if (kind == MarkerKind::FilledTriangle) {
        spec.width = config.plain_marker_width;
        spec.length = config.arrow_length;
    } else if (kind == MarkerKind::FilledDiamond || kind == MarkerKind::HollowDiamond) {
        spec.width = spec.length = 2.0f * config.diamond_half_size;
    } else {
        spec.width = config.arrow_width;
        spec.length = config.arrow_length;
        spec.variant = 1;
    }
    return spec;
}

// A route with fewer than two points counts as missing, so a non-null result can be stroked as it
// is. The pointer refers into the layout and is valid only while that entry exists.
const std::vector<glm::vec2>* layout_edge_route(const layout::LayoutResult& layout, std::uint32_t edge_id) {
    const auto it = layout.edge_routes.find(edge_id);
    if (it == layout.edge_routes.end() || it->second.size() < 2) return nullptr;
    return &it->second;
}

// The centre is the corner plus half the size: x = 10 with width 80 gives 50.
std::optional<glm::vec2> layout_node_center(const layout::LayoutResult& layout, std::uint32_t node_id) {
    const auto it = layout.nodes.find(node_id);
    if (it == layout.nodes.end()) return std::nullopt;
    const layout::NodeBox& b = it->second;
    return glm::vec2(b.x + b.width * 0.5f, b.y + b.height * 0.5f);
}

// Appends a, the point and b in that order without reversing either, so a should end and b should
// start near the point. The output must be a separate vector, because it is cleared before the
// inputs are read.
void join_routes_through_point(const std::vector<glm::vec2>& a, const std::vector<glm::vec2>& b,
                               std::vector<glm::vec2>& out, glm::vec2 point) {
    out.clear();
    out.insert(out.end(), a.begin(), a.end());
    out.push_back(point);
    out.insert(out.end(), b.begin(), b.end());
}

// Returns either own or out by reference, and callers can compare addresses to learn whether the
// route was extended. A result in out lasts until that buffer is reused, and out must not be the
// same vector as own.
const std::vector<glm::vec2>& relation_route_points(std::size_t relation, const std::vector<glm::vec2>& own,
                                                    std::span<const AssociationJunction> junctions,
                                                    const layout::LayoutResult& layout,
                                                    std::vector<glm::vec2>& out) {
    const auto it = std::find_if(junctions.begin(), junctions.end(), [relation](const AssociationJunction& j) {
        return j.through && j.relation == relation;
    });
    if (it == junctions.end()) return own;
    const std::vector<glm::vec2>* b = layout_edge_route(layout, it->edge_b);
    const std::optional<glm::vec2> centre = layout_node_center(layout, it->node_id);
    // If the second half or the centre is missing, the relation falls back to its own route.
    if (!b || !centre) return own;
    join_routes_through_point(own, *b, out, *centre);
    return out;
}

// Rebuilds the list of line segments from the layout routes, extended through junctions where that
// applies. The route buffer may be rewritten for each relation, which is harmless because segments
// store point values.
void collect_relation_segments(const classdiag::ClassDiagramModel& model,
                               const std::unordered_map<std::uint32_t, std::size_t>& relation_by_edge,
                               const layout::LayoutResult& layout, std::span<const AssociationJunction> junctions,
                               std::vector<RelationSegment>& segments, std::vector<glm::vec2>& route_buffer) {
    segments.clear();
    for (const auto& [edge_id, route] : layout.edge_routes) {
        const auto rel = relation_by_edge.find(edge_id);
        if (rel == relation_by_edge.end() || rel->second >= model.relations.size()) continue;
        const classdiag::ClassRelation& relation = model.relations[rel->second];
        // Hidden and invisible lines add no segments, so they don't influence where end labels go.
        if (relation.link_style.hidden || relation.line_style == model::LineStyle::Invisible) continue;
        const std::vector<glm::vec2>& points = relation_route_points(rel->second, route, junctions, layout,
                                                                     route_buffer);
        for (std::size_t i = 1; i < points.size(); ++i) {
            const glm::vec2 a = points[i - 1];
            const glm::vec2 b = points[i];
            // Drops zero-length segments, which arise for instance when a route already ends
            // exactly at the centre it is joined through.
            if (!(a.x == b.x) || !(a.y == b.y)) segments.push_back({a, b});
        }
    }
}

void draw_relations(const RenderArgs& args, const ClassRenderInputs& inputs, const ClassRenderConfig& config,
                    RenderCache* cache) {
    RenderScratch local;
    RenderScratch& scratch = config.scratch ? *config.scratch : local;
    const layout::LayoutResult& layout = args.layout;
    const classdiag::ClassDiagramModel& model = inputs.model;
    const int layer = args.base_layer;
    // The grid is built from the finished segment list, and both must be ready before the first
    // draw_relation call.
    collect_relation_segments(model, inputs.relation_by_edge, layout, inputs.junctions, scratch.segments,
                              scratch.joined_route);
    scratch.segment_grid.build(scratch.segments.data(), scratch.segments.size());
    for (const DiagramEdge& edge : inputs.graph.edges) {
        const auto route = layout.edge_routes.find(edge.id);
        if (route == layout.edge_routes.end()) continue;
        const auto rel = inputs.relation_by_edge.find(edge.id);
        // The range check protects the model lookup from an index that doesn't fit the relation
        // list.
        if (rel == inputs.relation_by_edge.end() || rel->second >= model.relations.size()) continue;
        const std::vector<glm::vec2>& own = route->second;
        const std::vector<glm::vec2>& points =
            relation_route_points(rel->second, own, inputs.junctions, layout, scratch.route);
        std::optional<glm::vec2> anchor;
        // Different addresses mean the route was extended. The label is then pinned to the middle
        // of the edge's own part: with two halves of 100 each, the middle of the joined line would
        // fall on the junction dot.
        if (&points != &own && own.size() >= 2) {
            anchor = path_label_point(own.data(), own.size(), false, AnchorPlacement::Middle, 0.0f, 0.0f);
        }
        const RelationDraw draw{model.relations[rel->second], edge.id, points, anchor,
                                is_emphasized(config.interaction, edge.id), edge.id == config.interaction.hovered_id};
        draw_relation(args.context, draw, config, args.viewport, layer, scratch, cache);
    }

    const TextCarrier carrier = make_text_carrier(args.context, config.label_settings());
    for (const QualifierBox& box : inputs.qualifier_boxes) {
        if (box.relation >= model.relations.size()) continue;
        const classdiag::ClassRelation& relation = model.relations[box.relation];
        // Both widths passed are the same, so selecting or hovering changes only the colour of a
        // qualifier box.
        const StateColor stroke =
            pick_state_color(is_emphasized(config.interaction, box.edge_id), box.edge_id == config.interaction.hovered_id,
                             config.class_stroke, config.interaction.selection_color,
                             config.interaction.hover_color, config.stroke_width, config.stroke_width);
        NodeShapeGeometry shape;
        shape.outline = ShapeOutline::Rectangle;
        shape.box = {box.rect.x, box.rect.y, box.rect.width, box.rect.height};
        ShapeStyle paint;
        paint.fill_color = config.class_fill;
        paint.stroke_color = stroke.color;
        // paint_node_shape gets no viewport, so the stroke width is scaled here and the shape is
        // converted beforehand.
        paint.stroke_width = config.stroke_width * args.viewport.zoom;
        paint_node_shape(args.context, shape_to_view(shape, args.viewport), false, paint, {layer + 5, layer + 5});
        TextPlacement at;
        at.rect = box.rect;
        at.block_align = ui2::TextAlign::Centre;
        at.line_align = ui2::TextAlign::Centre;
        at.has_line_align = true;
        at.vertical_align = ui2::TextAlign::Centre;
        // The box's end decides which of the relation's two qualifiers is written.
        draw_label_text(args.context, carrier, config.secondary_font_size,
                        box.from_end ? relation.qualifier_from : relation.qualifier_to, at, config.class_text,
                        layer + 6, args.viewport);
    }
    draw_association_junctions(args.context, inputs, layout, config, args.viewport, layer, scratch);
}

}  // namespace diagram::render
