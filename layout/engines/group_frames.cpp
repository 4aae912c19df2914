/*
 * Enlarges group frames so that they enclose locked nodes and the frames of nested groups that
 * hold such nodes. Groups form a tree through their parent ids: one helper indexes the children by
 * parent, another finds the roots, and a third uses both to put children before their parents. The
 * refit walks that order because a parent's frame is built from frames already stored for its
 * children. A frame already in the output only grows, since it is united with the new one.
 */
#include "layout/engines/group_frames.hpp"


#include "diagram/geometry/bounds.hpp"

namespace layout {

// The map holds pointers into `groups`, so it is usable only while that vector lives and keeps its
// elements in place.
GroupChildren group_children_by_parent(const std::vector<LayoutGroup>& groups) {
    GroupChildren children;
    for (const auto& group : groups) {
        if (group.parent) children[*group.parent].push_back(&group);
    }
    return children;
}

// A group whose parent id matches no group in the list also counts as a root, so its subtree is
// still visited. All ids are collected first because a parent may come after its child in the
// list.
std::unordered_set<std::string> root_group_ids(const std::vector<LayoutGroup>& groups) {
    std::unordered_set<std::string> ids;
    ids.reserve(groups.size());
    for (const auto& group : groups) ids.insert(group.id);
    std::unordered_set<std::string> roots;
    for (const auto& group : groups) {
        if (!group.parent || !ids.count(*group.parent)) roots.insert(group.id);
    }
    return roots;
}

// Depth-first walk that emits a group once its children are done: with A holding B and B holding
// C, the stack grows A, B, C and the order is C, B, A. Groups on a parent cycle hang from no root
// and are left out of the result.
std::vector<std::size_t> groups_children_first(const std::vector<LayoutGroup>& groups) {
    const auto roots = root_group_ids(groups);
    const auto children = group_children_by_parent(groups);
    std::unordered_map<std::string, std::size_t> index_of;
    index_of.reserve(groups.size());
    for (std::size_t i = 0; i < groups.size(); ++i) index_of.emplace(groups[i].id, i);

    std::vector<std::size_t> order;
    order.reserve(groups.size());
    std::unordered_set<std::string> visited;
    // Explicit stack: nesting comes from the document and can be deep.
    struct Frame {
        const std::string* id;
        std::size_t next_child;
    };
    for (const auto& group : groups) {
        if (!roots.count(group.id) || visited.count(group.id)) continue;
        visited.insert(group.id);
        std::vector<Frame> stack{{&group.id, 0}};
        while (!stack.empty()) {
            // This reference dangles once push_back grows the stack, so next_child is advanced
            // before the push and the loop restarts after it.
            auto& top = stack.back();
            const auto kids = children.find(*top.id);
            if (kids != children.end() && top.next_child < kids->second.size()) {
                const LayoutGroup* child = kids->second[top.next_child++];
                if (visited.insert(child->id).second) stack.push_back({&child->id, 0});
                continue;
            }
            order.push_back(index_of.at(*top.id));
            stack.pop_back();
        }
    }
    return order;
}

// Expects the locked nodes to have their final boxes in `output` already, as it reads their
// positions from there.
void refit_groups_around_locked_nodes(LayoutOutput& output, const LayoutInput& input, const LockedNodes& locked) {
    if (locked.empty()) return;
    const auto& groups = input.groups;
    const auto children = group_children_by_parent(groups);

    auto order = groups_children_first(groups);
    std::vector<bool> listed(groups.size(), false);
    for (const auto i : order) listed[i] = true;
    // Indices the walk did not reach, such as groups on a parent cycle, go at the end so that they
    // are refitted too, though without the children-first guarantee.
    for (std::size_t i = 0; i < groups.size(); ++i) {
        if (!listed[i]) order.push_back(i);
    }

    std::unordered_map<std::string, GroupBox> refitted;
    for (const auto i : order) {
        const auto& group = groups[i];
        diagram::geometry::Bounds content;
        for (const auto& member : group.members) {
            if (!locked.count(member)) continue;
            const auto box = output.nodes.find(member);
            if (box != output.nodes.end()) content.include_rect(box->second.position, box->second.size);
        }
        const auto kids = children.find(group.id);
        if (kids != children.end()) {
            for (const LayoutGroup* child : kids->second) {
                const auto frame = refitted.find(child->id);
                if (frame != refitted.end()) content.include_rect(frame->second.position, frame->second.size);
            }
        }
        // No locked node in this group or below it, so the frame in the output stays as it is and
        // no entry is stored for the parent to include.
        if (content.is_empty()) continue;

        const ui2::Rect box = diagram::geometry::padded_box_min_width(
            {content.min_x, content.min_y}, {content.max_x, content.max_y}, input.group_padding(group),
            group.min_width);
        const GroupBox frame{{box.x, box.y}, {box.width, box.height}, 0};
        refitted[group.id] = frame;

        const auto existing = output.groups.find(group.id);
        if (existing == output.groups.end()) {
            output.groups.emplace(group.id, frame);
            continue;
        }
        // The union keeps room for the nodes that are not locked: a frame from x 0 to 100 and a
        // refitted one from 80 to 150 become 0 to 150.
        diagram::geometry::Bounds both;
        both.include_rect(existing->second.position, existing->second.size);
        both.include_rect(frame.position, frame.size);
        existing->second.position = {both.min_x, both.min_y};
        existing->second.size = {both.max_x - both.min_x, both.max_y - both.min_y};
    }
}

}  // namespace layout
