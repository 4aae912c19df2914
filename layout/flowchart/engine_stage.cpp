/*
 * Runs the layout engine once on a graph and brings its answer back to graph ids. Stored sizes and
 * positions are applied on the way in, by node name, since the engine knows nodes by name. On the
 * way out the id maps lead from names and edge positions back to ids, and reversed routes are
 * turned round. The stage result also carries the effective config, the overrides and the note
 * mode, which later steps read instead of working them out again.
 */
#include "layout/flowchart/engine_stage.hpp"

#include "diagram/graph.hpp"
#include "diagram/layout/layout_overrides.hpp"
#include "diagram/layout/text_metrics.hpp"
#include "layout/flowchart/engine_input.hpp"
#include "layout/pipeline/engine_adoption.hpp"

namespace diagram::layout::flowchart {
namespace {

void apply_stored_sizes(const DiagramGraph& graph, const LayoutOverrides& overrides, ::layout::LayoutInput& input) {
    if (overrides.sizes().empty()) return;
    for (::layout::LayoutNode& node : input.nodes) {
        const DiagramNode* found = graph.find_node_by_name(node.id);
        // Handles nodes with a stored size but no stored position. Those with a position get their
        // size through the override map, so the two paths don't overlap.
        if (found == nullptr || overrides.has_position(found->id) || !overrides.has_size(found->id)) continue;
        node.size = overrides.size(found->id);
    }
}

::layout::NodeOverrideMap node_overrides_of(const DiagramGraph& graph, const LayoutOverrides& overrides) {
    ::layout::NodeOverrideMap out;
    // Walking the positions means that a size stored alone never enters this map.
    for (const auto& [id, position] : overrides.positions()) {
        const DiagramNode* node = graph.find_node(id);
        if (node == nullptr || node->name.empty()) continue;
        ::layout::LayoutNodeOverride o;
        o.position = position;
        o.has_position = true;
        if (overrides.has_size(id)) {
            o.size = overrides.size(id);
            o.has_size = true;
        }
        o.pinned = overrides.is_pinned(id);
        out[node->name] = o;
    }
    return out;
}

EngineIdMaps id_maps_of(const DiagramGraph& graph) {
    EngineIdMaps maps;
    maps.node_ids.reserve(graph.nodes.size());
    for (const DiagramNode& node : graph.nodes) maps.node_ids[node.name] = node.id;
    // The engine input's edges, in its order: the graph's edges with both ends.
    for (const DiagramEdge& edge : graph.edges) {
        // The filter must stay the same as in add_edges: dropping an edge in one place alone would
        // shift the later slots onto the wrong edges.
        const DiagramNode* from = graph.find_node(edge.from);
        const DiagramNode* to = graph.find_node(edge.to);
        if (from == nullptr || to == nullptr) continue;
        // edge_slots and edges grow together, so one index gives both an edge's id and its ends.
        // The ends stay in written order, with the reversal kept as a flag.
        maps.edge_slots.push_back(edge.id);
        maps.edges.push_back({from->name, to->name, static_cast<std::uint8_t>(engine_reverses(edge) ? 1 : 0)});
    }
    for (const DiagramSubgraph& s : graph.subgraphs) maps.group_ids[s.name] = s.id;
    return maps;
}

}  // namespace

EngineStage run_engine_stage(const ::layout::ILayoutEngine& engine, const DiagramGraph& graph,
                             const LayoutConfig& config, const LayoutOverrides& overrides,
                             const std::optional<RouterTuning>& track_reserve, OrphanArrangement orphans) {
    EngineStage stage;
    stage.config = config;
    // The default metrics are put into the stage's copy of the config, so the caller's config
    // stays untouched and later steps that use stage.config get the same metrics.
    if (stage.config.text_metrics == nullptr)
        stage.config.text_metrics = &thread_metrics(ui2::text::FontRole::ui, kDefaultTextSize);
    const ::layout::EngineFlags flags = engine.layout_flags();
    stage.place_notes = flags.second == 0;

    ::layout::LayoutInput input = build_engine_input(graph, stage.config, flags);
    input.tuning = track_reserve;
    // Stored sizes replace the measured ones before the orphans are arranged, so the arrangement
    // works with the final sizes.
    apply_stored_sizes(graph, overrides, input);
    arrange_orphans(input, orphans);
    stage.node_overrides = node_overrides_of(graph, overrides);

    const EngineIdMaps maps = id_maps_of(graph);
    ::layout::LayoutOutput output = engine.layout(input, stage.node_overrides);
    // Routes are turned round before the result is assembled, while the output is still in the
    // form the id maps describe.
    reverse_reversed_routes(output, maps);
    stage.result = assemble_layout_result(output, maps, &graph, spacing_of(input));
    // Moved out last, because the assembly above still reads the output.
    stage.layered_data = std::move(output.layered_data);
    return stage;
}

StructureLayout compute_flowchart_engine_layout(const ::layout::ILayoutEngine& engine, const DiagramGraph& graph,
                                                const LayoutConfig& config, const LayoutOverrides& overrides,
                                                const std::optional<RouterTuning>& track_reserve,
                                                OrphanArrangement orphans) {
    EngineStage stage = run_engine_stage(engine, graph, config, overrides, track_reserve, orphans);
    StructureLayout out{std::move(stage.result), std::move(stage.layered_data), track_reserve};
    // Callers of this entry get the structure without routes; any the engine drew are dropped
    // here.
    out.layout.edge_routes.clear();
    return out;
}

}  // namespace diagram::layout::flowchart
