/*
 * Supplies the length that edge-end markers take up, as defaults per diagram type and as values
 * written into the graph's edges. Both writers turn a relation into a marker kind and the kind
 * into a length, with 0 standing for no marker. They match relations to edges differently: the ER
 * one walks both lists in step, so edges must be in relationship order, while the class one looks
 * each edge up by id.
 */
#include "diagram/layout/marker_lengths.hpp"

#include <algorithm>

#include "diagram/classdiag/class_model.hpp"
#include "diagram/graph.hpp"
#include "diagram/mermaid/er_reader.hpp"

namespace diagram::layout {

float default_arrow_length(DiagramType kind) noexcept {
    switch (kind) {
        case DiagramType::Class:
        case DiagramType::State:
        case DiagramType::PlantumlClass:
        case DiagramType::PlantumlState: return 8.0f;
        // Taken from the marker's own default dimensions, so it follows them if they change.
        case DiagramType::Er: return marker_length_for_kind(render::MarkerKind::ErZeroOrMore);
        default: return is_c4_kind(kind) ? 8.0f : 11.0f;
    }
}

float marker_length_for_kind(render::MarkerKind kind) noexcept {
    render::MarkerSpec spec;
    // The kind has to be set before the default dimensions are filled in for it.
    spec.kind = kind;
    render::default_marker_dims(spec);
    return render::marker_length(spec);
}

float relation_source_marker_length(const classdiag::ClassRelation& relation) noexcept {
    const auto kind = render::class_relation_source_marker(relation);
    return kind ? marker_length_for_kind(*kind) : 0.0f;
}

float relationship_source_marker_length(const erdiag::ErRelationship& relationship) noexcept {
    // The stored number is checked against the last enumerator before the cast, so a missing or
    // out-of-range cardinality gives 0.
    if (!relationship.first_cardinality || *relationship.first_cardinality > static_cast<std::uint8_t>(CrowFoot::Many))
        return 0.0f;
    const auto cardinality = static_cast<CrowFoot>(*relationship.first_cardinality);
    return marker_length_for_kind(render::marker_kind_of_cardinality(cardinality));
}

void set_er_source_marker_lengths(const erdiag::ErDiagramModel& model, DiagramGraph& graph) noexcept {
    // A relationship naming an entity the graph lacks made no edge: it is
    // passed over so that the lengths stay on their own edges.
    std::size_t edge = 0;
    for (const erdiag::ErRelationship& relationship : model.relationships) {
        if (edge >= graph.edges.size()) break;
        if (graph.find_node_by_name(relationship.first) == nullptr ||
            graph.find_node_by_name(relationship.second) == nullptr)
            continue;
        // The index advances only here. If the second of three relationships names a missing
        // entity, the third writes to edges[1].
        graph.edges[edge++].source_marker_length = relationship_source_marker_length(relationship);
    }
}

void set_class_source_marker_lengths(const classdiag::ClassDiagramModel& model, DiagramGraph& graph,
                                     const std::unordered_map<std::uint32_t, std::size_t>& relation_by_edge) noexcept {
    for (DiagramEdge& edge : graph.edges) {
        const auto relation = relation_by_edge.find(edge.id);
        // Edges without a relation, or with an index past the end of the model, keep the length
        // they had.
        if (relation == relation_by_edge.end() || relation->second >= model.relations.size()) continue;
        edge.source_marker_length = relation_source_marker_length(model.relations[relation->second]);
    }
}

}  // namespace diagram::layout
