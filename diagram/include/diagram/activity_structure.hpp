#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "diagram/graph.hpp"

namespace diagram {

// Flow facts of an activity graph, computed once: which merges really join
// flows, which nodes only shape the flow, where label chains lead and which
// edges end in an arrowhead. The graph must outlive the structure and stay
// unchanged while it is used.
// An ordinary node, or an examined merge with one live input or with none.
enum class MergeState : std::uint8_t { ordinary = 0, one_live_input = 1, no_live_input = 2 };

class ActivityStructure {
public:
    explicit ActivityStructure(const DiagramGraph& graph);

    void rebuild(const DiagramGraph& graph);

    int node_index(std::uint32_t node_id) const noexcept;
    MergeState merge_state(const DiagramNode& node) const noexcept;
    bool is_structural(const DiagramNode& node) const noexcept;
    bool edge_is_drawn(const DiagramEdge& edge) const noexcept;
    bool edge_ends_with_arrow(const DiagramEdge& edge) const noexcept;
    bool is_empty_else_edge(const DiagramEdge& edge) const noexcept;
    // Null when the chain breaks, runs too long or ends on a jump anchor.
    const DiagramNode* resolve_label_anchor(const DiagramNode& node) const noexcept;

    // Read-only views of the tables, for inspection.
    const std::vector<std::uint32_t>& incoming_offsets() const noexcept { return incoming_offsets_; }
    const std::vector<std::uint32_t>& incoming_edges() const noexcept { return incoming_edges_; }
    const std::vector<std::uint8_t>& required_inputs() const noexcept { return required_inputs_; }
    const std::vector<std::int32_t>& successors() const noexcept { return successor_; }

private:
    // Switch pairs sort before if pairs of the same name.
    enum class MergeKind : std::uint8_t { Switch = 1, If = 2 };
    struct MergePair {
        std::string_view name;
        MergeKind kind;
    };
    struct WalkEntry {
        std::uint32_t node;
        std::uint32_t next;
        std::uint32_t live;
    };

    void index_incoming();
    void find_merge_requirements();
    void find_successors();
    void find_degenerate_merges();
    void walk_from(std::uint32_t start);
    int index_of_node(const DiagramNode& node) const noexcept;
    // Follows label anchors through successors; -1 when the chain breaks or is too long.
    int follow_label_chain(int index) const noexcept;

    const DiagramGraph* graph_ = nullptr;
    std::vector<std::uint32_t> incoming_offsets_;
    std::vector<std::uint32_t> incoming_edges_;
    std::vector<std::uint8_t> required_inputs_;
    std::vector<MergeState> merge_state_;
    std::vector<std::int32_t> successor_;
    std::vector<std::uint8_t> leads_to_elseif_;
    std::vector<MergePair> merge_pairs_;
    std::vector<std::uint8_t> visit_marks_;
    std::vector<WalkEntry> walk_stack_;
};

}  // namespace diagram
