#pragma once

// Writes a relayout's geometry back into the canonical view: node boxes,
// frames and edge routes. Entries an owner or a drag wrote stay as they are.

#include <cstdint>
#include <string>
#include <unordered_map>
#include <unordered_set>
#include <vector>

#include <glm/vec2.hpp>

#include "app/edits/diagram_state.hpp"
#include "model/canonical_document.hpp"

namespace app {

struct RoutedEdgeCapture {
    std::vector<glm::vec2> waypoints;
    bool locked = false;
    model::GeometryOrigin origin = model::GeometryOrigin::Unset;
};

// By edge key.
using RoutedEdgeCaptures = std::unordered_map<std::string, RoutedEdgeCapture>;

// Every edge of the table with a routed, non-empty point list, taken in
// ascending edge id (graph order): when two edges share a key the earlier
// stays. The map is emptied first.
RoutedEdgeCaptures& collect_routes_by_edge_id(RoutedEdgeCaptures& out, const diagram::layout::LayoutResult& layout,
                                              const EdgeRelationIndex& edges, model::GeometryOrigin origin);
// The same over the given keys; keys the table does not know are skipped.
RoutedEdgeCaptures& collect_routes_by_edge_key(RoutedEdgeCaptures& out, const diagram::layout::LayoutResult& layout,
                                               const EdgeRelationIndex& edges, model::GeometryOrigin origin,
                                               const std::unordered_set<std::string>& keys);

// Computed entries are written from the displayed layout: routes not owned
// by a drag or the user, nodes and frames without an entry. Other entries
// keep their origin and what they hold: a stored place without a size gets
// the laid-out size, a lock without a place is pinned where the node is
// drawn (marked lock-seeded); a stored position never moves.
void capture_state_layout_into_view(model::View& view, const FlowchartState& state);

// Erases the view's computed entries and captures the state into it (each
// part of a mixed view in turn). A locked computed entry is not erased: the
// lock makes its place the user's. Nothing without such a view, or for a
// state without a graph; a valueless state or part throws
// std::bad_variant_access.
void capture_view_layout(model::CanonicalDocument& document, const std::string& view_id, const DiagramState& state);

}  // namespace app
