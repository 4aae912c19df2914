#pragma once

// A state view of the canonical model as a state diagram model.

#include <string>
#include <unordered_set>
#include <vector>

#include "diagram/statediag/state_model.hpp"
#include "model/canonical_document.hpp"
#include "model/fields/resolved_view.hpp"

namespace app::model_bridge {

// Note elements become free notes or notes on transitions; every other
// element is a state named by its import name. Stored data that cannot be
// read in full is reported in `notes` when given.
diagram::statediag::StateDiagramModel view_to_state_diagram(const model::ResolvedView& view,
                                                            std::vector<std::string>* notes = nullptr);

diagram::statediag::StateInfo state_info_from_element(const model::Element& element);

// Ids of the elements marked "state_declared" whose state the text would
// still have to declare.
std::unordered_set<std::string> states_needing_declaration(const model::ResolvedView& view);

}  // namespace app::model_bridge
