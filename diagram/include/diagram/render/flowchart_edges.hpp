#pragma once

// The flowchart's per-edge steps: the draw style of an edge, an edge with
// several strokes drawn as parallel offset paths, the main edge label, and
// the placement of all edge labels before edges are drawn.

#include <cstddef>
#include <vector>

#include <glm/vec2.hpp>

#include "diagram/graph.hpp"
#include "diagram/render/edge_draw.hpp"
#include "diagram/render/render_config.hpp"

namespace ui2 {
class IUIRenderContext;
}

namespace diagram::render {

// Marker sizes by arrowhead; kinds without a size of their own take the
// configuration's arrow size.
glm::vec2 arrow_marker_size(model::Arrowhead head, const FlowchartRenderConfig& config) noexcept;

// The edge's stroke colour before interaction: style class, own colour,
// configuration; and its width likewise.
glm::vec4 edge_base_color(const DiagramEdge& edge, const FlowchartRenderConfig& config) noexcept;
float edge_base_width(const DiagramEdge& edge, const FlowchartRenderConfig& config) noexcept;

// A route of three or more points bends when some pair of consecutive
// segments is not collinear.
bool route_bends(const glm::vec2* route, std::size_t count) noexcept;

// The draw style of an edge; the dash pattern points into the edge.
EdgeDrawStyle flowchart_edge_style(const DiagramEdge& edge, const FlowchartRenderConfig& config,
                                   bool target_arrow, bool middle_marker);

// The route moved sideways by d along its left normals, corners mitred.
void offset_route(const glm::vec2* route, std::size_t count, float d, std::vector<glm::vec2>& out);

// The edge and each of its extra strokes side by side around the route,
// each carrying the base style's markers; paths on L, markers on L + 4.
void draw_parallel_edge_strokes(ui2::IUIRenderContext& context, const DiagramEdge& edge, const glm::vec2* route,
                                std::size_t count, const EdgeDrawStyle& style, const FlowchartRenderConfig& config,
                                const RenderViewport& viewport, int layer);

// The edge's own label on L + 5, at its placed position when a cache with
// placed labels is given.
void draw_flowchart_edge_label(ui2::IUIRenderContext& context, const DiagramEdge& edge, const glm::vec2* route,
                               std::size_t count, const FlowchartRenderConfig& config, const RenderViewport& viewport,
                               int layer, const RenderCache* cache);

void rebuild_activity_structure(RenderCache& cache, const DiagramGraph& graph);

// Rebuilds the cache's activity structure from the graph, collects the label
// candidates into the cache and places them; the placer runs again only
// when its inputs changed.
void resolve_edge_label_positions(ui2::IUIRenderContext& context, const DiagramGraph& graph,
                                  const layout::LayoutResult& layout, const FlowchartRenderConfig& config,
                                  RenderCache& cache);

}  // namespace diagram::render
