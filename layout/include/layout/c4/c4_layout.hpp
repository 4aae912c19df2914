#pragma once

// One C4 layout: measures every element, boundary header, note and
// relationship label, places them in the built-in rows or through a layout
// engine, frames the boundaries and routes the relationships.

#include <optional>
#include <span>
#include <vector>

#include "diagram/c4/c4_model.hpp"
#include "diagram/graph.hpp"
#include "diagram/layout/c4_layout_tables.hpp"
#include "diagram/layout/layout_config.hpp"
#include "diagram/layout/layout_result.hpp"
#include "diagram/layout/text_metrics.hpp"
#include "layout/c4/c4_engine_types.hpp"
#include "layout/engines/layout_engine.hpp"
#include "layout/routing/routing_options.hpp"

namespace diagram::layout {
class IEdgeRouter;
}

namespace diagram::layout::c4 {

struct C4LayoutRequest {
    const DiagramGraph* graph = nullptr;  // made from the model; its ids key the result
    const diagram::c4::C4DiagramModel* model = nullptr;
    diagram::c4::C4LayoutConfig config;
    MetricsFn metrics;                 // by font size; empty: the thread's default
    IEdgeRouter* router = nullptr;     // tried first when routing; may be null
    LayoutConfig layout_config;
    bool use_engine = false;           // false: the built-in rows
    RoutingOptions engine_routing;
};

// The engine's answer after a layout it completed, with the input it answered.
struct C4EngineAnswer {
    ::layout::LayoutOutput output;
    C4EngineInput input;
};

struct C4LayoutRun {
    const C4LayoutRequest* request = nullptr;
    const DiagramGraph* graph = nullptr;
    const diagram::c4::C4DiagramModel* model = nullptr;
    std::vector<diagram::c4::C4RelationshipLabel> relationship_labels;  // one per relationship, model order
    C4PlacementTables tables;
    std::optional<C4EngineAnswer> engine_result;
    // Boundaries the engine placed neither as group nor as node: framed
    // around their members instead of keeping a measured box.
    std::vector<std::string> unplaced_boundaries;
    bool positions_valid = true;  // cleared when the engine's answer is not ready
    LayoutResult result;
};

std::vector<diagram::c4::C4RelationshipLabel> measure_relationship_labels(const diagram::c4::C4DiagramModel& model,
                                                                          const MetricsFn& metrics,
                                                                          LabelTextFormat format,
                                                                          RichTextCache* cache);

// Every element, boundary header and note measured; boxes at (0, 0).
void measure_c4_items(C4PlacementTables& tables, const diagram::c4::C4DiagramModel& model,
                      const diagram::c4::C4LayoutConfig& config, const MetricsFn& metrics);
// Measured, and every boundary sized around its contents; nothing placed
// at the top level.
void measure_for_engine(C4PlacementTables& tables, const diagram::c4::C4DiagramModel& model,
                        const diagram::c4::C4LayoutConfig& config, const MetricsFn& metrics);
// Measured and placed by the built-in rows, notes included.
void place_c4_rows(C4PlacementTables& tables, const diagram::c4::C4DiagramModel& model,
                   const diagram::c4::C4LayoutConfig& config, const MetricsFn& metrics,
                   std::span<const diagram::c4::C4RelationshipLabel> labels);

// The natural text layouts of every element and boundary header, for a
// view that keeps its own boxes.
void measure_text_layouts(C4ElementLayoutTable& element_layouts, C4BoundaryLayoutTable& boundary_layouts,
                          const diagram::c4::C4DiagramModel& model, const diagram::c4::C4LayoutConfig& config,
                          const MetricsFn& metrics);

// Fits every boundary frame of the result around its members with the C4
// padding, header height and content gap.
void fit_c4_boundaries(const DiagramGraph& graph, const diagram::c4::C4LayoutConfig& config,
                       const LayoutConfig& layout_config, LayoutResult& result);

void place_c4(C4LayoutRun& run, const ::layout::ILayoutEngine& engine);
void route_c4(C4LayoutRun& run, const ::layout::ILayoutEngine& engine);

// The engine is used only when the request asks for it.
LayoutResult compute_c4_layout(C4LayoutRequest&& request, const ::layout::ILayoutEngine& engine);

}  // namespace diagram::layout::c4
