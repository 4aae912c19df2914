#pragma once

#include <cstdint>
#include <memory>
#include <unordered_set>

#include "diagram/diagram_type.hpp"
#include "layout/engine_kind.hpp"

namespace diagram {
class DiagramGraph;
}

namespace diagram::layout {

struct LayoutConfig;
struct LayoutResult;

// Routes the edges of a laid-out diagram around its nodes and keeps what it
// built as a live session, so that drags re-route only what moved.
//
// route_all comes first; then, while has_session holds, either write_routes
// after a full layout or reroute_edges any number of times during a drag.
class IEdgeRouter {
public:
    virtual ~IEdgeRouter() = default;

    // Builds a new session from the result's node and subgraph boxes and
    // settings and the configuration's loop size, dropping any earlier one.
    // Writes no route.
    virtual void route_all(const DiagramGraph& graph, const LayoutResult& result, const LayoutConfig& config) = 0;

    // Moves the session to the boxes now in the result and writes fresh routes
    // of the edges touching moved_nodes (of every edge with all_edges);
    // incremental lets the router reuse its previous pass. False when it
    // declines (no session, a graph that no longer matches it, a Bar node, a
    // failed solve): the caller then routes by other means.
    virtual bool reroute_edges(const DiagramGraph& graph, LayoutResult& result,
                               const std::unordered_set<std::uint32_t>& moved_nodes, bool all_edges,
                               bool incremental) = 0;

    virtual bool has_session() const = 0;

    // Writes the session's routes into the result; false without a session
    // or when the graph has a Bar node.
    virtual bool write_routes(const DiagramGraph& graph, LayoutResult& result) = 0;
};

// What a layout run asks a router provider for.
struct RouterSelection {
    ::layout::LayoutEngineKind engine_kind = ::layout::LayoutEngineKind::dagre;
    float type_spacing = 0.0f;    // per diagram type; read by the in-house router
    bool nested_routing = false;  // route edges inside a container within it
};

// The selection for a diagram kind: the kind's default arrow length as the
// in-house router's spacing, nested routing for every kind but C4.
RouterSelection router_options_for(DiagramType kind, ::layout::LayoutEngineKind engine_kind) noexcept;

class IEdgeRouterProvider {
public:
    virtual ~IEdgeRouterProvider() = default;
    // A new router for the run, owned by the caller.
    virtual std::unique_ptr<IEdgeRouter> router_for(const RouterSelection& selection) const = 0;
};

}  // namespace diagram::layout
