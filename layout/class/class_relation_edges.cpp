/*
 * Turns relations and junction segments into layout edges. A first pass works out how much room
 * qualifiers and end labels need at both ends of each relation, resolves the ends to nodes or
 * groups and adds one edge, which stops at the junction if one is bound to the relation. A second
 * pass adds the segments of every junction, using the room kept from the first. Each layout edge
 * is pushed together with its record and its graph edge id, so the three lists grow in step.
 */
#include <algorithm>

#include "diagram/classdiag/class_styles.hpp"
#include "diagram/graph.hpp"
#include "layout/class/class_layout_request.hpp"

namespace diagram::layout::classdiag {

namespace cd = diagram::classdiag;

namespace {

constexpr std::int32_t kLabelFontSize = 11;
constexpr std::int32_t kEndLabelFontSize = 10;

using ClassIndex = std::unordered_map<std::string_view, const cd::ClassInfo*>;

// Keys and pointers refer to the classes inside the model, which must outlive the index. If two
// classes share an id, the later one stays.
ClassIndex index_classes(const cd::ClassDiagramModel& model) {
    ClassIndex index;
    index.reserve(model.classes.size());
    for (const cd::ClassInfo& info : model.classes) index.insert_or_assign(info.id, &info);
    return index;
}

glm::vec2 measure_end_text(std::string_view text, const EndLabelContext& context) {
    const LinesAndSize size = measure_markup_text_wrapped(
        *context.metrics, context.text_context, context.markup ? LabelTextFormat::Creole : LabelTextFormat::Plain,
        text, 0.0f);
    return {size.width, size.height};
}

::layout::LayoutEdge make_edge(RelationEnd source, RelationEnd target, std::int32_t min_length, bool backward) {
    // Whole ends are swapped, so the group flag and the clearance travel with their node. A to B
    // with clearances 10 and 0, when backward, becomes B to A with label gaps 0 and 10.
    if (backward) std::swap(source, target);
    ::layout::LayoutEdge edge;
    ::layout::make_layout_edge(edge, {std::move(source.node), std::nullopt}, {std::move(target.node), std::nullopt},
                               false, min_length);
    // Still valid after the moves above, which take only the node names out of the two ends.
    edge.source_is_group = source.is_group;
    edge.target_is_group = target.is_group;
    edge.label_gaps = {source.clearance, target.clearance};
    return edge;
}

// The graph's edges for the legs of every junction, by junction name.
std::unordered_map<std::string_view, const cd::AssociationPointEdges*> junction_edges_by_name(
    const std::vector<cd::AssociationPointEdges>& edges, const DiagramGraph& graph) {
    // Keys are views of node names in the graph, and values point into the given vector, so both
    // must stay alive while the map is used.
    std::unordered_map<std::string_view, const cd::AssociationPointEdges*> by_name;
    for (const cd::AssociationPointEdges& entry : edges)
        if (const DiagramNode* node = graph.find_node(entry.junction)) by_name.emplace(node->name, &entry);
    return by_name;
}

// Returns 0 when the junction has no graph edges, the same mark for no edge that relation_edge_ids
// uses.
std::uint32_t segment_edge(const cd::AssociationPointEdges* edges, cd::AssociationSegmentKind kind) {
    if (edges == nullptr) return 0;
    switch (kind) {
        case cd::AssociationSegmentKind::FirstLeg: return edges->in_edge;
        case cd::AssociationSegmentKind::SecondLeg: return edges->out_edge;
        case cd::AssociationSegmentKind::ClassLink: return edges->class_edge;
    }
    return 0;
}

}  // namespace

// Multiplicity and role share the same stretch of the edge, so the larger need counts and not the
// sum. With a gap of 4 and extents of 12 and 10 along the axis, the needs are 16 and 14 and the
// result is 16. The gap is not charged when both texts are empty.
float end_label_clearance(std::string_view multiplicity, std::string_view role, Direction axis,
                          const EndLabelContext& context) {
    float clearance = 0.0f;
    if (!multiplicity.empty()) {
        clearance = context.gap + extent_along(measure_end_text(multiplicity, context), axis);
        // A negative gap could outweigh the text; the comparison is written so that NaN becomes 0
        // as well.
        if (!(clearance > 0.0f)) clearance = 0.0f;
    }
    if (!role.empty()) clearance = std::max(extent_along(measure_end_text(role, context), axis) + context.gap, clearance);
    return clearance;
}

// A class takes precedence over a namespace of the same name. A name that is neither is passed on
// unchanged, which is how junction names get through.
RelationEnd resolve_relation_end(const cd::ClassDiagramModel& model,
                                 const std::unordered_map<std::string_view, const cd::ClassInfo*>& classes,
                                 const DiagramGraph& graph, std::string_view name) {
    RelationEnd end;
    if (classes.contains(name)) {
        end.node = std::string(name);
        return end;
    }
    if (const cd::ClassNamespace* package = cd::find_namespace(model, name)) {
        end.node = cd::package_group_name(*package);
        // A package drawn as a group stands in the graph as a hidden node.
        const DiagramNode* node = graph.find_node_by_name(end.node);
        // Tells the layout whether the end is a group's border or a plain node; a package missing
        // from the graph counts as a node.
        end.is_group = node != nullptr && node->hidden != 0;
        return end;
    }
    end.node = std::string(name);
    return end;
}

void add_relation_edges(ClassLayoutRequest& request, const cd::ClassDiagramModel& model, const DiagramGraph& graph,
                        const ClassLayoutConfig& config, const Junctions& junctions,
                        const std::vector<std::uint32_t>& relation_edges) {
    const ITextMetrics& label_metrics = config.text_metrics(kLabelFontSize);
    EndLabelContext context;
    context.metrics = &config.text_metrics(kEndLabelFontSize);
    context.markup = is_primary_rich_format(config.notation);
    context.text_context = config.text_context;
    const std::vector<cd::RelationLayoutHint> hints = cd::relation_layout_hints(model.relations);
    const ClassIndex classes = index_classes(model);
    const LabelTextFormat label_format = collapse_text_format(config.notation);
    // Kept beyond the first pass because the room at the target of a split relation is applied to
    // a junction segment later.
    std::vector<glm::vec2> clearances(model.relations.size(), glm::vec2{0.0f});
    ::layout::LayoutInput& input = request.input;
    request.edges.reserve(request.edges.size() + model.relations.size());
    const std::vector<QualifierSizes>& qualifiers = request.render_data.qualifier_sizes;

    for (std::size_t j = 0; j < model.relations.size(); ++j) {
        const cd::ClassRelation& relation = model.relations[j];
        const Direction axis = relation_axis(input.direction, relation.min_length);
        const QualifierSizes q = j < qualifiers.size() ? qualifiers[j] : QualifierSizes{0.0f, 0.0f, 0.0f, 0.0f};
        float source_room = extent_along({q[0], q[1]}, axis);
        float target_room = extent_along({q[2], q[3]}, axis);
        // A crow's foot at either end, or a hidden link, drops the end labels of both ends from
        // the reckoning. Qualifier room stays in every case.
        if (!relation.crow_foot_from && !relation.crow_foot_to && !relation.link_style.hidden) {
            source_room += end_label_clearance(relation.multiplicity_from, relation.role_from, axis, context);
            target_room += end_label_clearance(relation.multiplicity_to, relation.role_to, axis, context);
        }
        clearances[j] = {source_room, target_room};

        // Only a bound junction splits a relation; an unbound one leaves the edge running to its
        // own target.
        const auto junction = std::find_if(junctions.begin(), junctions.end(), [&](const cd::AssociationPoint& point) {
            return point.bound && point.relation_index == j;
        });
        const bool split = junction != junctions.end();
        const std::string_view target_name = split ? std::string_view(junction->name) : std::string_view(relation.to);
        RelationEnd target = resolve_relation_end(model, classes, graph, target_name);
        // The target's labels do not sit at the junction, so this edge reserves nothing there.
        // With a room of 16 at the target, the edge gets 0 and the second leg gets the 16.
        target.clearance = split ? 0.0f : target_room;
        RelationEnd source = resolve_relation_end(model, classes, graph, relation.from);
        source.clearance = source_room;

        ::layout::LayoutEdge edge = make_edge(std::move(source), std::move(target), hints[j].min_length, hints[j].reversed);
        edge.label = relation.label;
        const auto [w, h] = measure_markup_text(label_metrics, label_format, relation.label);
        edge.label_size = {w, h};
        const std::uint32_t slot = j < relation_edges.size() ? relation_edges[j] : 0;
        // A relation without a graph edge has slot 0; if the lookup finds nothing, router_extent
        // keeps its default.
        if (const DiagramEdge* drawn = graph.find_edge(slot)) edge.router_extent = drawn->source_marker_length;
        input.edges.push_back(std::move(edge));
        // Records the ends in the order of the relation plus a reversed flag, although the layout
        // edge itself may already have been swapped by make_edge.
        request.edges.push_back({relation.from, std::string(target_name), static_cast<std::uint8_t>(hints[j].reversed)});
        request.edge_slots.push_back(slot);
    }

    const std::vector<cd::AssociationPointEdges> point_edges = junctions.empty()
                                                                   ? std::vector<cd::AssociationPointEdges>{}
                                                                   : cd::association_point_edges(model, graph);
    const auto legs = junction_edges_by_name(point_edges, graph);
    for (const cd::AssociationPoint& point : junctions) {
        const std::size_t j = static_cast<std::size_t>(point.relation_index);
        // Guards the reads of hints and clearances at j below: they happen only for a bound
        // junction whose relation index is in range.
        const bool split = point.bound && j < model.relations.size();
        const bool backward0 = split && hints[j].reversed;
        const auto found = legs.find(point.name);
        const cd::AssociationPointEdges* graph_legs = found != legs.end() ? found->second : nullptr;
        for (const cd::AssociationSegment& segment : cd::association_segments(point)) {
            // Legs turn round with their relation, but the link to the association class keeps its
            // direction even when the relation is reversed.
            const bool leg = segment.kind != cd::AssociationSegmentKind::ClassLink;
            const bool backward = leg && backward0;
            RelationEnd source = resolve_relation_end(model, classes, graph, segment.first);
            RelationEnd target = resolve_relation_end(model, classes, graph, segment.second);
            // Set before make_edge, so that a reversal moves this room to the other side along
            // with its node.
            if (split && segment.kind == cd::AssociationSegmentKind::SecondLeg) target.clearance = clearances[j].y;
            input.edges.push_back(make_edge(std::move(source), std::move(target), segment.min_length, backward));
            request.edges.push_back(
                {std::string(segment.first), std::string(segment.second), static_cast<std::uint8_t>(backward)});
            request.edge_slots.push_back(segment_edge(graph_legs, segment.kind));
        }
    }
}

}  // namespace diagram::layout::classdiag
