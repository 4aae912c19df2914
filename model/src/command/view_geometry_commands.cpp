/*
 * Applies and undoes edits to a view's stored layout: node entries, edge entries, whole-layout
 * resets and lock flags. Each command keeps the view's id rather than a pointer, looks the view up
 * again on every apply and revert, and does nothing if it is gone. The old state comes from the
 * caller or is copied in the constructor, except in ToggleLockCommand, which records it during
 * apply and so needs apply to run before revert. Move and reroute commands can absorb a following
 * command of their own kind, and can_merge has to be asked before merge.
 */
#include "model/command/view_geometry_commands.hpp"

#include <algorithm>

#include "model/canonical_document.hpp"

namespace model::command {

MoveNodesCommand::MoveNodesCommand(std::string view_id, NodeEntries before, NodeEntries after)
    : view_id_(std::move(view_id)), before_(std::move(before)), after_(std::move(after)) {}

void MoveNodesCommand::apply(CanonicalDocument& document) {
    View* view = document.find_mutable_view(view_id_);
    if (view == nullptr) return;
    // Entries are written whole and by id, so nodes outside after_ keep their layout, and applying
    // twice gives the same result.
    for (const auto& [id, entry] : after_) view->layout.nodes[id] = entry;
}

void MoveNodesCommand::revert(CanonicalDocument& document) {
    View* view = document.find_mutable_view(view_id_);
    if (view == nullptr) return;
    // Nodes in after_ but not in before_ had no recorded entry before the move. They are erased
    // rather than reset, so that undo leaves no entry behind. With before {a} and after {a, b}, b
    // is erased and a gets its old entry back.
    for (const auto& entry : after_) {
        if (before_.count(entry.first) == 0) view->layout.nodes.erase(entry.first);
    }
    for (const auto& [id, entry] : before_) view->layout.nodes[id] = entry;
}

std::string MoveNodesCommand::label() const { return "Move " + std::to_string(after_.size()) + " node(s)"; }

// Merging needs the same view and the same set of nodes. Equal sizes plus every id of before_
// being found in the other command establish the match. The last size checks turn down moves that
// gave a node its first entry: before {a} with after {a, b} does not merge.
bool MoveNodesCommand::can_merge(const ICanonicalCommand& next) const {
    const auto* move = dynamic_cast<const MoveNodesCommand*>(&next);
    if (move == nullptr || move->view_id_ != view_id_ || move->before_.size() != before_.size()) return false;
    const bool same_nodes = std::all_of(before_.begin(), before_.end(),
                                        [&](const auto& entry) { return move->before_.count(entry.first) != 0; });
    return same_nodes && after_.size() == before_.size() && move->after_.size() == move->before_.size();
}

// before_ stays as it was, so one revert of the merged command goes back to the state ahead of the
// first move. The absorbed command loses its after_ and must not be applied again.
void MoveNodesCommand::merge(ICanonicalCommand& next) { after_ = std::move(merged_as<MoveNodesCommand>(next).after_); }

IdSet MoveNodesCommand::affected_ids() const {
    IdSet ids;
    for (const auto& entry : before_) ids.insert(entry.first);
    return ids;
}

SetEdgeWaypointsCommand::SetEdgeWaypointsCommand(std::string view_id, EdgeEntries before, EdgeEntries after,
                                                 std::unordered_set<std::string> absent_before,
                                                 const CanonicalDocument& document)
    : view_id_(std::move(view_id)),
      before_(std::move(before)),
      after_(std::move(after)),
      absent_before_(std::move(absent_before)) {
    // Endpoints are looked up now and stored, so they stay known even if a relationship is later
    // removed. Edges the document does not hold add nothing, and an endpoint shared by several
    // edges is kept once.
    const auto add_endpoints = [&](const EdgeEntries& edges) {
        for (const auto& entry : edges) {
            if (const Relationship* relationship = document.find_relationship(entry.first)) {
                endpoint_ids_.insert(relationship->source);
                endpoint_ids_.insert(relationship->target);
            }
        }
    };
    add_endpoints(after_);
    add_endpoints(before_);
}

void SetEdgeWaypointsCommand::apply(CanonicalDocument& document) {
    View* view = document.find_mutable_view(view_id_);
    if (view == nullptr) return;
    for (const auto& [id, entry] : after_) view->layout.edges[id] = entry;
}

void SetEdgeWaypointsCommand::revert(CanonicalDocument& document) {
    View* view = document.find_mutable_view(view_id_);
    if (view == nullptr) return;
    for (const auto& [id, entry] : before_) view->layout.edges[id] = entry;
    // These edges had no entry before the reroute, so undo removes the ones apply created instead
    // of leaving empty routes.
    for (const std::string& id : absent_before_) view->layout.edges.erase(id);
}

std::string SetEdgeWaypointsCommand::label() const {
    return "Reroute " + std::to_string(after_.size()) + " edge(s)";
}

bool SetEdgeWaypointsCommand::can_merge(const ICanonicalCommand& next) const {
    const auto* edges = dynamic_cast<const SetEdgeWaypointsCommand*>(&next);
    if (edges == nullptr || edges->view_id_ != view_id_ || edges->after_.size() != after_.size()) return false;
    // Equal sizes and every id present mean both commands set the same edges. The first command's
    // before_ and absent_before_ therefore still describe all that the merged command has to undo.
    return std::all_of(after_.begin(), after_.end(),
                       [&](const auto& entry) { return edges->after_.count(entry.first) != 0; });
}

void SetEdgeWaypointsCommand::merge(ICanonicalCommand& next) {
    auto& edges = merged_as<SetEdgeWaypointsCommand>(next);
    // Moving after_ onto itself would leave its contents unspecified, so merging a command with
    // itself changes nothing.
    if (&edges == this) return;
    after_ = std::move(edges.after_);
}

ResetViewLayoutCommand::ResetViewLayoutCommand(std::string view_id, const CanonicalDocument& document,
                                               std::int32_t clear_all)
    : view_id_(std::move(view_id)), clear_all_(clear_all) {
    // The snapshot is taken here and not in apply, so the command must be built while the layout
    // still holds what undo should bring back.
    if (const View* view = document.find_view(view_id_)) {
        saved_version_ = view->layout.version;
        saved_nodes_ = view->layout.nodes;
        saved_edges_ = view->layout.edges;
    }
}

void ResetViewLayoutCommand::apply(CanonicalDocument& document) {
    View* view = document.find_mutable_view(view_id_);
    if (view == nullptr) return;
    std::unordered_map<std::string, NodeLayout> kept;
    // Zero keeps locked nodes and any other value drops them too. The kept entries come from the
    // snapshot, not the live layout, so a redo gives the same result as the first apply. With a
    // locked and b unlocked, 0 leaves only a, while 1 leaves none.
    if (clear_all_ == 0) {
        for (const auto& entry : saved_nodes_) {
            if (entry.second.locked) kept.insert(entry);
        }
    }
    view->layout.version = 1;
    view->layout.nodes = std::move(kept);
    view->layout.edges.clear();
}

void ResetViewLayoutCommand::revert(CanonicalDocument& document) {
    View* view = document.find_mutable_view(view_id_);
    if (view == nullptr) return;
    view->layout.version = saved_version_;
    view->layout.nodes = saved_nodes_;
    view->layout.edges = saved_edges_;
}

IdSet ResetViewLayoutCommand::affected_ids() const {
    IdSet ids;
    for (const auto& entry : saved_nodes_) ids.insert(entry.first);
    return ids;
}

ToggleLockCommand::ToggleLockCommand(std::string view_id, std::string node_id, bool lock)
    : view_id_(std::move(view_id)), node_id_(std::move(node_id)), lock_(lock) {}

void ToggleLockCommand::apply(CanonicalDocument& document) {
    View* view = document.find_mutable_view(view_id_);
    if (view == nullptr) return;
    auto& nodes = view->layout.nodes;
    const auto found = nodes.find(node_id_);
    // This has to be recorded before the indexing below, which creates a missing entry and would
    // make every node look as if it had one.
    had_entry_ = found != nodes.end();
    saved_entry_ = had_entry_ ? found->second : NodeLayout{};
    NodeLayout& entry = nodes[node_id_];
    entry.locked = lock_;
    // Locking ends here, as does unlocking an entry that is not lock_seeded; only the flag has
    // changed. A seeded entry is stripped down further when it is unlocked.
    if (lock_ || !entry.lock_seeded) return;
    if (entry.z_order == 0) {
        nodes.erase(node_id_);
        return;
    }
    // The values are copied out first because the assignment below overwrites the object that
    // entry refers to. An entry with z_order 4 ends up with defaults plus z_order 4, its origin
    // and the cleared lock flag; with z_order 0 it was erased above.
    const std::int32_t z_order = entry.z_order;
    const bool locked = entry.locked;
    const GeometryOrigin origin = entry.origin;
    entry = NodeLayout{};
    entry.z_order = z_order;
    entry.locked = locked;
    entry.origin = origin;
}

void ToggleLockCommand::revert(CanonicalDocument& document) {
    View* view = document.find_mutable_view(view_id_);
    if (view == nullptr) return;
    if (!had_entry_) {
        view->layout.nodes.erase(node_id_);
        return;
    }
    view->layout.nodes[node_id_] = saved_entry_;
}

std::int32_t top_node_z_order(const View& view) {
    // Starting from 0 makes that the lowest possible result, for an empty view or for negative
    // values alike. Computed entries are skipped: with z_order 2 and 5 on other nodes and 9 on a
    // computed one, the result is 5.
    std::int32_t top = 0;
    for (const auto& entry : view.layout.nodes) {
        if (entry.second.origin != GeometryOrigin::Computed) top = std::max(top, entry.second.z_order);
    }
    return top;
}

}  // namespace model::command
