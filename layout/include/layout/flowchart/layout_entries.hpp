#pragma once

#include <array>
#include <optional>
#include <string>
#include <unordered_map>
#include <vector>

#include "diagram/layout/layout_config.hpp"
#include "diagram/layout/layout_result.hpp"
#include "layout/engines/layout_engine.hpp"
#include "layout/flowchart/engine_stage.hpp"
#include "layout/flowchart/orphan_arrangement.hpp"
#include "layout/layout_input.hpp"
#include "layout/pipeline/engine_adoption.hpp"
#include "diagram/layout/router_tuning.hpp"

namespace diagram {
class DiagramGraph;
}

// The requests the per-type rebuilds fill and the entries that lay them out.
// Pointer members point at what the caller keeps alive for the call.
namespace diagram::layout {

class IEdgeRouter;
class IInitialEdgeRouter;
class LayoutOverrides;

namespace flowchart {

struct FlowchartLayoutRequest {
    const DiagramGraph* graph = nullptr;
    const LayoutConfig* config = nullptr;        // null: the defaults
    const LayoutOverrides* overrides = nullptr;  // null: none stored
    bool debug_report = false;
    IEdgeRouter* router = nullptr;
    const IInitialEdgeRouter* initial_router = nullptr;
    std::optional<RouterTuning> track_reserve;
    OrphanArrangement orphan_arrangement = OrphanArrangement::ToEngine;
};

// Engine placement and routing; a request without a graph gives an empty
// result. Engine exceptions pass to the caller.
LayoutResult run_flowchart_layout(const FlowchartLayoutRequest& request, const ::layout::ILayoutEngine& engine);
// Engine placement only.
StructureLayout run_flowchart_engine_layout(const FlowchartLayoutRequest& request,
                                            const ::layout::ILayoutEngine& engine);

}  // namespace flowchart

namespace erdiag {

// Column widths of every entity's attribute table, by entity name.
using ErRenderData = std::unordered_map<std::string, std::array<float, 4>>;

struct ErLayoutRequest {
    ::layout::LayoutInput input;
    std::vector<CanonicalEdge> edges;
    ErRenderData render_data;
    bool debug_report = false;
    LayoutConfig config;
    IEdgeRouter* router = nullptr;
    const DiagramGraph* graph = nullptr;
    const IInitialEdgeRouter* initial_router = nullptr;
};

}  // namespace erdiag
}  // namespace diagram::layout
