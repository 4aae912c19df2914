#pragma once

// A canvas edit of the layout (a drag, a resize) turned into one undoable
// change of the stored view layout, with the edge routes it produced.

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <unordered_map>
#include <unordered_set>
#include <vector>

#include "app/app_state.hpp"
#include "app/edits/canonical_change.hpp"
#include "model/command/canonical_command.hpp"
#include "model/command/view_geometry_commands.hpp"

namespace ui2 {
class UIContext;
}

namespace app {

using CommitCommands = std::vector<std::unique_ptr<model::command::ICanonicalCommand>>;

// Stored waypoints of the relationships a commit touched, their routes now,
// and the routed ones the view stores nothing for.
struct DragEdgeCapture {
    model::command::EdgeEntries before;
    model::command::EdgeEntries after;
    std::unordered_set<std::string> unstored;
};

// Runs the edit on the overrides and records what it changed. An empty edit
// throws std::bad_function_call. Commands of the same gesture ride along in
// one step; then no waypoints are recorded.
void finalize_layout_commit(AppState& app, ui2::UIContext* ui, const std::vector<std::string>& node_ids,
                            const std::function<void()>& edit, bool bring_to_front, CommitCommands commands);

// Only reads. With moved_only, the edges at the moved elements' nodes, or
// every routed edge when none has one. Stored waypoints the user fixed are
// left out. An allocation failure is logged and yields nothing.
DragEdgeCapture capture_drag_routed_edge_entries(AppState& app, const std::string& view_id,
                                                 const std::unordered_set<std::string>& element_ids, bool moved_only);

// The commands as one composite change; they are consumed.
EditResult apply_commit_commands(AppState& app, ui2::UIContext* ui, CommitCommands& commands, ReadBackRule rule);

// Joins the waypoints to the current undo step, or, without one to join,
// records them as a step of their own.
EditResult record_edge_waypoints(AppState& app, ui2::UIContext* ui,
                                 std::unique_ptr<model::command::ICanonicalCommand> waypoints);

}  // namespace app
