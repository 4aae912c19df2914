#pragma once

// The composite structure of a state view ("nested_states": one JSON object
// per composite state), its edits and the queries over it.

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <unordered_map>
#include <unordered_set>
#include <vector>

#include "diagram/statediag/state_model.hpp"
#include "model/canonical_document.hpp"

namespace app::model_bridge {

// Nothing for no records. Records are written nested-first, region ids
// completed ("r1", "r2", ...); invalid UTF-8 is written as U+FFFD.
std::optional<std::string> nestings_to_json(const std::vector<diagram::statediag::CompositeInfo>& nestings);
// The records read before the first unreadable item; never throws. What is
// not read is reported in `notes` when given.
std::vector<diagram::statediag::CompositeInfo> nestings_from_json(std::string_view text,
                                                                  std::vector<std::string>* notes = nullptr);

std::vector<diagram::statediag::CompositeInfo> read_nested_states(const model::View& view,
                                                                  std::vector<std::string>* notes = nullptr);

// A present value is the new "nested_states"; changed without a value means
// the property is to be removed.
struct NestedStatesChange {
    bool changed = false;
    std::optional<std::string> value;

    bool operator==(const NestedStatesChange&) const = default;
};

NestedStatesChange nested_states_change(const model::View& view,
                                        const std::vector<diagram::statediag::CompositeInfo>& nestings);
// Children of a removed composite move up into its parent's lists. The edits
// keep only the stored records they can read; `notes`, when given, names the
// rest.
NestedStatesChange remove_from_nested_states(const model::View& view, const std::unordered_set<std::string>& removed,
                                             std::vector<std::string>* notes = nullptr);
// An empty parent is the top level. A move of a composite into itself or into
// one of its descendants is refused: no change.
NestedStatesChange move_in_nested_states(const model::View& view, const std::vector<std::string>& moved,
                                         std::string_view parent, std::int32_t region,
                                         std::vector<std::string>* notes = nullptr);

// Ids of the view's pseudo-state elements whose generated name names the
// element's import name as scope.
std::vector<std::string> owned_pseudo_states(const model::CanonicalDocument& document, std::string_view view_id,
                                             std::string_view element_id);
// Element id -> element id of the composite holding it.
std::unordered_map<std::string, std::string> state_parent_ids(const model::CanonicalDocument& document,
                                                              std::string_view view_id);
// Transitions from a composite's generated point to a state outside every
// composite.
std::unordered_set<std::string> scope_crossing_transitions(const model::CanonicalDocument& document,
                                                           std::string_view view_id);

}  // namespace app::model_bridge
