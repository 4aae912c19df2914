#pragma once

#include "model/c4/c4_patch_types.hpp"
#include "model/canonical_document.hpp"

namespace model {

// A copy of the relationship with the patch applied to its properties. The
// patch is checked first; on failure the copy is dropped.
Relationship apply_c4_relationship_patch(const Relationship& relationship, const C4RelationshipPatch& patch);

// A copy of the element with the patch applied to its kind, description,
// technology and properties; the two reference members are left to
// apply_c4_reference_fields. definition is set for the C4 part of an element
// being created.
Element apply_c4_element_patch(const Element& element, const C4ElementPatch& patch, bool definition);

}  // namespace model
