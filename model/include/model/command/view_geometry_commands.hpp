/*
 * Makes edits to node entries, edge waypoints and locks undoable without counting them as model
 * edits. Each command names its view by id and is handed the document again at every apply and
 * revert, keeping no reference to it in between. The state that undo needs is gathered at
 * different moments: moves and waypoints get both sides from the caller, the reset is given the
 * document at construction, and the lock toggle saves during apply.
 */
#pragma once

// Commands that change only the stored layout of one view.

#include <cstdint>
#include <map>
#include <string>
#include <unordered_map>
#include <unordered_set>

#include "model/command/canonical_command.hpp"
#include "model/view_layout.hpp"

namespace model {
struct View;
}

namespace model::command {

using NodeEntries = std::map<std::string, NodeLayout>;
using EdgeEntries = std::unordered_map<std::string, EdgeLayout>;

// Stores whole node entries; before holds only the nodes that had one.
class MoveNodesCommand final : public ICanonicalCommand {
public:
    MoveNodesCommand(std::string view_id, NodeEntries before, NodeEntries after);

    void apply(CanonicalDocument& document) override;
    void revert(CanonicalDocument& document) override;
    std::unique_ptr<ICanonicalCommand> clone() const override { return std::make_unique<MoveNodesCommand>(*this); }
    std::string label() const override;
    std::string_view type_name() const override { return "move_nodes"; }
    LayoutImpact layout_impact() const override { return LayoutImpact::Geometry; }
    bool edits_model() const override { return false; }
    // Only moves of the same nodes, every one of them stored before, fold.
    bool can_merge(const ICanonicalCommand& next) const override;
    // Takes the next command by non-const reference, so its entries may be moved out; call
    // can_merge first and do not use that command afterwards.
    void merge(ICanonicalCommand& next) override;
    IdSet affected_ids() const override;

private:
    std::string view_id_;
    // A node in after_ but missing here had no stored entry: with after_ holding a and b and
    // before_ holding only a, b was new to the layout. Such a move does not fold with a later one.
    NodeEntries before_;
    NodeEntries after_;
};

// Stores the waypoint entries of a set of edges. Edges that had no entry are named in a set of
// their own, where MoveNodesCommand shows this only by a gap in its before map.
class SetEdgeWaypointsCommand final : public ICanonicalCommand {
public:
    // Remembers the endpoints of the edges the document knows.
    SetEdgeWaypointsCommand(std::string view_id, EdgeEntries before, EdgeEntries after,
                            std::unordered_set<std::string> absent_before, const CanonicalDocument& document);

    void apply(CanonicalDocument& document) override;
    void revert(CanonicalDocument& document) override;
    std::unique_ptr<ICanonicalCommand> clone() const override {
        return std::make_unique<SetEdgeWaypointsCommand>(*this);
    }
    std::string label() const override;
    std::string_view type_name() const override { return "set_edge_waypoints"; }
    LayoutImpact layout_impact() const override { return LayoutImpact::Geometry; }
    bool edits_model() const override { return false; }
    bool can_merge(const ICanonicalCommand& next) const override;
    void merge(ICanonicalCommand& next) override;
    IdSet affected_ids() const override { return endpoint_ids_; }

private:
    std::string view_id_;
    EdgeEntries before_;
    EdgeEntries after_;
    std::unordered_set<std::string> absent_before_;
    // Filled at construction because affected_ids() gets no document to look edges up in. An edge
    // the document does not know adds no endpoints, so this set can be smaller than the edges
    // changed.
    IdSet endpoint_ids_;
};

// Empties a view's stored layout; with clear_all 0 the locked nodes stay.
class ResetViewLayoutCommand final : public ICanonicalCommand {
public:
    // Build it against the state it will be applied to, since the document is passed here for the
    // saved copies and a layout changed in between would not be in them.
    ResetViewLayoutCommand(std::string view_id, const CanonicalDocument& document, std::int32_t clear_all);

    void apply(CanonicalDocument& document) override;
    void revert(CanonicalDocument& document) override;
    std::unique_ptr<ICanonicalCommand> clone() const override {
        return std::make_unique<ResetViewLayoutCommand>(*this);
    }
    std::string label() const override { return "Reset layout"; }
    std::string_view type_name() const override { return "reset_view_layout"; }
    LayoutImpact layout_impact() const override { return LayoutImpact::Fields; }
    bool edits_model() const override { return false; }
    bool requires_full_relayout() const override { return false; }
    IdSet affected_ids() const override;

private:
    std::string view_id_;
    std::int32_t clear_all_ = 0;
    std::int32_t saved_version_ = 1;
    std::unordered_map<std::string, NodeLayout> saved_nodes_;
    std::unordered_map<std::string, EdgeLayout> saved_edges_;
};

// Captures the node's entry at each apply.
class ToggleLockCommand final : public ICanonicalCommand {
public:
    ToggleLockCommand(std::string view_id, std::string node_id, bool lock);

    void apply(CanonicalDocument& document) override;
    void revert(CanonicalDocument& document) override;
    std::unique_ptr<ICanonicalCommand> clone() const override { return std::make_unique<ToggleLockCommand>(*this); }
    std::string label() const override { return lock_ ? "Lock node" : "Unlock node"; }
    std::string_view type_name() const override { return "toggle_lock"; }
    LayoutImpact layout_impact() const override { return LayoutImpact::Fields; }
    bool edits_model() const override { return false; }
    IdSet affected_ids() const override { return {node_id_}; }

private:
    std::string view_id_;
    std::string node_id_;
    bool lock_ = false;
    NodeLayout saved_entry_;
    // Tells a node without an entry from one whose entry equals a default NodeLayout, as
    // saved_entry_ always holds some value.
    bool had_entry_ = false;
};

// The highest stacking order among the view's entries that no layout run
// seeded; 0 when none is above 0.
std::int32_t top_node_z_order(const View& view);

}  // namespace model::command
