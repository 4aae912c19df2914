/*
 * Converts activity roles and edge branches to and from their text names, and gives the node shape
 * a role is drawn with. Two constant tables hold the data, and a row's position is the numeric
 * value of the enum, so one direction is an index and the other a linear search. Nothing here
 * reports an error: an out-of-range value yields an empty name or no shape, and an unknown name
 * yields None.
 */
#include "diagram/activity_names.hpp"

#include <array>

namespace diagram {

namespace {

struct RoleRow {
    std::string_view name;
    bool has_shape;
    model::NodeShape shape;
    bool structural;
    std::string_view caption;
};

// Row order must follow the numeric values of ActivityRole, since the lookups cast between index
// and enum; a row put in the middle shifts the meaning of those after it. Where has_shape is
// false, the remaining columns are fillers that activity_shape_of_role does not return.
constexpr std::array<RoleRow, 24> kRoles{{
    {"", true, model::NodeShape::RoundedRect, false, ""},
    {"swimlane", false, model::NodeShape::Rect, false, ""},
    {"group", false, model::NodeShape::Rect, false, ""},
    {"repeat-cond", true, model::NodeShape::Hexagon, false, ""},
    {"merge", true, model::NodeShape::Diamond, true, ""},
    {"join", true, model::NodeShape::Bar, true, ""},
    {"split-join", true, model::NodeShape::Bar, true, ""},
    {"partition", false, model::NodeShape::Rect, false, ""},
    {"if-cond", true, model::NodeShape::Hexagon, false, ""},
    {"fork", true, model::NodeShape::Bar, true, ""},
    {"split", true, model::NodeShape::Bar, true, ""},
    {"while-cond", true, model::NodeShape::Hexagon, false, ""},
    {"switch-cond", true, model::NodeShape::Hexagon, false, ""},
    {"kill", true, model::NodeShape::DoubleCircle, false, "kill"},
    {"detach", true, model::NodeShape::DoubleCircle, false, "detach"},
    {"package", false, model::NodeShape::Rect, false, ""},
    {"card", false, model::NodeShape::Rect, false, ""},
    {"rect-container", false, model::NodeShape::Rect, false, ""},
    {"end-flow", true, model::NodeShape::DoubleCircle, false, "end"},
    {"label_anchor", false, model::NodeShape::Rect, false, ""},
    {"start", true, model::NodeShape::Circle, false, "start"},
    {"stop", true, model::NodeShape::DoubleCircle, false, "stop"},
    {"repeat-entry", true, model::NodeShape::Diamond, true, ""},
    {"goto", false, model::NodeShape::Rect, false, ""},
}};

// Indexed by the numeric value of EdgeBranch, under the same ordering rule as the role table.
constexpr std::array<std::string_view, 8> kBranches{
    "", "yes", "no", "case", "back_edge", "break", "goto", "unlinked",
};

}  // namespace

std::string_view activity_role_name(ActivityRole role) noexcept {
    auto i = static_cast<std::size_t>(role);
    return i < kRoles.size() ? kRoles[i].name : std::string_view{};
}

ActivityRole parse_activity_role(std::string_view name) noexcept {
    if (name.empty()) return ActivityRole::None;
    // Row 0 has the empty name, handled above, so the search starts at 1. For example "merge" is
    // found at i = 4 and becomes the role whose value is 4.
    for (std::size_t i = 1; i < kRoles.size(); ++i) {
        if (kRoles[i].name == name) return static_cast<ActivityRole>(i);
    }
    return ActivityRole::None;
}

std::string_view edge_branch_name(EdgeBranch branch) noexcept {
    auto i = static_cast<std::size_t>(branch);
    return i < kBranches.size() ? kBranches[i] : std::string_view{};
}

EdgeBranch parse_edge_branch(std::string_view name) noexcept {
    if (name.empty()) return EdgeBranch::None;
    for (std::size_t i = 1; i < kBranches.size(); ++i) {
        if (kBranches[i] == name) return static_cast<EdgeBranch>(i);
    }
    return EdgeBranch::None;
}

std::optional<ActivityRoleShape> activity_shape_of_role(ActivityRole role) noexcept {
    auto i = static_cast<std::size_t>(role);
    // The range test must come first because it guards the table read.
    if (i >= kRoles.size() || !kRoles[i].has_shape) return std::nullopt;
    const RoleRow& row = kRoles[i];
    return ActivityRoleShape{row.shape, row.structural, row.caption};
}

}  // namespace diagram
