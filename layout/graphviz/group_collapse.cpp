/*
 * Splits a prepared layout input so that suitable groups are laid out apart from the rest.
 * plan_group_collapse picks the groups and records in owner_of which of them stands for the nodes
 * and subgroups inside; the two builders then give one input per picked group, and an outer input
 * where each is a single node. Both builders need the prepared input the plan was made from, since
 * the plan holds only ids, and their edge_indices lead back to its edge list. The outer input
 * takes frame sizes by group id, so these must be known before it is built.
 */
#include "layout/graphviz/group_collapse.hpp"

#include "layout/engines/group_frames.hpp"

namespace layout {

namespace {

// A flagged end whose id is not in the index gives false, and the callers then look it up as a
// node id.
bool names_indexed_group(bool flagged, const std::string& id, const GroupIndex& index) {
    return flagged && index.by_id.count(id) != 0;
}

// The groups below a root, each examined once; groups only a cycle of
// parent links reaches are left out.
std::vector<const LayoutGroup*> groups_below_roots(const LayoutInput& input, const GroupIndex& index) {
    const auto roots = root_group_ids(input.groups);
    std::vector<const LayoutGroup*> order;
    std::unordered_set<std::string> seen;
    std::vector<const LayoutGroup*> stack;
    for (const auto& group : input.groups) {
        if (!roots.count(group.id) || !seen.insert(group.id).second) continue;
        stack.push_back(&group);
        while (!stack.empty()) {
            const LayoutGroup* current = stack.back();
            stack.pop_back();
            order.push_back(current);
            const auto kids = index.children_by_parent.find(current->id);
            if (kids == index.children_by_parent.end()) continue;
            // Pushed in reverse so that the first child is popped first; parents come before their
            // children in the result.
            for (auto it = kids->second.rbegin(); it != kids->second.rend(); ++it) {
                if (seen.insert((*it)->id).second) stack.push_back(*it);
            }
        }
    }
    return order;
}

}  // namespace

// Looks for an edge with exactly one end inside the group; one is enough to refuse. With members a
// and b, an edge from a to b passes and one from a to an outside x blocks, since x could not be
// reached from a separate layout of the group.
bool group_can_collapse(const LayoutGroup& group, const LayoutInput& input, const GroupIndex& index) {
    const auto member_list = group_member_ids(group.id, index);
    const std::unordered_set<std::string> members(member_list.begin(), member_list.end());
    for (const auto& edge : input.edges) {
        bool source_inside = false;
        if (names_indexed_group(edge.source_is_group, edge.source, index)) {
            if (edge.source == group.id) continue;  // an edge leaving the group itself never blocks
            // The member list does not gather subgroup ids, so a group end is placed by walking up
            // its parent links.
            source_inside = group_is_or_within(group, edge.source, index);
        } else {
            source_inside = members.count(edge.source) != 0;
        }
        bool target_inside = false;
        if (names_indexed_group(edge.target_is_group, edge.target, index)) {
            if (edge.target == group.id) continue;
            target_inside = group_is_or_within(group, edge.target, index);
        } else {
            target_inside = members.count(edge.target) != 0;
        }
        if (source_inside != target_inside) return false;
    }
    return true;
}

// Starts at the parent, so the group's own presence in chosen is not what is tested. The step
// limit ends the walk when parent links form a cycle.
bool has_collapsed_ancestor(const LayoutGroup& group, const GroupIndex& index,
                            const std::unordered_set<std::string>& chosen) {
    const std::optional<std::string>* parent = &group.parent;
    for (std::size_t steps = 0; steps <= index.by_id.size() && *parent; ++steps) {
        if (chosen.count(**parent)) return true;
        const auto found = index.by_id.find(**parent);
        if (found == index.by_id.end()) return false;
        parent = &found->second->parent;
    }
    return false;
}

// Works in two passes: first every group that could collapse by itself becomes a candidate, then
// only the outermost candidates enter the plan. Without groups the plan stays empty.
GroupCollapsePlan plan_group_collapse(const LayoutInput& prepared, const std::unordered_set<std::string>& fixed_ids) {
    GroupCollapsePlan plan;
    if (prepared.groups.empty()) return plan;
    const GroupIndex index = build_group_index(prepared.groups);

    std::unordered_set<std::string> node_ids;
    std::unordered_set<std::string> free_ids;
    node_ids.reserve(prepared.nodes.size());
    for (const auto& node : prepared.nodes) {
        node_ids.insert(node.id);
        if (!fixed_ids.count(node.id)) free_ids.insert(node.id);
    }

    std::unordered_set<std::string> candidates;
    for (const LayoutGroup* group : groups_below_roots(prepared, index)) {
        // A collapsed group turns into a node with the group's id, which would clash with a node
        // that already has it.
        if (node_ids.count(group->id)) continue;
        const auto members = group_member_ids(group->id, index);
        bool any_fixed = false;
        bool any_free = false;
        for (const auto& member : members) {
            if (fixed_ids.count(member)) any_fixed = true;
            if (free_ids.count(member)) any_free = true;
        }
        // A fixed member anywhere below the group rules it out, and so does having no free node to
        // lay out.
        if (any_fixed || !any_free) continue;
        if (group_can_collapse(*group, prepared, index)) candidates.insert(group->id);
    }

    for (const auto& group : prepared.groups) {
        // With B inside A and both candidates, only A stays and its layout covers B. Testing
        // against all candidates is enough, as the topmost one has no candidate above it.
        if (!candidates.count(group.id) || has_collapsed_ancestor(group, index, candidates)) continue;
        plan.groups.push_back(group.id);
    }
    for (const auto& id : plan.groups) {
        // The group maps to itself too, so edges that name it are found by the same lookup as
        // edges to its contents.
        plan.owner_of.emplace(id, id);
        for (const auto& sub : group_subgroup_ids(id, index)) plan.owner_of.emplace(sub, id);
        for (const auto& member : group_member_ids(id, index)) plan.owner_of.emplace(member, id);
    }
    return plan;
}

// Gives one input per planned group, holding its nodes and subgroups at any depth and the edges
// with both ends among them. The group itself is left out, so its direct contents sit at the top
// level.
std::vector<GroupSubInput> build_group_subinputs(const LayoutInput& prepared, const GroupCollapsePlan& plan) {
    std::vector<GroupSubInput> result;
    result.reserve(plan.groups.size());
    const GroupIndex index = build_group_index(prepared.groups);
    for (const auto& id : plan.groups) {
        const auto found = index.by_id.find(id);
        if (found == index.by_id.end()) continue;
        const LayoutGroup& group = *found->second;
        const auto member_list = group_member_ids(id, index);
        const auto subgroup_list = group_subgroup_ids(id, index);
        const std::unordered_set<std::string> members(member_list.begin(), member_list.end());
        const std::unordered_set<std::string> subgroups(subgroup_list.begin(), subgroup_list.end());

        GroupSubInput sub;
        sub.group_id = id;
        // Copied whole and then emptied of nodes, edges and groups, so the remaining settings,
        // rank constraints included, carry over.
        sub.input = prepared;
        sub.input.direction = group.direction.value_or(prepared.direction);
        sub.input.nodes.clear();
        sub.input.edges.clear();
        sub.input.groups.clear();
        sub.input.node_index.clear();
        for (const auto& node : prepared.nodes) {
            if (!members.count(node.id)) continue;
            sub.input.node_index.emplace(node.id, sub.input.nodes.size());
            sub.input.nodes.push_back(node);
        }
        for (const auto& child : prepared.groups) {
            if (!subgroups.count(child.id)) continue;
            sub.input.groups.push_back(child);
            // The parent is not part of this input, so direct children become roots; deeper
            // subgroups keep their parent links.
            if (child.parent && *child.parent == id) sub.input.groups.back().parent.reset();
        }
        const auto inside = [&](bool flagged, const std::string& end) {
            if (names_indexed_group(flagged, end, index)) return subgroups.count(end) != 0;
            return members.count(end) != 0;
        };
        for (std::size_t i = 0; i < prepared.edges.size(); ++i) {
            const auto& edge = prepared.edges[i];
            if (!inside(edge.source_is_group, edge.source) || !inside(edge.target_is_group, edge.target)) continue;
            sub.input.edges.push_back(edge);
            sub.edge_indices.push_back(i);
        }
        result.push_back(std::move(sub));
    }
    return result;
}

// Keeps what no planned group owns and adds one node per planned group, sized from frame_sizes; a
// group without an entry there keeps the default node size.
CollapsedLayoutInput build_collapsed_input(const LayoutInput& prepared, const GroupCollapsePlan& plan,
                                           const std::unordered_map<std::string, glm::vec2>& frame_sizes) {
    const GroupIndex index = build_group_index(prepared.groups);
    CollapsedLayoutInput out;
    out.input = prepared;
    out.input.nodes.clear();
    out.input.edges.clear();
    out.input.groups.clear();
    out.input.node_index.clear();

    for (const auto& node : prepared.nodes) {
        if (plan.owner_of.count(node.id)) continue;
        out.input.nodes.push_back(node);
    }
    for (const auto& id : plan.groups) {
        LayoutNode node;
        node.id = id;
        const auto size = frame_sizes.find(id);
        if (size != frame_sizes.end()) node.size = size->second;
        out.input.nodes.push_back(std::move(node));
        out.collapsed_ids.insert(id);
    }
    for (std::size_t i = 0; i < out.input.nodes.size(); ++i) out.input.node_index.emplace(out.input.nodes[i].id, i);

    // Planned groups are nodes now, so a surviving parent must list them as members or they would
    // fall outside its frame.
    std::unordered_map<std::string, std::vector<std::string>> collapsed_children;
    for (const auto& id : plan.groups) {
        const auto found = index.by_id.find(id);
        if (found != index.by_id.end() && found->second->parent) {
            collapsed_children[*found->second->parent].push_back(id);
        }
    }
    for (const auto& group : prepared.groups) {
        if (plan.owner_of.count(group.id)) continue;
        out.input.groups.push_back(group);
        const auto kids = collapsed_children.find(group.id);
        if (kids == collapsed_children.end()) continue;
        auto& members = out.input.groups.back().members;
        members.insert(members.end(), kids->second.begin(), kids->second.end());
    }

    for (std::size_t i = 0; i < prepared.edges.size(); ++i) {
        const auto& edge = prepared.edges[i];
        const auto source_owner = plan.owner_of.find(edge.source);
        const auto target_owner = plan.owner_of.find(edge.target);
        const bool source_owned = source_owner != plan.owner_of.end();
        const bool target_owned = target_owner != plan.owner_of.end();
        // Both ends lie in the same collapsed group, where the outer layout has only one node.
        if (source_owned && target_owned && source_owner->second == target_owner->second) continue;
        LayoutEdge copy = edge;
        if (source_owned) {
            // The end now names a node, so the group flag must go: an edge from group A to x
            // becomes a plain edge from node A to x.
            copy.source = source_owner->second;
            copy.source_is_group = false;
        }
        if (target_owned) {
            copy.target = target_owner->second;
            copy.target_is_group = false;
        }
        out.input.edges.push_back(std::move(copy));
        out.edge_indices.push_back(i);
    }
    return out;
}

}  // namespace layout
