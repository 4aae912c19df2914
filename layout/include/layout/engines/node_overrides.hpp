#pragma once

#include <cstddef>
#include <string>
#include <unordered_map>
#include <unordered_set>
#include <vector>

#include <glm/vec2.hpp>

#include "layout/engines/layout_engine.hpp"
#include "layout/layout_input.hpp"

namespace layout {

using LockedNodes = std::unordered_set<std::string>;

// The input without its locked nodes, and for each kept edge its position
// in the edge list of the input it was made from.
struct ReducedLayoutInput {
    LayoutInput input;
    std::vector<std::size_t> edge_origin;
};

// Ids of the input's nodes whose override has a position and is pinned.
LockedNodes collect_locked_nodes(const LayoutInput& input, const NodeOverrideMap& overrides);

// Drops the locked nodes, the edges and pairs that touch them and their
// group memberships; groups and rank constraints stay.
ReducedLayoutInput input_without_locked_nodes(const LayoutInput& input, const LockedNodes& locked);

// Writes the locked nodes' boxes at their stored places.
void place_locked_nodes(LayoutOutput& output, const LayoutInput& input, const NodeOverrideMap& overrides,
                        const LockedNodes& locked);

// Moves and resizes the boxes of nodes that are not locked; inserts none.
void apply_node_overrides(LayoutOutput& output, const NodeOverrideMap& overrides, const LockedNodes& locked);

// The size of every node by id; a later duplicate wins.
std::unordered_map<std::string, glm::vec2> node_sizes_by_id(const LayoutInput& input);

}  // namespace layout
