#pragma once

#include <cstddef>
#include <string>
#include <unordered_map>
#include <unordered_set>
#include <vector>

#include <glm/vec2.hpp>

#include "layout/graphviz/group_queries.hpp"
#include "layout/layout_input.hpp"

// Groups whose contents touch the rest only through the group itself are
// laid out on their own and stand in the outer layout as one node.
namespace layout {

struct GroupCollapsePlan {
    std::vector<std::string> groups;                           // collapsed groups, in input order
    std::unordered_map<std::string, std::string> owner_of;     // element inside a collapsed group -> that group
};

GroupCollapsePlan plan_group_collapse(const LayoutInput& prepared, const std::unordered_set<std::string>& fixed_ids);

// No edge of the input crosses the group's border.
bool group_can_collapse(const LayoutGroup& group, const LayoutInput& input, const GroupIndex& index);

bool has_collapsed_ancestor(const LayoutGroup& group, const GroupIndex& index,
                            const std::unordered_set<std::string>& chosen);

struct GroupSubInput {
    std::string group_id;
    LayoutInput input;                      // the group's contents
    std::vector<std::size_t> edge_indices;  // per edge of input: its index in the prepared input
};

std::vector<GroupSubInput> build_group_subinputs(const LayoutInput& prepared, const GroupCollapsePlan& plan);

struct CollapsedLayoutInput {
    LayoutInput input;                      // every collapsed group stands as one node
    std::vector<std::size_t> edge_indices;  // per edge of input: its index in the prepared input
    std::unordered_set<std::string> collapsed_ids;
};

// frame_sizes holds the frame of every collapsed group of the plan.
CollapsedLayoutInput build_collapsed_input(const LayoutInput& prepared, const GroupCollapsePlan& plan,
                                           const std::unordered_map<std::string, glm::vec2>& frame_sizes);

}  // namespace layout
