/*
 * Holds the inputs of a routing run and builds, on demand, a map of node boxes in which hidden
 * nodes take the frame of the subgraph they share a name with. The map is cached and rebuilt once
 * the boxes in result differ from the copies it was made from.
 */
#include "layout/routing/routing_input.hpp"

#include "diagram/graph.hpp"

namespace diagram::layout {

namespace {

// A static empty set lets moved_nodes return a reference even when no set was given.
const NodeIdSet& no_nodes() {
    static const NodeIdSet empty;
    return empty;
}

}  // namespace

RoutingInput::RoutingInput(const DiagramGraph* graph_, const LayoutResult* base_, LayoutResult* result_,
                           const NodeIdSet* moved_, float loop_size_)
    : graph(graph_), base(base_), result(result_), moved(moved_), loop_size(loop_size_) {}

const NodeIdSet& RoutingInput::moved_nodes() const noexcept { return moved ? *moved : no_nodes(); }

bool RoutingInput::boxes_current() const {
    if (!node_boxes_ready_) return false;
    if (result == nullptr) return source_nodes_.empty() && source_subgraphs_.empty();
    // Compares contents, so edits to result are noticed without the editor having to report them.
    return result->nodes == source_nodes_ && result->subgraph_boxes == source_subgraphs_;
}

const NodeBoxMap& RoutingInput::node_boxes() {
    if (boxes_current()) return node_boxes_;
    node_boxes_ready_ = true;
    node_boxes_.clear();
    source_nodes_.clear();
    source_subgraphs_.clear();
    if (result == nullptr) return node_boxes_;
    source_nodes_ = result->nodes;
    source_subgraphs_ = result->subgraph_boxes;
    node_boxes_ = result->nodes;
    if (graph == nullptr) return node_boxes_;
    for (const DiagramNode& node : graph->nodes) {
        if (node.hidden == 0) continue;
        const DiagramSubgraph* subgraph = graph->find_subgraph_by_name(node.name);
        if (subgraph == nullptr) continue;
        const auto frame = result->subgraph_boxes.find(subgraph->id);
        if (frame == result->subgraph_boxes.end()) continue;
        const ui2::Rect& box = frame->second;
        // Overwrites a box the hidden node may already have in result, so the subgraph frame wins.
        node_boxes_[node.id] = NodeBox{box.x, box.y, box.width, box.height, 0};
    }
    return node_boxes_;
}

}  // namespace diagram::layout
