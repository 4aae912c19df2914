#pragma once

#include <cstdint>
#include <unordered_map>
#include <unordered_set>

#include "diagram/layout/layout_result.hpp"

namespace diagram {
class DiagramGraph;
}

namespace diagram::layout {

// What every routing step of one pipeline run works on. It owns nothing it
// points at and lives no longer than the caller's graph, results and set.
struct RoutingInput {
    RoutingInput(const DiagramGraph* graph, const LayoutResult* base, LayoutResult* result, const NodeIdSet* moved,
                 float loop_size);

    const DiagramGraph* graph = nullptr;
    const LayoutResult* base = nullptr;  // before the edit; may be result itself
    LayoutResult* result = nullptr;      // the steps write routes here
    const NodeIdSet* moved = nullptr;    // nodes that moved or changed size; null counts as none
    float loop_size = 20.0f;             // spacing of self-loops

    const NodeIdSet& moved_nodes() const noexcept;

    // The result's node boxes, a container node taking the box of the
    // subgraph it stands for. Built on the first call and built again only
    // when the result's node or subgraph boxes changed since.
    const NodeBoxMap& node_boxes();

private:
    bool boxes_current() const;

    NodeBoxMap node_boxes_;
    bool node_boxes_ready_ = false;
    // What node_boxes_ was built from.
    NodeBoxMap source_nodes_;
    std::unordered_map<std::uint32_t, ui2::Rect> source_subgraphs_;
};

}  // namespace diagram::layout
