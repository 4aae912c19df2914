#include "diagram/activity_names.hpp"

#include <array>

namespace diagram {

namespace {

struct RoleRow {
    std::string_view name;
    bool has_shape;
    NodeShape shape;
    bool structural;
    std::string_view caption;
};

constexpr std::array<RoleRow, 24> kRoles{{
    {"", true, NodeShape::RoundedRect, false, ""},
    {"swimlane", false, NodeShape::Rect, false, ""},
    {"group", false, NodeShape::Rect, false, ""},
    {"repeat-cond", true, NodeShape::Hexagon, false, ""},
    {"merge", true, NodeShape::Diamond, true, ""},
    {"join", true, NodeShape::Bar, true, ""},
    {"split-join", true, NodeShape::Bar, true, ""},
    {"partition", false, NodeShape::Rect, false, ""},
    {"if-cond", true, NodeShape::Hexagon, false, ""},
    {"fork", true, NodeShape::Bar, true, ""},
    {"split", true, NodeShape::Bar, true, ""},
    {"while-cond", true, NodeShape::Hexagon, false, ""},
    {"switch-cond", true, NodeShape::Hexagon, false, ""},
    {"kill", true, NodeShape::DoubleCircle, false, "kill"},
    {"detach", true, NodeShape::DoubleCircle, false, "detach"},
    {"package", false, NodeShape::Rect, false, ""},
    {"card", false, NodeShape::Rect, false, ""},
    {"rect-container", false, NodeShape::Rect, false, ""},
    {"end-flow", true, NodeShape::DoubleCircle, false, "end"},
    {"label_anchor", false, NodeShape::Rect, false, ""},
    {"start", true, NodeShape::Circle, false, "start"},
    {"stop", true, NodeShape::DoubleCircle, false, "stop"},
    {"repeat-entry", true, NodeShape::Diamond, true, ""},
    {"goto", false, NodeShape::Rect, false, ""},
}};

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
    if (i >= kRoles.size() || !kRoles[i].has_shape) return std::nullopt;
    const RoleRow& row = kRoles[i];
    return ActivityRoleShape{row.shape, row.structural, row.caption};
}

}  // namespace diagram
