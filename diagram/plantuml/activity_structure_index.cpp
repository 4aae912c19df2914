/*
 * Turns a diagram graph into lookup tables of edges, enclosing groups, lanes, notes and repeat
 * loops, so that later queries need not scan the graph. The builder fills one index in a fixed
 * order: edges are filed and sorted first, because the repeat-loop pass hands the index to edge
 * queries. The tables hold pointers into the graph's node and edge lists, so the graph must
 * outlive the index and those lists must not be resized meanwhile. The two walking helpers at the
 * end read a finished or nearly finished index.
 */
#include "diagram/plantuml/activity_structure_index.hpp"

#include <algorithm>
#include <cstddef>

#include "diagram/plantuml/activity_graph_queries.hpp"

namespace diagram::plantuml {
namespace {

constexpr std::size_t kMaxGroupChain = 32;
// Bounds the walk over backward steps, so a ring of them cannot loop forever.
constexpr int kMaxBackwardSteps = 64;

void index_edges(const DiagramGraph& graph, ActivityStructureIndex& index) {
    index.out_edges.reserve(graph.nodes.size());
    index.in_degree.reserve(graph.nodes.size());
    // Gives every node an entry, so a node without edges reads as degree 0 with an empty list
    // rather than as absent.
    for (const DiagramNode& node : graph.nodes) {
        index.in_degree[node.id] = 0;
        index.out_edges[node.id].clear();
    }
    for (const DiagramEdge& edge : graph.edges) {
        ++index.in_degree[edge.to];
        index.out_edges[edge.from].push_back(&edge);
    }
}

// Records the edge into a node when it is the only forward one and carries no branch. Back edges
// are left out of the count: a loop head with one plain edge and one back edge still qualifies,
// while a plain edge plus a yes edge counts 2 and records nothing.
void find_sole_in_edges(const DiagramGraph& graph, ActivityStructureIndex& index) {
    std::unordered_map<std::uint32_t, std::int32_t> forward_in;
    forward_in.reserve(graph.nodes.size());
    for (const DiagramEdge& edge : graph.edges) {
        if (edge.branch() != EdgeBranch::BackEdge) ++forward_in[edge.to];
    }
    for (const DiagramEdge& edge : graph.edges) {
        if (edge.branch() != EdgeBranch::None) continue;
        auto it = forward_in.find(edge.to);
        if (it != forward_in.end() && it->second == 1) index.sole_in_edge[edge.to] = &edge;
    }
}

// Out-edges go by branch value ascending (none, yes, no, case, back_edge,
// break, goto, unlinked); edges of one branch stay in edge order, so branch
// order and case numbering never depend on the sort.
void sort_out_edges(ActivityStructureIndex& index) {
    for (auto& [id, edges] : index.out_edges) {
        std::stable_sort(edges.begin(), edges.end(), [](const DiagramEdge* a, const DiagramEdge* b) {
            return static_cast<int>(a->branch()) < static_cast<int>(b->branch());
        });
    }
}

// The subgraph and its plain ancestors, outermost first; at most 32, so a
// parent cycle ends too.
std::vector<std::uint32_t> group_chain(const DiagramGraph& graph, std::uint32_t home) {
    // Collected from the inside out, then reversed: home 5 inside 3 gives 5, 3 and returns 3, 5.
    // Id 0 ends the climb, and so does a subgraph that is not plain, which also hides any plain
    // groups further out.
    std::vector<std::uint32_t> chain;
    std::uint32_t id = home;
    while (id != 0 && chain.size() < kMaxGroupChain) {
        const DiagramSubgraph* subgraph = graph.find_subgraph(id);
        if (subgraph == nullptr || !subgraph->is_plain()) break;
        chain.push_back(id);
        id = subgraph->parent_id;
    }
    std::reverse(chain.begin(), chain.end());
    return chain;
}

void index_groups(const DiagramGraph& graph, ActivityStructureIndex& index) {
    std::unordered_map<std::uint32_t, std::uint32_t> home_of;
    std::vector<std::uint32_t> member_order;  // first listing order, for ids that name no node
    for (const DiagramSubgraph& subgraph : graph.subgraphs) {
        if (!subgraph.is_plain()) continue;
        for (std::uint32_t member : subgraph.members) {
            // The first plain subgraph to list a member becomes its home; later listings are
            // ignored.
            if (home_of.emplace(member, subgraph.id).second) member_order.push_back(member);
        }
    }
    if (home_of.empty()) return;

    // Members of one home share a chain, so it is computed once per home.
    std::unordered_map<std::uint32_t, std::vector<std::uint32_t>> chain_of_home;
    auto file_member = [&](std::uint32_t member) {
        auto home = home_of.find(member);
        if (home == home_of.end()) return;
        auto chain = chain_of_home.find(home->second);
        if (chain == chain_of_home.end()) {
            chain = chain_of_home.emplace(home->second, group_chain(graph, home->second)).first;
        }
        if (chain->second.empty()) return;
        index.enclosing_groups[member] = chain->second;
        // A member is filed under each group of its chain, so outer groups also list what their
        // nested groups hold.
        for (std::uint32_t group : chain->second) index.group_members[group].push_back(member);
    };
    // Nodes in node order, then member ids that name no node in the order
    // they were first listed.
    for (const DiagramNode& node : graph.nodes) file_member(node.id);
    for (std::uint32_t member : member_order) {
        if (graph.find_node(member) == nullptr) file_member(member);
    }
}

void index_lanes(const DiagramGraph& graph, ActivityStructureIndex& index) {
    for (const DiagramSubgraph& subgraph : graph.subgraphs) {
        if (subgraph.is_plain() || subgraph.activity_role() != ActivityRole::Swimlane) continue;
        // Unlike group homes, a member listed by several lanes ends up in the last one.
        for (std::uint32_t member : subgraph.members) index.lane_of[member] = subgraph.id;
    }
}

void index_notes(const DiagramGraph& graph, ActivityStructureIndex& index) {
    for (const DiagramNode& node : graph.nodes) {
        if (!node.is_note()) continue;
        // The first anchor name; a floating note, or one whose first name is
        // blank, is filed under "".
        const std::string_view anchor = node.first_note_anchor();
        auto it = index.notes_by_anchor.find(anchor);
        // The key string is built only when the anchor is new.
        if (it == index.notes_by_anchor.end()) it = index.notes_by_anchor.try_emplace(std::string(anchor)).first;
        it->second.push_back(&node);
    }
}

void index_repeat_heads(const DiagramGraph& graph, ActivityStructureIndex& index) {
    for (const DiagramNode& node : graph.nodes) {
        if (node.activity_role() != ActivityRole::RepeatCond) continue;
        const DiagramEdge* back = find_loop_back_edge(graph, index, node.id, false);
        if (back == nullptr) continue;
        // The back edge may land on a backward step, so the loop is filed under the node behind
        // those steps. If two conditions lead to the same start, the later one in node order wins.
        index.repeat_of_start[skip_backward_steps(graph, index, back->to)] = node.id;
    }
}

}  // namespace

ActivityStructureIndex build_activity_structure_index(const DiagramGraph& graph) {
    ActivityStructureIndex index;
    index_edges(graph, index);
    find_sole_in_edges(graph, index);
    sort_out_edges(index);
    index_groups(graph, index);
    index_lanes(graph, index);
    index_notes(graph, index);
    index_repeat_heads(graph, index);
    return index;
}

// Follows plain out-edges while the node is a backward step: with 7 and 8 backward and 7 to 8 to
// 3, it returns 3. A node that is no backward step returns itself, and a step with no usable
// successor is returned as is.
std::uint32_t skip_backward_steps(const DiagramGraph& graph, const ActivityStructureIndex& index,
                                  std::uint32_t node_id) {
    std::uint32_t id = node_id;
    for (int step = 0; step < kMaxBackwardSteps; ++step) {
        const DiagramNode* node = graph.find_node(id);
        const ActivityNodeInfo* info = node != nullptr ? node->activity_info() : nullptr;
        if (info == nullptr || !info->backward) break;
        const DiagramEdge* next = find_out_edge_by_branch(index, id, EdgeBranch::None);
        if (next == nullptr || next->to == 0) break;
        id = next->to;
    }
    return id;
}

// Tells where writing goes on after an edge, with 0 for nowhere. With stop 9 and visited 4 and 9,
// an edge to 9 gives 9, to 4 gives 0 and to 5 gives 5.
std::uint32_t edge_continuation_id(const DiagramGraph& graph, const ActivityStructureIndex& index,
                                   const DiagramEdge& edge, std::uint32_t stop_id,
                                   std::unordered_set<std::uint32_t>& visited) {
    const DiagramNode* target = graph.find_node(edge.to);
    // A merge is never returned as the direct target: it is marked visited and the search moves
    // past it, even when it is the stop node itself.
    if (target != nullptr && target->activity_role() == ActivityRole::Merge && target->id != 0) {
        visited.insert(target->id);
        return next_unwritten_successor(index, target->id, stop_id, visited);
    }
    // Tested before the visited set, so the stop node is reported even if already visited.
    if (edge.to == stop_id) return stop_id;
    return visited.contains(edge.to) ? 0 : edge.to;
}

}  // namespace diagram::plantuml
