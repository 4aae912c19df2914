#pragma once

// The user's stored positions and sizes laid over the layout the engine and
// the routers made: frames refitted, the moved nodes' edges routed again,
// the engine never run again.

#include <cstdint>
#include <string>
#include <unordered_map>

#include <glm/vec2.hpp>

#include "app/edits/diagram_state.hpp"
#include "diagram/interaction/generic_overrides.hpp"
#include "diagram/layout/layout_overrides.hpp"
#include "layout/pipeline/pipeline_step.hpp"
#include "layout/pipeline/routing_pipeline.hpp"

namespace app::detail {

struct FramedSubgraphOverride {
    glm::vec2 position{0.0f, 0.0f};
    bool has_position = false;
    glm::vec2 size{0.0f, 0.0f};
    bool has_size = false;
};

using FramedSubgraphOverrides = std::unordered_map<std::uint32_t, FramedSubgraphOverride>;

// The stored geometry of the graph's named framed subgraphs, by subgraph id.
void collect_framed_subgraph_overrides(const diagram::interaction::GenericOverrides& stored,
                                       const diagram::DiagramGraph& graph, FramedSubgraphOverrides& out);

// The name-keyed record by the graph's ids: node positions and sizes under
// names that are no subgraph's, frames of framed subgraphs. Names of
// unframed subgraphs and lanes, and names the graph does not hold, drop out.
diagram::layout::LayoutOverrides to_layout_overrides(const diagram::interaction::GenericOverrides& stored,
                                                     const std::unordered_map<std::string, std::uint32_t>& node_ids,
                                                     const diagram::DiagramGraph& graph);

// The displayed layout becomes the engine layout with the stored geometry
// laid over it, through the context's pipeline (or the one it describes);
// the routing status of the pipeline. Exceptions pass to the caller.
diagram::layout::StepStatus overlay_stored_geometry(FlowchartState& state,
                                                    const diagram::interaction::GenericOverrides& stored,
                                                    const diagram::layout::DragRoutingContext& routing);

}  // namespace app::detail
