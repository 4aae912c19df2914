#pragma once

// Drawing one laid-out flowchart-family diagram: group boxes, edges with
// their markers and labels, activity annotations, note connectors, nodes in
// their stacking order and the page decorations.

#include "diagram/graph.hpp"
#include "diagram/layout/layout_overrides.hpp"
#include "diagram/render/group_layers.hpp"
#include "diagram/render/render_cache.hpp"
#include "diagram/render/render_config.hpp"

namespace diagram::render {

// overrides and opacity may be null; without a target the context's own is
// used when it offers one. Writes only into the cache.
void render_flowchart(const RenderArgs& args, const DiagramGraph& graph, const FlowchartRenderConfig& config,
                      RenderCache& cache, const layout::LayoutOverrides* overrides, OpacityLayerTarget* opacity);

}  // namespace diagram::render
