/*
 * Converts a C4 model into the generic diagram graph and maps the resulting edges back to their
 * relationships. Elements, boundaries and notes become nodes first, because edges and note
 * attachments find their ends by node name. Boundaries with content also become subgraphs, found
 * through an alias map shared by the building steps. Relationships then become edges in model
 * order, apart from those that tie a note to something, which become attachments.
 * edge_relationship_index depends on that order and on draws_edge giving the same answers as
 * during the build.
 */
#include "diagram/c4/c4_graph.hpp"

#include <string_view>
#include <vector>

#include "diagram/layout/note_nodes.hpp"
#include "diagram/layout/note_placement.hpp"

namespace diagram::c4 {

namespace {

using SubgraphByAlias = std::unordered_map<std::string_view, std::uint32_t>;

// Returns 0 when no node has the name; attach_notes treats that value as a missing end and skips
// the attachment.
std::uint32_t node_id_named(const DiagramGraph& graph, std::string_view name) {
    const DiagramNode* node = graph.find_node_by_name(name);
    return node != nullptr ? node->id : 0;
}

DiagramSubgraph* subgraph_of(DiagramGraph& graph, const SubgraphByAlias& subgraphs, std::string_view alias) {
    const auto found = subgraphs.find(alias);
    return found != subgraphs.end() ? graph.find_subgraph_mut(found->second) : nullptr;
}

::layout::NotePlacementSide side_of(const C4Note& note) {
    // The position's numeric value is passed on as the side index, so reordering that enum would
    // change the side on which notes are placed.
    return layout::note_side_index(static_cast<std::uint8_t>(note.position));
}

// Splits the boundaries in two: empty ones become ordinary nodes, the rest are collected in framed
// and become subgraphs. framed holds pointers into model.boundaries, and the caller uses them
// again to add the matching nodes.
void add_boundaries(DiagramGraph& graph, const C4DiagramModel& model, SubgraphByAlias& subgraphs,
                    std::vector<const C4Boundary*>& framed) {
    for (const C4Boundary& boundary : model.boundaries) {
        if (!is_empty_boundary(model, boundary)) {
            framed.push_back(&boundary);
            continue;
        }
        DiagramNode node;
        node.name = boundary.alias;
        node.label = boundary.label;
        node.shape = ::model::NodeShape::Rect;
        node.container = 1;  // a boundary without members
        graph.add_node(std::move(node));
    }
    subgraphs.reserve(framed.size() + 1);
    for (const C4Boundary* boundary : framed) {
        DiagramSubgraph subgraph;
        subgraph.name = boundary->alias;
        subgraph.label = boundary->label;
        subgraph.framed = 1;
        // If two framed boundaries share an alias, the later one takes over the entry, and lookups
        // by that alias lead to its subgraph.
        subgraphs.insert_or_assign(std::string_view(boundary->alias), graph.add_subgraph(std::move(subgraph)));
    }
    // A parent that names no framed boundary leaves the boundary at the top.
    for (const C4Boundary& boundary : model.boundaries) {
        if (boundary.parent.empty()) continue;
        const auto parent = subgraphs.find(boundary.parent);
        const auto own = subgraphs.find(boundary.alias);
        if (parent != subgraphs.end() && own != subgraphs.end()) graph.set_subgraph_parent(own->second, parent->second);
    }
}

// Requires model.plantuml to be set, which build_c4_graph checks before calling. Notes start out
// floating and unattached; attach_notes gives them a target and side once the edges have been
// added.
void add_notes(DiagramGraph& graph, const C4DiagramModel& model, const SubgraphByAlias& subgraphs) {
    const std::vector<C4Note>& notes = model.plantuml->notes;
    for (std::size_t i = 0; i < notes.size(); ++i) {
        const std::uint32_t id = layout::add_note_node(graph, note_key(notes[i], i), notes[i].text, 0,
                                                       ::layout::NotePlacementSide::floating, std::nullopt);
        if (DiagramSubgraph* group = subgraph_of(graph, subgraphs, note_group(model, notes[i]))) {
            group->members.push_back(id);
        }
    }
}

void attach_notes(DiagramGraph& graph, const C4DiagramModel& model) {
    const std::vector<C4Note>& notes = model.plantuml->notes;
    for (std::size_t i = 0; i < notes.size(); ++i) {
        if (notes[i].target.empty()) continue;
        // The key must be built from the same note and index as in add_notes, otherwise the node
        // is not found and the note stays floating.
        const std::uint32_t note = node_id_named(graph, note_key(notes[i], i));
        const std::uint32_t target = node_id_named(graph, notes[i].target);
        if (note != 0 && target != 0) layout::attach_note(graph, note, target, side_of(notes[i]), std::nullopt);
    }
    // A note can also be tied to something by a relationship instead of its own target. Such a
    // relationship is turned into an attachment here, and draws_edge rejects it so that it does
    // not also appear as an edge.
    for (const C4Relationship& relationship : model.relationships) {
        const auto link = note_link_of(model, relationship);
        if (!link) continue;
        const std::uint32_t note = node_id_named(graph, link->note->alias);
        const std::uint32_t other = node_id_named(graph, link->other);
        if (note != 0 && other != 0) layout::attach_note(graph, note, other, side_of(*link->note), std::nullopt);
    }
}

// Decides for both the build and the index whether a relationship has an edge: both ends must name
// existing nodes and it must not be a note link. Any new condition belongs here, so that the two
// callers keep agreeing.
bool draws_edge(const DiagramGraph& graph, const C4DiagramModel& model, const C4Relationship& relationship) {
    return graph.find_node_by_name(relationship.from) != nullptr && graph.find_node_by_name(relationship.to) != nullptr &&
           !is_note_link(model, relationship);
}

}  // namespace

// Both member elements and nested boundaries count as content, so a boundary that holds only
// another boundary is still framed. Outside PlantUML the answer is always false and every boundary
// gets a frame.
bool is_empty_boundary(const C4DiagramModel& model, const C4Boundary& boundary) {
    if (model.notation != C4Notation::PlantUml) return false;
    for (const C4Element& element : model.elements) {
        if (element.parent == boundary.alias) return false;
    }
    for (const C4Boundary& other : model.boundaries) {
        if (other.parent == boundary.alias) return false;
    }
    return true;
}

DiagramGraph build_c4_graph(const C4DiagramModel& model) {
    DiagramGraph graph;
    for (const C4Element& element : model.elements) graph.add_node(element_node(element.kind, element.alias, element.label));

    SubgraphByAlias subgraphs;
    std::vector<const C4Boundary*> framed;
    add_boundaries(graph, model, subgraphs, framed);

    // An element whose parent names no framed boundary stays at the top.
    for (const C4Element& element : model.elements) {
        DiagramSubgraph* group = subgraph_of(graph, subgraphs, element.parent);
        if (group == nullptr) continue;
        // Subgraph members are node ids, so the element's node has to exist already; that is why
        // elements are added before any grouping.
        if (const DiagramNode* node = graph.find_node_by_name(element.alias)) group->members.push_back(node->id);
    }
    // A framed boundary gets a node besides its subgraph so that a relationship can start or end
    // at the boundary itself. Without these nodes draws_edge would not find the alias and would
    // drop such relationships.
    for (const C4Boundary* boundary : framed) {
        DiagramNode node;
        node.name = boundary->alias;
        node.label = boundary->label;
        node.expanded_group = 1;  // stands for the subgraph of the same name
        graph.add_node(std::move(node));
    }
    if (model.plantuml) add_notes(graph, model, subgraphs);

    for (const C4Relationship& relationship : model.relationships) {
        // A relationship that names an unknown alias is left out without an error, so the graph
        // can have fewer edges than the model has relationships.
        if (!draws_edge(graph, model, relationship)) continue;
        DiagramEdge edge;
        edge.from = node_id_named(graph, relationship.from);
        edge.to = node_id_named(graph, relationship.to);
        edge.label = relationship.label;
        edge.relationship_id = relationship.id;
        graph.add_edge(std::move(edge));
    }
    if (model.plantuml && !model.plantuml->notes.empty()) attach_notes(graph, model);
    return graph;
}

// Maps each edge id to the index of its relationship by walking both lists in step. If
// relationship 0 has an unknown end and 1 and 2 are drawn, edges[0] maps to 1 and edges[1] to 2.
// Pass the same model the graph was built from, with its edges still in their original order, or
// the pairs shift.
std::unordered_map<std::uint32_t, std::size_t> edge_relationship_index(const DiagramGraph& graph,
                                                                       const C4DiagramModel& model) {
    std::unordered_map<std::uint32_t, std::size_t> out;
    out.reserve(std::max<std::size_t>(graph.edges.size(), 1));
    std::size_t k = 0;
    // Stops when either list runs out, so edges beyond those matched to relationships get no
    // entry.
    for (std::size_t i = 0; i < model.relationships.size() && k < graph.edges.size(); ++i) {
        if (!draws_edge(graph, model, model.relationships[i])) continue;
        out.emplace(graph.edges[k].id, i);
        ++k;
    }
    return out;
}

}  // namespace diagram::c4
