#pragma once

#include "diagram/graph.hpp"
#include "layout/activity/activity_tile.hpp"
#include "layout/engines/layout_engine.hpp"

namespace diagram::layout {

// The "activity-tile" engine: lays an activity diagram out as nested tiles.
// With a graph, only the input's node sizes and spacing are read; without
// one, a graph is made from the input's nodes and edges. The graph is not
// owned and must outlive every layout call.
class ActivityTileEngine final : public ::layout::ILayoutEngine {
public:
    explicit ActivityTileEngine(const DiagramGraph* graph) noexcept : graph_(graph) {}

    // The override map is not read.
    ::layout::LayoutOutput layout(const ::layout::LayoutInput& input,
                                  const ::layout::NodeOverrideMap& overrides) const override;
    std::string_view name() const override { return "activity-tile"; }
    ::layout::EngineClass engine_class() const override { return ::layout::EngineClass::activity_grid; }
    ::layout::EngineFlags layout_flags() const override { return {1, 1}; }

private:
    const DiagramGraph* graph_ = nullptr;
};

// Routes come back by the input's edge index: input edge i gets the route of
// the first unused graph edge with the same ends, in edge order.
::layout::LayoutOutput run_activity_tile_layout(const ::layout::LayoutInput& input, const DiagramGraph& graph);

// The size map of a run: input nodes whose id names a graph node, a later
// one of the same name winning.
ActivityNodeSizes activity_node_sizes(const ::layout::LayoutInput& input, const DiagramGraph& graph);
// The engine answer of a tile result: nodes and groups by name, routes by
// the input's edge index, the size of the box around the nodes.
::layout::LayoutOutput activity_tile_output(const ::layout::LayoutInput& input, const DiagramGraph& graph,
                                            const LayoutResult& result);
// A graph of the input's nodes and edges, for a run without a diagram
// graph; edges whose ends name no node are dropped.
DiagramGraph activity_graph_of_input(const ::layout::LayoutInput& input);

}  // namespace diagram::layout
