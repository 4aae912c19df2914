#pragma once

#include <string>
#include <unordered_map>
#include <unordered_set>
#include <vector>

#include "layout/engines/group_frames.hpp"
#include "layout/layout_input.hpp"

// Nesting queries over the groups of one input. The index points into the
// group list it was built from, which must outlive it unchanged.
namespace layout {

struct GroupIndex {
    std::unordered_map<std::string, const LayoutGroup*> by_id;  // the first group of an id
    GroupChildren children_by_parent;                           // also for parents that name no group
};

GroupIndex build_group_index(const std::vector<LayoutGroup>& groups);

// Walks a group and the groups nested in it, pre-order, each id once:
// appends the members lists to member_ids and the nested groups' ids to
// subgroup_ids (either may be null).
void collect_group_contents(const std::string& group_id, const GroupIndex& index,
                            std::unordered_set<std::string>& visited, std::vector<std::string>* member_ids,
                            std::vector<std::string>* subgroup_ids);

// Every id in the members lists of the group and the groups nested in it;
// may hold an id twice.
std::vector<std::string> group_member_ids(const std::string& group_id, const GroupIndex& index);
std::vector<std::string> group_subgroup_ids(const std::string& group_id, const GroupIndex& index);
bool group_contains_node(const std::string& group_id, const std::string& id, const GroupIndex& index);

// The group named id is group itself or nested in it.
bool group_is_or_within(const LayoutGroup& group, const std::string& id, const GroupIndex& index);

}  // namespace layout
