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
        if (composite.parent != composite.id && composite_set.contains(composite.parent)) {
            parents.insert_or_assign(composite.id, composite.parent);
        }
    }
    for (const CompositeInfo& composite : composites) {
        for (const std::string& member : composite.members) {
            if (!composite_set.contains(member)) parents.try_emplace(member, composite.id);
        }
    }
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

bool has_descendant_in(std::string_view id, const std::vector<CompositeInfo>& composites, const StateIdSet& ids) {
    std::unordered_map<std::string, std::vector<std::string>> children;
    for (const auto& [child, parent] : composite_parent_map(composites)) children[parent].push_back(child);
    const auto root = children.find(std::string(id));
    if (root == children.end()) return false;
    std::vector<std::string> stack = root->second;
    StateIdSet seen;
    while (!stack.empty()) {
        std::string current = std::move(stack.back());
        stack.pop_back();
        if (!seen.insert(current).second) continue;
        if (ids.contains(current)) return true;
        if (const auto it = children.find(current); it != children.end()) {
            stack.insert(stack.end(), it->second.begin(), it->second.end());
        }
    }
    return false;
}

std::vector<CompositeInfo> order_composites_children_first(std::vector<CompositeInfo> composites) {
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
                if (it != index.end() && !visited[it->second] && composites[it->second].parent == record.id) {
                    visited[it->second] = true;
                    stack.emplace_back(it->second, 0);
                }
                continue;
            }
            order.push_back(position);
            stack.pop_back();
        }
    };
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
