#pragma once

#include <cstdint>
#include <span>

#include "diagram/graph.hpp"
#include "diagram/layout/layout_config.hpp"
#include "diagram/layout/layout_result.hpp"
#include "diagram/layout/state_labels.hpp"

// Subgraph boxes grown after the layout so that they still hold what was
// placed beside their members: notes and transition labels. A box only
// grows; each returns true when a stored box changed.
namespace diagram::layout {

// Grows the subgraph's box around its frame of the box, then each parent's
// around the grown child, up to the top or the first subgraph without a box.
bool grow_group_chain(LayoutResult& result, const DiagramGraph& graph, const LayoutConfig& config,
                      std::uint32_t subgraph_id, const ui2::Rect& box);
// Grows the innermost subgraph holding both ends of the edge, and its parents;
// false when the ends share none.
bool grow_common_group_of_edge(LayoutResult& result, const DiagramGraph& graph, const LayoutConfig& config,
                               std::uint32_t edge_id, const ui2::Rect& box);
// Grows the subgraphs of each note link's other end around the note's box.
bool grow_groups_for_note_links(LayoutResult& result, const DiagramGraph& graph, const LayoutConfig& config);
// Grows the common subgraphs of each label's edge around the label's box.
bool grow_groups_for_labels(LayoutResult& result, const DiagramGraph& graph, const LayoutConfig& config,
                            std::span<const statediag::PlacedLabel> labels);

}  // namespace diagram::layout
