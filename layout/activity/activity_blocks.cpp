/*
 * Turns an activity graph into a tree of nested blocks by following edges from node to node.
 * build_activity_blocks starts the walks, walk_sequence repeats build_block_at until a stop node,
 * and the build methods for single structures walk their branches recursively through
 * sequence_from and return the node where the enclosing sequence goes on. Node id 0 means no node,
 * so returning it ends a sequence. One WalkState runs through all the walks; its visited set ends
 * a walk that comes back to a node already handled.
 */
#include <unordered_set>

#include "diagram/plantuml/activity_graph_queries.hpp"
#include "layout/activity/activity_tile.hpp"

namespace diagram::layout {

namespace {

using plantuml::ActivityStructureIndex;

// These nodes close a structure. build_block_at ends a sequence on meeting one, and the method
// that opened the structure is the one that steps past it.
bool is_closing_role(ActivityRole role) noexcept {
    return role == ActivityRole::Merge || role == ActivityRole::Join || role == ActivityRole::SplitJoin;
}

bool is_merge(const DiagramGraph& graph, std::uint32_t id) {
    const DiagramNode* node = graph.find_node(id);
    return node != nullptr && node->activity_role() == ActivityRole::Merge;
}

// An empty or unknown name gives 0, which callers treat as a structure with no closing node.
std::uint32_t node_named(const DiagramGraph& graph, std::string_view name) {
    if (name.empty()) return 0;
    const DiagramNode* node = graph.find_node_by_name(name);
    return node != nullptr ? node->id : 0;
}

// open_groups holds the groups now being built, and repeat_head the first node of the repeat now
// being built. Both let an inner walk start again at the same node without opening the same group
// or repeat endlessly.
struct WalkState {
    std::unordered_set<std::uint32_t> visited;
    std::unordered_set<std::uint32_t> open_groups;
    std::uint32_t repeat_head = 0;
};

class BlockBuilder {
public:
    BlockBuilder(const DiagramGraph& graph, const ActivityStructureIndex& index) : graph_(graph), index_(index) {}

    void walk_sequence(WalkState& state, std::uint32_t start, std::uint32_t stop, ActivityBlock& parent) {
        std::uint32_t node = start;
        while (node != 0 && node != stop && state.visited.count(node) == 0) {
            node = build_block_at(state, node, stop, parent);
        }
    }

    ActivityBlock sequence_from(WalkState& state, std::uint32_t start, std::uint32_t stop) {
        ActivityBlock sequence(ActivityBlockKind::Sequence, start, 0, stop);
        walk_sequence(state, start, stop, sequence);
        return sequence;
    }

private:
    std::uint32_t next_after(const WalkState& state, std::uint32_t node, std::uint32_t stop) const {
        return plantuml::next_unwritten_successor(index_, node, stop, state.visited);
    }

    std::uint32_t build_block_at(WalkState& state, std::uint32_t c, std::uint32_t stop, ActivityBlock& parent) {
        const DiagramNode* node = graph_.find_node(c);
        // The closing node is left unvisited here, so its opener or the second pass of
        // build_activity_blocks can still handle it.
        if (node == nullptr || is_closing_role(node->activity_role())) return 0;
        // Order matters, as one node can be the entry of a group and the head of a repeat at once:
        // the group is opened first and wraps the repeat, and the node itself is placed by the
        // innermost walk. The optional tells a node that starts no such block from a finished
        // block that returns 0.
        if (auto group = build_group(state, c, stop, parent)) return *group;
        if (auto repeat = build_repeat(state, c, stop, parent)) return *repeat;
        switch (node->activity_role()) {
            case ActivityRole::IfCond: return build_if(state, *node, stop, parent);
            case ActivityRole::Fork:
            case ActivityRole::Split: return build_fork(state, *node, stop, parent);
            case ActivityRole::WhileCond: return build_while(state, c, stop, parent);
            case ActivityRole::SwitchCond: return build_switch(state, *node, stop, parent);
            default: break;
        }
        state.visited.insert(c);
        parent.children.emplace_back(ActivityBlockKind::Node, c, 0, stop);
        return next_after(state, c, stop);
    }

    std::optional<std::uint32_t> build_group(WalkState& state, std::uint32_t c, std::uint32_t stop,
                                             ActivityBlock& parent) {
        for (std::uint32_t group_id : plantuml::enclosing_subgraph_ids(index_, c)) {
            // When several groups share the entry c, the first unopened one is taken; its inner
            // walk starts at c again and opens the next.
            if (graph_.find_subgraph(group_id) == nullptr || state.open_groups.count(group_id) != 0) continue;
            if (plantuml::subgraph_entry_node_id(graph_, index_, group_id) != c) continue;
            ActivityBlock group(ActivityBlockKind::Group, c, 0, stop);
            group.group_id = group_id;
            group.exit_node = plantuml::subgraph_exit_target_id(index_, group_id);
            state.open_groups.insert(group_id);
            group.children.push_back(sequence_from(state, c, group.exit_node != 0 ? group.exit_node : stop));
            state.open_groups.erase(group_id);
            const std::uint32_t exit = group.exit_node;
            parent.children.push_back(std::move(group));
            return exit;
        }
        return std::nullopt;
    }

    std::optional<std::uint32_t> build_repeat(WalkState& state, std::uint32_t c, std::uint32_t stop,
                                              ActivityBlock& parent) {
        // The body walk below starts at c again, and this test makes it handle c as whatever else
        // it is instead of as a new repeat.
        if (c == state.repeat_head) return std::nullopt;
        const auto found = index_.repeat_of_start.find(c);
        if (found == index_.repeat_of_start.end() || state.visited.count(found->second) != 0) return std::nullopt;
        const std::uint32_t condition = found->second;
        const std::uint32_t end = plantuml::merge_target_id(graph_, plantuml::find_loop_exit_edge(graph_, index_, condition));
        ActivityBlock repeat(ActivityBlockKind::Repeat, c, end, stop);
        repeat.condition_node = condition;
        // Saved and restored so that a repeat nested in the body does not wipe the outer head.
        const std::uint32_t outer_head = state.repeat_head;
        state.repeat_head = c;
        repeat.children.push_back(sequence_from(state, c, condition));
        state.repeat_head = outer_head;
        state.visited.insert(condition);
        const DiagramEdge* back = plantuml::find_loop_back_edge(graph_, index_, condition, false);
        std::uint32_t step = back != nullptr ? back->to : 0;
        // Follows the back edge and collects the nodes flagged backward, in order from the
        // condition towards the head; the first unflagged or visited node ends the run.
        while (step != 0 && state.visited.count(step) == 0) {
            const DiagramNode* node = graph_.find_node(step);
            const ActivityNodeInfo* info = node != nullptr ? node->activity_info() : nullptr;
            if (info == nullptr || !info->backward) break;
            repeat.extra_nodes.push_back(step);
            state.visited.insert(step);
            step = plantuml::plain_successor_id(index_, step);
        }
        parent.children.push_back(std::move(repeat));
        return continue_after_loop(state, condition, stop);
    }

    std::uint32_t build_if(WalkState& state, const DiagramNode& c, std::uint32_t stop, ActivityBlock& parent) {
        const std::uint32_t merge = node_named(graph_, c.activity_text());
        const std::uint32_t branch_stop = merge != 0 ? merge : stop;
        ActivityBlock block(ActivityBlockKind::If, c.id, merge, stop);
        const DiagramNode* x = &c;
        // Flattens an else-if chain into one block: child i is the yes branch of extra_nodes[i],
        // and one child more than conditions means an else branch. With if, else-if and else there
        // are two extra_nodes and three children.
        for (;;) {
            state.visited.insert(x->id);
            block.extra_nodes.push_back(x->id);
            const DiagramEdge* yes = plantuml::find_out_edge_by_branch(index_, x->id, EdgeBranch::Yes);
            const std::uint32_t yes_start = yes != nullptr && yes->to != merge ? yes->to : 0;
            // A missing yes edge, or one straight to the merge, still adds an empty sequence, as
            // dropping it would shift later children against extra_nodes.
            block.children.push_back(sequence_from(state, yes_start, branch_stop));
            const DiagramEdge* no = plantuml::find_out_edge_by_branch(index_, x->id, EdgeBranch::No);
            if (no == nullptr) break;
            const DiagramNode* next = graph_.find_node(no->to);
            // An else-if names the same merge as the first condition. A condition that names
            // another fails this test and is walked as part of the else sequence.
            if (next != nullptr && next->activity_role() == ActivityRole::IfCond &&
                next->activity_text() == c.activity_text() && state.visited.count(next->id) == 0) {
                x = next;
                continue;
            }
            if (no->to != merge && state.visited.count(no->to) == 0) {
                block.children.push_back(sequence_from(state, no->to, branch_stop));
            }
            break;
        }
        // Marked so that the second pass of build_activity_blocks does not place the merge again
        // as a block of its own.
        if (merge != 0) state.visited.insert(merge);
        parent.children.push_back(std::move(block));
        return merge == 0 ? 0 : next_after(state, merge, stop);
    }

    std::uint32_t build_fork(WalkState& state, const DiagramNode& c, std::uint32_t stop, ActivityBlock& parent) {
        state.visited.insert(c.id);
        const std::uint32_t join = node_named(graph_, c.join_id_text());
        ActivityBlock block(ActivityBlockKind::Fork, c.id, join, stop);
        for (const DiagramEdge* edge : plantuml::out_edges_of(index_, c.id)) {
            // An edge straight to the join, or to a node that an earlier walk has placed, adds no
            // branch. Unlike in build_if, empty sequences are dropped, so children cannot be
            // matched to edges by position.
            if (edge->to == join || state.visited.count(edge->to) != 0) continue;
            ActivityBlock branch = sequence_from(state, edge->to, join != 0 ? join : stop);
            if (!branch.children.empty()) block.children.push_back(std::move(branch));
        }
        if (join != 0) state.visited.insert(join);
        parent.children.push_back(std::move(block));
        return join == 0 ? 0 : next_after(state, join, stop);
    }

    std::uint32_t build_while(WalkState& state, std::uint32_t c, std::uint32_t stop, ActivityBlock& parent) {
        state.visited.insert(c);
        const DiagramEdge* yes = plantuml::find_out_edge_by_branch(index_, c, EdgeBranch::Yes);
        const std::uint32_t body_start = yes != nullptr ? yes->to : 0;
        const std::uint32_t end = plantuml::merge_target_id(graph_, plantuml::find_loop_exit_edge(graph_, index_, c));
        ActivityBlock block(ActivityBlockKind::While, c, end, stop);
        ActivityBlock body(ActivityBlockKind::Sequence, body_start, 0, c);
        if (body_start != 0 && body_start != c && state.visited.count(body_start) == 0) {
            walk_sequence(state, body_start, c, body);
            // Moves trailing backward nodes out of the body, last one first, and inserts each at
            // the front to keep walk order. With body A, B, C and B, C flagged, extra_nodes
            // becomes C, then B, C, and the body keeps A.
            while (!body.children.empty() && body.children.back().kind == ActivityBlockKind::Node) {
                const DiagramNode* last = graph_.find_node(body.children.back().first_node);
                const ActivityNodeInfo* info = last != nullptr ? last->activity_info() : nullptr;
                if (info == nullptr || !info->backward) break;
                block.extra_nodes.insert(block.extra_nodes.begin(), last->id);
                body.children.pop_back();
            }
        }
        // Added even when empty, so a while block has exactly one child.
        block.children.push_back(std::move(body));
        parent.children.push_back(std::move(block));
        return continue_after_loop(state, c, stop);
    }

    std::uint32_t build_switch(WalkState& state, const DiagramNode& c, std::uint32_t stop, ActivityBlock& parent) {
        state.visited.insert(c.id);
        const std::uint32_t merge = node_named(graph_, c.activity_text());
        ActivityBlock block(ActivityBlockKind::Switch, c.id, merge, stop);
        for (const DiagramEdge* edge : plantuml::out_edges_of(index_, c.id)) {
            if (edge->branch() != EdgeBranch::Case || edge->to == merge) continue;
            ActivityBlock branch = sequence_from(state, edge->to, merge != 0 ? merge : stop);
            if (!branch.children.empty()) block.children.push_back(std::move(branch));
        }
        if (merge != 0) state.visited.insert(merge);
        parent.children.push_back(std::move(block));
        return merge == 0 ? 0 : next_after(state, merge, stop);
    }

    std::uint32_t continue_after_loop(WalkState& state, std::uint32_t x, std::uint32_t stop) {
        const DiagramEdge* exit = plantuml::find_loop_exit_edge(graph_, index_, x);
        if (exit == nullptr) return 0;
        // A merge has to be stepped over here, because build_block_at would return 0 on it and cut
        // off the rest of the sequence.
        if (is_merge(graph_, exit->to)) {
            state.visited.insert(exit->to);
            return next_after(state, exit->to, stop);
        }
        if (exit->to == stop) return exit->to;
        return state.visited.count(exit->to) != 0 ? 0 : exit->to;
    }

    const DiagramGraph& graph_;
    const ActivityStructureIndex& index_;
};

bool has_incoming(const ActivityStructureIndex& index, std::uint32_t id) {
    const auto found = index.in_degree.find(id);
    return found != index.in_degree.end() && found->second > 0;
}

}  // namespace

// has_end is false when the end node is also where the enclosing walk stops: end 7 with stop 0
// gives true, end 7 with stop 7 gives false.
ActivityBlock::ActivityBlock(ActivityBlockKind kind_, std::uint32_t first, std::uint32_t end, std::uint32_t stop)
    : kind(kind_), first_node(first), end_node(end), has_end(end != 0 && end != stop) {}

ActivityBlock build_activity_blocks(const DiagramGraph& graph, const ActivityStructureIndex& index) {
    ActivityBlock root(ActivityBlockKind::Sequence, 0, 0, 0);
    BlockBuilder builder(graph, index);
    WalkState state;
    // First pass: begins at nodes without incoming edges. A closing node gives an empty sequence
    // here and stays unvisited for the second pass.
    for (const DiagramNode& node : graph.nodes) {
        if (node.is_note() || has_incoming(index, node.id) || state.visited.count(node.id) != 0) continue;
        ActivityBlock sequence = builder.sequence_from(state, node.id, 0);
        if (!sequence.children.empty()) root.children.push_back(std::move(sequence));
    }
    // Second pass: picks up what no walk has placed, such as a cycle that nothing leads into.
    for (const DiagramNode& node : graph.nodes) {
        if (node.is_note() || state.visited.count(node.id) != 0) continue;
        // sequence_from would give an empty sequence for a closing node, so it is placed directly
        // as a single-node sequence.
        if (is_closing_role(node.activity_role())) {
            state.visited.insert(node.id);
            ActivityBlock sequence(ActivityBlockKind::Sequence, node.id, 0, 0);
            sequence.children.emplace_back(ActivityBlockKind::Node, node.id, 0, 0);
            root.children.push_back(std::move(sequence));
            continue;
        }
        ActivityBlock sequence = builder.sequence_from(state, node.id, 0);
        if (!sequence.children.empty()) root.children.push_back(std::move(sequence));
    }
    return root;
}

}  // namespace diagram::layout
