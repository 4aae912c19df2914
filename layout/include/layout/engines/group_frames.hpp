#pragma once

#include <cstddef>
#include <string>
#include <unordered_map>
#include <unordered_set>
#include <vector>

#include "layout/engines/layout_engine.hpp"
#include "layout/engines/node_overrides.hpp"
#include "layout/layout_input.hpp"

namespace layout {

// Child groups by parent id, in list order. The pointers are into the list
// the map was built from.
using GroupChildren = std::unordered_map<std::string, std::vector<const LayoutGroup*>>;

GroupChildren group_children_by_parent(const std::vector<LayoutGroup>& groups);

// Groups without a parent, or whose parent names no group of the list.
std::unordered_set<std::string> root_group_ids(const std::vector<LayoutGroup>& groups);

// Indexes into the list, every group after the groups inside it. Groups that
// no root reaches (parents that run in a circle) are left out.
std::vector<std::size_t> groups_children_first(const std::vector<LayoutGroup>& groups);

// Grows group frames to hold their locked members and the frames this pass
// gave their children. Frames only grow; nothing else changes.
void refit_groups_around_locked_nodes(LayoutOutput& output, const LayoutInput& input, const LockedNodes& locked);

}  // namespace layout
