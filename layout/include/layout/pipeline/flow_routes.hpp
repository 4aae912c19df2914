#pragma once

#include <cstdint>

#include "layout/pipeline/pipeline_step.hpp"

namespace diagram {
struct DiagramEdge;
struct DiagramNode;
}  // namespace diagram

namespace diagram::layout {

// Whether the edge runs against the flow: its source centre lies after the
// target centre in the flow direction. False for an unknown direction.
bool is_back_edge(const NodeBox& source, const NodeBox& target, Direction direction) noexcept;

// From the source's outline toward the target centre to the target's outline
// toward the source centre.
RoutePoints straight_outline_route(const DiagramNode& source, const NodeBox& source_box, const DiagramNode& target,
                                   const NodeBox& target_box);

// The detour around the side for an edge against the flow, without testing
// whether it is one.
RoutePoints back_edge_route(const DiagramNode& source, const NodeBox& source_box, const DiagramNode& target,
                            const NodeBox& target_box, Direction direction);
// The straight outline route, or the detour for a back edge.
RoutePoints flow_route(const DiagramNode& source, const NodeBox& source_box, const DiagramNode& target,
                       const NodeBox& target_box, Direction direction);

// Moves the inner points with the ends (blending the two moves along the
// route) and keeps them between the new centres across the flow. Ends that
// moved less than 0.5 change nothing; the end points never move.
void stretch_route(RoutePoints& route, const NodeBox& source, const NodeBox& target, const NodeBox& old_source,
                   const NodeBox& old_target, Direction direction);

// Whether no point goes back along the flow axis. With the old boxes the
// trend follows where the old target lay from the old source; without them,
// the flow direction.
bool route_keeps_flow_order(const RoutePoints& route, Direction direction, bool old_boxes_known,
                            const NodeBox& old_source, const NodeBox& old_target);

// A plausible route for one edge of a moved node, without a router.
void reroute_edge_legacy(const DiagramEdge& edge, const LayoutResult& previous, LayoutResult& layout,
                         const DiagramGraph& graph, float spacing);
// reroute_edge_legacy for every routed edge touching the nodes.
void reroute_edges_of_moved_nodes(const DiagramGraph& graph, float spacing, const LayoutResult& previous,
                                  LayoutResult& layout, const NodeIdSet& nodes);

class LegacyRerouteStep final : public IPipelineStep {
public:
    explicit LegacyRerouteStep(float spacing) : spacing_(spacing) {}
    StepStatus run(RoutingInput& input) override;

private:
    float spacing_;
};

}  // namespace diagram::layout
