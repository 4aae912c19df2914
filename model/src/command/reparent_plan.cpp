/*
 * Plans moving elements to a new parent group within a view, and reorders id lists to match. First
 * the requested ids are reduced to the moves that are really needed; each move then becomes
 * commands that delete the old membership link, create the new one and add it to the view. The
 * commands are tried on a working copy, so the given document stays unchanged and the caller gets
 * a list to run. Walks up the parent chain have a step limit, so a cycle in the data cannot hang
 * them.
 */
#include "model/command/reparent_plan.hpp"

#include <algorithm>
#include <map>

#include "model/command/deletion_commands.hpp"
#include "model/command/element_commands.hpp"
#include "model/command/view_membership_commands.hpp"
#include "model/fields/groups.hpp"
#include "model/relationship_names.hpp"

namespace model {
namespace {

// Whether the walk up from start meets target within the bound.
bool chain_reaches(const ParentLookup& parent_of, std::string start, const std::string& target, std::size_t bound) {
    // The start itself counts as a match, and an empty id marks the top of the chain.
    for (std::size_t steps = 0; !start.empty() && steps <= bound; ++steps) {
        if (start == target) return true;
        start = parent_of(start);
    }
    return false;
}

}  // namespace

std::vector<ParentChange> plan_parent_changes(const std::vector<std::string>& element_ids,
                                              const std::string& new_parent_id, const ParentLookup& parent_of,
                                              std::size_t step_bound) {
    std::vector<std::string> moved;
    for (const std::string& id : element_ids) {
        if (std::find(moved.begin(), moved.end(), id) == moved.end()) moved.push_back(id);
    }
    std::vector<ParentChange> changes;
    for (const std::string& id : element_ids) {
        // Skips an element that is the new parent or one of its ancestors, since the move would
        // put it inside itself.
        if (!new_parent_id.empty() && chain_reaches(parent_of, new_parent_id, id, step_bound)) continue;
        const std::string old_parent = parent_of(id);
        if (!old_parent.empty()) {
            // An element below another moved one travels along with it and keeps its own parent.
            // Moving a and b, where b sits in a, yields a change for a alone.
            const bool carried = std::any_of(moved.begin(), moved.end(), [&](const std::string& other) {
                return other != id && chain_reaches(parent_of, old_parent, other, step_bound);
            });
            if (carried) continue;
        }
        // An element already under the requested parent needs no command.
        if (old_parent != new_parent_id) changes.push_back(ParentChange{id, old_parent});
    }
    return changes;
}

ReparentPlan build_reparent_plan(const CanonicalDocument& document, const std::string& view_id,
                                 const std::vector<std::string>& element_ids, const std::string& new_parent_id,
                                 const IdGenerator& generate_id) {
    ReparentPlan plan;
    const View* view = document.find_view(view_id);
    if (!view_supports_groups(view)) return plan;
    if (!new_parent_id.empty() && is_orthogonal_category(document, new_parent_id)) return plan;
    const GroupMembershipIndex links = group_membership_index(document, *view);
    // A membership link runs from parent to child, so the link's source is the parent. An element
    // without a link is at top level and gives an empty id.
    const ParentLookup parent_of = [&links](const std::string& id) {
        const auto link = links.find(id);
        return link != links.end() ? link->second->source : std::string();
    };
    std::vector<std::string> present;
    for (const std::string& id : element_ids) {
        if (document.find_element(id) != nullptr) present.push_back(id);
    }
    CanonicalDocument working = document;
    std::map<std::string, std::size_t> leaving;
    const auto add = [&](std::unique_ptr<command::ICanonicalCommand> command) {
        // Applied before the next command is built, because a delete command is constructed from
        // the working copy and must see the earlier steps.
        command->apply(working);
        plan.commands.push_back(std::move(command));
    };
    for (const ParentChange& change : plan_parent_changes(present, new_parent_id, parent_of, document.elements().size())) {
        if (!change.old_parent_id.empty()) {
            ++leaving[change.old_parent_id];
            // The index was built from the original document, which none of these commands touch,
            // so its links stay valid throughout the loop.
            add(std::make_unique<command::DeleteRelationshipCommand>(links.at(change.element_id)->id, working));
        }
        // A move to top level is only the removal of the old link.
        if (new_parent_id.empty()) continue;
        const std::string id =
            generate_id(default_relationship_name(document, new_parent_id, change.element_id, {}));
        Relationship link{id, RelationshipKind::Composition, new_parent_id, change.element_id, "", "", {}};
        add(std::make_unique<command::CreateRelationshipCommand>(id, std::move(link)));
        // Comes after the creation, as it refers to the relationship by its id.
        add(std::make_unique<command::AddRelationshipToViewCommand>(view_id, id, new_parent_id, change.element_id));
    }
    for (const auto& [group, count] : leaving) {
        // A group is emptied when as many members leave as it had in the original document, for
        // example three out of three.
        if (count == find_group_members(document, *view, group).size()) plan.emptied_groups.push_back(group);
    }
    return plan;
}

bool is_ancestor_or_self(const ChildParentMap& parents, const std::string& id, const std::string& ancestor_id) {
    std::string current = id;
    // A chain without a cycle has at most one more id than the map has entries, so this limit
    // never cuts a valid walk short.
    for (std::size_t steps = 0; steps <= parents.size(); ++steps) {
        if (current == ancestor_id) return true;
        const auto parent = parents.find(current);
        if (parent == parents.end() || parent->second.empty()) return false;
        current = parent->second;
    }
    return false;
}

std::vector<std::string> reorder_for_parent_changes(std::vector<std::string> ids, ChildParentMap& parents,
                                                    const std::vector<ParentChange>& changes,
                                                    const std::string& new_parent_id) {
    // Changes are handled one at a time and written into the caller's map, so later ones see the
    // new parents and the map ends in the final state.
    for (const ParentChange& change : changes) {
        std::vector<std::string> block;
        std::vector<std::string> rest;
        // The block is the moved element with all its descendants, both parts keeping their order.
        // The split must use the old parents, so it comes before the map is updated.
        for (std::string& id : ids) {
            (is_ancestor_or_self(parents, id, change.element_id) ? block : rest).push_back(std::move(id));
        }
        if (new_parent_id.empty()) {
            parents.erase(change.element_id);
        } else {
            parents[change.element_id] = new_parent_id;
        }
        // For a move to top level the old parent is the anchor, so the block lands just behind the
        // group it left.
        const std::string& anchor = new_parent_id.empty() ? change.old_parent_id : new_parent_id;
        std::size_t insert_at = rest.size();
        if (!anchor.empty()) {
            // Searches from the back for the last id inside the anchor's subtree. With [q, b, p,
            // a], b in q, and a moving from p to q, the rest is [q, b, p], the match is b and the
            // result is [q, b, a, p]. Without a match the block goes to the end.
            for (std::size_t index = rest.size(); index > 0; --index) {
                if (is_ancestor_or_self(parents, rest[index - 1], anchor)) {
                    insert_at = index;
                    break;
                }
            }
        }
        rest.insert(rest.begin() + static_cast<std::ptrdiff_t>(insert_at), std::make_move_iterator(block.begin()),
                    std::make_move_iterator(block.end()));
        ids = std::move(rest);
    }
    return ids;
}

}  // namespace model
