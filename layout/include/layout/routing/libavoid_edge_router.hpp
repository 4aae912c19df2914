#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <unordered_set>
#include <utility>
#include <vector>

#include <avoid/libavoid.h>

#include "diagram/graph.hpp"
#include "layout/routing/avoid_shapes.hpp"
#include "layout/routing/edge_router.hpp"
#include "layout/routing/loop_stubs.hpp"

// The edge router over ext/avoid: laid-out nodes become obstacles with pins,
// routable edges connectors, and the solved router stays alive so that drags
// re-solve incrementally.
namespace diagram::layout {

// A port pin already made on a shape, and the class it was given.
struct AvoidPortPin {
    PortAxis axis = PortAxis::top_bottom;
    float offset = 0.0f;
    unsigned int pin_class = 0;
};

// One obstacle with its pins; the router owns the shape and the pins.
struct AvoidShapeEntry {
    NodeShapeRef ref;
    unsigned int next_pin_class = kStandardPinClass + 1;
    std::vector<AvoidPortPin> port_pins;
};

AvoidShapeEntry make_node_shape(Avoid::Router& router, const ui2::Rect& box);
// Without a port any side pin; a port seen before on the shape reuses its
// class, a new one gets a fresh class with a pin on each of its two sides.
Avoid::ConnEnd connection_end_for(AvoidShapeEntry& entry, const std::optional<EdgePortPin>& port);
// Free ends at the two stub ends of a self-loop, each leaving away from its
// attachment point.
std::pair<Avoid::ConnEnd, Avoid::ConnEnd> loop_stub_ends(const LoopStubs& stubs);

// Order-independent fingerprint of which nodes each subgraph lists; a pair
// listed twice counts twice, so repeats never cancel out.
std::uint64_t subgraph_membership_hash(const DiagramGraph& graph);

class LibavoidEdgeRouter final : public IEdgeRouter {
public:
    explicit LibavoidEdgeRouter(const RouterSelection& selection);
    ~LibavoidEdgeRouter() override;
    LibavoidEdgeRouter(const LibavoidEdgeRouter&) = delete;
    LibavoidEdgeRouter& operator=(const LibavoidEdgeRouter&) = delete;

    void route_all(const DiagramGraph& graph, const LayoutResult& result, const LayoutConfig& config) override;
    bool reroute_edges(const DiagramGraph& graph, LayoutResult& result,
                       const std::unordered_set<std::uint32_t>& moved_nodes, bool all_edges,
                       bool incremental) override;
    bool has_session() const override;
    bool write_routes(const DiagramGraph& graph, LayoutResult& result) override;

    struct Session;

private:
    std::unique_ptr<Session> session_;
};

}  // namespace diagram::layout
