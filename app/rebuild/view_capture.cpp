/*
 * Copies the geometry of a built diagram state into the layout kept with a view, and gathers edge
 * routes under relationship keys. capture_view_layout first turns locked computed places into
 * stored ones, then clears the seeded layout, then captures routes, nodes and frames from the
 * flowchart graphs it finds in the state. New entries are marked Computed. Node entries already
 * present are kept and at most completed, and so are edges marked Stored or NotPersisted.
 */
#include "app/rebuild/view_capture.hpp"

#include <algorithm>
#include <type_traits>
#include <utility>
#include <variant>

#include "model/fields/layout_rules.hpp"

namespace app {

namespace {

using model::GeometryOrigin;

// Adds the edge's route under its key unless the key is taken already.
void add_route(RoutedEdgeCaptures& out, const diagram::layout::LayoutResult& layout, std::uint32_t edge_id,
               const std::string& key, GeometryOrigin origin) {
    const auto route = layout.edge_routes.find(edge_id);
    // An edge without a route, or with an empty one, does not take the key, so a later edge with
    // the same key can still supply its route.
    if (route == layout.edge_routes.end() || route->second.empty() || out.count(key) != 0) return;
    out.emplace(key, RoutedEdgeCapture{route->second, false, origin});
}

// A box of 0 by 5 has a size; 0 by 0 has none.
void take_size(model::NodeLayout& entry, float width, float height) noexcept {
    entry.w = width;
    entry.h = height;
    entry.has_size = width > 0.0f || height > 0.0f;
}

void capture_routes(model::View& view, const FlowchartState& state) {
    RoutedEdgeCaptures routes;
    collect_routes_by_edge_id(routes, state.layout, state.edge_index, GeometryOrigin::Computed);
    for (auto& [key, captured] : routes) {
        // The lookup adds an entry if the key is new. An entry marked Stored or NotPersisted keeps
        // its waypoints and lock; one with another origin is overwritten and unlocked.
        model::EdgeLayout& route = view.layout.edges[key];
        if (route.origin == GeometryOrigin::NotPersisted || route.origin == GeometryOrigin::Stored) continue;
        route.waypoints.clear();
        route.waypoints.reserve(captured.waypoints.size());
        for (const glm::vec2 point : captured.waypoints) route.waypoints.push_back({point.x, point.y});
        route.locked = false;
        route.origin = GeometryOrigin::Computed;
    }
}

// A lock pins its node where it is drawn, as locking does: a lock on a
// captured place makes the place the user's, so that the next capture
// keeps it, and unlocking discards it again.
void keep_locked_places(model::View& view) {
    for (auto& [element, entry] : view.layout.nodes) {
        if (!entry.locked || entry.origin != GeometryOrigin::Computed) continue;
        entry.origin = GeometryOrigin::Stored;
        entry.lock_seeded = true;
    }
}

// An entry another owner wrote keeps its origin: marked computed, it would
// go with the next capture, and its lock, z-order or place with it. A lock
// without a place is pinned at the box; a stored place without a size gets
// the box's size; any other entry is left as it is.
void complete_entry(model::NodeLayout& entry, const diagram::layout::NodeBox& box) {
    if (entry.locked && !entry.has_position) {
        entry.has_position = true;
        entry.x = box.x;
        entry.y = box.y;
        entry.lock_seeded = true;
        if (model::is_provisional_origin(entry.origin)) entry.origin = GeometryOrigin::Stored;
    }
    // The lock branch above may just have supplied the place and changed the origin, so a newly
    // pinned entry passes this test and gets its size too. An entry whose origin is still
    // provisional does not.
    if (!entry.has_position || model::is_provisional_origin(entry.origin)) return;
    take_size(entry, box.width, box.height);
}

void capture_nodes(model::View& view, const FlowchartState& state) {
    // By name, so that two names of one element always resolve the same way.
    std::vector<std::pair<std::string_view, std::uint32_t>> names(state.node_index.begin(), state.node_index.end());
    // The string views point into the keys of node_index, so this list must not outlive the state.
    // If "a" and "b" stand for one element and both have boxes, the box of "a" makes the entry,
    // and "b" can at most fill in a missing size.
    std::sort(names.begin(), names.end());
    for (const auto& [name, id] : names) {
        const auto box = state.layout.nodes.find(id);
        if (box == state.layout.nodes.end()) continue;
        const auto element = state.node_elements.find(name);
        if (element == state.node_elements.end()) continue;
        const auto [stored, fresh] = view.layout.nodes.try_emplace(element->second);
        model::NodeLayout& entry = stored->second;
        // An entry that has a size is left alone: a stored 120 by 40 stays, even when the box is
        // now 150 by 40.
        if (!fresh) {
            if (!entry.has_size) complete_entry(entry, box->second);
            continue;
        }
        entry.has_position = true;
        entry.x = box->second.x;
        entry.y = box->second.y;
        take_size(entry, box->second.width, box->second.height);
        entry.origin = GeometryOrigin::Computed;
    }
}

// Adds computed entries for named subgraphs that have both a box and an element. This must run
// after capture_nodes, because an entry that is already there wins, whether it was stored earlier
// or has just been written for a node.
void capture_frames(model::View& view, const FlowchartState& state) {
    for (const diagram::DiagramSubgraph& subgraph : state.graph.subgraphs) {
        if (subgraph.name.empty()) continue;
        const auto frame = state.layout.subgraph_boxes.find(subgraph.id);
        if (frame == state.layout.subgraph_boxes.end()) continue;
        const auto element = state.node_elements.find(subgraph.name);
        if (element == state.node_elements.end() || view.layout.nodes.count(element->second) != 0) continue;
        model::NodeLayout entry;
        entry.has_position = true;
        entry.x = frame->second.x;
        entry.y = frame->second.y;
        take_size(entry, frame->second.width, frame->second.height);
        entry.origin = GeometryOrigin::Computed;
        view.layout.nodes.emplace(element->second, entry);
    }
}

}  // namespace

// Goes through the edges by rising id rather than in map order, because the first usable route
// under a key is the one kept. If edges 7 and 3 share a key, the route of 3 is taken; if 3 has no
// route, that of 7 is. Earlier contents of out are lost.
RoutedEdgeCaptures& collect_routes_by_edge_id(RoutedEdgeCaptures& out, const diagram::layout::LayoutResult& layout,
                                              const EdgeRelationIndex& edges, GeometryOrigin origin) {
    out.clear();
    out.reserve(std::max<std::size_t>(edges.relationship_by_edge.size(), 1));
    std::vector<std::pair<std::uint32_t, const std::string*>> order;
    order.reserve(edges.relationship_by_edge.size());
    // The list holds pointers to the key strings instead of copies, which works because the index
    // is not changed while the list is in use.
    for (const auto& [edge_id, key] : edges.relationship_by_edge) order.emplace_back(edge_id, &key);
    std::sort(order.begin(), order.end(), [](const auto& a, const auto& b) { return a.first < b.first; });
    for (const auto& [edge_id, key] : order) add_route(out, layout, edge_id, *key, origin);
    return out;
}

// Looks up just the given keys through the reverse index, which names one edge per key. Unlike
// collect_routes_by_edge_id, it does not turn to another edge when that one has no route. No sort
// is needed, as a set holds each key once.
RoutedEdgeCaptures& collect_routes_by_edge_key(RoutedEdgeCaptures& out, const diagram::layout::LayoutResult& layout,
                                               const EdgeRelationIndex& edges, GeometryOrigin origin,
                                               const std::unordered_set<std::string>& keys) {
    out.clear();
    out.reserve(std::max<std::size_t>(keys.size(), 1));
    for (const std::string& key : keys) {
        const auto edge = edges.edge_by_relationship.find(key);
        if (edge == edges.edge_by_relationship.end()) continue;
        add_route(out, layout, edge->second, key, origin);
    }
    return out;
}

// This can run several times on one view, once per graph of a mixed state. The first graph to
// place an element then decides its place, while a later computed route under the same key
// replaces an earlier one.
void capture_state_layout_into_view(model::View& view, const FlowchartState& state) {
    capture_routes(view, state);
    capture_nodes(view, state);
    capture_frames(view, state);
}

void capture_view_layout(model::CanonicalDocument& document, const std::string& view_id, const DiagramState& state) {
    model::View* view = document.find_mutable_view(view_id);
    if (view == nullptr) return;
    // This must come before the clearing below, which would otherwise meet locked places that are
    // still marked as computed.
    keep_locked_places(*view);
    document.clear_seeded_layout(model::kSeededLayoutReset, view_id);
    std::visit(
        [view](const auto& alternative) {
            using State = std::remove_cvref_t<decltype(alternative)>;
            if constexpr (std::is_same_v<State, MixedState>) {
                for (const MixedPart& part : alternative.parts) {
                    // A part that lost its value to an exception is reported with the same
                    // exception that std::visit throws for the outer state. Parts before it have
                    // already been written to the view by then.
                    if (part.state.valueless_by_exception()) throw std::bad_variant_access();
                    if (const FlowchartState* graph = graph_state_part(part.state)) {
                        capture_state_layout_into_view(*view, *graph);
                    }
                }
            } else if constexpr (requires { alternative.flowchart; }) {
                // This branch is chosen at compile time for a state type with a flowchart member.
                // For a type without one, such as std::monostate, nothing is captured, though the
                // seeded layout has been cleared by then.
                capture_state_layout_into_view(*view, alternative.flowchart);
            }
        },
        state);
}

}  // namespace app
