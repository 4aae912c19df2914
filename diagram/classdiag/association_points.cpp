/*
 * Gives every usable association class binding a junction between its two classes, from which a
 * link leads to the association class. collect_association_points decides the ends, lengths and
 * styles, association_segments lists the pieces to draw, and association_point_edges finds those
 * pieces again in a graph by node name. The names therefore have to come out the same each time,
 * which holds as long as the model's bindings and classes are unchanged.
 */
#include "diagram/classdiag/class_graph.hpp"

#include "diagram/classdiag/class_queries.hpp"

namespace diagram::classdiag {

std::vector<AssociationPoint> collect_association_points(const ClassDiagramModel& model) {
    std::vector<AssociationPoint> points;
    if (model.assoc_bindings.empty()) return points;
    const auto classes = index_classes_by_id(model);
    std::vector<bool> claimed(model.relations.size(), false);
    for (std::size_t i = 0; i < model.assoc_bindings.size(); ++i) {
        const AssocClassBinding& binding = model.assoc_bindings[i];
        // A binding that names an unknown class yields no point, so the result can be shorter than
        // the list of bindings and its positions are not binding indexes.
        if (!classes.contains(binding.class_a) || !classes.contains(binding.class_b) ||
            !classes.contains(binding.assoc_class))
            continue;
        AssociationPoint point;
        // The number is the binding's index and not the count of points: if binding 0 is skipped,
        // the first point still ends in 1.
        point.name = std::string(kAssociationPointPrefix) + std::to_string(i);
        // The last relation of the pair not claimed by an earlier binding.
        for (std::size_t r = model.relations.size(); r-- > 0;) {
            const ClassRelation& relation = model.relations[r];
            if (claimed[r]) continue;
            const bool forward = relation.from == binding.class_a && relation.to == binding.class_b;
            const bool backward = relation.from == binding.class_b && relation.to == binding.class_a;
            if (!forward && !backward) continue;
            // A relation serves one binding at most. With two relations between A and B and two
            // bindings for that pair, the first binding takes the later relation and the second
            // the earlier one.
            claimed[r] = true;
            point.bound = true;
            point.relation_index = r;
            // The ends follow the relation's own direction. For a binding of A and B with a
            // relation from B to A, end_a is B.
            point.end_a = relation.from;
            point.end_b = relation.to;
            point.min_length = relation.min_length;
            // The link to the class gets length 1 when the relation has length 0, and 0 for any
            // other length.
            point.class_link_min_length = relation.min_length == 0 ? 1 : 0;
            break;
        }
        // Without a free relation the ends come from the binding, and relation_index has no
        // meaning; check bound before using it.
        if (!point.bound) {
            point.end_a = binding.class_a;
            point.end_b = binding.class_b;
        }
        point.assoc_class = binding.assoc_class;
        // Style 0 needs a link text that starts with "-". An empty text or one such as ".." gives
        // 1.
        point.class_link_style = binding.link.empty() || binding.link.front() != '-' ? 1 : 0;
        points.push_back(std::move(point));
    }
    return points;
}

std::vector<AssociationSegment> association_segments(const AssociationPoint& point) {
    std::vector<AssociationSegment> segments;
    segments.reserve(3);
    // A bound point gets two segments and an unbound one three. association_point_edges looks for
    // an edge from end_a to the junction in both cases, so for a bound point that edge has to come
    // from somewhere other than this list.
    if (!point.bound)
        segments.push_back({AssociationSegmentKind::FirstLeg, point.end_a, point.name, point.min_length, 0});
    segments.push_back({AssociationSegmentKind::SecondLeg, point.name, point.end_b, point.min_length, 0});
    segments.push_back({AssociationSegmentKind::ClassLink, point.name, point.assoc_class,
                        point.class_link_min_length, point.class_link_style});
    return segments;
}

namespace {

std::uint32_t first_edge_between(const DiagramGraph& graph, std::uint32_t source, std::uint32_t target) {
    // 0 means "none" for nodes and edges alike, so a node that was not found leads to no edge
    // instead of a false match. Direction counts, and the first match in the graph's order wins.
    if (source == 0 || target == 0) return 0;
    for (const DiagramEdge& edge : graph.edges)
        if (edge.from == source && edge.to == target) return edge.id;
    return 0;
}

std::uint32_t node_id_named(const DiagramGraph& graph, std::string_view name) {
    const DiagramNode* node = graph.find_node_by_name(name);
    return node != nullptr ? node->id : 0;
}

}  // namespace

std::vector<AssociationPointEdges> association_point_edges(const ClassDiagramModel& model, const DiagramGraph& graph) {
    std::vector<AssociationPointEdges> out;
    for (const AssociationPoint& point : collect_association_points(model)) {
        const std::uint32_t junction = node_id_named(graph, point.name);
        // A point whose junction is not in the graph is left out, while a missing edge just leaves
        // its id at 0. Callers have to test the three edge ids separately.
        if (junction == 0) continue;
        AssociationPointEdges edges;
        edges.junction = junction;
        edges.relation_index = point.relation_index;
        edges.bound = point.bound;
        edges.in_edge = first_edge_between(graph, node_id_named(graph, point.end_a), junction);
        edges.out_edge = first_edge_between(graph, junction, node_id_named(graph, point.end_b));
        edges.class_edge = first_edge_between(graph, junction, node_id_named(graph, point.assoc_class));
        edges.class_link_style = point.class_link_style;
        out.push_back(edges);
    }
    return out;
}

}  // namespace diagram::classdiag
