/*
 * Puts the element ids of a view in order, either by group or by a given reading order. For
 * groups, the composition relationships of the view become a member-to-group map, side notes are
 * taken out of it, and the ids are then walked so that members follow their group. Sorting by
 * reading order works separately and changes the view in place. A further helper collects the
 * import names of groups whose stored shape data marks them as collapsed.
 */
#include "model/edits/group_order.hpp"

#include <algorithm>
#include <cstddef>

#include "util/json.hpp"

#include "model/string_position_index.hpp"

namespace app {

GroupParentMap collect_group_parents(const model::CanonicalDocument& document, const model::View& view) {
    GroupParentMap parents;
    parents.reserve(view.relationship_ids.size());
    for (const std::string& id : view.relationship_ids) {
        const model::Relationship* relationship = document.find_relationship(id);
        if (relationship == nullptr || relationship->kind != model::RelationshipKind::Composition) continue;
        const model::Element* source = document.find_element(relationship->source);
        if (source == nullptr || !model::is_group_element(*source)) continue;
        // The source of a composition is the group and the target is the member. try_emplace keeps
        // the first group found, so a member listed under two groups belongs to the one whose
        // relationship comes first in the view.
        parents.try_emplace(relationship->target, relationship->source);
    }
    return parents;
}

// Returns each distinct id once, at or after its first position: {a, b, a} without groups gives
// {a, b}. With m in group g, {m, x, g} becomes {g, m, x}, or stays {m, x, g} when
// keep_leading_members is set.
std::vector<std::string> order_ids_by_group(const std::vector<std::string>& ids, const GroupParentMap& parents,
                                            bool keep_leading_members) {
    const std::size_t n = ids.size();
    const model::StringPositionIndex positions(ids);
    auto first_position = [&](const std::string& id) { return positions.find(id); };

    // Group position of each id, or n when its group is not listed.
    std::vector<std::size_t> group_of(n, n);
    std::vector<std::vector<std::size_t>> members(n);
    for (std::size_t i = 0; i < n; ++i) {
        // Only the first occurrence of an id is entered, or a repeated id would appear twice among
        // the members of its group.
        if (first_position(ids[i]) != i) continue;
        auto parent = parents.find(ids[i]);
        if (parent == parents.end()) continue;
        const std::size_t group = first_position(parent->second);
        // An id whose group is not in the list, or that names itself as its group, is treated as
        // top level.
        if (group == model::StringPositionIndex::npos || group == i) continue;
        group_of[i] = group;
        members[group].push_back(i);
    }

    std::vector<std::string> out;
    out.reserve(n);
    std::vector<char> placed(n, 0);
    std::vector<std::size_t> stack;
    // Emits a group, then its members depth first, with an explicit stack instead of recursion.
    // The placed check after the pop also ends the walk when groups contain each other.
    auto place_tree = [&](std::size_t root) {
        stack.push_back(root);
        while (!stack.empty()) {
            const std::size_t at = stack.back();
            stack.pop_back();
            if (placed[at]) continue;
            placed[at] = 1;
            out.push_back(ids[at]);
            // Pushed in reverse, so that the member listed first is popped first and list order is
            // kept.
            for (auto it = members[at].rbegin(); it != members[at].rend(); ++it) {
                if (!placed[*it]) stack.push_back(*it);
            }
        }
    };

    for (std::size_t i = 0; i < n; ++i) {
        const std::size_t at = first_position(ids[i]);
        if (placed[at]) continue;
        // Applies only to an id that has no members of its own and comes before its group. A
        // nested group still goes through the climb below, so its tree stays together.
        if (keep_leading_members && members[at].empty() && group_of[at] != n && !placed[group_of[at]]) {
            placed[at] = 1;
            out.push_back(ids[at]);
            continue;
        }
        std::size_t top = at;
        // Climbs to the outermost group not yet placed, so that the whole tree comes out at the
        // position of its earliest id. The step limit ends the climb when groups form a cycle:
        // with a in b and b in a, it stops after two steps.
        for (std::size_t steps = 0; steps < n && group_of[top] != n && !placed[group_of[top]]; ++steps) {
            top = group_of[top];
        }
        place_tree(top);
    }
    return out;
}

std::vector<std::string> group_ordered_element_ids(const model::CanonicalDocument& document,
                                                   const model::View& view, bool keep_leading_members) {
    GroupParentMap parents = collect_group_parents(document, view);
    for (auto it = parents.begin(); it != parents.end();) {
        const model::Element* member = document.find_element(it->first);
        // A note with a note_side value loses its group link here, so it is ordered like a
        // top-level id instead of being pulled behind its group.
        const bool side_note = member != nullptr && member->kind == model::ElementKind::Note &&
                               !model::find_property(member->properties, "note_side").empty();
        it = side_note ? parents.erase(it) : std::next(it);
    }
    return order_ids_by_group(view.element_ids, parents, keep_leading_members);
}

std::unordered_set<std::string> collapsed_group_import_names(const model::ResolvedView& view) {
    std::unordered_set<std::string> names;
    for (const model::Element* element : view.elements) {
        if (element == nullptr || !model::is_group_element(*element)) continue;
        const std::string_view data = model::find_property(element->properties, "mermaid_shape_data");
        if (data.empty()) continue;
        // With exceptions turned off, malformed text yields a discarded value, which is not an
        // object and is skipped by the next check.
        const nlohmann::json value = nlohmann::json::parse(data, nullptr, false, false);
        if (!value.is_object()) continue;
        auto it = value.find("view");
        if (it != value.end() && it->is_string() && it->get_ref<const std::string&>() == "collapsed") {
            names.insert(std::string(model::find_property(element->properties, "import_name")));
        }
    }
    return names;
}

// Ids missing from the reading order share the rank one past its end, so they go last in their
// present order. With reading order {a, b}, the ids {x, b, y, a} get ranks 2, 1, 2, 0 and become
// {a, b, x, y}.
void order_view_elements(model::View& view, const std::vector<std::string>& reading_order) {
    if (reading_order.empty()) return;
    // Ranked by first position: the same order as ranking by first use.
    const model::StringPositionIndex rank(reading_order);
    const std::size_t last = reading_order.size();
    auto rank_of = [&](const std::string& id) {
        const std::size_t r = rank.find(id);
        return r == model::StringPositionIndex::npos ? last : r;
    };
    std::vector<std::string>& ids = view.element_ids;
    // Already in order: the stable sort would leave every id where it is.
    std::size_t previous = 0;
    bool sorted = true;
    for (const std::string& id : ids) {
        const std::size_t r = rank_of(id);
        if (r < previous) {
            sorted = false;
            break;
        }
        previous = r;
    }
    if (sorted) return;
    // (rank, position) pairs sort as a stable sort by rank would.
    std::vector<std::pair<std::size_t, std::size_t>> keyed;
    keyed.reserve(ids.size());
    // All ranks are computed before any string is moved, because the moves below empty the ids
    // that the ranks are looked up by.
    for (std::size_t i = 0; i < ids.size(); ++i) keyed.emplace_back(rank_of(ids[i]), i);
    std::sort(keyed.begin(), keyed.end());
    std::vector<std::string> ordered;
    ordered.reserve(ids.size());
    for (const auto& entry : keyed) ordered.push_back(std::move(ids[entry.second]));
    ids = std::move(ordered);
}

}  // namespace app
