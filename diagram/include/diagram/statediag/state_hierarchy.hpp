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
inline StateIdSet composite_ids(const StateDiagramModel& model) { return composite_ids(model.composites); }
// Nested state id -> id of the composite holding it. Loops of containment
// are cut: the first composite of a loop becomes top level.
StateParentMap composite_parent_map(const std::vector<CompositeInfo>& composites);
inline StateParentMap composite_parent_map(const StateDiagramModel& model) {
    return composite_parent_map(model.composites);
}

// The containment of one set of composite records, derived once for many
// questions (a drag asks once per node).
class StateHierarchy {
public:
    explicit StateHierarchy(const std::vector<CompositeInfo>& composites);
    explicit StateHierarchy(const StateDiagramModel& model) : StateHierarchy(model.composites) {}

    const StateIdSet& composites() const noexcept { return composites_; }
    const StateParentMap& parents() const noexcept { return parents_; }
    // Whether some state nested under `id`, at any depth, is in `ids`; `id`
    // itself is not tested.
    bool has_descendant_in(std::string_view id, const StateIdSet& ids) const;
    // The ordinary states nested under `id` at any depth.
    StateIdSet leaf_descendants(std::string_view id) const;

private:
    StateIdSet composites_;
    StateParentMap parents_;
    std::unordered_map<std::string, std::vector<std::string>> children_;
};

// The maps of the last records asked about are kept per thread and taken
// again for equal records, so asking once per node of a drag stays cheap.
bool has_descendant_in(std::string_view id, const std::vector<CompositeInfo>& composites, const StateIdSet& ids);
inline bool has_descendant_in(std::string_view id, const StateDiagramModel& model, const StateIdSet& ids) {
    return has_descendant_in(id, model.composites, ids);
}
StateIdSet leaf_descendants(std::string_view id, const StateDiagramModel& model);
// Every record once, nested composites before the composites holding them.
std::vector<CompositeInfo> order_composites_children_first(std::vector<CompositeInfo> composites);

}  // namespace diagram::statediag
