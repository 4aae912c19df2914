#pragma once

// The selectable labels of a selection scope, in document order, and
// positions in their joined text.

#include <cstdint>
#include <utility>
#include <vector>

#include "ui2/core/element.hpp"

namespace ui2 {

class UIContext;

// Selectable labels below the scope, depth first in child order; nested
// scopes are skipped. Empty for an id that names no element.
std::vector<ElementId> selectable_elements(UIContext& ctx, ElementId scope);
// The same, with the labels of nested scopes.
std::vector<ElementId> selectable_elements_including_nested(UIContext& ctx, ElementId scope);
// selectable_elements, rebuilt only after a structure change or for another
// scope. Valid until the next call.
const std::vector<ElementId>& cached_selectable_elements(UIContext& ctx, ElementId scope);

// Nearest proper ancestor that is a selection scope, or 0.
ElementId selection_scope_of(UIContext& ctx, ElementId id);
bool is_text_selectable(UIContext& ctx, ElementId id);

// Position in the scope's joined text of a byte offset in one label; -1 when
// the label is not part of the scope.
int32_t scope_text_offset(UIContext& ctx, ElementId scope, ElementId label, int32_t offset);
// The label and byte offset of a joined-text position; past the end, the last
// label at its length; (0, 0) without labels.
std::pair<ElementId, int32_t> scope_position_at(UIContext& ctx, ElementId scope, int32_t position);

}  // namespace ui2
