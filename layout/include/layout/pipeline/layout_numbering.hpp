#pragma once

#include <cstdint>
#include <string>
#include <unordered_map>
#include <vector>

#include "layout/layout_input.hpp"

// The numbering of the layouts whose node and edge ids are 1-based
// positions in their layout input.
namespace diagram::layout {

// 1, 2, ..., count: the diagram edge id of each engine edge in order.
std::vector<std::uint32_t> sequential_edge_slots(std::size_t count);
// Each node's name to its 1-based position; a repeated name keeps the later.
std::unordered_map<std::string, std::uint32_t> number_layout_nodes(const ::layout::LayoutInput& input);
// id k + 1 to position k for k below count.
std::unordered_map<std::uint32_t, std::uint64_t> index_sequential_ids(std::size_t count);

}  // namespace diagram::layout
