/*
 * Keeps references to class members valid when a document changes. Relationship ends and notes
 * refer to a member by name, while the member itself is tracked by id, so a rename or removal has
 * to be carried over to the referring property. collect_property_carryover compares the two
 * documents in three passes that share one edit list, and carried_member_name decides each case.
 * The resulting edits can then be applied to a document, and their earlier values stored in a
 * snapshot for restoring.
 */
#include "model/structure/property_edits.hpp"

#include <algorithm>
#include <variant>

#include <nlohmann/json.hpp>

#include "model/structure/class_names.hpp"
#include "model/structure/stored_members.hpp"

namespace model {
namespace {

// The result points into the given list, which must outlive it and stay unchanged.
std::vector<const structure::ClassMemberStructured*> structured(const std::vector<structure::ClassMember>& members) {
    std::vector<const structure::ClassMemberStructured*> out;
    for (const structure::ClassMember& member : members) {
        if (const auto* item = std::get_if<structure::ClassMemberStructured>(&member)) out.push_back(item);
    }
    return out;
}

template <class Matches>
std::vector<const structure::ClassMemberStructured*> matching(
    const std::vector<const structure::ClassMemberStructured*>& members, Matches&& matches) {
    std::vector<const structure::ClassMemberStructured*> out;
    std::copy_if(members.begin(), members.end(), std::back_inserter(out), matches);
    return out;
}

void carry_relationship_ends(const CanonicalDocument& before, const CanonicalDocument& after,
                             const ResolveScope& before_scope, const ResolveScope& after_scope,
                             std::vector<PropertyEdit>& edits) {
    for (const Relationship& relationship : before.relationships()) {
        const Relationship* later = after.find_relationship(relationship.id);
        if (later == nullptr) continue;
        // The source end goes with class_member_from and the target end with class_member_to.
        for (const auto& [end, key] : {std::pair{&relationship.source, "class_member_from"},
                                       std::pair{&relationship.target, "class_member_to"}}) {
            const std::string value = property_value(relationship.properties, key);
            // A value that already differs in the later document was changed on its own and is
            // left alone.
            if (value.empty() || find_property(later->properties, key) != value) continue;
            // Both lookups use the end stored in the earlier relationship, so they ask for the
            // same class even if the later relationship was reconnected.
            const Element* after_class = resolve_element(after, *end, after_scope).element;
            const Element* before_class = resolve_element(before, *end, before_scope).element;
            add_property_edit(edits, PropertyTarget::Relationship, relationship.id, key,
                              carried_member_name(before_class, after_class, value), value);
        }
    }
}

// The one class of the view named by the anchor, or null when none or more
// than one resolves.
const Element* anchored_class(const CanonicalDocument& document, const ElementNameMap& names,
                              const std::string& anchor, const ResolveScope& scope) {
    const Element* found = nullptr;
    for (const auto& [id, name] : names) {
        if (name != anchor) continue;
        const Element* element = resolve_element(document, id, scope).element;
        // A name whose id does not resolve does not count towards ambiguity.
        if (element == nullptr) continue;
        if (found != nullptr) return nullptr;
        found = element;
    }
    return found;
}

// Note anchors are compared with class names as qualified in each view, so the notes are handled
// view by view. A note shown in several class diagrams can give several edits for the same
// property, which add_property_edit merges.
void carry_class_view_notes(const CanonicalDocument& before, const CanonicalDocument& after,
                            const ResolveScope& before_scope, const ResolveScope& after_scope,
                            std::vector<PropertyEdit>& edits) {
    for (const View& view : before.views()) {
        if (view.type != ViewType::ClassDiagram) continue;
        const ElementNameMap names = qualified_element_names(resolve_view(before, view.id, before_scope));
        for (const std::string& id : view.element_ids) {
            const Element* note = before.find_element(id);
            const Element* later = after.find_element(id);
            if (note == nullptr || later == nullptr || note->kind != ElementKind::Note) continue;
            const std::string member = property_value(note->properties, "note_member");
            if (member.empty() || find_property(later->properties, "note_member") != member) continue;
            const Element* before_class = anchored_class(before, names, note_primary_anchor(*note), before_scope);
            if (before_class == nullptr) continue;
            // The class is looked up by id, so renaming the class together with its member does
            // not break the link.
            const Element* after_class = resolve_element(after, before_class->id, after_scope).element;
            add_property_edit(edits, PropertyTarget::Element, id, "note_member",
                              carried_member_name(before_class, after_class, member), member);
        }
    }
}

// Covers documents without views, where there are no qualified names to compare. The anchor must
// equal the plain name or the import name of exactly one element that is not a note.
void carry_viewless_notes(const CanonicalDocument& before, const CanonicalDocument& after,
                          std::vector<PropertyEdit>& edits) {
    if (!before.views().empty()) return;
    for (const Element& note : before.elements()) {
        if (note.kind != ElementKind::Note) continue;
        const Element* later = after.find_element(note.id);
        const std::string member = property_value(note.properties, "note_member");
        if (later == nullptr || member.empty() || find_property(later->properties, "note_member") != member) continue;
        const std::string anchor = note_primary_anchor(note);
        const Element* found = nullptr;
        bool ambiguous = false;
        for (const Element& element : before.elements()) {
            if (element.kind == ElementKind::Note) continue;
            if (element.name != anchor && find_property(element.properties, "import_name") != anchor) continue;
            ambiguous = found != nullptr;
            if (ambiguous) break;
            found = &element;
        }
        if (found == nullptr || ambiguous) continue;
        // If the class is gone from the later document, carried_member_name returns no value and
        // no edit is added.
        add_property_edit(edits, PropertyTarget::Element, note.id, "note_member",
                          carried_member_name(found, after.find_element(found->id), member), member);
    }
}

}  // namespace

// No value means there is nothing to change, whereas an empty string is a real edit that clears
// the property. The list holds at most one edit per target and key added through here.
void add_property_edit(std::vector<PropertyEdit>& edits, PropertyTarget target, const std::string& target_id,
                       const std::string& key, const std::optional<std::string>& after, const std::string& before) {
    if (!after) return;
    const auto listed = std::find_if(edits.begin(), edits.end(), [&](const PropertyEdit& edit) {
        return edit.target == target && edit.target_id == target_id && edit.key == key;
    });
    if (listed != edits.end()) {
        // Two views can resolve the same note to different classes. If one asks for "a" and the
        // other for "b", neither can be preferred, so the edit clears the name; a further value
        // differs from the empty one and leaves it cleared.
        if (listed->after != *after) listed->after.clear();
        return;
    }
    edits.push_back(PropertyEdit{target, target_id, key, before, *after});
}

// Edits whose target no longer exists in the document are skipped.
void apply_property_edits(CanonicalDocument& document, const std::vector<PropertyEdit>& edits) {
    for (const PropertyEdit& edit : edits) {
        PropertyMap* properties = nullptr;
        if (edit.target == PropertyTarget::Element) {
            if (Element* element = document.find_mutable_element(edit.target_id)) properties = &element->properties;
        } else if (Relationship* relationship = document.find_mutable_relationship(edit.target_id)) {
            properties = &relationship->properties;
        }
        if (properties != nullptr) set_property(*properties, edit.key, edit.after);
    }
}

// The earlier values come from the edits and not from a document, so it makes no difference
// whether the edits have been applied yet.
void capture_property_edit_before_values(ReferenceSnapshot& snapshot, const std::vector<PropertyEdit>& edits) {
    for (const PropertyEdit& edit : edits) {
        auto& list = edit.target == PropertyTarget::Element ? snapshot.element_properties
                                                            : snapshot.relationship_properties;
        list.push_back(PropertyRestore{edit.target_id, edit.key, edit.before});
    }
}

std::string note_primary_anchor(const Element& note) {
    // Parsing is set not to throw; malformed text gives a discarded value, which fails the array
    // test and yields an empty anchor.
    const nlohmann::json anchors =
        nlohmann::json::parse(find_property(note.properties, "note_anchors"), nullptr, false, false);
    if (!anchors.is_array() || anchors.empty() || !anchors.front().is_string()) return {};
    return anchors.front().get<std::string>();
}

// Has three outcomes: no value leaves the reference as it is, an empty string clears it, and any
// other string is the member's new name. The member is found by name in the earlier class and
// followed by id into the later one.
std::optional<std::string> carried_member_name(const Element* before_class, const Element* after_class,
                                               const std::string& member_name) {
    if (before_class == nullptr || after_class == nullptr || member_name.empty()) return std::nullopt;
    if (before_class->id != after_class->id) return std::nullopt;
    const std::string_view before_text = find_property(before_class->properties, "members");
    const std::string_view after_text = find_property(after_class->properties, "members");
    // Equal text cannot hold a rename, so the parsing is saved.
    if (before_text == after_text) return std::nullopt;
    const std::vector<structure::ClassMember> before_members = parse_stored_members(before_text);
    const std::vector<structure::ClassMember> after_members = parse_stored_members(after_text);
    const auto named = matching(structured(before_members), [&](const auto* m) { return m->name == member_name; });
    // With overloads such as two members named "run", the reference does not tell which one is
    // meant, and without an id the member cannot be followed.
    if (named.size() != 1 || named.front()->id.empty()) return std::nullopt;
    const auto after_list = structured(after_members);
    if (after_members.empty()) return std::string();
    const auto same_id = matching(after_list, [&](const auto* m) { return m->id == named.front()->id; });
    if (same_id.size() > 1) return std::nullopt;
    // The member was removed or lost its name, so the reference is cleared.
    if (same_id.empty() || same_id.front()->name.empty()) return std::string();
    const std::string& name = same_id.front()->name;
    // The new name must point to one member only. If m1 changes from "a" to "b" while m2 is
    // already "b", two members match and the reference is cleared. This is tested before the
    // unchanged case, so a kept name that another member now shares is cleared too.
    if (matching(after_list, [&](const auto* m) { return m->name == name; }).size() != 1) return std::string();
    if (name == member_name) return std::nullopt;
    return name;
}

std::vector<PropertyEdit> collect_property_carryover(const CanonicalDocument& before, const CanonicalDocument& after,
                                                     const ResolveScope& before_scope,
                                                     const ResolveScope& after_scope) {
    std::vector<PropertyEdit> edits;
    carry_relationship_ends(before, after, before_scope, after_scope, edits);
    carry_class_view_notes(before, after, before_scope, after_scope, edits);
    // Does nothing when the document has views, so a note is handled by this pass or the one
    // before, not both.
    carry_viewless_notes(before, after, edits);
    return edits;
}

// Lists the ids under "members" first, then those under "attributes", in stored order and with
// repeats kept. Entries without a text id are passed over.
std::vector<std::string> member_part_ids(const Element& element) {
    std::vector<std::string> ids;
    for (const char* key : {"members", "attributes"}) {
        const nlohmann::json list = nlohmann::json::parse(find_property(element.properties, key), nullptr, false);
        if (!list.is_array()) continue;
        for (const nlohmann::json& item : list) {
            if (!item.is_object()) continue;
            const auto id = item.find("id");
            if (id != item.end() && id->is_string()) ids.push_back(id->get<std::string>());
        }
    }
    return ids;
}

}  // namespace model
