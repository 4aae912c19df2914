/*
 * Turns an ER model into the input of the layout engine, together with the side data needed to
 * read the engine's answer. Entities are measured and become nodes, and each one's column
 * measurements go into render_data under the entity's name. Relationships are first filtered
 * against the graph, then oriented, then turned into edges. One loop fills input.edges and
 * request.edges, so the same index means the same relationship in both.
 */
#include "diagram/graph.hpp"
#include "diagram/label_text_format.hpp"
#include "diagram/mermaid/er_writer.hpp"
#include "layout/er/er_layout.hpp"

namespace diagram::layout::erdiag {

namespace {

// The relationships the graph has edges for, in model order: those whose
// two ends name nodes of the graph.
std::vector<diagram::erdiag::ErRelationship> relationships_between_entities(
    const diagram::erdiag::ErDiagramModel& model, const DiagramGraph& graph) {
    std::vector<diagram::erdiag::ErRelationship> kept;
    kept.reserve(model.relationships.size());
    for (const diagram::erdiag::ErRelationship& relationship : model.relationships) {
        if (graph.find_node_by_name(relationship.first) != nullptr &&
            graph.find_node_by_name(relationship.second) != nullptr)
            kept.push_back(relationship);
    }
    return kept;
}

}  // namespace

ErLayoutRequest build_er_layout_request(const diagram::erdiag::ErDiagramModel& model, const DiagramGraph& graph,
                                        const ErBoxStyle& style) {
    ErLayoutRequest request;
    // A model without entities yields a default request: neither spacings nor edges are filled in,
    // even if it lists relationships.
    if (model.entities.empty()) return request;
    ::layout::LayoutInput& input = request.input;
    input.direction = model.direction;
    // The style's spacings are read by position, so their order in the array must match these four
    // assignments.
    input.node_spacing = style.engine_spacing[0];
    input.layer_spacing = style.engine_spacing[1];
    input.grid_snap = style.engine_spacing[2];
    input.edge_label_pad = style.engine_spacing[3];

    input.nodes.reserve(model.entities.size());
    for (const diagram::erdiag::ErEntity& entity : model.entities) {
        const ErBoxSize box = measure_entity_box(entity, style);
        ::layout::LayoutNode node;
        node.id = entity.name;
        node.size = {box.width, box.height};
        // An alias changes the label alone. The id stays the entity name because relationships
        // refer to it.
        node.label = entity.alias ? *entity.alias : entity.name;
        // The size before the push is the index this node is about to get, and the id must be read
        // before the node is moved from.
        input.node_index.insert_or_assign(node.id, input.nodes.size());
        input.nodes.push_back(std::move(node));
        request.render_data.insert_or_assign(entity.name, box.columns);
    }

    const ITextMetrics& label_metrics = style.metrics(style.label_font_size);
    const std::vector<diagram::erdiag::ErRelationship> relationships = relationships_between_entities(model, graph);
    // Orientation is computed from the filtered list, not from model.relationships, because the
    // loop below pairs both by index.
    const std::vector<diagram::erdiag::RelationshipOrientation> orientation =
        diagram::erdiag::orient_relationships(model, relationships);
    input.edges.reserve(relationships.size());
    request.edges.reserve(relationships.size());
    for (std::size_t i = 0; i < relationships.size(); ++i) {
        const diagram::erdiag::ErRelationship& relationship = relationships[i];
        // A relationship without an orientation entry runs forward with a minimum length of 1.
        const bool reversed = i < orientation.size() && orientation[i].reverse != 0;
        const std::int32_t minlen = i < orientation.size() ? orientation[i].layout_value : 1;
        ::layout::LayoutEdge edge;
        ::layout::make_layout_edge(edge, {relationship.first, std::nullopt}, {relationship.second, std::nullopt},
                                   reversed, minlen);
        edge.label = relationship.label;
        const auto [width, height] = measure_markup_text(label_metrics, LabelTextFormat::MermaidEr, relationship.label);
        edge.label_size = {width, height};
        if (i < graph.edges.size()) edge.router_extent = graph.edges[i].source_marker_length;
        input.edges.push_back(std::move(edge));
        request.edges.push_back(CanonicalEdge{relationship.first, relationship.second,
                                              static_cast<std::uint8_t>(reversed ? 1 : 0)});
    }
    return request;
}

}  // namespace diagram::layout::erdiag
