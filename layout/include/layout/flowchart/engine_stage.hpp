#pragma once

#include <optional>

#include "diagram/layout/layout_config.hpp"
#include "diagram/layout/layout_result.hpp"
#include "layout/engines/layout_engine.hpp"
#include "layout/flowchart/orphan_arrangement.hpp"
#include "diagram/layout/router_tuning.hpp"

namespace diagram {
class DiagramGraph;
}

namespace diagram::layout {

class LayoutOverrides;

// What a layout-only run hands back: the engine's node boxes and frames
// keyed by the graph's ids with no route, the layered engine's structure
// when it left one, and the router tuning the run was made for.
struct StructureLayout {
    LayoutResult layout;
    std::optional<::layout::LayeredData> layered_data;
    std::optional<RouterTuning> track_reserve;
};

namespace flowchart {

struct EngineStage {
    LayoutConfig config;  // the caller's, with text metrics filled in
    ::layout::NodeOverrideMap node_overrides;  // stored positions by node name
    bool place_notes = false;                  // the engine leaves free notes to the note pass
    LayoutResult result;
    std::optional<::layout::LayeredData> layered_data;
};

// Builds the engine input, honours stored sizes and positions, runs the
// engine and keys its answer by the graph's ids.
EngineStage run_engine_stage(const ::layout::ILayoutEngine& engine, const DiagramGraph& graph,
                             const LayoutConfig& config, const LayoutOverrides& overrides,
                             const std::optional<RouterTuning>& track_reserve, OrphanArrangement orphans);
StructureLayout compute_flowchart_engine_layout(const ::layout::ILayoutEngine& engine, const DiagramGraph& graph,
                                                const LayoutConfig& config, const LayoutOverrides& overrides,
                                                const std::optional<RouterTuning>& track_reserve,
                                                OrphanArrangement orphans);

}  // namespace flowchart
}  // namespace diagram::layout
