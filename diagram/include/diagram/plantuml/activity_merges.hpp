#pragma once

// The pass that ends every activity parse: removes merge nodes that only pass
// a loop's exit on, or only lead into the next merge, re-targets the edges
// into them, folds the removed edges' labels and styles into the surviving
// ones and renames the merge references of if and switch nodes. The graph is
// left exactly as it was when nothing can go.

#include <cstdint>

#include "diagram/graph.hpp"

namespace diagram::plantuml {

void simplify_activity_merges(DiagramGraph& graph);

// Whether continuation edge b (null for none) can be folded into exit edge a
// when b leads on to node target_id; merge_has_breaks: breaks also reach the
// merge between them.
bool edge_pair_is_plain(const DiagramEdge& exit, const DiagramEdge* continuation, std::uint32_t target_id,
                        bool merge_has_breaks) noexcept;
// Folds continuation b into exit edge a: a back edge makes a one; otherwise
// b's label becomes a's arrow text and b's style, when it has one, replaces a's.
void adopt_edge_label_and_style(DiagramEdge& exit, const DiagramEdge& continuation);

}  // namespace diagram::plantuml
