#pragma once

#include "model/c4/c4_tables.hpp"
#include "model/canonical_document.hpp"

namespace model {

// Canonical element kind a C4 kind implies; Generic above InfrastructureNodeExt.
ElementKind element_kind_for_c4_kind(structure::C4ElementKind kind) noexcept;
// C4 kind an element kind implies; System for kinds without a C4 counterpart.
structure::C4ElementKind c4_kind_for_element_kind(ElementKind kind) noexcept;

// C4Context, C4Container or C4Component.
bool is_c4_structure_view_type(ViewType type) noexcept;
// The structure views, C4Dynamic and C4Deployment.
bool is_c4_view_type(ViewType type) noexcept;

}  // namespace model
