#pragma once

// Containment of composite states: parent map, descendant tests and the
// children-first order of composite records.

#include <string>
#include <string_view>
#include <unordered_map>
#include <unordered_set>
#include <vector>

#include "diagram/statediag/state_model.hpp"

namespace diagram::statediag {

using StateIdSet = std::unordered_set<std::string>;
using StateParentMap = std::unordered_map<std::string, std::string>;

StateIdSet composite_ids(const std::vector<CompositeInfo>& composites);
// Nested state id -> id of the composite holding it. Loops of containment
// are cut: the first composite of a loop becomes top level.
StateParentMap composite_parent_map(const std::vector<CompositeInfo>& composites);
inline StateParentMap composite_parent_map(const StateDiagramModel& model) {
    return composite_parent_map(model.composites);
}
// Whether some state nested under `id`, at any depth, is in `ids`; `id`
// itself is not tested.
bool has_descendant_in(std::string_view id, const std::vector<CompositeInfo>& composites, const StateIdSet& ids);
// Every record once, nested composites before the composites holding them.
std::vector<CompositeInfo> order_composites_children_first(std::vector<CompositeInfo> composites);

}  // namespace diagram::statediag
