/*
 * Applies a C4 patch to a relationship or an element and returns the changed copy, leaving the
 * input as it was. Members that are not set keep their old values, and a bad value or combination
 * throws, which discards the half-changed copy. An element patch can also carry a parent boundary
 * or an instance reference; these are not written here, and c4_element_edit_ops fills them in
 * itself.
 */
#include "model/c4/c4_patches.hpp"

#include <stdexcept>

#include "model/c4/c4_kind_mapping.hpp"
#include "model/c4/c4_style.hpp"
#include "model/c4/c4_tables.hpp"
#include "model/c4/c4_tags.hpp"

namespace model {
namespace {

constexpr std::size_t kTechnologyLimit = 4096;
constexpr std::size_t kDescriptionLimit = 65536;

void require_bounded(const std::optional<std::string>& text, std::size_t limit) {
    // A member that is not set passes, since there is nothing to write.
    if (text && !is_valid_text_value(*text, limit, false)) {
        throw std::runtime_error("C4 metadata requires bounded UTF-8 text");
    }
}

}  // namespace

Relationship apply_c4_relationship_patch(const Relationship& relationship, const C4RelationshipPatch& patch) {
    require_bounded(patch.technology, kTechnologyLimit);
    if (patch.empty()) throw std::runtime_error("A C4 relationship patch requires changes");
    require_bounded(patch.description, kDescriptionLimit);

    Relationship copy = relationship;
    PropertyMap& properties = copy.properties;
    if (patch.tags) write_c4_tags(properties, *patch.tags);
    if (patch.style) apply_c4_relationship_style_patch(properties, *patch.style);
    if (patch.technology) set_property(properties, "c4_rel_tech", *patch.technology);
    if (patch.description) set_property(properties, "c4_rel_description", *patch.description);
    if (patch.kind) {
        std::string name = c4_relation_kind_name(*patch.kind);
        // An enum value without a name in the table gives empty text; storing that would erase the
        // meaning of the kind, so it is refused.
        if (name.empty()) throw std::runtime_error("Unsupported C4 relationship kind");
        set_property(properties, "c4_rel_kind", name);
    }
    if (patch.direction) {
        std::string name = c4_layout_direction_name(*patch.direction);
        if (name.empty()) throw std::runtime_error("Unsupported C4 relationship direction");
        set_property(properties, "c4_rel_direction", name);
    }
    // False is written as empty text, not as "false", so readers and comparisons must expect the
    // empty form.
    if (patch.bidirectional) set_property(properties, "element_is_bidirectional", *patch.bidirectional ? "true" : "");
    // A stored arrow would contradict the new kind, direction or flag.
    if (patch.kind || patch.direction || patch.bidirectional) erase_property(properties, "c4_rel_arrow");
    return copy;
}

Element apply_c4_element_patch(const Element& element, const C4ElementPatch& patch, bool definition) {
    if (patch.kind && patch.boundary_kind) throw std::runtime_error("Choose a C4 element kind or a boundary kind");
    // A patch with either kind cannot be empty, so both the emptiness test and the demand for a
    // kind in a definition belong in this branch.
    if (!patch.kind && !patch.boundary_kind) {
        if (patch.empty()) throw std::runtime_error("A C4 element patch requires changes");
        if (definition) throw std::runtime_error("A C4 definition requires an explicit kind");
    }
    if (definition && patch.description) {
        throw std::runtime_error("Use the creation operation description outside c4Definition");
    }
    require_bounded(patch.technology, kTechnologyLimit);
    require_bounded(patch.description, kDescriptionLimit);

    // Taken from the element as passed in; it decides which kinds are allowed and where the
    // technology is stored.
    const bool is_boundary = element.kind == ElementKind::Boundary;
    Element copy = element;
    if (patch.tags) write_c4_tags(copy.properties, *patch.tags);
    if (patch.style) apply_c4_element_style_patch(copy.properties, *patch.style);
    if (patch.kind) {
        // Kinds of the component and deployment levels.
        if (static_cast<int>(*patch.kind) > static_cast<int>(structure::C4ElementKind::InfrastructureNodeExt) ||
            is_boundary) {
            throw std::runtime_error("Use a supported C4 element kind for a non-boundary element");
        }
        ElementKind canonical = element_kind_for_c4_kind(*patch.kind);
        // A definition must already match its element, while an edit may change it. With a System
        // element and the kind Person, a definition throws and an edit turns the element into a
        // Person.
        if (definition && element.kind != canonical) {
            throw std::runtime_error("C4 kind and canonical element type must agree");
        }
        copy.kind = canonical;
        set_property(copy.properties, "c4_element_kind", c4_element_kind_name(*patch.kind));
    }
    if (patch.boundary_kind) {
        std::string name = c4_boundary_kind_name(*patch.boundary_kind);
        // The reverse of the rule for element kinds: a boundary kind fits only a Boundary, and it
        // leaves the canonical kind alone.
        if (!is_boundary || name.empty()) {
            throw std::runtime_error("Use a supported C4 boundary kind for a Boundary element");
        }
        set_property(copy.properties, "boundary_kind", name);
    }
    if (patch.technology) {
        if (is_boundary) {
            set_property(copy.properties, "boundary_tech", *patch.technology);
        } else {
            copy.technology = *patch.technology;
        }
    }
    if (patch.description) copy.description = *patch.description;
    return copy;
}

}  // namespace model
