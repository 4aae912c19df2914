#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <unordered_map>
#include <unordered_set>
#include <vector>

#include <glm/vec2.hpp>

#include "lumaret/layout/entry/layered_records.hpp"

// The input graph: a plain, string-keyed copy of a layered input that the
// layout entry reshapes freely (components, group boxes) before any layout
// graph is built from it.
namespace lumaret::layout {

class Graph;

struct NodeEntry {
    std::string name;  // the node id
    float width = 0.0f;
    float height = 0.0f;
    bool isGroup = false;  // stands for a group (including box nodes)
    bool secondFlag = false;
};

struct EdgeEntry {
    std::int32_t index = 0;  // the caller's edge index; negative for an edge the layout adds
    std::string source;
    std::string target;
    std::int32_t minlen = 1;
    float labelWidth = 0.0f;
    float labelHeight = 0.0f;
};

struct GroupEntry {
    std::string id;  // the group's node has the same id
    std::string label;  // carried, never read
    std::vector<std::string> members;
    std::optional<std::string> parent;
    std::optional<std::uint32_t> direction;  // of the group's own layout when boxed
    float insetTop = 0.0f;
    float insetSide = 0.0f;  // left, right and below the content
    float minWidth = 0.0f;
};

struct ConstraintEntry {
    std::string first;
    std::string second;
    ::layout::RankConstraintKind kind = ::layout::RankConstraintKind::same_rank;
};

using IdSet = std::unordered_set<std::string>;
using SizeMap = std::unordered_map<std::string, glm::vec2>;
using IdMap = std::unordered_map<std::string, std::string>;

struct InputGraph {
    std::uint32_t direction = 0;  // 1 "bt", 2 "lr", 3 "rl", anything else "tb"
    std::unordered_map<std::string, NodeEntry> nodes;
    std::vector<std::string> nodeOrder;  // every result that depends on order walks this
    std::vector<EdgeEntry> edges;
    std::vector<GroupEntry> groups;
    std::vector<ConstraintEntry> constraints;
    std::vector<std::string> chains;  // ids the component split keeps together

    bool hasNode(const std::string& id) const { return nodes.count(id) != 0; }
    const NodeEntry* findNode(const std::string& id) const;
    // Makes the id a group node of this size; a new id goes to the end of
    // nodeOrder, an existing one keeps its place.
    void setGroupNode(const std::string& id, float width, float height);
    void removeNode(const std::string& id);
    // Appends an edge of index -1, minlen 1 and no label.
    void addSyntheticEdge(const std::string& source, const std::string& target);
    void removeEdgesTouching(const IdSet& ids);
    // Adds the edges to the layout graph of one component, each on the first
    // leaf of its two ends.
    void addEdges(const IdMap& inputToLayout, Graph& graph) const;
};

// Group id to 1 when an edge has exactly one end in the group's member
// closure, else 0.
using GroupCrossingMap = std::unordered_map<std::string, std::int32_t>;
using DepthMap = std::unordered_map<std::string, std::int32_t>;

InputGraph buildProblem(const LayeredInput& input, const SizeMap& sizeOverrides);
// The nodes of keep (in the source's order), the edges and constraints with
// both ends in keep, and the groups named by keep or holding a member of it.
InputGraph restrictProblem(const InputGraph& source, const IdSet& keep, std::uint32_t direction);
// restrictProblem for each list of ids at once, in one walk over the source:
// the problem of each list, in the source's direction.
std::vector<InputGraph> restrictToComponents(const InputGraph& source,
                                             const std::vector<std::vector<std::string>>& components);

GroupCrossingMap groupBoundaryCrossings(const InputGraph& input);
// Adds the members of the group and of every group below it to nodes;
// visited stops the walk on cyclic parent links.
void collectGroupNodes(const std::string& id, const std::vector<GroupEntry>& groups, IdSet& nodes,
                       IdSet& visited);

// For each group, the parent link it follows: absent when the group has no
// parent, the parent is no group of the list, or the link would close a cycle
// with the links accepted before it (in list order).
std::vector<std::optional<std::string>> acyclicParents(const std::vector<GroupEntry>& groups);
// Clears the parent links that acyclicParents leaves out because they would
// close a cycle; links to ids that are no group stay.
void breakParentCycles(std::vector<GroupEntry>& groups);
// Depth 0 for a top-level group, else its parent's depth plus one.
DepthMap nestingDepths(const std::vector<GroupEntry>& groups);
// Positions of the groups, deepest first, stable among equal depths.
std::vector<std::size_t> deepestFirstOrder(const std::vector<GroupEntry>& groups, const DepthMap& depths);

}  // namespace lumaret::layout
