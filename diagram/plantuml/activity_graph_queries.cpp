/*
 * Answers read-only questions about an activity graph: which outgoing edge plays a given part,
 * where the flow goes next, and where a subgraph is entered and left. Edges and group membership
 * come from the maps in ActivityStructureIndex, while the graph itself is consulted for a node's
 * role or backward flag. The larger queries build on out_edges_of and on one shared notion of a
 * forward edge. A failed search yields id 0, a null pointer or a shared empty list, so callers
 * must treat 0 as no node.
 */
#include "diagram/plantuml/activity_graph_queries.hpp"

#include <algorithm>

namespace diagram::plantuml {
namespace {

// The lookups return references, so a missing key needs an empty list that outlives the call.
const std::vector<const DiagramEdge*> kNoEdges;
const std::vector<std::uint32_t> kNoIds;

bool is_backward_step(const DiagramNode* node) noexcept {
    const ActivityNodeInfo* info = node != nullptr ? node->activity_info() : nullptr;
    return info != nullptr && info->backward;
}

bool has_new_edge_look(const DiagramEdge& edge) noexcept {
    return edge.line_style == model::LineStyle::Solid && edge.arrow_start == model::Arrowhead::None &&
           edge.arrow_end == model::Arrowhead::Filled;
}

}  // namespace

const std::vector<const DiagramEdge*>& out_edges_of(const ActivityStructureIndex& index, std::uint32_t node_id) {
    auto it = index.out_edges.find(node_id);
    return it != index.out_edges.end() ? it->second : kNoEdges;
}

// Branch edges such as No count as forward. Only loop returns, breaks and gotos are left out.
bool is_forward_edge(const DiagramEdge& edge) noexcept {
    const EdgeBranch branch = edge.branch();
    return branch != EdgeBranch::BackEdge && branch != EdgeBranch::Break && branch != EdgeBranch::Goto;
}

const DiagramEdge* find_out_edge_by_branch(const ActivityStructureIndex& index, std::uint32_t node_id,
                                           EdgeBranch branch) {
    for (const DiagramEdge* edge : out_edges_of(index, node_id)) {
        if (edge->branch() == branch) return edge;
    }
    return nullptr;
}

const DiagramEdge* find_loop_back_edge(const DiagramGraph& graph, const ActivityStructureIndex& index,
                                       std::uint32_t node_id, bool to_while) {
    for (const DiagramEdge* edge : out_edges_of(index, node_id)) {
        if (edge->branch() != EdgeBranch::BackEdge) continue;
        const DiagramNode* target = graph.find_node(edge->to);
        // A target that cannot be found counts as not being a while condition, so it matches when
        // to_while is false.
        const bool into_while = target != nullptr && target->activity_role() == ActivityRole::WhileCond;
        if (into_while == to_while) return edge;
    }
    return nullptr;
}

const DiagramEdge* find_repeat_back_edge(const DiagramGraph& graph, const ActivityStructureIndex& index,
                                         std::uint32_t node_id) {
    return find_loop_back_edge(graph, index, node_id, false);
}

const DiagramEdge* find_loop_exit_edge(const DiagramGraph& graph, const ActivityStructureIndex& index,
                                       std::uint32_t node_id) {
    // The No edge wins. Without one, a back edge into a while condition serves as the exit, as
    // when a repeat loop is the last step of a while body and leaving it returns to the outer
    // test.
    if (const DiagramEdge* no = find_out_edge_by_branch(index, node_id, EdgeBranch::No)) return no;
    return find_loop_back_edge(graph, index, node_id, true);
}

std::uint32_t plain_successor_id(const ActivityStructureIndex& index, std::uint32_t node_id) {
    const DiagramEdge* edge = find_out_edge_by_branch(index, node_id, EdgeBranch::None);
    return edge != nullptr ? edge->to : 0;
}

std::uint32_t next_unwritten_successor(const ActivityStructureIndex& index, std::uint32_t node_id,
                                       std::uint32_t stop_id, const std::unordered_set<std::uint32_t>& written) {
    // The stop node is returned even if it has been written. Otherwise edge order decides: with
    // targets 5, 7 and 9, where 5 is written and 9 is the stop, the result is 7, but with 9 ahead
    // of 7 it is 9.
    if (node_id == stop_id) return stop_id;
    for (const DiagramEdge* edge : out_edges_of(index, node_id)) {
        if (!is_forward_edge(*edge)) continue;
        if (edge->to == stop_id) return stop_id;
        if (!written.contains(edge->to)) return edge->to;
    }
    return 0;
}

std::uint32_t merge_target_id(const DiagramGraph& graph, const DiagramEdge* edge) {
    if (edge == nullptr) return 0;
    const DiagramNode* target = graph.find_node(edge->to);
    return target != nullptr && target->activity_role() == ActivityRole::Merge ? edge->to : 0;
}

// An edge that starts at a backward step belongs to a loop's return path, so it does not count as
// an entry.
bool is_forward_entry_edge(const DiagramGraph& graph, const DiagramEdge& edge) {
    return is_forward_edge(edge) && !is_backward_step(graph.find_node(edge.from));
}

bool is_loop_exit_edge(const DiagramGraph& graph, const DiagramEdge& edge) {
    // The branch alone is not enough, since a No edge can also leave a node that is no loop
    // condition.
    if (edge.branch() != EdgeBranch::No) return false;
    const DiagramNode* source = graph.find_node(edge.from);
    if (source == nullptr) return false;
    const ActivityRole role = source->activity_role();
    return role == ActivityRole::RepeatCond || role == ActivityRole::WhileCond;
}

bool is_plain_unlabelled_edge(const DiagramEdge& edge) noexcept {
    return edge.branch() == EdgeBranch::None && edge.label.empty() && edge.color.a == 0.0f && has_new_edge_look(edge);
}

bool edge_has_visible_style(const DiagramEdge& edge) noexcept {
    // Label and branch play no part here, so an edge can have a label and still report no visible
    // style. An alpha of exactly zero stands for no colour of its own.
    const bool has_copies = edge.activity_info && !edge.activity_info->strokes.empty();
    return !(edge.color.a == 0.0f) || has_copies || !has_new_edge_look(edge);
}

const std::vector<std::uint32_t>& enclosing_subgraph_ids(const ActivityStructureIndex& index, std::uint32_t node_id) {
    auto it = index.enclosing_groups.find(node_id);
    return it != index.enclosing_groups.end() ? it->second : kNoIds;
}

const std::vector<std::uint32_t>& subgraph_member_ids(const ActivityStructureIndex& index,
                                                      std::uint32_t subgraph_id) {
    auto it = index.group_members.find(subgraph_id);
    return it != index.group_members.end() ? it->second : kNoIds;
}

bool is_in_subgraph(const ActivityStructureIndex& index, std::uint32_t node_id, std::uint32_t subgraph_id) {
    const std::vector<std::uint32_t>& groups = enclosing_subgraph_ids(index, node_id);
    return std::find(groups.begin(), groups.end(), subgraph_id) != groups.end();
}

bool has_forward_in_edge_from(const DiagramGraph& graph, const ActivityStructureIndex& index, std::uint32_t node_id,
                              const std::vector<std::uint32_t>& member_ids) {
    for (std::uint32_t member : member_ids) {
        if (member == node_id) continue;
        if (is_backward_step(graph.find_node(member))) continue;
        for (const DiagramEdge* edge : out_edges_of(index, member)) {
            if (edge->to == node_id && is_forward_edge(*edge)) return true;
        }
    }
    return false;
}

std::uint32_t subgraph_entry_node_id(const DiagramGraph& graph, const ActivityStructureIndex& index,
                                     std::uint32_t subgraph_id) {
    const std::vector<std::uint32_t>& members = subgraph_member_ids(index, subgraph_id);
    // The members that has_forward_in_edge_from would find entered from
    // another member, gathered in one sweep over the members' out-edges.
    std::unordered_set<std::uint32_t> entered;
    for (std::uint32_t member : members) {
        if (is_backward_step(graph.find_node(member))) continue;
        for (const DiagramEdge* edge : out_edges_of(index, member)) {
            // Self-links are skipped, so a node that points to itself can still be the entry.
            if (edge->to != member && is_forward_edge(*edge)) entered.insert(edge->to);
        }
    }
    std::uint32_t first_seen = 0;
    for (std::uint32_t member : members) {
        const DiagramNode* node = graph.find_node(member);
        if (node == nullptr || node->is_note()) continue;
        // Kept for a group where every member is entered from another, as with 4 to 5 and 5 to 4.
        // No member then qualifies, and the first one that is not a note is returned.
        if (first_seen == 0) first_seen = member;
        if (!entered.contains(member)) return member;
    }
    return first_seen;
}

std::uint32_t subgraph_exit_target_id(const ActivityStructureIndex& index, std::uint32_t subgraph_id) {
    const std::vector<std::uint32_t>& members = subgraph_member_ids(index, subgraph_id);
    // Goes from the last member backwards, so the latest member with a forward edge out of the
    // group decides. If members 4, 5 and 6 have edges 4 to 9 and 6 to 8, the result is 8.
    for (auto member = members.rbegin(); member != members.rend(); ++member) {
        for (const DiagramEdge* edge : out_edges_of(index, *member)) {
            if (is_forward_edge(*edge) && !is_in_subgraph(index, edge->to, subgraph_id)) return edge->to;
        }
    }
    return 0;
}

}  // namespace diagram::plantuml
