#pragma once

#include <cstdint>

#include <glm/vec2.hpp>

#include "diagram/label_text_format.hpp"
#include "diagram/layout/layout_result.hpp"
#include "layout/engines/layout_engine.hpp"
#include "layout/layout_input.hpp"

namespace diagram {
class DiagramGraph;
struct DiagramEdge;
struct DiagramNode;
struct DiagramSubgraph;
}  // namespace diagram

namespace diagram::layout {
struct LayoutConfig;
}

// The engine's view of a flowchart-like graph, by node names. In place-notes
// mode (the engine's high flag byte is 0) free notes stay out of the input,
// for the note pass, and notes inside subgraphs are tied to their anchors.
namespace diagram::layout::flowchart {

// Ids of every node that is the source or target of an edge.
NodeIdSet collect_edge_endpoints(const DiagramGraph& graph);
// A note on no edge whose anchor names a node.
bool is_attached_note(const DiagramGraph& graph, const DiagramNode& node, const NodeIdSet& connected);
// An attached note in no subgraph.
bool is_free_note(const DiagramGraph& graph, const DiagramNode& node, const NodeIdSet& connected);
// The engine reverses an edge written against its flow.
bool engine_reverses(const DiagramEdge& edge) noexcept;

struct SubgraphTitle {
    bool has_frame_title = false;  // every frame but a swimlane draws a title bar
    glm::vec2 size{0.0f, 0.0f};    // width 0 unless the title is wider than the title width
};

SubgraphTitle subgraph_title_size(const DiagramSubgraph& subgraph, LabelTextFormat label_format,
                                  const LayoutConfig& config);
// Stores each subgraph's title height and width as its label band and least width.
void refresh_subgraph_title_sizes(DiagramGraph& graph, const LayoutConfig& config);

::layout::LayoutInput build_engine_input(const DiagramGraph& graph, const LayoutConfig& config,
                                         ::layout::EngineFlags flags);

}  // namespace diagram::layout::flowchart
