/*
 * Adds notes to a diagram graph as ordinary nodes tied to their targets by dashed edges without
 * arrowheads, and puts each note in its target's subgraph. State notes run from add_state_notes
 * through add_note_node to attach_note, which settles membership and then adds the edge. Notes
 * that the graph attaches itself get their subgraph in a separate pass over the links it returns.
 */
#include "diagram/layout/note_nodes.hpp"

#include <unordered_map>
#include <vector>

#include <algorithm>

#include "diagram/graph.hpp"
#include "diagram/layout/state_labels.hpp"
#include "diagram/layout/note_link.hpp"

namespace diagram::layout {

using ::layout::NotePlacementSide;
// Membership the node already has wins, and nothing happens when the other node is in no subgraph.
void join_subgraph_of(DiagramGraph& graph, std::uint32_t node, std::uint32_t other) {
    if (containing_subgraph(graph, node) != 0) return;
    if (DiagramSubgraph* target = graph.find_subgraph_mut(containing_subgraph(graph, other)))
        target->members.push_back(node);
}

void add_note_edge(DiagramGraph& graph, std::uint32_t note, std::uint32_t target, NotePlacementSide side,
                   std::optional<std::int32_t> span_override) {
    const ::layout::NoteLink link = ::layout::note_link_for_side(side);
    DiagramEdge edge;
    // The table chooses which end the note takes, since the edge's direction decides which of the
    // two ranks first.
    edge.from = link.note_is_source ? note : target;
    edge.to = link.note_is_source ? target : note;
    edge.arrow_start = model::Arrowhead::None;
    edge.arrow_end = model::Arrowhead::None;
    edge.line_style = model::LineStyle::Dashed;
    // A note beside its node keeps the table's span: an override would lift it off the rank.
    edge.min_length = !link.same_rank && span_override ? *span_override : link.minlen;
    edge.attached_node = note;
    edge.unrouted = 1;
    graph.add_edge(std::move(edge));
}

void attach_note(DiagramGraph& graph, std::uint32_t note, std::uint32_t target, NotePlacementSide side,
                 std::optional<std::int32_t> span_override) {
    join_subgraph_of(graph, note, target);
    add_note_edge(graph, note, target, side, span_override);
}

std::uint32_t add_note_node(DiagramGraph& graph, std::string name, std::string text, std::uint32_t target,
                            NotePlacementSide side, std::optional<std::int32_t> span_override) {
    DiagramNode node;
    node.name = std::move(name);
    node.label = std::move(text);
    node.shape = model::NodeShape::Note;
    node.corner_radius = 6.0f;
    const std::uint32_t id = graph.add_node(std::move(node));
    // Target 0 means a free note: it gets no edge and joins no subgraph.
    if (target != 0) attach_note(graph, id, target, side, span_override);
    return id;
}

std::vector<CreatedNote> add_state_notes(DiagramGraph& graph, std::span<const NoteSpec> specs) {
    std::vector<CreatedNote> created;
    created.reserve(specs.size());
    for (const NoteSpec& spec : specs) {
        const std::uint32_t id = add_note_node(graph, spec.name, spec.text, spec.target, spec.side, spec.span_override);
        // Results keep the order of the specs, and each carries the id the graph gave its note.
        created.push_back({spec.name, id, spec.side});
    }
    return created;
}

std::string state_note_name(std::uint64_t number) { return "__state_note_" + std::to_string(number); }

void place_notes_in_anchor_subgraphs(DiagramGraph& graph) {
    const std::vector<NoteAnchorLink> links = graph.attach_notes();
    if (links.empty()) return;
    // Each node's first subgraph, found once rather than once per note.
    std::unordered_map<std::uint32_t, std::uint32_t> home;
    std::unordered_map<std::uint32_t, std::size_t> at;
    for (std::size_t i = 0; i < graph.subgraphs.size(); ++i) {
        // Positions are stored instead of pointers; the loop below only grows member lists, so
        // they stay valid.
        at.emplace(graph.subgraphs[i].id, i);
        // emplace keeps the first entry, so a node listed in several subgraphs belongs to the
        // earliest one.
        for (const std::uint32_t m : graph.subgraphs[i].members) home.emplace(m, graph.subgraphs[i].id);
    }
    const auto subgraph_of = [&](std::uint32_t id) -> std::uint32_t {
        const DiagramNode* node = graph.find_node(id);
        if (node == nullptr) return 0;
        // Hidden nodes are looked up through containing_subgraph instead of the prepared map.
        if (node->hidden != 0) return containing_subgraph(graph, id);
        const auto found = home.find(id);
        return found == home.end() ? 0 : found->second;
    };
    for (const NoteAnchorLink& link : links) {
        // A note that already has a subgraph is left there, so no note is added to a second one.
        if (subgraph_of(link.note) != 0) continue;
        const std::uint32_t target = subgraph_of(link.anchor);
        const auto index = at.find(target);
        if (index == at.end()) continue;
        graph.subgraphs[index->second].members.push_back(link.note);
        // Recording the new home lets later links see it, both when the same note comes up again
        // and when another note is anchored to this one.
        home.emplace(link.note, target);
    }
}

}  // namespace diagram::layout
