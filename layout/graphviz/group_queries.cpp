/*
 * Answers questions about group nesting from an index of ids and parent links. The downward
 * queries share collect_group_contents, while group_is_or_within climbs the parent links; both end
 * even when those links form a cycle. The index points into the group list it was built from, so
 * that list must outlive it and must not be resized meanwhile.
 */
#include "layout/graphviz/group_queries.hpp"

#include <algorithm>

namespace layout {

// With duplicate ids by_id keeps the first group, while children_by_parent lists each group that
// names a parent.
GroupIndex build_group_index(const std::vector<LayoutGroup>& groups) {
    GroupIndex index;
    index.by_id.reserve(groups.size());
    for (const auto& group : groups) {
        index.by_id.emplace(group.id, &group);
        if (group.parent) index.children_by_parent[*group.parent].push_back(&group);
    }
    return index;
}

// Depth first, a group's own members before those of its children. Either output may be null, and
// an id already in visited is not entered again.
void collect_group_contents(const std::string& group_id, const GroupIndex& index,
                            std::unordered_set<std::string>& visited, std::vector<std::string>* member_ids,
                            std::vector<std::string>* subgroup_ids) {
    // Explicit stack: nesting comes from the document and can be deep.
    struct Frame {
        const std::string* id;
        std::size_t next_child;
    };
    const auto enter = [&](const std::string& id, std::vector<Frame>& stack) {
        if (!visited.insert(id).second) return;
        const auto found = index.by_id.find(id);
        if (found == index.by_id.end()) return;
        if (member_ids) {
            const auto& members = found->second->members;
            member_ids->insert(member_ids->end(), members.begin(), members.end());
        }
        // Takes the id stored in the group, which stays valid however long the caller's string
        // lives.
        stack.push_back({&found->second->id, 0});
    };
    std::vector<Frame> stack;
    enter(group_id, stack);
    while (!stack.empty()) {
        auto& top = stack.back();
        const auto kids = index.children_by_parent.find(*top.id);
        if (kids == index.children_by_parent.end() || top.next_child >= kids->second.size()) {
            stack.pop_back();
            continue;
        }
        // The cursor moves on before enter is called, whose push can reallocate the stack and
        // leave top dangling.
        const LayoutGroup* child = kids->second[top.next_child++];
        if (subgroup_ids) subgroup_ids->push_back(child->id);
        enter(child->id, stack);
    }
}

std::vector<std::string> group_member_ids(const std::string& group_id, const GroupIndex& index) {
    std::vector<std::string> ids;
    std::unordered_set<std::string> visited;
    collect_group_contents(group_id, index, visited, &ids, nullptr);
    return ids;
}

std::vector<std::string> group_subgroup_ids(const std::string& group_id, const GroupIndex& index) {
    std::vector<std::string> ids;
    std::unordered_set<std::string> visited;
    collect_group_contents(group_id, index, visited, nullptr, &ids);
    return ids;
}

// Collects the whole nested member list on each call, so its cost grows with the group's contents.
bool group_contains_node(const std::string& group_id, const std::string& id, const GroupIndex& index) {
    const auto members = group_member_ids(group_id, index);
    return std::find(members.begin(), members.end(), id) != members.end();
}

// An id that is not an indexed group gives false unless it equals the group's own id. The step
// limit covers cyclic parents.
bool group_is_or_within(const LayoutGroup& group, const std::string& id, const GroupIndex& index) {
    const std::string* current = &id;
    for (std::size_t steps = 0; steps <= index.by_id.size(); ++steps) {
        if (*current == group.id) return true;
        const auto found = index.by_id.find(*current);
        if (found == index.by_id.end() || !found->second->parent) return false;
        current = &*found->second->parent;
    }
    return false;
}

}  // namespace layout
