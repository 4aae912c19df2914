#pragma once

// The stored layouts a drag, resize or alignment commits, before and after
// the gesture, for one undoable move of the active view's nodes.

#include <string>
#include <unordered_map>
#include <vector>

#include <glm/vec2.hpp>

#include "app/app_state.hpp"
#include "model/command/view_geometry_commands.hpp"

namespace app {

// The diagram's position overrides by canvas node id.
using PositionSnapshot = std::unordered_map<std::string, glm::vec2>;

// Taken before the gesture is applied to the overrides.
PositionSnapshot snapshot_position_overrides(const AppState& app);
model::command::NodeEntries capture_layout_before(const AppState& app, const std::vector<std::string>& node_ids);

// After the gesture: the nodes it moved besides the committed ones (members
// moving with their group), in graph order; their before layouts join before.
std::vector<std::string> collect_side_moved_nodes(const AppState& app, const PositionSnapshot& snapshot,
                                                  model::command::NodeEntries& before);
// Brought to the front, the moved nodes keep their order among themselves
// and the lowest lands just above everything the view stores.
model::command::NodeEntries capture_layout_after(const AppState& app, const std::vector<std::string>& node_ids,
                                                 bool bring_to_front);
// A lock seeded by a layout run goes when the gesture moved or resized the node.
void clear_stale_lock_seeds(const model::command::NodeEntries& before, model::command::NodeEntries& after);

// In the live laid-out boxes only, which the next rebuild replaces.
void raise_nodes_to_front(AppState& app, const std::vector<std::string>& node_ids);

}  // namespace app
