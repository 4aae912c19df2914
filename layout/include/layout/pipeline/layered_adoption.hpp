#pragma once

#include <cstdint>
#include <string>
#include <unordered_map>
#include <vector>

#include "diagram/graph.hpp"
#include "diagram/layout/layered_structure.hpp"
#include "layout/engines/layered_data.hpp"
#include "layout/pipeline/scene_structure.hpp"

namespace diagram::layout {

using StringIdMap = std::unordered_map<std::string, std::uint32_t>;

// Numbers the domains of the layered data that survive (a known group that
// holds a ranked node and whose parents all survive), 1, 2, … by subgraph id,
// and appends their links to the structure. The root's empty name maps to 0.
std::unordered_map<std::string, std::uint32_t> number_layered_domains(const ::layout::LayeredData& data,
                                                                       const StringIdMap& group_ids,
                                                                       LayeredStructure& structure);

// The layered data keyed by graph ids: domains, node ranks, clusters, node
// snapshot, chains and label sizes, with bands and channels against the
// given node boxes. Ids the maps do not know are dropped.
LayeredStructure build_layered_structure(const ::layout::LayeredData& data, const StringIdMap& node_ids,
                                         const std::vector<std::uint32_t>& edge_slots, const StringIdMap& group_ids,
                                         const DiagramGraph& graph, const NodeBoxMap& node_boxes);

}  // namespace diagram::layout
