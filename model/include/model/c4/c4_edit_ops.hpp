#pragma once

#include <vector>

#include "model/canonical_document.hpp"
#include "model/command/registry_types.hpp"

namespace model {

// Turns a C4 edit of a shared relationship into at most one
// "edit_relationship_structure" operation. On success a stale "c4_rel_arrow"
// is dropped from after; a refused edit leaves after as it was.
std::vector<command::RegistryOperation> c4_relationship_edit_ops(const Relationship& before, Relationship& after);

// Turns a C4 edit of a shared element into a "rename_element" and/or an
// "edit_c4_element" operation. On success after receives the kind implied by
// a new C4 kind and the stored form of a new border width; a refused edit
// leaves after as it was.
std::vector<command::RegistryOperation> c4_element_edit_ops(const CanonicalDocument& shared, const Element& before,
                                                            Element& after);

}  // namespace model
