#pragma once

// Lookup tables of an activity graph, built once and read by the activity
// writer, the canvas's activity edits and the activity-tile layout. The index
// points into the graph's node and edge vectors: it is valid only while the
// graph stays unchanged.

#include <cstdint>
#include <functional>
#include <string>
#include <unordered_map>
#include <unordered_set>
#include <vector>

#include "diagram/graph.hpp"

namespace diagram::plantuml {

struct ActivityStructureIndex {
    // Per source id, the edges leaving it ordered by branch value (none,
    // yes, no, case, back_edge, break, goto, unlinked); edges of one branch
    // keep their edge order. Every node has an entry, possibly empty.
    std::unordered_map<std::uint32_t, std::vector<const DiagramEdge*>> out_edges;
    // Per target id, the number of edges ending there, back edges included.
    std::unordered_map<std::uint32_t, std::int32_t> in_degree;
    // The one branchless edge into a node that has exactly one incoming edge
    // besides back edges.
    std::unordered_map<std::uint32_t, const DiagramEdge*> sole_in_edge;
    // Plain subgraphs around a node, outermost first.
    std::unordered_map<std::uint32_t, std::vector<std::uint32_t>> enclosing_groups;
    // Per plain subgraph, the nodes it encloses at any depth, in node order.
    std::unordered_map<std::uint32_t, std::vector<std::uint32_t>> group_members;
    // Swimlane subgraph of a node.
    std::unordered_map<std::uint32_t, std::uint32_t> lane_of;
    // Note nodes by the name of the node they are attached to ("" floating),
    // in node order.
    std::unordered_map<std::string, std::vector<const DiagramNode*>, NameHash, std::equal_to<>> notes_by_anchor;
    // First body node of a repeat loop -> its repeat-cond node.
    std::unordered_map<std::uint32_t, std::uint32_t> repeat_of_start;
};

ActivityStructureIndex build_activity_structure_index(const DiagramGraph& graph);

// Follows branchless edges past backward-marked actions, at most 64 moves;
// the id itself when it is no backward action or names no node.
std::uint32_t skip_backward_steps(const DiagramGraph& graph, const ActivityStructureIndex& index,
                                  std::uint32_t node_id);

// Where writing goes on after a loop's exit edge: through a merge to its next
// unwritten successor (the merge is added to visited), else the edge's target
// unless it was visited; the stop id is always taken; 0 for nowhere.
std::uint32_t edge_continuation_id(const DiagramGraph& graph, const ActivityStructureIndex& index,
                                   const DiagramEdge& edge, std::uint32_t stop_id,
                                   std::unordered_set<std::uint32_t>& visited);

}  // namespace diagram::plantuml
