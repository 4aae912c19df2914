#pragma once

// The start of a node drag on the canvas (which ids move, from where, and
// which one anchors the drag) and its commit when the button is released.

#include <optional>
#include <string>
#include <unordered_map>
#include <unordered_set>
#include <vector>

#include <glm/vec2.hpp>

#include "app/app_state.hpp"
#include "app/views/view_behavior.hpp"

namespace diagram {
struct DiagramSubgraph;
}
namespace ui2 {
class UIContext;
}

namespace app {

using DragOrigins = std::unordered_map<std::string, glm::vec2>;
using NodeRects = std::unordered_map<std::string, NodeBox>;

// Selects the pressed node unless it drags a multi-selection, fills the
// origins of everything that moves and returns the anchor id.
std::string begin_node_drag(AppState& app, const IDiagramViewBehavior& behavior, const std::string& pressed,
                            const NodeRects& rects, DragOrigins& origins);
void collect_selection_origins(AppState& app, const IDiagramViewBehavior& behavior, const NodeRects& rects,
                               DragOrigins& origins);
// A framed container and its framed descendants start from their stored
// positions, replacing the corners recorded from their boxes.
void collect_container_origins(AppState& app, const IDiagramViewBehavior& behavior, const std::string& container,
                               DragOrigins& origins);
// The subgraph boxes and the selection at the start, into the drag record.
void capture_drag_start_snapshot(AppState& app);
// Appends the ids the node stands for that the list does not hold yet.
void append_node_ids(const IDiagramViewBehavior* behavior, const std::string& node_id, std::vector<std::string>& ids);
// The model element behind a subgraph or node target; empty for the others.
std::string drop_target_model_id(const AppState& app, DropTargetKind kind, std::uint32_t subgraph_id,
                                 std::uint32_t node_id);

// A non-lane subgraph with members or child subgraphs of the active graph.
bool is_drag_container(const AppState& app, const std::string& id);
std::optional<glm::vec2> position_override_of(const std::string& id, const FlowchartState& state);
bool is_lane_drop_target(const diagram::DiagramSubgraph& subgraph) noexcept;
bool is_plain_drop_target(const diagram::DiagramSubgraph& subgraph) noexcept;

// Snaps the dropped nodes and commits their move with the re-routed edges
// as one undo step; a Ctrl-drop commits as a plain move. Ends the drag and
// clears its guides.
void commit_node_drag(AppState& app, ui2::UIContext* ui, bool ctrl);

}  // namespace app
