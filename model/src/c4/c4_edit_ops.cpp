/*
 * Turns an edited relationship or element into registry operations by comparing it with the record
 * before the edit. Both entry points collect the differences in a patch, apply that patch to the
 * old record and require the result to equal the edited one, so a change the patch cannot express
 * raises an error instead of being lost. Labels and names travel beside the patch. On success the
 * caller's record takes the normalized form; an unchanged record yields an empty list.
 */
#include "model/c4/c4_edit_ops.hpp"

#include <stdexcept>

#include "model/c4/c4_kind_mapping.hpp"
#include "model/c4/c4_patches.hpp"
#include "model/c4/c4_style.hpp"
#include "model/c4/c4_tables.hpp"
#include "model/c4/c4_tags.hpp"
#include "model/fields/import_name.hpp"

namespace model {
namespace {

command::RegistryReference reference_by_id(std::string id) {
    return command::RegistryReference{command::RegistryReferenceKind::Id, std::move(id)};
}

// The one Boundary whose alias is the text; any other element with that alias
// makes it ambiguous.
std::string find_parent_boundary(const CanonicalDocument& shared, std::string_view alias) {
    // The scan goes on after a match, because a second element with the same alias further down
    // must still raise the error.
    const Element* found = nullptr;
    for (const Element& element : shared.elements()) {
        if (import_name_of(element) != alias) continue;
        if (element.kind != ElementKind::Boundary || found != nullptr) {
            throw std::runtime_error("The C4 parent alias is ambiguous");
        }
        found = &element;
    }
    if (found == nullptr) throw std::runtime_error("The C4 parent boundary is unavailable");
    return found->id;
}

}  // namespace

std::vector<command::RegistryOperation> c4_relationship_edit_ops(const Relationship& before, Relationship& after) {
    command::RelationshipStructureEdit edit;
    edit.relationship_id = before.id;
    if (after.label != before.label) edit.label = after.label;

    const PropertyMap& old_map = before.properties;
    const PropertyMap& new_map = after.properties;
    C4RelationshipPatch patch;
    patch.technology = property_change(old_map, new_map, "c4_rel_tech");
    patch.description = property_change(old_map, new_map, "c4_rel_description");
    if (std::optional<std::string> text = property_change(old_map, new_map, "c4_rel_kind")) {
        patch.kind = parse_c4_relation_kind(*text);
        if (!patch.kind) throw std::runtime_error("Unknown C4 relationship kind");
    }
    if (std::optional<std::string> text = property_change(old_map, new_map, "c4_rel_direction")) {
        patch.direction = parse_c4_layout_direction(*text);
        if (!patch.direction) throw std::runtime_error("Unknown C4 relationship direction");
    }
    if (std::optional<std::string> text = property_change(old_map, new_map, "element_is_bidirectional")) {
        // Only the exact text "true" sets the flag. Cleared text gives false, which is still a
        // change, and the patch writes it as empty text.
        patch.bidirectional = *text == "true";
    }
    if (property_change(old_map, new_map, "tags")) patch.tags = read_c4_tags(new_map);
    C4RelationshipStylePatch style;
    style.edge_color = property_change(old_map, new_map, "edge_color");
    style.edge_text_color = property_change(old_map, new_map, "edge_text_color");
    if (!style.empty()) patch.style = std::move(style);

    // Work on a copy so that a refusal leaves the caller's record untouched.
    Relationship edited = after;
    // Applying the patch drops the stored arrow under the same condition, so it must go here too
    // or the comparison would fail.
    if (patch.kind || patch.direction || patch.bidirectional) erase_property(edited.properties, "c4_rel_arrow");
    // An empty patch is refused by the apply function, so a label-only edit compares against the
    // old record directly.
    Relationship expected = patch.empty() ? before : apply_c4_relationship_patch(before, patch);
    // The label is not part of the patch; copying it keeps a plain label change from counting as
    // unsupported.
    expected.label = edited.label;
    if (!(expected == edited)) {
        throw std::runtime_error("The C4 UI edit contains unsupported relationship or endpoint changes");
    }
    after = std::move(edited);

    if (!patch.empty()) edit.c4_relation = std::move(patch);
    if (!edit.label && !edit.c4_relation) return {};
    return {command::RegistryOperation(std::move(edit))};
}

std::vector<command::RegistryOperation> c4_element_edit_ops(const CanonicalDocument& shared, const Element& before,
                                                            Element& after) {
    Element edited = after;
    const PropertyMap& old_map = before.properties;
    const PropertyMap& new_map = edited.properties;
    C4ElementPatch patch;
    if (edited.description != before.description) patch.description = edited.description;
    if (edited.technology != before.technology) patch.technology = edited.technology;
    // A boundary keeps its technology in this property, other elements in the field. Both feed one
    // patch member, and the property wins if both changed; a value in the place that does not fit
    // the element fails the comparison below.
    if (std::optional<std::string> text = property_change(old_map, new_map, "boundary_tech")) {
        patch.technology = std::move(text);
    }
    if (std::optional<std::string> text = property_change(old_map, new_map, "c4_element_kind")) {
        std::optional<structure::C4ElementKind> kind = parse_c4_element_kind(*text);
        if (!kind) throw std::runtime_error("Unknown C4 element kind");
        ElementKind mapped = element_kind_for_c4_kind(*kind);
        // The C4 kind decides the canonical kind. If only the property changed, say from a system
        // to a person, the kind follows it; if the kind was changed as well, to Container for
        // instance, the two disagree and the edit is refused.
        if (edited.kind != before.kind && edited.kind != mapped) {
            throw std::runtime_error("C4 kind and canonical type must agree");
        }
        edited.kind = mapped;
        patch.kind = kind;
    }
    if (std::optional<std::string> text = property_change(old_map, new_map, "boundary_kind")) {
        patch.boundary_kind = parse_c4_boundary_kind(*text);
        if (!patch.boundary_kind) throw std::runtime_error("Unknown C4 boundary kind");
    }
    // The key depends on the kind before the edit and matches the choice made in
    // check_c4_placement.
    const std::string_view alias_key = before.kind == ElementKind::Boundary ? "parent_alias" : "boundary_alias";
    if (std::optional<std::string> alias = property_change(old_map, new_map, alias_key)) {
        if (alias->empty()) {
            // The outer optional says that the parent changed, the inner one that there is none
            // now. Assigning nullopt directly would empty the outer one and lose the removal.
            patch.parent_boundary.emplace(std::nullopt);
        } else {
            patch.parent_boundary.emplace(reference_by_id(find_parent_boundary(shared, *alias)));
        }
    }
    if (property_change(old_map, new_map, "tags")) patch.tags = read_c4_tags(new_map);
    if (std::optional<std::string> id = property_change(old_map, new_map, "c4_instance_of")) {
        if (id->empty()) {
            patch.instance_of.emplace(std::nullopt);
        } else {
            patch.instance_of.emplace(reference_by_id(std::move(*id)));
        }
    }
    patch.style = capture_c4_element_style_patch(old_map, new_map);

    Element expected = patch.empty() ? before : apply_c4_element_patch(before, patch, false);
    // Applying the patch does not write references, so the two reference properties are copied
    // over before comparing.
    if (patch.instance_of) {
        set_property(expected.properties, "c4_instance_of", find_property(new_map, "c4_instance_of"));
    }
    if (patch.parent_boundary) set_property(expected.properties, alias_key, find_property(new_map, alias_key));
    if (patch.style && patch.style->border_thickness) {
        // The stored form of the width is the patch's, not the panel's text.
        std::string stored = property_value(expected.properties, "c4_border_thickness");
        // A panel text of "2.50" is stored as "2.5"; without this copy the comparison would refuse
        // a valid width.
        set_property(edited.properties, "c4_border_thickness", stored);
    }
    expected.name = edited.name;
    if (!(expected == edited)) {
        throw std::runtime_error("The C4 UI edit contains unsupported field or identity changes");
    }
    after = std::move(edited);

    std::vector<command::RegistryOperation> operations;
    // A rename is an operation of its own and precedes the C4 edit; both address the element by
    // its id.
    if (after.name != before.name) operations.emplace_back(command::ElementRename{before.id, after.name});
    if (!patch.empty()) operations.emplace_back(command::C4ElementEdit{before.id, std::move(patch)});
    return operations;
}

}  // namespace model
