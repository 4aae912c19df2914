/*
 * Stores the nesting of composite states as JSON text in a view's "nested_states" property and
 * edits it when states are removed or moved. Edits follow one path: read the records, change them
 * in memory, then compare the new text with the stored text to report a change without writing to
 * the view. Records refer to states by import name, whereas the queries at the end take and return
 * element ids and translate between the two. Within a record a state can be listed both as a
 * member and in a region, so edits touch both lists.
 */
#include "model/bridge/state_nesting.hpp"

#include <algorithm>
#include <exception>
#include <utility>

#include "util/json.hpp"

#include "diagram/statediag/state_hierarchy.hpp"
#include "model/bridge/state_export.hpp"
#include "model/fields/import_name.hpp"
#include "model/fields/resolved_view.hpp"
#include "model/import/import_builder.hpp"
#include "model/structure/stored_members.hpp"
#include "util/json_text.hpp"

namespace app::model_bridge {

namespace {

using json = nlohmann::json;
using diagram::statediag::CompositeInfo;
using Names = std::vector<std::string>;

// Items are appended as they are checked, so on false the output may already hold the strings
// before the bad one. Callers discard the whole record in that case.
bool read_string_array(const json& value, Names& out) {
    if (!value.is_array()) return false;
    for (const json& item : value) {
        if (!item.is_string()) return false;
        out.push_back(item.get<std::string>());
    }
    return true;
}

// False when a present member has the wrong type.
bool read_string(const json& object, const char* key, std::string& out) {
    const auto it = object.find(key);
    // An absent key leaves the caller's value in place, which is how a record without "direction"
    // keeps the default "TB".
    if (it == object.end()) return true;
    if (!it->is_string()) return false;
    out = it->get<std::string>();
    return true;
}

// Absent keys are accepted and leave their defaults, but a key of the wrong type rejects the
// record. The JSON key "children" fills members and "parent_scope" fills parent.
bool read_nesting(const json& item, CompositeInfo& nesting) {
    if (!item.is_object()) return false;
    std::string direction = "TB";
    std::string axis;
    if (!read_string(item, "id", nesting.id) || !read_string(item, "parent_scope", nesting.parent) ||
        !read_string(item, "direction", direction) || !read_string(item, "region_axis", axis)) {
        return false;
    }
    nesting.direction = model::parse_direction_text(direction);
    using diagram::statediag::RegionAxis;
    // An unknown axis word is read as None and does not reject the record.
    nesting.region_axis = axis == "SideBySide" ? RegionAxis::SideBySide
                          : axis == "Stacked"  ? RegionAxis::Stacked
                                               : RegionAxis::None;
    if (const auto it = item.find("children"); it != item.end() && !read_string_array(*it, nesting.members)) {
        return false;
    }
    if (const auto it = item.find("region_ids"); it != item.end() && !read_string_array(*it, nesting.region_ids)) {
        return false;
    }
    // A null "regions" counts as absent, unlike null "children" or "region_ids", which fail the
    // array check.
    if (const auto it = item.find("regions"); it != item.end() && !it->is_null()) {
        if (!it->is_array()) return false;
        for (const json& region : *it) {
            Names names;
            if (!read_string_array(region, names)) return false;
            nesting.regions.push_back(std::move(names));
        }
    }
    return true;
}

json nesting_object(const CompositeInfo& nesting) {
    json object = {
        {"id", nesting.id},
        {"children", nesting.members},
        {"direction", model::direction_text(nesting.direction)},
        {"parent_scope", nesting.parent},
        {"regions", json::array()},
    };
    for (const Names& region : nesting.regions) object["regions"].push_back(region);
    if (!nesting.regions.empty()) {
        // The id list is cut or padded to one entry per region before it is made unique. With
        // three regions and one known id, two empty strings are added first. Records without
        // regions get no "region_ids" key at all.
        Names ids = nesting.region_ids;
        ids.resize(nesting.regions.size());
        model::uniquify_member_ids(ids, "r");
        object["region_ids"] = std::move(ids);
    }
    using diagram::statediag::RegionAxis;
    // The axis is written only when it is set, and reading an absent key gives None again, so the
    // value survives a round trip.
    if (nesting.region_axis == RegionAxis::SideBySide) object["region_axis"] = "SideBySide";
    if (nesting.region_axis == RegionAxis::Stacked) object["region_axis"] = "Stacked";
    return object;
}

// Filters members and regions with the same predicate so that a name cannot linger in a region
// after leaving the member list.
template <typename Pred>
void erase_matching(CompositeInfo& record, Pred pred) {
    std::erase_if(record.members, pred);
    for (Names& region : record.regions) std::erase_if(region, pred);
}

// Replaces the first occurrence of `name` by `replacement`.
void splice(Names& names, const std::string& name, const Names& replacement) {
    const auto it = std::find(names.begin(), names.end(), name);
    if (it == names.end()) return;
    // erase returns the position after the removed name, so the replacement lands exactly where
    // the name stood. Replacing b by {x, y} in {a, b, c} gives {a, x, y, c}, and an empty
    // replacement just removes b.
    const auto at = names.erase(it);
    names.insert(at, replacement.begin(), replacement.end());
}

}  // namespace

// An empty list gives nullopt, not "[]", so that a view without composites needs no property.
std::optional<std::string> nestings_to_json(const std::vector<CompositeInfo>& nestings) {
    if (nestings.empty()) return std::nullopt;
    json array = json::array();
    // The children-first order matters when the text is read back, because
    // remove_from_nested_states works through the records in stored order.
    for (const CompositeInfo& nesting : diagram::statediag::order_composites_children_first(nestings)) {
        array.push_back(nesting_object(nesting));
    }
    return util::dump_json_replacing(array);
}

// Reading is tolerant: whatever was read before the first bad record is returned, and the reason
// goes to notes, which may be null.
std::vector<CompositeInfo> nestings_from_json(std::string_view text, std::vector<std::string>* notes) {
    std::vector<CompositeInfo> nestings;
    if (text.empty()) return nestings;
    // The first false turns off parse exceptions, so malformed text gives a discarded value, which
    // then fails the array check below. The second false means comments in the text are not
    // accepted.
    const json value = json::parse(text.begin(), text.end(), nullptr, false, false);
    if (!value.is_array()) {
        // A literal null is taken as "no nestings" and leaves no note, whereas malformed text or
        // another JSON type does.
        if (notes && !value.is_null()) notes->push_back(model::stored_list_unread_note("nested_states"));
        return nestings;
    }
    try {
        for (const json& item : value) {
            CompositeInfo nesting;
            if (!read_nesting(item, nesting)) {
                if (notes) {
                    notes->push_back(model::stored_list_cut_note("nested_states", nestings.size(), value.size(),
                                                                 "a member has the wrong type"));
                }
                // Reading stops here instead of skipping the record. If the third of five records
                // is bad, the first two are kept and the note is given the counts 2 and 5.
                break;
            }
            // A record is added only after it was read completely, so a half-filled one cannot
            // reach the callers.
            nestings.push_back(std::move(nesting));
        }
    } catch (const std::exception& error) {
        // Keep the records read so far.
        if (notes) {
            notes->push_back(model::stored_list_cut_note("nested_states", nestings.size(), value.size(),
                                                         model::json_error_reason(error)));
        }
    }
    return nestings;
}

std::vector<CompositeInfo> read_nested_states(const model::View& view, std::vector<std::string>* notes) {
    const std::string* text = model::find_property_value(view.properties, "nested_states");
    return text ? nestings_from_json(*text, notes) : std::vector<CompositeInfo>{};
}

// Pairs a changed flag with the new text, where nullopt means there is nothing to store. With no
// stored property and no nestings the result is unchanged.
NestedStatesChange nested_states_change(const model::View& view, const std::vector<CompositeInfo>& nestings) {
    std::optional<std::string> text = nestings_to_json(nestings);
    if (const std::string* stored = model::find_property_value(view.properties, "nested_states")) {
        // The property exists but no nesting is left, which is a change even though there is no
        // new text.
        if (!text) return {true, std::nullopt};
        // The comparison is on text, not on meaning, so stored JSON with other spacing or key
        // order counts as changed even when the nestings are equal.
        const bool changed = *text != *stored;
        return {changed, std::move(text)};
    }
    const bool changed = text.has_value();
    return {changed, std::move(text)};
}

// Removing a composite does not remove its surviving children: they take its place in the parent.
// If A holds {B, C} and B holds {D, E}, removing B leaves A with {D, E, C}, and a record for D
// gets A as its parent.
NestedStatesChange remove_from_nested_states(const model::View& view, const std::unordered_set<std::string>& removed,
                                             std::vector<std::string>* notes) {
    std::vector<CompositeInfo> records = read_nested_states(view, notes);
    // Removed records stay in the vector during this loop so that chains work. If B inside A is
    // removed together with A, B's children are first lifted into A, then A's turn lifts them
    // further. This relies on children coming before their parents.
    for (std::size_t c = 0; c < records.size(); ++c) {
        if (!removed.contains(records[c].id)) continue;
        const std::string id = records[c].id;
        const std::string parent = records[c].parent;
        Names kept;
        for (const std::string& child : records[c].members) {
            if (!removed.contains(child)) kept.push_back(child);
        }
        for (std::size_t other = 0; other < records.size(); ++other) {
            if (other != c && records[other].parent == id) records[other].parent = parent;
        }
        const auto holder = std::find_if(records.begin(), records.end(),
                                         [&](const CompositeInfo& record) { return record.id == parent; });
        // A parent such as "root" has no record, so there is no list to splice into, and changing
        // the parent field above is enough.
        if (holder != records.end()) {
            splice(holder->members, id, kept);
            for (Names& region : holder->regions) splice(region, id, kept);
        }
    }
    // Only now can the records go, since the loop above still needed removed ones as holders. The
    // following pass then takes out removed states that had no record of their own.
    std::erase_if(records, [&](const CompositeInfo& record) { return removed.contains(record.id); });
    for (CompositeInfo& record : records) {
        erase_matching(record, [&](const std::string& name) { return removed.contains(name); });
    }
    return nested_states_change(view, records);
}

// Works in three steps: detach the moved names everywhere, set the parent of those that have a
// record, then append them to the target. Detaching first means a state already in the target is
// moved to the end and not listed twice.
NestedStatesChange move_in_nested_states(const model::View& view, const std::vector<std::string>& moved,
                                         std::string_view parent, std::int32_t region,
                                         std::vector<std::string>* notes) {
    std::vector<CompositeInfo> records = read_nested_states(view, notes);
    if (!parent.empty()) {
        const std::string target(parent);
        const diagram::statediag::StateIdSet target_set{target};
        for (const std::string& name : moved) {
            // A composite cannot be moved into itself or into one of its own descendants, as that
            // would close a loop in the hierarchy. One such name cancels the whole move, before
            // any record has been touched.
            if (name == target || diagram::statediag::has_descendant_in(name, records, target_set)) return {};
        }
    }
    const std::unordered_set<std::string> moved_set(moved.begin(), moved.end());
    for (CompositeInfo& record : records) {
        erase_matching(record, [&](const std::string& name) { return moved_set.contains(name); });
    }
    // An empty parent means the top level, which records spell as "root".
    const std::string scope = parent.empty() ? std::string("root") : std::string(parent);
    for (CompositeInfo& record : records) {
        if (moved_set.contains(record.id)) record.parent = scope;
    }
    const auto holder = std::find_if(records.begin(), records.end(),
                                     [&](const CompositeInfo& record) { return record.id == parent; });
    if (!parent.empty() && holder != records.end()) {
        holder->members.insert(holder->members.end(), moved.begin(), moved.end());
        if (!holder->regions.empty()) {
            const std::size_t last = holder->regions.size() - 1;
            // The region index is clamped to the existing regions: with two regions, 5 becomes 1
            // and -1 becomes 0. The names go into the region in addition to the member list filled
            // above.
            const std::size_t at = region < 0 ? 0 : std::min(static_cast<std::size_t>(region), last);
            holder->regions[at].insert(holder->regions[at].end(), moved.begin(), moved.end());
        }
    }
    return nested_states_change(view, records);
}

// Ownership is read from the pseudo state's import name: its scope part must equal the owner's
// import name. The view supplies the candidates, so pseudo states outside it are not returned, and
// an unknown view or owner gives an empty list.
std::vector<std::string> owned_pseudo_states(const model::CanonicalDocument& document, std::string_view view_id,
                                             std::string_view element_id) {
    std::vector<std::string> result;
    const model::View* view = document.find_view(view_id);
    const model::Element* owner = document.find_element(element_id);
    if (!view || !owner) return result;
    const std::string owner_name = model::import_name_of(*owner);
    for (const std::string& id : view->element_ids) {
        const model::Element* element = document.find_element(id);
        if (!element) continue;
        const std::string name = model::import_name_of(*element);
        const std::string_view scope = diagram::statediag::pseudo_state_scope(name);
        if (diagram::statediag::is_pseudo_state_id(name) && scope == owner_name) result.push_back(id);
    }
    return result;
}

// Maps the element id of each nested state to the element id of its composite. The hierarchy
// itself is known by name, so the view is first exported to a state diagram and the resulting name
// pairs are then translated back to ids.
std::unordered_map<std::string, std::string> state_parent_ids(const model::CanonicalDocument& document,
                                                              std::string_view view_id) {
    std::unordered_map<std::string, std::string> result;
    const model::View* view = document.find_view(view_id);
    if (!view) return result;
    const model::ResolvedView resolved = model::resolve_view(document, view->id, {});
    std::unordered_map<std::string, std::string> id_by_name;
    for (const model::Element* element : resolved.elements) {
        // If two elements share an import name, try_emplace keeps the first one, and the parent
        // link is attached to that element.
        if (element) id_by_name.try_emplace(model::import_name_of(*element), element->id);
    }
    const diagram::statediag::StateDiagramModel model = view_to_state_diagram(resolved);
    for (const auto& [child, holder] : diagram::statediag::composite_parent_map(model)) {
        const auto child_id = id_by_name.find(child);
        const auto holder_id = id_by_name.find(holder);
        // A pair is dropped when either name has no element in the view, so each id in the result
        // belongs to a real element.
        if (child_id != id_by_name.end() && holder_id != id_by_name.end()) {
            result.insert_or_assign(child_id->second, holder_id->second);
        }
    }
    return result;
}

// Collects relationships that link a pseudo state scoped to a composite with a state that lies in
// no composite.
std::unordered_set<std::string> scope_crossing_transitions(const model::CanonicalDocument& document,
                                                           std::string_view view_id) {
    std::unordered_set<std::string> result;
    const model::View* view = document.find_view(view_id);
    if (!view) return result;
    const std::unordered_map<std::string, std::string> parents = state_parent_ids(document, view_id);
    // Tests one direction: a must be a pseudo state scoped to something other than "root", and b
    // must have no parent entry. A b that carries a pseudo state scope of its own is ruled out, as
    // is a b nested in any composite.
    auto crosses = [&](const std::string& a, const std::string& b) {
        const model::Element* from = document.find_element(a);
        if (!from) return false;
        const std::string from_name = model::import_name_of(*from);
        const std::string_view scope = diagram::statediag::pseudo_state_scope(from_name);
        if (scope.empty() || scope == "root") return false;
        if (const model::Element* to = document.find_element(b)) {
            if (!diagram::statediag::pseudo_state_scope(model::import_name_of(*to)).empty()) return false;
        }
        return !parents.contains(b);
    };
    for (const std::string& id : view->relationship_ids) {
        const model::Relationship* relationship = document.find_relationship(id);
        if (!relationship) continue;
        // The pseudo state may sit at either end, so the test is run both ways round.
        if (crosses(relationship->source, relationship->target) || crosses(relationship->target, relationship->source)) {
            result.insert(id);
        }
    }
    return result;
}

}  // namespace app::model_bridge
