/*
 * Keeps two maps in step, so that a diagram edge number leads to its relationship id and the id
 * leads back to the edge. The constructor fills them from a graph through link, which can also add
 * a pair later. Lookups return nullopt for an unknown key, and one variant also logs the miss for
 * use during a restore.
 */
#include "model/edits/edge_relation_index.hpp"

#include <fmt/format.h>

#include "app/log_message.hpp"
#include "diagram/graph.hpp"

namespace app {

EdgeRelationIndex::EdgeRelationIndex(const diagram::DiagramGraph& graph) {
    relationship_by_edge.reserve(graph.edges.size());
    edge_by_relationship.reserve(graph.edges.size());
    for (const diagram::DiagramEdge& edge : graph.edges) {
        // Edges without a relationship would otherwise all share the empty string as their key in
        // the reverse map.
        if (!edge.relationship_id.empty()) link(edge.id, edge.relationship_id);
    }
}

// The last link wins in each direction: if edges 3 and 7 both carry "r1", both lead to "r1", but
// "r1" leads only to 7.
void EdgeRelationIndex::link(std::uint32_t edge_id, const std::string& relationship_id) {
    relationship_by_edge.insert_or_assign(edge_id, relationship_id);
    edge_by_relationship.insert_or_assign(relationship_id, edge_id);
}

std::optional<std::string> EdgeRelationIndex::relationship_for_edge(std::uint32_t edge_id) const {
    auto it = relationship_by_edge.find(edge_id);
    if (it == relationship_by_edge.end()) return std::nullopt;
    return it->second;
}

std::optional<std::uint32_t> EdgeRelationIndex::edge_for_relationship(std::string_view relationship_id) const {
    auto it = edge_by_relationship.find(relationship_id);
    if (it == edge_by_relationship.end()) return std::nullopt;
    return it->second;
}

std::optional<std::uint32_t> EdgeRelationIndex::edge_for_persisted_relationship(std::string_view relationship_id,
                                                                                const char* tag) const {
    auto found = edge_for_relationship(relationship_id);
    // A miss is only logged; the caller still gets nullopt and has to cope with the absent edge.
    if (!found && log_enabled(kLogWarn)) {
        log_message(kLogWarn, fmt::format("edge_rel_index [{}]: persisted RelationId {} has no graph edge on "
                                          "restore \u2014 geometry dropped (restore graph missing the relation)",
                                          tag ? tag : "", relationship_id));
    }
    return found;
}

}  // namespace app
