/*
 * Turns a flat list of composite records into parent and child maps and answers questions about
 * nesting from them. composite_parent_map merges the records' parent fields and member lists into
 * one loop-free map, which both the StateHierarchy constructor and the free has_descendant_in rely
 * on. Ancestry is tested by walking up from the candidates, while leaves are gathered by walking
 * down the inverted map. The children-first ordering works on the records directly and tolerates
 * loops by marking what it has visited.
 */
#include "diagram/statediag/state_hierarchy.hpp"

#include <utility>

namespace diagram::statediag {

StateIdSet composite_ids(const std::vector<CompositeInfo>& composites) {
    StateIdSet ids;
    ids.reserve(composites.size());
    for (const CompositeInfo& composite : composites) ids.insert(composite.id);
    return ids;
}

StateParentMap composite_parent_map(const std::vector<CompositeInfo>& composites) {
    const StateIdSet composite_set = composite_ids(composites);
    StateParentMap parents;
    for (const CompositeInfo& composite : composites) {
        // A composite that names itself or an id without a record as its parent gets no entry and
        // so counts as a root.
        if (composite.parent != composite.id && composite_set.contains(composite.parent)) {
            parents.insert_or_assign(composite.id, composite.parent);
        }
    }
    for (const CompositeInfo& composite : composites) {
        for (const std::string& member : composite.members) {
            // Member lists give parents only to plain states; for a composite its own parent field
            // decides. If two records list the same state, the first one keeps it, since
            // try_emplace does not overwrite.
            if (!composite_set.contains(member)) parents.try_emplace(member, composite.id);
        }
    }
    // Cut loops: a walk that comes back to its starting composite removes that composite's entry.
    // With a under b and b under a, the walk from a reaches b, sees parent a and erases a's entry,
    // so a becomes the root and b stays below it. The step limit ends walks that run into a loop
    // their start is not part of.
    for (const CompositeInfo& composite : composites) {
        const std::string* current = &composite.id;
        for (std::size_t step = 0; step <= composites.size(); ++step) {
            const auto it = parents.find(*current);
            if (it == parents.end()) break;
            if (it->second == composite.id) {
                parents.erase(composite.id);
                break;
            }
            current = &it->second;
        }
    }
    return parents;
}

StateHierarchy::StateHierarchy(const std::vector<CompositeInfo>& composites)
    : composites_(composite_ids(composites)), parents_(composite_parent_map(composites)) {
    for (const auto& [child, parent] : parents_) children_[parent].push_back(child);
}

namespace {

// Up from each candidate: the parent map is a forest once loops are cut, so
// a walk ends within as many steps as there are entries.
bool has_ancestor(const StateParentMap& parents, std::string_view id, const StateIdSet& ids) {
    for (const std::string& candidate : ids) {
        const std::string* current = &candidate;
        for (std::size_t step = 0; step <= parents.size(); ++step) {
            const auto it = parents.find(*current);
            if (it == parents.end()) break;
            if (it->second == id) return true;
            current = &it->second;
        }
    }
    return false;
}

}  // namespace

// An id is not its own descendant: the walk compares the parents of each candidate, not the
// candidate itself.
bool StateHierarchy::has_descendant_in(std::string_view id, const StateIdSet& ids) const {
    return has_ancestor(parents_, id, ids);
}

// An unknown or childless id gives an empty set, and a nested composite without children adds
// nothing, as only non-composites count as leaves. The stack points at strings inside children_,
// which stays unchanged during the walk.
StateIdSet StateHierarchy::leaf_descendants(std::string_view id) const {
    StateIdSet leaves;
    const auto root = children_.find(std::string(id));
    if (root == children_.end()) return leaves;
    std::vector<const std::string*> stack;
    for (const std::string& child : root->second) stack.push_back(&child);
    StateIdSet seen;
    while (!stack.empty()) {
        const std::string& current = *stack.back();
        stack.pop_back();
        if (!seen.insert(current).second) continue;
        if (!composites_.contains(current)) {
            leaves.insert(current);
            continue;
        }
        if (const auto it = children_.find(current); it != children_.end()) {
            for (const std::string& child : it->second) stack.push_back(&child);
        }
    }
    return leaves;
}

bool has_descendant_in(std::string_view id, const std::vector<CompositeInfo>& composites, const StateIdSet& ids) {
    if (ids.empty() || composites.empty()) return false;
    // A drag asks once per node of one model: the maps of the records asked
    // about last are kept (per thread), and used again only for equal records.
    thread_local std::vector<CompositeInfo> last_records;
    thread_local StateParentMap last_parents;
    if (last_records.empty() || last_records != composites) {
        last_parents = composite_parent_map(composites);
        last_records = composites;
    }
    return has_ancestor(last_parents, id, ids);
}

StateIdSet leaf_descendants(std::string_view id, const StateDiagramModel& model) {
    return StateHierarchy(model).leaf_descendants(id);
}

std::vector<CompositeInfo> order_composites_children_first(std::vector<CompositeInfo> composites) {
    // The keys are views into the ids of composites, so the records must not be moved until the
    // visits are done. With duplicate ids the first record is the one found.
    std::unordered_map<std::string_view, std::size_t> index;
    for (std::size_t i = 0; i < composites.size(); ++i) index.try_emplace(composites[i].id, i);
    std::vector<bool> visited(composites.size(), false);
    std::vector<std::size_t> order;
    order.reserve(composites.size());

    // Explicit stack of (record, next member) so deep nesting cannot overflow.
    auto visit = [&](std::size_t start) {
        if (visited[start]) return;
        std::vector<std::pair<std::size_t, std::size_t>> stack{{start, 0}};
        visited[start] = true;
        while (!stack.empty()) {
            auto& [position, next] = stack.back();
            const CompositeInfo& record = composites[position];
            if (next < record.members.size()) {
                const auto it = index.find(record.members[next++]);
                // Descend only where both sides agree: the record lists the member and the member
                // names the record as parent.
                if (it != index.end() && !visited[it->second] && composites[it->second].parent == record.id) {
                    visited[it->second] = true;
                    stack.emplace_back(it->second, 0);
                }
                // emplace_back may have reallocated the stack and left position and next dangling,
                // so the loop starts over and binds them again.
                continue;
            }
            order.push_back(position);
            stack.pop_back();
        }
    };
    // Roots go first, so each nested record is placed just before the parent that pulls it in: A
    // with member B gives B, A. The second pass adds what no root reached, such as records in a
    // parent loop.
    for (std::size_t i = 0; i < composites.size(); ++i) {
        if (!index.contains(composites[i].parent)) visit(i);
    }
    for (std::size_t i = 0; i < composites.size(); ++i) visit(i);

    std::vector<CompositeInfo> result;
    result.reserve(composites.size());
    for (std::size_t position : order) result.push_back(std::move(composites[position]));
    return result;
}

}  // namespace diagram::statediag
