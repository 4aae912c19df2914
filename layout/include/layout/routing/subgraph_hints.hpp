#pragma once

#include <cstdint>
#include <span>

#include <glm/vec2.hpp>

#include "diagram/graph.hpp"
#include "diagram/layout/layout_config.hpp"
#include "diagram/layout/layout_result.hpp"
#include "layout/routing/subgraph_fit.hpp"

// The sizes and nesting answers of the subgraph box fitting, for callers
// outside it.
namespace diagram::layout {

glm::vec2 default_node_size(const LayoutConfig& config);
glm::vec2 default_empty_subgraph_size(const LayoutConfig& config);
// The box the fitting would give the subgraph around the bounds, without stored geometry.
ui2::Rect box_around_bounds(const SubgraphBounds& bounds, const LayoutConfig& config, const DiagramSubgraph& subgraph);
// Ancestors found by following the parent ids, at most 32.
int subgraph_depth(const DiagramSubgraph& subgraph, std::span<const DiagramSubgraph> subgraphs);
bool subgraph_has_content(const DiagramGraph& graph, const DiagramSubgraph& subgraph);
bool framed_content_without_size(const DiagramGraph& graph, const DiagramSubgraph& subgraph, bool has_size);
// a is b, or b is one of a's first 31 ancestors.
bool is_same_or_descendant(std::uint32_t a, std::uint32_t b, std::span<const DiagramSubgraph> subgraphs);

}  // namespace diagram::layout
