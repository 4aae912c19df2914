/*
 * Keeps stored properties and drill-down comments in step when an element's key changes, and makes
 * the change reversible. Two tables say which view and element properties hold keys and in what
 * form; a value that names an old key is rewritten through a KeyRenamePlan, and its former text
 * goes into a ReferenceSnapshot. The plan holds string views of the caller's keys, so those
 * strings must outlive the call. Snapshots of successive renames can be merged, oldest first, and
 * restore_reference_snapshot then puts the earliest values back.
 */
#include "model/fields/reference_keys.hpp"

#include <algorithm>
#include <array>
#include <stdexcept>

#include "util/json.hpp"

#include "util/json_text.hpp"

namespace model {
namespace {

constexpr std::array<std::string_view, 2> kHintFields = {"from", "to"};
constexpr std::array<std::string_view, 3> kBindingFields = {"class_a", "class_b", "assoc_class"};
constexpr std::array<std::string_view, 4> kNestedStateFields = {"id", "children", "regions", "parent_scope"};

// Object members not listed in a row's field array are left alone when the value is rewritten, so
// a member that starts to hold keys must be added there to follow renames.
const std::array<ReferenceProperty, 3> kViewReferences = {{
    {"c4_layout_hints", ReferenceForm::object_array, kHintFields},
    {"class_assoc_bindings", ReferenceForm::object_array, kBindingFields},
    {"nested_states", ReferenceForm::object_array, kNestedStateFields},
}};

const std::array<ReferenceProperty, 6> kElementReferences = {{
    {"note_anchors", ReferenceForm::key_array, {}},
    {"note_after", ReferenceForm::whole_value, {}},
    {"boundary_alias", ReferenceForm::whole_value, {}},
    {"parent_alias", ReferenceForm::whole_value, {}},
    {"merge_id", ReferenceForm::whole_value, {}},
    {"join_id", ReferenceForm::whole_value, {}},
}};

constexpr std::string_view kDrilldown = "@drilldown ";

template <std::size_t N>
void rewrite_properties(PropertyMap& properties, const std::array<ReferenceProperty, N>& table,
                        const std::string& owner_id, const KeyRenamePlan& plan,
                        std::vector<PropertyRestore>& captured) {
    for (const ReferenceProperty& row : table) {
        const std::string* value = find_property_value(properties, row.key);
        if (value == nullptr) continue;
        std::optional<std::string> rewritten = rewrite_reference_value(*value, row, plan);
        if (!rewritten) continue;
        // The old value is saved before the assignment below replaces it. Values the plan does not
        // touch get no entry, so a later restore leaves them alone.
        captured.push_back({owner_id, std::string(row.key), *value});
        insert_or_assign_property(properties, row.key, *rewritten);
    }
}

// The drill-down text with the owner's old key replaced, or nothing.
std::optional<std::string> renamed_drilldown(const ViewTrivia& entry, const KeyRenamePlan& plan) {
    if (entry.anchor.target != TriviaTarget::element || entry.kind != TriviaKind::comment) return std::nullopt;
    const auto rename = plan.element_renames.find(entry.anchor.owner);
    if (rename == plan.element_renames.end()) return std::nullopt;
    const auto [old_key, new_key] = rename->second;
    const std::string_view text = entry.text;
    if (!text.starts_with(kDrilldown)) return std::nullopt;
    const std::string_view rest = text.substr(kDrilldown.size());
    // The key must end exactly here: when "a" becomes "b", "@drilldown a view1" turns into
    // "@drilldown b view1", while "@drilldown ab view1" fails the blank check below. Text that
    // stops right after the key is left alone, which also keeps the next index in range.
    if (rest.size() <= old_key.size() || !rest.starts_with(old_key)) return std::nullopt;
    const char after = rest[old_key.size()];
    if (after != ' ' && after != '\t') return std::nullopt;
    std::string out;
    out.reserve(text.size() - old_key.size() + new_key.size());
    out.append(kDrilldown).append(new_key).append(rest.substr(old_key.size()));
    return out;
}

template <class Restore, class Find>
void restore_properties(const std::vector<PropertyRestore>& entries, Find&& find) {
    for (const PropertyRestore& entry : entries) {
        // An owner that can no longer be found is skipped, so a snapshot can be replayed after
        // some of its owners were removed.
        if (Restore* owner = find(entry.owner_id)) insert_or_assign_property(owner->properties, entry.key, entry.value);
    }
}

// Keeps the earlier entry when both lists describe the same thing, because it holds the older
// value. If one rename turned "a" into "b" and the next "b" into "c", the lists hold "a" and "b",
// and only "a" takes a restore back to the start.
template <class Entry, class SameIdentity>
void merge_list(std::vector<Entry>& earlier, std::vector<Entry>& later, SameIdentity&& same) {
    for (Entry& entry : later) {
        const bool known = std::any_of(earlier.begin(), earlier.end(), [&](const Entry& e) { return same(e, entry); });
        if (!known) earlier.push_back(std::move(entry));
    }
    later.clear();
    later.shrink_to_fit();
}

}  // namespace

// Replaces a string that equals an old key, descending through nested arrays but not into objects.
// A string is looked up once, so a swap works: with "a" to "b" and "b" to "a", ["a","b"] becomes
// ["b","a"].
bool rename_json_keys(nlohmann::json& value, const std::unordered_map<std::string_view, std::string_view>& renames) {
    if (value.is_string()) {
        const auto it = renames.find(value.get_ref<const std::string&>());
        if (it == renames.end()) return false;
        value = std::string(it->second);
        return true;
    }
    if (!value.is_array()) return false;
    bool changed = false;
    // The call stands left of || so that it still runs once changed is true; the other way round,
    // items after the first match would be skipped.
    for (nlohmann::json& item : value) changed = rename_json_keys(item, renames) || changed;
    return changed;
}

// Gives nothing unless a key was replaced, so callers can leave the stored text byte for byte as
// it is, without the reformatting of a JSON round trip.
std::optional<std::string> rewrite_reference_value(const std::string& value, const ReferenceProperty& property,
                                                   const KeyRenamePlan& plan) {
    if (property.form == ReferenceForm::whole_value) {
        const auto it = plan.key_renames.find(value);
        if (it == plan.key_renames.end()) return std::nullopt;
        return std::string(it->second);
    }
    // With exceptions switched off, malformed text parses to a discarded value, which is not an
    // array and so ends in the return below.
    nlohmann::json json = nlohmann::json::parse(value, nullptr, false, false);
    if (!json.is_array()) return std::nullopt;
    bool changed = false;
    if (property.form == ReferenceForm::key_array) {
        changed = rename_json_keys(json, plan.key_renames);
    } else {
        for (nlohmann::json& item : json) {
            if (!item.is_object()) continue;
            for (const std::string_view field : property.fields) {
                const auto member = item.find(field);
                if (member != item.end()) changed = rename_json_keys(*member, plan.key_renames) || changed;
            }
        }
    }
    if (!changed) return std::nullopt;
    // A new key that is not UTF-8 leaves the stored value as it was.
    std::string text;
    if (!util::try_dump_json_strict(json, text)) return std::nullopt;
    return text;
}

namespace {

// Whether a stored reference value can name the key: as itself, inside a
// JSON text, or through an escape that spells it.
bool may_name_key(std::string_view value, std::string_view key) {
    return value.find(key) != std::string_view::npos || value.find('\\') != std::string_view::npos;
}

// The elements whose reference properties can name the key; the others are
// left as they are by any rename of it.
std::unordered_set<std::string_view> elements_naming(const CanonicalDocument& document, std::string_view key) {
    std::unordered_set<std::string_view> ids;
    for (const Element& element : document.elements()) {
        for (const auto& property : element.properties) {
            const bool names =
                std::any_of(kElementReferences.begin(), kElementReferences.end(),
                            [&](const ReferenceProperty& row) { return row.key == property.first; });
            if (names && may_name_key(property.second, key)) {
                ids.insert(element.id);
                break;
            }
        }
    }
    return ids;
}

// Visits only the listed elements in `candidates` when given.
void rewrite_view_and_elements(CanonicalDocument& document, View& view, const KeyRenamePlan& plan,
                               const std::unordered_set<std::string_view>* candidates,
                               std::unordered_set<std::string>& visited_elements, ReferenceSnapshot& snapshot) {
    rewrite_properties(view.properties, kViewReferences, view.id, plan, snapshot.view_properties);

    // The edits go to a copy so that the untouched list can be moved into the snapshot whole;
    // trivia is restored per view, not per entry.
    std::vector<ViewTrivia> trivia = view.trivia;
    bool trivia_changed = false;
    for (ViewTrivia& entry : trivia) {
        if (std::optional<std::string> text = renamed_drilldown(entry, plan)) {
            trivia_changed = trivia_changed || *text != entry.text;
            entry.text = std::move(*text);
        }
    }
    if (trivia_changed) {
        snapshot.view_trivia.push_back({view.id, std::move(view.trivia)});
        view.trivia = std::move(trivia);
    }

    // Comes after the view's own properties and trivia, which must be processed even when no
    // element can name the key.
    if (candidates != nullptr && candidates->empty()) return;
    for (const std::string& id : view.element_ids) {
        if (candidates != nullptr && candidates->count(id) == 0) continue;
        // An element shown in several views is rewritten once. With "a" to "b" and "b" to "c" in
        // one plan, a second visit would carry "a" on to "c".
        if (!visited_elements.insert(id).second) continue;
        Element* element = document.find_mutable_element(id);
        if (element == nullptr) continue;
        rewrite_properties(element->properties, kElementReferences, element->id, plan, snapshot.element_properties);
    }
}

}  // namespace

void rewrite_view_references(CanonicalDocument& document, View& view, const KeyRenamePlan& plan,
                             std::unordered_set<std::string>& visited_elements, ReferenceSnapshot& snapshot) {
    rewrite_view_and_elements(document, view, plan, nullptr, visited_elements, snapshot);
}

ReferenceSnapshot propagate_key_rename(CanonicalDocument& document, const std::string& element_id,
                                       std::string_view old_key, std::string_view new_key) {
    ReferenceSnapshot snapshot;
    if (old_key.empty() || old_key == new_key) return snapshot;
    KeyRenamePlan plan;
    plan.key_renames.emplace(old_key, new_key);
    plan.element_renames.emplace(element_id, std::pair{old_key, new_key});
    std::unordered_set<std::string> visited;
    std::optional<std::unordered_set<std::string_view>> candidates;
    for (View& view : document.mutable_views()) {
        if (std::find(view.element_ids.begin(), view.element_ids.end(), element_id) == view.element_ids.end()) {
            continue;
        }
        // The scan of all elements waits for the first view that lists the renamed element and is
        // then reused. The set holds views of element ids, which stay valid because rewriting
        // changes property values, not ids.
        if (!candidates) candidates = elements_naming(document, old_key);
        rewrite_view_and_elements(document, view, plan, &*candidates, visited, snapshot);
    }
    return snapshot;
}

// Rewrites the references of one view and returns the former values. Renames with an empty or
// unchanged key, or for an element the view does not list, are ignored, and a null renames pointer
// counts as an empty list.
ReferenceSnapshot capture_view_references(CanonicalDocument& document, const std::string& view_id,
                                          const KeyRename* renames, std::size_t count) {
    ReferenceSnapshot snapshot;
    View* view = document.find_mutable_view(view_id);
    if (view == nullptr) return snapshot;
    const std::unordered_set<std::string_view> listed(view->element_ids.begin(), view->element_ids.end());
    KeyRenamePlan plan;
    for (const KeyRename& rename : std::span(renames, renames ? count : 0)) {
        if (rename.old_key.empty() || rename.old_key == rename.new_key || listed.count(rename.element_id) == 0) {
            continue;
        }
        const auto [it, inserted] = plan.key_renames.emplace(rename.old_key, rename.new_key);
        // Two elements may share an old key only if both move to the same new key. With "a" to "b"
        // and "a" to "c", a reference to "a" could mean either, so this throws, before anything in
        // the document has been changed.
        if (!inserted && it->second != rename.new_key) {
            throw std::runtime_error("The original reference key is ambiguous");
        }
        plan.element_renames.try_emplace(rename.element_id,
                                         std::pair<std::string_view, std::string_view>{rename.old_key, rename.new_key});
    }
    std::unordered_set<std::string> visited;
    rewrite_view_references(document, *view, plan, visited, snapshot);
    return snapshot;
}

void restore_reference_snapshot(CanonicalDocument& document, const ReferenceSnapshot& snapshot) {
    restore_properties<Element>(snapshot.element_properties,
                                [&](const std::string& id) { return document.find_mutable_element(id); });
    restore_properties<Relationship>(snapshot.relationship_properties,
                                     [&](const std::string& id) { return document.find_mutable_relationship(id); });
    restore_properties<View>(snapshot.view_properties,
                             [&](const std::string& id) { return document.find_mutable_view(id); });
    for (const TriviaRestore& entry : snapshot.view_trivia) {
        if (View* view = document.find_mutable_view(entry.view_id)) view->trivia = entry.entries;
    }
}

// The argument must have been captured after this object, since the entries already here win. Its
// lists end up empty.
void ReferenceSnapshot::merge(ReferenceSnapshot&& later) {
    const auto same_property = [](const PropertyRestore& a, const PropertyRestore& b) {
        return a.owner_id == b.owner_id && a.key == b.key;
    };
    merge_list(element_properties, later.element_properties, same_property);
    merge_list(relationship_properties, later.relationship_properties, same_property);
    merge_list(view_properties, later.view_properties, same_property);
    merge_list(view_trivia, later.view_trivia,
               [](const TriviaRestore& a, const TriviaRestore& b) { return a.view_id == b.view_id; });
}

// Switching on the length leaves at most two string comparisons per call. A new key has to go
// under the case for its exact length or it will not match.
bool is_reference_property_key(std::string_view key) {
    switch (key.size()) {
        case 7: return key == "join_id";
        case 8: return key == "merge_id";
        case 9: return key == "note_link";
        case 10: return key == "note_after";
        case 12: return key == "note_anchors" || key == "parent_alias";
        case 13: return key == "nested_states";
        case 14: return key == "boundary_alias";
        case 15: return key == "c4_layout_hints";
        case 20: return key == "class_assoc_bindings";
        default: return false;
    }
}

}  // namespace model
