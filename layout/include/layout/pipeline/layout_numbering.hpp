#pragma once

#include <cstdint>
#include <string>
#include <unordered_map>
#include <vector>

#include <glm/vec2.hpp>

#include "diagram/layout/route_geometry.hpp"
#include "layout/engines/layout_engine.hpp"
#include "layout/layout_input.hpp"
#include "layout/pipeline/engine_adoption.hpp"

// The numbering of the layouts whose node and edge ids are 1-based
// positions in their layout input.
namespace diagram::layout {

// 1, 2, ..., count: the diagram edge id of each engine edge in order.
std::vector<std::uint32_t> sequential_edge_slots(std::size_t count);
// Each node's name to its 1-based position; a repeated name keeps the later.
std::unordered_map<std::string, std::uint32_t> number_layout_nodes(const ::layout::LayoutInput& input);
// id k + 1 to position k for k below count.
std::unordered_map<std::uint32_t, std::uint64_t> index_sequential_ids(std::size_t count);

// Width and height of the boxes' union; (0, 0) for none.
glm::vec2 content_extent(const std::unordered_map<std::string, ::layout::NodeBox>& boxes);

// Reverses route i when edge i went to the engine reversed, for i below both
// counts.
void reverse_reversed_routes(std::vector<std::vector<glm::vec2>>& routes, const std::vector<CanonicalEdge>& edges);

// The ends of edge i under the id of slot i, for the edges whose two end
// names are numbered; faces bottom to top until the box router picks them.
EdgeEndMap map_edge_ends(const std::vector<CanonicalEdge>& edges, const std::vector<std::uint32_t>& slots,
                         const std::unordered_map<std::string, std::uint32_t>& node_ids);

}  // namespace diagram::layout
