#pragma once

// Lines up or evenly spaces the selected nodes of a Mermaid flowchart by
// their laid-out boxes, as one undoable move of the active view's nodes.

#include <cstdint>
#include <string>
#include <unordered_map>

#include <glm/vec2.hpp>

#include "app/app_state.hpp"
#include "diagram/layout/node_box.hpp"

namespace ui2 {
class UIContext;
}

namespace app {

// Stored numbers are kept. CenterH puts the centres on one horizontal line
// ("Align middle"), CenterV on one vertical line ("Align center").
enum class AlignKind : std::uint32_t {
    Left = 0,
    Right = 1,
    Top = 2,
    Bottom = 3,
    CenterH = 4,
    CenterV = 5,
    DistributeH = 6,
    DistributeV = 7,
};

// Laid-out boxes by node name.
using AlignableNodes = std::unordered_map<std::string, diagram::layout::NodeBox>;

// The selected, laid-out nodes that are neither containers nor locked, in
// a writable Mermaid flowchart with its model loaded; empty otherwise.
AlignableNodes collect_alignable_nodes(const AppState& app);
// Three alignable nodes to distribute, two for every other kind.
bool can_align(const AppState& app, AlignKind kind);
// The new top-left corner of every node; each kind moves one coordinate.
// Aligning takes the outermost edge or the mean of the centres;
// distributing keeps the first node by left (top) edge, lays equal gaps
// between the boxes up to the right (bottom) edge of the last, and packs
// them edge to edge when they do not fit. Nodes with equal edges go by name.
std::unordered_map<std::string, glm::vec2> compute_aligned_positions(const AlignableNodes& nodes, AlignKind kind);
// The computed corners stored as the user's positions, one history entry;
// nothing when no node qualifies or nothing would change.
void align_selected_nodes(AppState& app, ui2::UIContext& ui, AlignKind kind);

}  // namespace app
