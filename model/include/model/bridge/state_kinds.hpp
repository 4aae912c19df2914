#pragma once

// Stored words of state kinds ("state_type"), and small canvas operations on
// state diagrams in the canonical model.

#include <cstdint>
#include <string>
#include <string_view>
#include <unordered_set>
#include <vector>

#include "diagram/graph.hpp"
#include "diagram/statediag/state_model.hpp"
#include "model/canonical_document.hpp"

namespace app::model_bridge {

// Empty for a value outside the enumeration.
std::string state_kind_word(diagram::statediag::StateKind kind);
// Exact words only; anything else is Normal.
diagram::statediag::StateKind parse_state_kind(std::string_view text) noexcept;

// 1 "up", 2 "down", 3 "left", 4 "right"; empty for any other value.
std::string edge_direction_hint_word(diagram::EdgeDirectionHint hint);
// The four words exactly; anything else 0.
diagram::EdgeDirectionHint parse_edge_direction_hint(std::string_view text) noexcept;

// Pseudo-states of the view whose every relationship in the view leads into
// `removed` (and that have at least one), in view order.
std::vector<std::string> orphaned_pseudo_states(const model::CanonicalDocument& document, std::string_view view_id,
                                                const std::unordered_set<std::string>& removed);

// The name and "import_name" both become the text; an empty text is stored.
void set_element_name_and_import_name(model::Element& element, std::string_view name);

// The ordinary states as nodes and the transitions between them as edges;
// pseudo-states, nesting, notes and styling are left out.
diagram::DiagramGraph state_model_to_graph(const diagram::statediag::StateDiagramModel& model);

}  // namespace app::model_bridge
