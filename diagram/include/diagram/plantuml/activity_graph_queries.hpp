#pragma once

// Read-only questions about an activity graph and its structure index: the
// out-edge of a branch, loop back and exit edges, the next step, the groups
// around a node, where a group is entered and left, and edge style tests.
// List results are references into the index (a shared empty list on a miss).

#include <cstdint>
#include <unordered_set>
#include <vector>

#include "diagram/graph.hpp"
#include "diagram/plantuml/activity_structure_index.hpp"

namespace diagram::plantuml {

// Out-edges of a node in index order; empty when it has none.
const std::vector<const DiagramEdge*>& out_edges_of(const ActivityStructureIndex& index, std::uint32_t node_id);

// Branch none, yes, no, case or unlinked: not a back edge, break or goto.
bool is_forward_edge(const DiagramEdge& edge) noexcept;

const DiagramEdge* find_out_edge_by_branch(const ActivityStructureIndex& index, std::uint32_t node_id,
                                           EdgeBranch branch);
// First back edge whose target is a while-cond node (to_while) or is not.
const DiagramEdge* find_loop_back_edge(const DiagramGraph& graph, const ActivityStructureIndex& index,
                                       std::uint32_t node_id, bool to_while);
const DiagramEdge* find_repeat_back_edge(const DiagramGraph& graph, const ActivityStructureIndex& index,
                                         std::uint32_t node_id);
// The edge of branch no, else the back edge into a while-cond node.
const DiagramEdge* find_loop_exit_edge(const DiagramGraph& graph, const ActivityStructureIndex& index,
                                       std::uint32_t node_id);
// Target of the first branchless out-edge; 0 for none.
std::uint32_t plain_successor_id(const ActivityStructureIndex& index, std::uint32_t node_id);
// The stop id when node_id is it; else the first forward target that is the
// stop id or not written yet; 0 for none.
std::uint32_t next_unwritten_successor(const ActivityStructureIndex& index, std::uint32_t node_id,
                                       std::uint32_t stop_id, const std::unordered_set<std::uint32_t>& written);
// The edge's target when it is a merge node; 0 otherwise and for null.
std::uint32_t merge_target_id(const DiagramGraph& graph, const DiagramEdge* edge);
// A forward edge whose source is not a backward step.
bool is_forward_entry_edge(const DiagramGraph& graph, const DiagramEdge& edge);
// Branch no out of a repeat-cond or while-cond node.
bool is_loop_exit_edge(const DiagramGraph& graph, const DiagramEdge& edge);
// No branch, no label, no colour, default line and ends (copies not looked at).
bool is_plain_unlabelled_edge(const DiagramEdge& edge) noexcept;
// A colour (a NaN alpha counts), arrow copies, or a line style or arrow end
// other than a new edge's.
bool edge_has_visible_style(const DiagramEdge& edge) noexcept;

const std::vector<std::uint32_t>& enclosing_subgraph_ids(const ActivityStructureIndex& index, std::uint32_t node_id);
const std::vector<std::uint32_t>& subgraph_member_ids(const ActivityStructureIndex& index,
                                                      std::uint32_t subgraph_id);
bool is_in_subgraph(const ActivityStructureIndex& index, std::uint32_t node_id, std::uint32_t subgraph_id);
// Some other member has a forward out-edge to the node from a source that is
// not a backward step.
bool has_forward_in_edge_from(const DiagramGraph& graph, const ActivityStructureIndex& index, std::uint32_t node_id,
                              const std::vector<std::uint32_t>& member_ids);
// First member (notes and unknown ids skipped) without such an in-edge, else
// the first member seen; 0 for none.
std::uint32_t subgraph_entry_node_id(const DiagramGraph& graph, const ActivityStructureIndex& index,
                                     std::uint32_t subgraph_id);
// Members from last to first, forward out-edges in order: the first target
// outside the subgraph; 0 for none.
std::uint32_t subgraph_exit_target_id(const ActivityStructureIndex& index, std::uint32_t subgraph_id);

}  // namespace diagram::plantuml
