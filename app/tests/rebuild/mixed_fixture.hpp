#pragma once

// Small mixed views for the tests of its links and group frames: parts with
// named nodes drawn at given boxes, and a document of elements, groups and
// relationships.

#include <string>
#include <utility>
#include <vector>

#include "app/edits/diagram_state.hpp"
#include "model/canonical_document.hpp"

namespace app::testing {

struct DrawnNode {
    std::string key;      // node key in the part's graph
    std::string element;  // the element it draws
    ui2::Rect box;
};

// Adds the node to the graph, its indexes and the drawn layout; its graph id.
inline std::uint32_t add_drawn_node(FlowchartState& state, const DrawnNode& node) {
    diagram::DiagramNode graph_node;
    graph_node.name = node.key;
    const std::uint32_t id = state.graph.add_node(std::move(graph_node));
    state.node_index[node.key] = id;
    state.node_elements[node.key] = node.element;
    state.layout.nodes[id] = diagram::layout::NodeBox{node.box, 0};
    return id;
}

// An edge between two drawn nodes with the route in both layouts; its graph id.
inline std::uint32_t add_drawn_edge(FlowchartState& state, const std::string& from, const std::string& to,
                                    std::vector<glm::vec2> route) {
    diagram::DiagramEdge edge;
    edge.from = state.node_index.at(from);
    edge.to = state.node_index.at(to);
    const std::uint32_t id = state.graph.add_edge(std::move(edge));
    state.layout.edge_routes[id] = route;
    state.base_layout.edge_routes[id] = std::move(route);
    return id;
}

inline MixedPart flowchart_part(std::string id, const std::vector<DrawnNode>& nodes) {
    FlowchartFamilyState state;
    for (const DrawnNode& node : nodes) add_drawn_node(state.flowchart, node);
    return MixedPart{std::move(id), std::move(state), {}};
}

inline std::uint32_t node_id_of(const MixedPart& part, const std::string& key) {
    return graph_state_part(part.state)->node_index.at(key);
}

// A document with one view that lists every element added to it.
struct MixedDocument {
    model::CanonicalDocument document;
    model::View view;

    MixedDocument() { view.id = "mixed"; }

    model::Element& element(const std::string& id, const std::string& name = {}) {
        model::Element e;
        e.id = id;
        e.name = name.empty() ? id : name;
        document.add_element(std::move(e));
        view.element_ids.push_back(id);
        return *document.find_mutable_element(id);
    }

    void group(const std::string& id, const std::vector<std::string>& members, const std::string& name = {}) {
        model::set_property(element(id, name).properties, "is_group", "true");
        for (const std::string& member : members) compose(id, member);
    }

    // A membership link only; the members may be added before or after.
    void compose(const std::string& group, const std::string& member) {
        relate(group + ">" + member + std::to_string(document.relationships().size()), group, member,
               model::RelationshipKind::Composition);
    }

    // Pointers into the document's relationships last until the next one is added.
    void relate(const std::string& id, const std::string& source, const std::string& target,
                model::RelationshipKind kind = model::RelationshipKind::Flow, const std::string& label = {}) {
        document.add_relationship(model::Relationship{
            .id = id, .kind = kind, .source = source, .target = target, .label = label, .direction = {}, .properties = {}});
        view.relationship_ids.push_back(id);
    }

    const model::Relationship* relationship(const std::string& id) const { return document.find_relationship(id); }

    void store_position(const std::string& id, float x, float y) {
        model::NodeLayout& entry = view.layout.nodes[id];
        entry.x = x;
        entry.y = y;
        entry.has_position = true;
    }
};

}  // namespace app::testing
