/*
 * Turns stored positions and sizes, which are keyed by name, into layout overrides keyed by id,
 * and lays them over an existing layout. Names of plain nodes are resolved through the node index,
 * while framed subgraphs are matched from the graph's side. overlay_stored_geometry hands the
 * result to the rerouting step together with the current and the base layout, and measures the
 * node labels last.
 */
#include "app/rebuild/stored_geometry.hpp"

#include "diagram/layout/layout_config.hpp"
#include "layout/pipeline/label_measure.hpp"
#include "layout/routing/apply_overrides_and_reroute.hpp"

namespace app::detail {

namespace {

// subgraph_frame_state: the graph has no subgraph of the name.
constexpr int kNoSubgraph = 1;

}  // namespace

// Fills out with a record for a framed, named subgraph that has a stored position, a stored size
// or both. The flags are independent, so a reader must test each one before using its value.
// Whatever out held before is dropped.
void collect_framed_subgraph_overrides(const diagram::interaction::GenericOverrides& stored,
                                       const diagram::DiagramGraph& graph, FramedSubgraphOverrides& out) {
    out.clear();
    for (const diagram::DiagramSubgraph& subgraph : graph.subgraphs) {
        if (!subgraph.is_framed() || subgraph.name.empty()) continue;
        const bool position = stored.has_position(subgraph.name);
        const bool size = stored.has_size(subgraph.name);
        if (!position && !size) continue;
        FramedSubgraphOverride& record = out[subgraph.id];
        if (position) {
            record.position = stored.position(subgraph.name);
            record.has_position = true;
        }
        if (size) {
            record.size = stored.size(subgraph.name);
            record.has_size = true;
        }
    }
}

diagram::layout::LayoutOverrides to_layout_overrides(const diagram::interaction::GenericOverrides& stored,
                                                     const std::unordered_map<std::string, std::uint32_t>& node_ids,
                                                     const diagram::DiagramGraph& graph) {
    diagram::layout::LayoutOverrides out;
    for (const auto& [name, position] : stored.positions()) {
        // A name that belongs to a subgraph is left to the frame pass below, even if a node has
        // the same name, so one entry cannot move both. A name found in neither place is passed
        // over.
        if (graph.subgraph_frame_state(name) != kNoSubgraph) continue;
        if (const auto id = node_ids.find(name); id != node_ids.end()) out.set_position(id->second, position);
    }
    for (const auto& [name, size] : stored.sizes()) {
        if (graph.subgraph_frame_state(name) != kNoSubgraph) continue;
        if (const auto id = node_ids.find(name); id != node_ids.end()) out.set_size(id->second, size);
    }
    FramedSubgraphOverrides frames;
    collect_framed_subgraph_overrides(stored, graph, frames);
    for (const auto& [id, frame] : frames) {
        if (frame.has_position) out.set_group_position(id, frame.position);
        if (frame.has_size) out.set_group_size(id, frame.size);
    }
    return out;
}

diagram::layout::StepStatus overlay_stored_geometry(FlowchartState& state,
                                                    const diagram::interaction::GenericOverrides& stored,
                                                    const diagram::layout::DragRoutingContext& routing) {
    const diagram::layout::LayoutOverrides overrides = to_layout_overrides(stored, state.node_index, state.graph);
    static const diagram::layout::LayoutConfig kDefaults;
    const diagram::layout::LayoutConfig& config = routing.config != nullptr ? *routing.config : kDefaults;
    // This object has to live until the end of the function, since resolve_pipeline may hand back
    // a reference to it.
    diagram::layout::RoutingPipeline own;
    const diagram::layout::RoutingPipeline& pipeline = routing.resolve_pipeline(own);
    // The status is returned only after the labels are measured, so measuring also runs when
    // rerouting reports a failure.
    const diagram::layout::StepStatus status = diagram::layout::apply_overrides_and_reroute(
        state.layout, state.base_layout, overrides, state.graph, config, pipeline);
    // Labels wrap at the boxes' new widths.
    diagram::layout::measure_node_label_lines(state.graph, config, state.layout);
    return status;
}

}  // namespace app::detail
