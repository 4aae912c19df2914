#pragma once

#include <cstdint>
#include <unordered_set>

#include "layout/pipeline/pipeline_step.hpp"

namespace diagram {
class DiagramGraph;
}

namespace layout {
struct LayoutInput;
struct LayoutOutput;
}  // namespace layout

namespace diagram::layout {

struct LayoutResult;

// How routing between fixed node positions went.
enum class FixedRouteOutcome : std::uint8_t {
    InHouseUpFront = 0,      // routed in-house from the start
    NothingToRoute = 1,
    ByRouter = 2,            // routed by the given router
    InHouseAfterDecline = 3, // the given router declined; routed in-house
    NotRouted = 4,
};

// Gives each routed input edge (two points or more) to the first diagram edge
// not yet served with the same source and target, in graph order, and writes
// the route into the result. Edges that are not laid out take no route; a
// route never goes to an edge of the opposite direction. Returns the ids of
// the edges that got one.
std::unordered_set<std::uint32_t> apply_routes_by_endpoints(LayoutResult& result, const ::layout::LayoutOutput& routed,
                                                            const ::layout::LayoutInput& input,
                                                            const DiagramGraph& graph);

// Applied for any routed outcome, Skipped when there was nothing to route,
// Failed otherwise.
StepStatus fixed_route_step_status(FixedRouteOutcome outcome) noexcept;

}  // namespace diagram::layout
