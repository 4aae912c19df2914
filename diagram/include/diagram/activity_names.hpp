#pragma once

#include <optional>
#include <string_view>

#include "diagram/graph_codes.hpp"

// Spellings of activity roles and edge branches, and the node shape a role implies.
namespace diagram {

// Empty for None and for values above the table.
std::string_view activity_role_name(ActivityRole role) noexcept;
// Exact, case-sensitive; unknown or empty names give None.
ActivityRole parse_activity_role(std::string_view name) noexcept;

std::string_view edge_branch_name(EdgeBranch branch) noexcept;
EdgeBranch parse_edge_branch(std::string_view name) noexcept;

struct ActivityRoleShape {
    model::NodeShape shape = model::NodeShape::RoundedRect;
    bool structural = false;      // a connector without text of its own
    std::string_view caption;     // terminal keyword shown by the node
};

// No value for the frame roles, the jump anchors and unknown values.
std::optional<ActivityRoleShape> activity_shape_of_role(ActivityRole role) noexcept;

}  // namespace diagram
