/*
 * Works out which merges and joins of an activity graph lack live inputs, and answers from that
 * which edges are drawn and which end with an arrow. The rebuild step fills vectors parallel to
 * the graph's nodes in a fixed order: incoming edges and required input counts come before the
 * merge states, which are computed from both. The queries read these vectors together with the
 * graph, which is held by pointer. The graph must therefore outlive this object, and a change to
 * its nodes or edges calls for another rebuild.
 */
#include "diagram/activity_structure.hpp"

#include <algorithm>

namespace diagram {

namespace {

constexpr int kMaxLabelChain = 64;
constexpr std::uint8_t kUnvisited = 0;
constexpr std::uint8_t kOnStack = 1;
constexpr std::uint8_t kFinished = 2;

}  // namespace

ActivityStructure::ActivityStructure(const DiagramGraph& graph) { rebuild(graph); }

void ActivityStructure::rebuild(const DiagramGraph& graph) {
    graph_ = &graph;
    index_incoming();
    find_merge_requirements();
    find_successors();
    find_degenerate_merges();
}

// Gives -1 for id 0, for an id the graph does not know, for an index beyond the nodes and before
// the first rebuild. Callers must test for it before using the result as an index.
int ActivityStructure::node_index(std::uint32_t node_id) const noexcept {
    if (graph_ == nullptr || node_id == 0) return -1;
    auto it = graph_->node_index.find(node_id);
    if (it == graph_->node_index.end() || it->second >= graph_->nodes.size()) return -1;
    return static_cast<int>(it->second);
}

int ActivityStructure::index_of_node(const DiagramNode& node) const noexcept { return node_index(node.id); }

// Groups edge indices by target with a counting sort, so the edges into node n lie between offsets
// n and n + 1. Nodes with 2, 0 and 1 incoming edges give the offsets 0, 2, 2, 3. Edges whose
// target does not resolve are left out.
void ActivityStructure::index_incoming() {
    const auto& nodes = graph_->nodes;
    const auto& edges = graph_->edges;
    incoming_offsets_.assign(nodes.size() + 1, 0);
    for (const DiagramEdge& e : edges) {
        int t = node_index(e.to);
        if (t >= 0) ++incoming_offsets_[static_cast<std::size_t>(t) + 1];
    }
    for (std::size_t k = 0; k < nodes.size(); ++k) incoming_offsets_[k + 1] += incoming_offsets_[k];
    incoming_edges_.assign(incoming_offsets_.back(), 0);
    for (std::size_t i = 0; i < edges.size(); ++i) {
        int t = node_index(edges[i].to);
        // The group's start offset doubles as its write position and moves on with each edge,
        // which keeps edges of one group in graph order.
        if (t >= 0) incoming_edges_[incoming_offsets_[static_cast<std::size_t>(t)]++] = static_cast<std::uint32_t>(i);
    }
    // Each entry now holds the end of its group; shift back to the starts.
    for (std::size_t k = nodes.size(); k > 0; --k) incoming_offsets_[k] = incoming_offsets_[k - 1];
    // In the example the offsets stand at 2, 2, 3, 3 after filling, and the shift brings back 0,
    // 2, 2, 3. It runs downwards so that no value is overwritten before it has been copied.
    incoming_offsets_[0] = 0;
}

// A condition names its merge through its activity text, and the merge node carries that text as
// its name. Joins need two live inputs whatever they are called.
void ActivityStructure::find_merge_requirements() {
    const auto& nodes = graph_->nodes;
    merge_pairs_.clear();
    for (const DiagramNode& n : nodes) {
        ActivityRole role = n.activity_role();
        if ((role == ActivityRole::IfCond || role == ActivityRole::SwitchCond) && !n.activity_text().empty()) {
            merge_pairs_.push_back(
                {n.activity_text(), role == ActivityRole::SwitchCond ? MergeKind::Switch : MergeKind::If});
        }
    }
    // Sorting by name allows the binary search below. If several conditions share a name, the
    // search lands on the pair with the lowest kind.
    std::sort(merge_pairs_.begin(), merge_pairs_.end(), [](const MergePair& a, const MergePair& b) {
        return a.name != b.name ? a.name < b.name : a.kind < b.kind;
    });
    required_inputs_.assign(nodes.size(), 0);
    for (std::size_t i = 0; i < nodes.size(); ++i) {
        const DiagramNode& n = nodes[i];
        ActivityRole role = n.activity_role();
        if (role == ActivityRole::SplitJoin) {
            required_inputs_[i] = 2;
        } else if (role == ActivityRole::Merge && !n.name.empty()) {
            std::string_view name = n.name;
            auto it = std::lower_bound(merge_pairs_.begin(), merge_pairs_.end(), name,
                                       [](const MergePair& p, std::string_view v) { return p.name < v; });
            if (it != merge_pairs_.end() && it->name == name) {
                // A switch merge is ordinary with one live input, an if merge only with two. A
                // merge that no condition names keeps 0 and is not examined further.
                required_inputs_[i] = it->kind == MergeKind::Switch ? 1 : 2;
            }
        }
    }
}

void ActivityStructure::find_successors() {
    const auto& nodes = graph_->nodes;
    // Here -2 means that no suitable edge has been seen, while -1 means that there is no usable
    // successor. The first suitable edge wins even if its target does not resolve, which a single
    // marker could not express.
    successor_.assign(nodes.size(), -2);
    leads_to_elseif_.assign(nodes.size(), 0);
    for (const DiagramEdge& e : graph_->edges) {
        int s = node_index(e.from);
        if (s < 0) continue;
        int t = node_index(e.to);
        if (t >= 0) {
            const ActivityNodeInfo* info = nodes[static_cast<std::size_t>(t)].activity_info();
            if (info != nullptr && info->elseif) leads_to_elseif_[static_cast<std::size_t>(s)] = 1;
        }
        EdgeBranch branch = e.branch();
        if (successor_[static_cast<std::size_t>(s)] == -2 && branch != EdgeBranch::Break &&
            branch != EdgeBranch::Goto && branch != EdgeBranch::Unlinked) {
            successor_[static_cast<std::size_t>(s)] = t;
        }
    }
    for (std::int32_t& s : successor_) {
        if (s == -2) s = -1;
    }
}

void ActivityStructure::find_degenerate_merges() {
    const std::size_t count = graph_->nodes.size();
    merge_state_.assign(count, MergeState::ordinary);
    visit_marks_.assign(count, kUnvisited);
    walk_stack_.clear();
    if (count == 0) return;
    for (std::size_t i = 0; i < count; ++i) {
        // Nodes without a required count are settled as ordinary from the start, so the walk
        // counts them as live sources.
        if (required_inputs_[i] == 0) visit_marks_[i] = kFinished;
    }
    for (std::size_t i = 0; i < count; ++i) {
        if (visit_marks_[i] == kUnvisited) walk_from(static_cast<std::uint32_t>(i));
    }
}

// Settles a node after the sources it depends on, depth first with an explicit stack, so long
// chains do not use up the call stack. Each entry remembers its next incoming edge and the live
// inputs counted so far. A join with one ordinary source and one source without live input ends at
// 1 of 2, hence one_live_input.
void ActivityStructure::walk_from(std::uint32_t start) {
    const auto& nodes = graph_->nodes;
    const auto& edges = graph_->edges;
    walk_stack_.push_back({start, incoming_offsets_[start], 0});
    visit_marks_[start] = kOnStack;
    while (!walk_stack_.empty()) {
        WalkEntry& top = walk_stack_.back();
        const std::uint32_t n = top.node;
        if (top.live >= required_inputs_[n]) {
            merge_state_[n] = MergeState::ordinary;
            visit_marks_[n] = kFinished;
            walk_stack_.pop_back();
            continue;
        }
        if (top.next >= incoming_offsets_[n + 1]) {
            // The count is below the required number here, and that number is at most 2, so only 0
            // and 1 are possible.
            merge_state_[n] = top.live == 0 ? MergeState::no_live_input : MergeState::one_live_input;
            visit_marks_[n] = kFinished;
            walk_stack_.pop_back();
            continue;
        }
        const DiagramEdge& e = edges[incoming_edges_[top.next]];
        // A node cannot keep itself alive, and an unlinked edge brings no flow, so neither counts.
        if (e.from == nodes[n].id || e.branch() == EdgeBranch::Unlinked) {
            ++top.next;
            continue;
        }
        int s = node_index(e.from);
        // A source outside the graph cannot be judged and counts as live.
        if (s < 0) {
            ++top.live;
            ++top.next;
            continue;
        }
        const auto src = static_cast<std::uint32_t>(s);
        switch (visit_marks_[src]) {
            case kUnvisited:
                // The position in the current entry is not advanced. Once the source is settled
                // the same edge is looked at again and counted by the default case.
                visit_marks_[src] = kOnStack;
                walk_stack_.push_back({src, incoming_offsets_[src], 0});  // top is now stale
                break;
            case kOnStack:
                // The source is still being worked on, so the edge closes a cycle. Counting it as
                // live lets the walk end without waiting for itself.
                ++top.live;
                ++top.next;
                break;
            default:
                // A merge with a single live input still passes flow on; only one with none does
                // not.
                if (merge_state_[src] != MergeState::no_live_input) ++top.live;
                ++top.next;
                break;
        }
    }
}

MergeState ActivityStructure::merge_state(const DiagramNode& node) const noexcept {
    int i = index_of_node(node);
    return i < 0 ? MergeState::ordinary : merge_state_[static_cast<std::size_t>(i)];
}

bool ActivityStructure::is_structural(const DiagramNode& node) const noexcept {
    return is_kill_or_detach(terminal_kind_of(node)) || is_jump_anchor(node) || merge_state(node) != MergeState::ordinary;
}

// Edges into a kill or detach node are hidden, as are those leaving a merge without live input.
// Between two jump anchors the goto edge alone is drawn, and that test comes before the merge
// check.
bool ActivityStructure::edge_is_drawn(const DiagramEdge& edge) const noexcept {
    if (!edge.is_visible()) return false;
    int s = node_index(edge.from);
    int t = node_index(edge.to);
    const DiagramNode* source = s >= 0 ? &graph_->nodes[static_cast<std::size_t>(s)] : nullptr;
    const DiagramNode* target = t >= 0 ? &graph_->nodes[static_cast<std::size_t>(t)] : nullptr;
    if (target != nullptr && is_kill_or_detach(terminal_kind_of(*target))) return false;
    if (source != nullptr && target != nullptr && is_jump_anchor(*source) && is_jump_anchor(*target)) {
        return edge.branch() == EdgeBranch::Goto;
    }
    return !(source != nullptr && merge_state_[static_cast<std::size_t>(s)] == MergeState::no_live_input);
}

// Needs a valid index and returns it unchanged if the node is no label. The step limit ends label
// chains that run in a circle, and both that case and a missing successor give -1.
int ActivityStructure::follow_label_chain(int index) const noexcept {
    int at = index;
    for (int steps = 0; graph_->nodes[static_cast<std::size_t>(at)].activity_role() == ActivityRole::LabelAnchor; ++steps) {
        if (steps == kMaxLabelChain) return -1;
        at = successor_[static_cast<std::size_t>(at)];
        if (at < 0) return -1;
    }
    return at;
}

// An edge into a merge with one live input has no arrow, nor does a goto edge into a jump anchor.
// Other edges into an anchor get one only if they come from a non-anchor and the chain ends at a
// goto.
bool ActivityStructure::edge_ends_with_arrow(const DiagramEdge& edge) const noexcept {
    int t = node_index(edge.to);
    if (t < 0) return true;
    const DiagramNode& target = graph_->nodes[static_cast<std::size_t>(t)];
    if (!is_jump_anchor(target)) return merge_state_[static_cast<std::size_t>(t)] != MergeState::one_live_input;
    if (edge.branch() == EdgeBranch::Goto) return false;
    int s = node_index(edge.from);
    if (s >= 0 && is_jump_anchor(graph_->nodes[static_cast<std::size_t>(s)])) return false;
    int end = follow_label_chain(t);
    return end >= 0 && graph_->nodes[static_cast<std::size_t>(end)].activity_role() == ActivityRole::Goto;
}

// True when an if condition, itself not an elseif, has an edge straight to the merge it names and
// no edge to an elseif.
bool ActivityStructure::is_empty_else_edge(const DiagramEdge& edge) const noexcept {
    int s = node_index(edge.from);
    int t = node_index(edge.to);
    if (s < 0 || t < 0) return false;
    const DiagramNode& source = graph_->nodes[static_cast<std::size_t>(s)];
    const ActivityNodeInfo* info = source.activity_info();
    if (info == nullptr || info->role != ActivityRole::IfCond || info->elseif) return false;
    return !info->merge_id.empty() && info->merge_id == graph_->nodes[static_cast<std::size_t>(t)].name &&
           leads_to_elseif_[static_cast<std::size_t>(s)] == 0;
}

// A node that is no label resolves to its own entry in the graph. The result is null for an
// unknown node, a broken chain or one that ends at a goto.
const DiagramNode* ActivityStructure::resolve_label_anchor(const DiagramNode& node) const noexcept {
    int i = index_of_node(node);
    if (i < 0) return nullptr;
    int end = follow_label_chain(i);
    if (end < 0) return nullptr;
    const DiagramNode& reached = graph_->nodes[static_cast<std::size_t>(end)];
    return is_jump_anchor(reached) ? nullptr : &reached;
}

}  // namespace diagram
