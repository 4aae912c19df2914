#pragma once

#include <cstdint>
#include <string>
#include <unordered_map>
#include <vector>

#include <glm/vec2.hpp>

#include "diagram/graph.hpp"
#include "diagram/layout/layout_debug_report.hpp"
#include "diagram/layout/layout_result.hpp"
#include "layout/layout_input.hpp"

// Building the layout debug report and its text listing.
namespace diagram::layout {

using NodeLayerMap = std::unordered_map<std::uint32_t, std::int32_t>;

LayoutDebugReport build_layout_debug_report(const DiagramGraph& graph, const LayoutResult& layout,
                                            const NodeLayerMap& layers);

// Node ids by connected component, each ascending, in the order of their
// first node in the graph. An edge end naming no node joins its neighbour.
std::vector<std::vector<std::uint32_t>> find_connected_components(const DiagramGraph& graph);

// Appends one edge per layout edge that has a slot, with the route stored
// under the slot's id.
void capture_debug_edges(LayoutDebugReport& report, const std::vector<::layout::LayoutEdge>& edges,
                         const std::vector<std::uint32_t>& slots, const LayoutResult& layout);

std::string format_layout_debug_report(const LayoutDebugReport& report);
// One digit after the point, rounded to even from the float's exact value;
// "?" when the text passes 31 characters.
std::string format_debug_number(float value);
std::string format_debug_position(glm::vec2 position);
std::string format_debug_size(glm::vec2 size);

}  // namespace diagram::layout
