#pragma once

// Field edits applied to a copy of their target element or relationship.

#include "model/canonical_document.hpp"
#include "model/command/registry_types.hpp"

namespace model {

// Changed copies; the inputs are never touched. Throw "Invalid canonical
// object field value" for a wrong target, 0 or too many changes, a repeated
// or unknown row, an empty name/source/target, a refused "baseType" or value.
Element apply_element_field_changes(const Element& element, const command::ElementFieldsEdit& edit);
Relationship apply_relationship_field_changes(const Relationship& relationship,
                                              const command::RelationshipFieldsEdit& edit);

}  // namespace model
